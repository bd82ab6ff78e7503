// The stepper beside a number field: a spin box shown as a plain pair of up
// and down arrows. Its own text is hidden (the field beside it shows the
// value) and it is exactly as wide as the style's arrow buttons, so it
// neither shows a squeezed number nor widens the row it stands in.
#pragma once

class QAbstractSpinBox;

namespace vp {

void makeArrowsStepper(QAbstractSpinBox &box);

} // namespace vp
