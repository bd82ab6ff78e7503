// Draws a tab-row segmented control in its style: the focus ring, each
// segment's background (darker while pressed), centred label and
// separator, then the border with the dividers between segments.
#pragma once

#include <QList>
#include <QRectF>

class KTTabSegmentedControl;
struct KTTabSegmentedStyle;
class QPainter;

class KTTabSegmentedPainter {
public:
    // rects are the control's segment rectangles, one per segment.
    KTTabSegmentedPainter(QPainter &painter, const KTTabSegmentedControl &control, const KTTabSegmentedStyle &style,
                          const QList<QRectF> &rects)
        : m_painter(painter), m_control(control), m_style(style), m_rects(rects)
    {
    }

    void paint();

private:
    void drawFocusRingMask();
    void drawSegmentBackground(int segment);
    void drawSegmentLabel(int segment);
    void drawSeparator(int segment);
    void drawBorder();

    QPainter &m_painter;
    const KTTabSegmentedControl &m_control;
    const KTTabSegmentedStyle &m_style;
    const QList<QRectF> &m_rects;
};
