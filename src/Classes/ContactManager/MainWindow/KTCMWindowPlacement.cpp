#include "KTCMWindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Shared by every address-book window of the process: where the next one goes.
QPoint g_cascadePoint;
bool g_hasCascadePoint = false;

} // namespace

QPoint KTCMWindowPlacement::cascadeStep()
{
    return QPoint(22, 22);
}

QRect KTCMWindowPlacement::mainScreenGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QPoint KTCMWindowPlacement::originOnScreen(const QPoint &origin, const QRect &mainScreen)
{
    if (mainScreen.contains(origin))
        return origin;
    return mainScreen.topLeft() + QPoint(8, 20);
}

QRect KTCMWindowPlacement::frameForStoredLayout(const QRect &stored, const QRect &mainScreen)
{
    QRect frame = stored;
    frame.moveTopLeft(originOnScreen(frame.topLeft(), mainScreen));
    return frame;
}

void KTCMWindowPlacement::placeNewWindow(QWidget *window)
{
    if (!window || window->isFullScreen())
        return;
    const QRect screen = mainScreenGeometry();
    QPoint origin;
    if (!g_hasCascadePoint) {
        origin = screen.center() - QPoint(window->width() / 2, window->height() / 2);
        origin = QPoint(qMax(screen.left(), origin.x()), qMax(screen.top(), origin.y()));
    } else {
        origin = g_cascadePoint;
        // A cascade that ran off the screen starts again at its corner.
        if (!screen.contains(origin + QPoint(100, 100)))
            origin = screen.topLeft() + QPoint(8, 20);
    }
    window->move(originOnScreen(origin, screen));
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
