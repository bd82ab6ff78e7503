// The transparent overlay the pen draws on. Mouse presses, drags and
// releases go to its owner as canvas points; the right button does
// nothing (no context menu opens); it paints the owner's strokes.
#pragma once

#include "KTHandwritingPen/KTHandwritingPenLayoutViewModel.h"

#include <QCursor>
#include <QImage>
#include <QTransform>
#include <QWidget>

#include <functional>


class KTHandwritingPenLayoutView : public QWidget {
    Q_OBJECT
public:
    explicit KTHandwritingPenLayoutView(KTHandwritingPenLayoutViewModel &model, QWidget *parent = nullptr);

    // Canvas coordinates to this view's (the identity until the owner sets it).
    void setCanvasTransform(std::function<QTransform()> transform) { m_canvasTransform = std::move(transform); }
    QTransform canvasTransform() const { return m_canvasTransform ? m_canvasTransform() : QTransform(); }
    QPointF canvasPoint(QPointF viewPoint) const { return canvasTransform().inverted().map(viewPoint); }

    // The pen cursor: the framework's picture "LayoutViewMouseCursor" held
    // one third across its top edge (a cross when the picture is missing).
    static QCursor penCursor();

    // Repaints the part of the view that shows this canvas rectangle.
    void updateCanvasRect(const QRectF &canvasRect);

Q_SIGNALS:
    void mouseDown(QPointF canvasPoint);
    void mouseDragged(QPointF canvasPoint);
    void mouseUp(QPointF canvasPoint);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    KTHandwritingPenLayoutViewModel &m_model;
    std::function<QTransform()> m_canvasTransform;
    bool paintSettledStrokes(QPainter &painter, const QList<KTHandwritingPenStrokeRef> &settled, const QTransform &transform);

    // Every stroke but the last, drawn once at the view's scale and kept
    // while the strokes and the scale stay: a drag redraws only the growing
    // stroke, a scroll only moves the drawing.
    QImage m_settledStrokes;
    QPoint m_settledOrigin;
    QTransform m_settledScale;
    quint64 m_settledGeneration = 0;
};
