// What the pen panel's controls ask when they draw: the current pen width
// and colour, answered by the panel from the pen's state.
#pragma once

#include <QColor>

class KTHandwritingPenPenState {
public:
    virtual ~KTHandwritingPenPenState() = default;
    virtual QColor currentPenColor() const = 0;
    virtual double currentPenWidth() const = 0;
};

// Corner radius and border width of the width button and the colour control.
inline constexpr double KTHandwritingPenButtonViewRoundRadius = 3.0;
inline constexpr double KTHandwritingPenButtonViewBorderWidth = 0.5;
