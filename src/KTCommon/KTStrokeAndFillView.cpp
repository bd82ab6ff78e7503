// Background and edges.
#include "KTCommon/KTStrokeAndFillView.h"

#include <QPainter>

KTStrokeAndFillView::KTStrokeAndFillView(QWidget *parent) : QWidget(parent) {}

void KTStrokeAndFillView::setIsDrawTopBorder(bool v) { m_isDrawTopBorder = v; update(); }
void KTStrokeAndFillView::setIsDrawBottomBorder(bool v) { m_isDrawBottomBorder = v; update(); }
void KTStrokeAndFillView::setIsDrawRightBorder(bool v) { m_isDrawRightBorder = v; update(); }
void KTStrokeAndFillView::setIsDrawLeftBorder(bool v) { m_isDrawLeftBorder = v; update(); }
void KTStrokeAndFillView::setBorderWidth(double v) { m_borderWidth = v; update(); }
void KTStrokeAndFillView::setBorderColor(const QColor &v) { m_borderColor = v; update(); }
void KTStrokeAndFillView::setBackgroundColor(const QColor &v) { m_backgroundColor = v; update(); }

void KTStrokeAndFillView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    const QRectF bounds = rect();
    if (m_backgroundColor.isValid())
        painter.fillRect(bounds, m_backgroundColor);
    if (!m_borderColor.isValid() || m_borderWidth <= 0)
        return;
    // Twice the width along each edge: the outer half falls outside and is
    // clipped, leaving borderWidth inside.
    QPen pen(m_borderColor, 2 * m_borderWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const double w = bounds.width();
    const double h = bounds.height();
    if (m_isDrawTopBorder)
        painter.drawLine(QPointF(0, 0), QPointF(w, 0));
    if (m_isDrawRightBorder)
        painter.drawLine(QPointF(w, h), QPointF(w, 0));
    if (m_isDrawBottomBorder)
        painter.drawLine(QPointF(0, h), QPointF(w, h));
    if (m_isDrawLeftBorder)
        painter.drawLine(QPointF(0, h), QPointF(0, 0));
}
