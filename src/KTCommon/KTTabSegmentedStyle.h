// How a tab-row segmented control looks: its height from a layout
// description, the border, the focus ring, the segments' margins and
// corners, the separators and the colours (an invalid colour draws nothing
// of its kind; the label falls back to the window text colour).
#pragma once

#include <QColor>

struct KTTabSegmentedStyle {
    double viewHeight = 0;
    double borderWidth = 0;
    bool shouldDrawFocusRing = false;
    double segmentCornerRadius = 0;
    double segmentXMargin = 0;
    double segmentYMargin = 0;
    bool shouldDrawSeparator = false;
    double segmentSeparatorYMargin = 0;
    QColor borderColor;
    QColor labelColor;
    QColor selectSegmentedBackgroundColor;
    QColor notSelectSegmentedBackgroundColor;
};
