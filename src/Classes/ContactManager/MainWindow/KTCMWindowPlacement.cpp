// Placement arithmetic over the main screen's geometry: the centre for the
// first window, the cascade step from the last placed or moved window, and
// stored origins moved back onto the main screen.

#include "KTCMWindowPlacement.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>
#include <QWidget>

namespace {

// Shared by every address-book window of the process: where the next one goes.
QPoint g_cascadePoint;
// Tells a stored point from none, because (0, 0) is a valid place on a screen and can't serve as
// the empty mark.
bool g_hasCascadePoint = false;

} // namespace

QPoint KTCMWindowPlacement::cascadeStep()
{
    return QPoint(22, 22);
}

QRect KTCMWindowPlacement::mainScreenGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen a fixed area at (0, 0) stands in, so the centring and cascade sums
    // always have a non-empty rectangle.
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QPoint KTCMWindowPlacement::originOnScreen(const QPoint &origin, const QRect &mainScreen)
{
    // Only the corner is tested, not the size. On a 1440 by 900 screen at (0, 0), (1439, 899)
    // stays as it is and (1500, 100) becomes (8, 20).
    if (mainScreen.contains(origin))
        return origin;
    return mainScreen.topLeft() + QPoint(8, 20);
}

QRect KTCMWindowPlacement::frameForStoredLayout(const QRect &stored, const QRect &mainScreen,
                                                bool storedToolbarVisible, int toolbarHeight)
{
    QRect frame = stored;
    // A frame stored 600 high with a 38 high toolbar hidden becomes 638; hiding the toolbar later
    // brings it back to 600.
    if (!storedToolbarVisible)
        frame.setHeight(frame.height() + qMax(0, toolbarHeight));
    frame.moveTopLeft(originOnScreen(frame.topLeft(), mainScreen));
    return frame;
}

namespace {

QToolBar *toolbarOf(const QWidget *window)
{
    auto *w = qobject_cast<const QMainWindow *>(window);
    // A toolbar nested deeper in the window is not found, and a null window or one that is no
    // QMainWindow gives null.
    return w ? w->findChild<QToolBar *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

int KTCMWindowPlacement::toolbarHeightForWindow(const QWidget *window)
{
    const QToolBar *bar = toolbarOf(window);
    if (!bar || bar->isHidden())
        return 0;
    // Before the window is first shown the bar is neither hidden nor visible and has no laid-out
    // height yet, so its size hint is used.
    return bar->isVisible() ? bar->height() : bar->sizeHint().height();
}

void KTCMWindowPlacement::setToolbarVisible(QWidget *window, bool visible)
{
    QToolBar *bar = toolbarOf(window);
    // Leaving when the state already fits keeps the height from being added or taken off twice.
    if (!bar || bar->isHidden() == !visible)
        return;
    // Measured before the change, since toolbarHeightForWindow() gives 0 once the bar is hidden.
    const int height = visible ? bar->sizeHint().height() : toolbarHeightForWindow(window);
    bar->setVisible(visible);
    if (!window->isFullScreen() && !window->isMaximized())
        window->resize(window->width(), qMax(window->minimumHeight(), window->height() + (visible ? height : -height)));
}

void KTCMWindowPlacement::placeNewWindow(QWidget *window)
{
    if (!window || window->isFullScreen())
        return;
    const QRect screen = mainScreenGeometry();
    QPoint origin;
    if (!g_hasCascadePoint) {
        origin = screen.center() - QPoint(window->width() / 2, window->height() / 2);
        // A window larger than the screen would get an origin left of or above it, so its top left
        // corner is held on the screen.
        origin = QPoint(qMax(screen.left(), origin.x()), qMax(screen.top(), origin.y()));
    } else {
        origin = g_cascadePoint;
        // A cascade that ran off the screen starts again at its corner.
        if (!screen.contains(origin + QPoint(100, 100)))
            origin = screen.topLeft() + QPoint(8, 20);
    }
    window->move(originOnScreen(origin, screen));
    // Read back from the window, so the next step starts from the position it reports, not the one
    // asked for.
    g_cascadePoint = window->pos() + cascadeStep();
    g_hasCascadePoint = true;
}

void KTCMWindowPlacement::windowDidMove(QWidget *window)
{
    if (!window || window->isFullScreen())
        return;
    g_cascadePoint = window->pos() + cascadeStep();
    g_hasCascadePoint = true;
}

void KTCMWindowPlacement::reset()
{
    g_cascadePoint = QPoint();
    g_hasCascadePoint = false;
}
