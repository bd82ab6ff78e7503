// Lets the background work of a test end and runs what it hands back.
#pragma once

#include "Platform/Foundation/Background.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace test_support {

// Lets the work on the worker pool (and Qt's own) end and runs what it hands back to
// this thread, again while that starts more (a picture checked, then
// decoded); false when it did not end within the time.
inline bool finishBackgroundWork(int timeoutMs = 30000)
{
    do {
        if (!vp::workerPool().waitForDone(timeoutMs) || !QThreadPool::globalInstance()->waitForDone(timeoutMs))
            return false;
        QCoreApplication::sendPostedEvents();
        // Timers due now too: a hand-back may start the next step on one.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (vp::workerPool().activeThreadCount() > 0 || QThreadPool::globalInstance()->activeThreadCount() > 0);
    return true;
}

} // namespace test_support
