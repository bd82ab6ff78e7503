// The mouse wheel never changes a value the user is not editing: a wheel
// over a pick list, spin box, slider or dial that does not have the keyboard
// focus scrolls the nearest scroll area around it instead, and changes
// nothing. The application applies it to every event it delivers.
#pragma once

class QEvent;
class QObject;

namespace vp {

// Whether the event is a wheel over an unfocused value widget; such a wheel
// has been passed on to the scroll area around the widget (or dropped when
// there is none) and must not be delivered to the receiver.
[[nodiscard]] bool redirectWheelFromUnfocusedValueWidget(QObject *receiver, QEvent *event);

} // namespace vp
