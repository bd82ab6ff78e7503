// Puts back what a drawing changed of a painter's state when it goes out of
// scope, setting only what differs. QPainter::save() hands every pending
// change to the paint engine before it saves; on a PDF page that writes the
// pen, brush and transform an item's drawing put back, just before the next
// item sets its own: graphics states that draw nothing, on every printed
// card. Changes made here stay pending until something is drawn, so only the
// state a drawing uses reaches the page.
//
// Clips are not kept: a drawing that clips saves and restores the painter
// around its clip, as every item does. Clipping switched on or off is put
// back.
#pragma once
#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QTransform>

class KTDEPainterStateKeeper {
public:
    explicit KTDEPainterStateKeeper(QPainter &painter);
    ~KTDEPainterStateKeeper();
    KTDEPainterStateKeeper(const KTDEPainterStateKeeper &) = delete;
    KTDEPainterStateKeeper &operator=(const KTDEPainterStateKeeper &) = delete;

private:
    QPainter &m_painter;
    QPen m_pen;
    QBrush m_brush;
    QBrush m_background;
    QFont m_font;
    QTransform m_transform;
    QPointF m_brushOrigin;
    double m_opacity;
    QPainter::RenderHints m_hints;
    QPainter::CompositionMode m_composition;
    Qt::BGMode m_backgroundMode;
    Qt::LayoutDirection m_layoutDirection;
    bool m_clipping;
};
