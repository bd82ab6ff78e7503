// A window that is shown over another (a settings window, a sheet) gives the
// keyboard back to the window that had it once it is hidden, when no other
// window took the keyboard meanwhile. Not every window manager does this,
// and none does offscreen: without it the window left behind answers no
// shortcut until it is clicked.
#pragma once

class QWidget;

namespace vp {

// Remembers the window that has the keyboard now (unless it is `window`
// itself) and hands the keyboard back to it the next time `window` is
// hidden, provided it is still shown and no window has the keyboard then.
// Call it each time `window` is shown; it acts once per call.
void returnKeyboardWhenHidden(QWidget *window);

} // namespace vp
