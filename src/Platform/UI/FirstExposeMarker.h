// The start-up benchmark's marker: when VARNO_FIRST_WINDOW_MARKER is set, the
// program writes "VARNO_FIRST_WINDOW_EXPOSED" on a line of its own to the
// standard error when its first window is exposed on the screen, once.
// Header-only, so that the benchmark's bare Qt program marks the same moment.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

#include <cstdio>

namespace vp {

class FirstExposeMarker : public QObject {
public:
    using QObject::QObject;

    // Watches the application's windows when the benchmark asks for it.
    static void installIfAsked()
    {
        if (auto *app = QCoreApplication::instance(); app && qEnvironmentVariableIsSet("VARNO_FIRST_WINDOW_MARKER"))
            app->installEventFilter(new FirstExposeMarker(app));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (window && window->isExposed()) {
                std::fputs("VARNO_FIRST_WINDOW_EXPOSED\n", stderr);
                std::fflush(stderr);
                QCoreApplication::instance()->removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }
};

} // namespace vp
