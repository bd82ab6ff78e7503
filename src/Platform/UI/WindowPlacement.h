// Keeps windows on the screen: every window, dialog, sheet and popover of the
// program is placed, when it shows, inside the available area of the screen
// that holds its owner (the window it belongs to), or of its own screen when
// it has none. The application runs this for every window as it is shown;
// code that moves a window already shown calls placeOnScreen itself.
#pragma once

#include <QRect>

class QScreen;
class QWidget;

namespace vp {

// The frame moved (and, when larger, shrunk) to lie within the available area;
// an invalid area leaves it as it is.
QRect constrainedFrame(const QRect &frame, const QRect &available);

// The screen that holds the window's owner, else the one under the window's
// centre, else the window's own or the primary screen.
QScreen *screenForWindow(const QWidget *window);

// Moves the window into the available area of screenForWindow(), keeping its
// size (a window larger than the area shows its top-left part); a window
// already inside stays where it is.
void placeOnScreen(QWidget *window);

// The frame's top-left corner that puts it in the middle of the available
// area, a little above the vertical middle (a third of the space left is
// above it), as a window is centred when it opens; a frame larger than the
// area starts at its top-left corner.
QPoint centredFramePosition(const QRect &frame, const QRect &available);

// Moves the window to centredFramePosition() on screenForWindow(), shown or
// not; a window about to show keeps that place.
void centreOnScreen(QWidget *window);

} // namespace vp
