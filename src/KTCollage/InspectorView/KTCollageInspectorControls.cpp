// Continuous inspector controls.
#include "KTCollage/InspectorView/KTCollageInspectorControls.h"

#include <cmath>

namespace KTCollageInspectorControls {

namespace {
// Dynamic properties that hold the real range on the slider, which itself counts integer steps. A
// slider not made by makeSlider lacks them, and both ends would read as 0.
const char *kMinimum = "KTCollageMinimum";
const char *kMaximum = "KTCollageMaximum";
} // namespace

KTCollageChange changeOf(unsigned status)
{
    if (status == KTMouseDownEventStatusReleased)
        return KTCollageChange::EndOfDrag;
    if (status == KTMouseDownEventStatusTracking)
        return KTCollageChange::Live;
    return KTCollageChange::ByKeyOrText;
}

// Maps the position linearly: over 100 to 200 in 100 steps, position 25 gives 125. Zero steps give
// the minimum instead of a division by zero.
double sliderValue(const KTEndMouseDownEventSendActionSlider *slider)
{
    const double lo = slider->property(kMinimum).toDouble(), hi = slider->property(kMaximum).toDouble();
    const int steps = slider->maximum();
    return steps > 0 ? lo + (hi - lo) * slider->value() / steps : lo;
}

// Inverse of sliderValue, rounded to the nearest step. Qt clamps values outside the range to its
// ends; an empty range shows position 0.
void setSliderValue(KTEndMouseDownEventSendActionSlider *slider, double value)
{
    const double lo = slider->property(kMinimum).toDouble(), hi = slider->property(kMaximum).toDouble();
    const int steps = slider->maximum();
    const QSignalBlocker block(slider);
    slider->setValue(hi > lo ? static_cast<int>(std::lround((value - lo) / (hi - lo) * steps)) : 0);
}

KTEndMouseDownEventSendActionSlider *makeSlider(double minimum, double maximum, int steps,
                                                std::function<void(KTCollageChange, double)> report,
                                                QWidget *parent)
{
    auto *slider = new KTEndMouseDownEventSendActionSlider(Qt::Horizontal, parent);
    slider->setProperty(kMinimum, minimum);
    slider->setProperty(kMaximum, maximum);
    slider->setRange(0, steps);
    // At least 1, since integer division gives 0 below 100 steps. 1000 steps give 10 per key and
    // 100 per page.
    slider->setSingleStep(std::max(1, steps / 100));
    slider->setPageStep(std::max(1, steps / 10));
    slider->setTracking(true);
    QObject::connect(slider, &KTEndMouseDownEventSendActionSlider::action, slider, [slider, report] {
        report(changeOf(slider->mouseDownEventStatus()), sliderValue(slider));
    });
    return slider;
}

} // namespace KTCollageInspectorControls
