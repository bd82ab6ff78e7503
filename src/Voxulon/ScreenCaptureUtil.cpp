// Window and screen pictures for the feedback form.
#include "Voxulon/ScreenCaptureUtil.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace {

QList<QWidget *> otherWindows(const QWidget *excluded)
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == excluded || !w->isVisible() || w->isMinimized())
            continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop)
            continue;
        windows.append(w);
    }
    return windows;
}

} // namespace

bool ScreenCaptureUtil::isDisplayAppWindow(const QWidget *excluded)
{
    return !otherWindows(excluded).isEmpty();
}

QImage ScreenCaptureUtil::captureAppWindow(const QWidget *excluded)
{
    const QList<QWidget *> windows = otherWindows(excluded);
    QRect bounds;
    for (QWidget *w : windows)
        bounds |= w->geometry();
    if (windows.isEmpty() || bounds.isEmpty())
        return {};
    QImage image(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Back to front as the list has them: later windows were raised later.
    for (QWidget *w : windows)
        painter.drawPixmap(w->geometry().topLeft() - bounds.topLeft(), w->grab());
    painter.end();
    return image;
}

QImage ScreenCaptureUtil::captureEntireScreen(const QWidget *excluded)
{
    Q_UNUSED(excluded);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QImage image = screen->grabWindow(0).toImage();
    return image.isNull() || image.size().isEmpty() ? QImage() : image;
}
