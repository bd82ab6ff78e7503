#include "KTCommon/KTStrokeAndFillView.h"

#include <QPainter>
#include <QPen>

KTStrokeAndFillView::KTStrokeAndFillView(QWidget *parent) : QWidget(parent) {}

void KTStrokeAndFillView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter p(this);
    const QRectF bounds = rect();
    if (m_backgroundColor.isValid())
        p.fillRect(bounds, m_backgroundColor);
    if (!m_borderColor.isValid() || m_borderWidth <= 0)
        return;
    // Each edge is stroked at twice the width along the bounds; the outer
    // half is clipped, leaving the border width visible inside.
    p.setClipRect(bounds);
    p.setPen(QPen(m_borderColor, 2 * m_borderWidth, Qt::SolidLine, Qt::FlatCap));
    const qreal w = bounds.width(), h = bounds.height();
    if (m_drawTop)
        p.drawLine(QPointF(0, 0), QPointF(w, 0));
    if (m_drawRight)
        p.drawLine(QPointF(w, h), QPointF(w, 0));
    if (m_drawBottom)
        p.drawLine(QPointF(0, h), QPointF(w, h));
    if (m_drawLeft)
        p.drawLine(QPointF(0, h), QPointF(0, 0));
}
