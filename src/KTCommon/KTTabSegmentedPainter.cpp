// The drawing of the tab-row segmented control.
#include "KTCommon/KTTabSegmentedPainter.h"

#include "KTCommon/KTTabSegmentedControl.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

// The order of the calls is the stacking order: the focus fill goes down first, the segments over
// it, the border last on top. The drawing methods index m_rects with at() and no check, so it must
// hold a rectangle for each index below segmentCount().
void KTTabSegmentedPainter::paint()
{
    m_painter.save();
    if (m_style.shouldDrawFocusRing)
        drawFocusRingMask();
    for (int i = 0; i < m_control.segmentCount(); ++i) {
        drawSegmentBackground(i);
        drawSegmentLabel(i);
        drawSeparator(i);
    }
    drawBorder();
    m_painter.restore();
}

void KTTabSegmentedPainter::drawFocusRingMask()
{
    // The whole focused rectangle is filled. An opaque segment background painted afterwards hides
    // its middle, so the margins and rounded corners are what still show as a ring.
    const int focus = m_control.focusSegment();
    if (focus < 0 || focus >= m_rects.size())
        return;
    m_painter.fillRect(m_rects.at(focus), m_control.palette().color(QPalette::Highlight));
}

void KTTabSegmentedPainter::drawSegmentBackground(int segment)
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    // The right and bottom margins are negated because adjusted() adds to each edge: margins 2 and
    // 3 turn a 100 by 24 segment into 96 by 18.
    const QRectF r = m_rects.at(segment).adjusted(m_style.segmentXMargin, m_style.segmentYMargin, -m_style.segmentXMargin,
                                                  -m_style.segmentYMargin);
    QColor color = segment == m_control.selectedSegment() ? m_style.selectSegmentedBackgroundColor
                                                          : m_style.notSelectSegmentedBackgroundColor;
    // Both mouse segments must be this one, so the look goes once they differ. A factor of 120
    // divides the brightness by 1.2, so 240 becomes 200.
    if (segment == m_control.mouseDownSegment() && segment == m_control.mouseDraggedSegment() && color.isValid())
        color = color.darker(120); // the pressed look
    if (color.isValid()) {
        QPainterPath path;
        path.addRoundedRect(r, m_style.segmentCornerRadius, m_style.segmentCornerRadius);
        m_painter.fillPath(path, color);
    }
    m_painter.restore();
}

void KTTabSegmentedPainter::drawSegmentLabel(int segment)
{
    const QString label = m_control.labelForSegment(segment);
    if (label.isEmpty())
        return;
    m_painter.save();
    const QColor color = segment == m_control.selectedSegment()
        ? QColor(Qt::white)
        : (m_style.labelColor.isValid() ? m_style.labelColor : m_control.palette().color(QPalette::WindowText));
    m_painter.setPen(color);
    m_painter.setFont(m_control.font());
    const QFontMetricsF metrics(m_control.font());
    const QSizeF size(metrics.horizontalAdvance(label), metrics.height());
    const QRectF &r = m_rects.at(segment);
    // Centred across the segment but down the whole control: a label 30 wide in a segment at x
    // 100, 80 wide, starts at 125.
    const QPointF origin(r.x() + (r.width() - size.width()) / 2, (m_control.height() - size.height()) / 2);
    m_painter.drawText(QRectF(origin, size), Qt::AlignLeft | Qt::AlignTop, label);
    m_painter.restore();
}

void KTTabSegmentedPainter::drawSeparator(int segment)
{
    if (!m_style.shouldDrawSeparator || segment == m_control.segmentCount() - 1)
        return;
    m_painter.save();
    QColor color = m_control.palette().color(QPalette::WindowText);
    color.setAlphaF(0.1f); // the quaternary label colour
    m_painter.setPen(QPen(color, 1));
    const QRectF &r = m_rects.at(segment);
    m_painter.drawLine(QPointF(r.right(), r.top() + m_style.segmentSeparatorYMargin),
                       QPointF(r.right(), r.bottom() - m_style.segmentSeparatorYMargin));
    m_painter.restore();
}

void KTTabSegmentedPainter::drawBorder()
{
    const double width = m_style.borderWidth;
    if (width <= 0 || !m_style.borderColor.isValid())
        return;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.setClipRect(m_control.rect());
    // The pen is centred on the control's edge and the clip cuts off its outer half, so a doubled
    // pen leaves exactly borderWidth visible inside.
    m_painter.setPen(QPen(m_style.borderColor, 2 * width));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(QRectF(m_control.rect()));
    QPen divider(m_style.borderColor, width);
    // Qt's default square cap would lengthen each divider by half its width and run it into the
    // border; a flat cap ends it at the inset.
    divider.setCapStyle(Qt::FlatCap);
    m_painter.setPen(divider);
    for (int i = 1; i < m_rects.size(); ++i) {
        const QRectF &r = m_rects.at(i);
        m_painter.drawLine(QPointF(r.left(), r.top() + width), QPointF(r.left(), r.bottom() - width));
    }
    m_painter.restore();
}
