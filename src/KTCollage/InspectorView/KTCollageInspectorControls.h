// The three ways a continuous inspector control reports: while the mouse
// drags it (live), once after the mouse is released (end of drag), and by
// key or click on the track (one step).
#pragma once

#include "KTCollage/InspectorView/KTCollageInspectorDelegate.h"
#include "KTCommon/KTEndMouseDownEventSendAction.h"

#include <functional>

namespace KTCollageInspectorControls {

// A slider over [minimum, maximum] in `steps` integer steps; report gets
// the kind of change and the value.
KTEndMouseDownEventSendActionSlider *makeSlider(double minimum, double maximum, int steps,
                                                std::function<void(KTCollageChange, double)> report,
                                                QWidget *parent);
// Shows value without reporting it.
void setSliderValue(KTEndMouseDownEventSendActionSlider *slider, double value);
double sliderValue(const KTEndMouseDownEventSendActionSlider *slider);
// The kind of change the control's present action is.
KTCollageChange changeOf(unsigned mouseDownEventStatus);

} // namespace KTCollageInspectorControls
