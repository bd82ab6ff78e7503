// Runs the calling thread's events until a condition holds or the time is up,
// for tests that wait on a loopback server or a background job.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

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

} // namespace test_support
