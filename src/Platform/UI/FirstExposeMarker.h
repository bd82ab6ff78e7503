// The start-up benchmark's markers: when VARNO_FIRST_WINDOW_MARKER is set, the
// program writes "VARNO_FIRST_WINDOW_EXPOSED" on a line of its own to the
// standard error when its first window is exposed on the screen, once, and
// other moments it names through mark (a book's contacts all in).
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

    static bool asked() { return qEnvironmentVariableIsSet("VARNO_FIRST_WINDOW_MARKER"); }
    // Watches the application's windows when the benchmark asks for it.
    static void installIfAsked()
    {
        if (auto *app = QCoreApplication::instance(); app && asked())
            app->installEventFilter(new FirstExposeMarker(app));
    }
    // Writes line as a marker when the benchmark asks for markers.
    static void mark(const char *line)
    {
        if (!asked())
            return;
        std::fputs(line, stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (window && window->isExposed()) {
                mark("VARNO_FIRST_WINDOW_EXPOSED");
                QCoreApplication::instance()->removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }
};

} // namespace vp
