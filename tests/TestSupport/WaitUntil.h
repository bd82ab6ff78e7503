// Runs the calling thread's events until a condition holds or the time is up,
// for tests that wait on a loopback server or a background job.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>

namespace test_support {

template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Lets the work on the shared thread pool end and runs what it hands back to
// this thread, again while that starts more (a picture checked, then
// decoded); false when it did not end within the time.
inline bool finishBackgroundWork(int timeoutMs = 30000)
{
    do {
        if (!QThreadPool::globalInstance()->waitForDone(timeoutMs))
            return false;
        QCoreApplication::sendPostedEvents();
        // Timers due now too: a hand-back may start the next step on one.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } while (QThreadPool::globalInstance()->activeThreadCount() > 0);
    return true;
}

} // namespace test_support
