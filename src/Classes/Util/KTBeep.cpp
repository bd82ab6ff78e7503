// The system alert sound.
#include "Classes/Util/KTBeep.h"

#include <QApplication>

namespace {
std::function<void()> &beepHandler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

void KTBeep()
{
    if (beepHandler()) {
        beepHandler()();
        return;
    }
    // The cast gives null without a widget application, or before any application object exists;
    // the call then stays silent.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

void KTSetBeepHandler(std::function<void()> handler)
{
    beepHandler() = std::move(handler);
}
