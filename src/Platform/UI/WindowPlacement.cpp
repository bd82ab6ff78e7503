// Placing windows within the screen of their owner.
#include "Platform/UI/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vp {

namespace {
// The frame moved to lie within the area as far as its size allows. Along an
// axis where it is larger than the area it keeps its start while that lies
// within the area (a window placed on purpose, say at its stored place, stays
// there), else its start goes to the area's: the top-left corner shows.
QRect movedInside(QRect r, const QRect &available)
{
    if (r.width() <= available.width()) {
        if (r.right() > available.right())
            r.moveRight(available.right());
        if (r.left() < available.left())
            r.moveLeft(available.left());
    } else if (r.left() < available.left() || r.left() > available.right()) {
        r.moveLeft(available.left());
    }
    if (r.height() <= available.height()) {
        if (r.bottom() > available.bottom())
            r.moveBottom(available.bottom());
        if (r.top() < available.top())
            r.moveTop(available.top());
    } else if (r.top() < available.top() || r.top() > available.bottom()) {
        r.moveTop(available.top());
    }
    return r;
}
} // namespace

QRect constrainedFrame(const QRect &frame, const QRect &available)
{
    if (!available.isValid())
        return frame;
    return movedInside(QRect(frame.topLeft(), frame.size().boundedTo(available.size())), available);
}

QScreen *screenForWindow(const QWidget *window)
{
    if (!window)
        return QGuiApplication::primaryScreen();
    if (const QWidget *owner = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (owner->isVisible())
            if (QScreen *s = QGuiApplication::screenAt(owner->geometry().center()))
                return s;
        if (QScreen *s = owner->screen())
            return s;
    }
    if (QScreen *s = QGuiApplication::screenAt(window->geometry().center()))
        return s;
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

void placeOnScreen(QWidget *window)
{
    if (!window || !window->isWindow() || window->windowType() == Qt::ToolTip || window->windowType() == Qt::Desktop
        || window->isFullScreen() || window->isMaximized())
        return;
    QScreen *screen = screenForWindow(window);
    if (!screen)
        return;
    // The frame with its decorations where the window system gave them;
    // before the first showing it is the window's own rectangle. The window
    // keeps its size (its layout and minimum may need it) and only moves.
    const QRect available = screen->availableGeometry();
    if (!available.isValid())
        return;
    const QRect frame = window->frameGeometry();
    const QRect kept = movedInside(frame, available);
    if (kept != frame)
        window->move(window->pos() + (kept.topLeft() - frame.topLeft()));
}

QPoint centredFramePosition(const QRect &frame, const QRect &available)
{
    if (!available.isValid())
        return frame.topLeft();
    const int spareX = std::max(0, available.width() - frame.width());
    const int spareY = std::max(0, available.height() - frame.height());
    return {available.left() + spareX / 2, available.top() + spareY / 3};
}

void centreOnScreen(QWidget *window)
{
    if (!window || !window->isWindow())
        return;
    QScreen *screen = screenForWindow(window);
    if (!screen)
        return;
    const QRect frame = window->frameGeometry();
    const QPoint at = centredFramePosition(frame, screen->availableGeometry());
    window->move(window->pos() + (at - frame.topLeft()));
}

} // namespace vp
