// The print pauses: one process-wide setting, waits over the injected clock.
#include "Platform/Print/PrintPauses.h"

#include "Platform/Foundation/Clock.h"

#include <QThread>
#include <algorithm>
#include <mutex>

namespace vp {
namespace {
// Holds the pauses in force as one value, copied whole under this mutex, and turns seconds into a
// real wait or a step of the injected clock.
std::mutex g_mutex;
PrintPauses g_current;
}

PrintPauses PrintPauses::current()
{
    std::lock_guard lock(g_mutex);
    return g_current;
}

void PrintPauses::setCurrent(const PrintPauses &pauses)
{
    std::lock_guard lock(g_mutex);
    g_current = pauses;
}

PrintPauses PrintPauses::none()
{
    PrintPauses p;
    p.beforePage = p.writeBackFirst = p.writeBackStep = p.writeBackLast = 0;
    return p;
}

void PrintPauses::wait(double seconds)
{
    // Written as a negation so that NaN, which fails every comparison, is turned away too.
    if (!(seconds > 0))
        return;
    const qint64 usecs = qint64(seconds * 1e6 + 0.5);
    if (Clock::isOverridden()) {
        // The clock moves in milliseconds, rounded: 0.4 s is 400000 microseconds, and (400000 +
        // 500) / 1000 = 400.
        Clock::advance((usecs + 500) / 1000);
        return;
    }
    QThread::usleep(quint64(usecs));
}

int PrintPauses::timerInterval(double seconds)
{
    if (!(seconds > 0))
        return 0;
    const qint64 msecs = qint64(seconds * 1000 + 0.5);
    if (Clock::isOverridden()) {
        Clock::advance(msecs);
        return 0;
    }
    // Capped at a day, 86400000 ms, which fits an int.
    return int(std::min<qint64>(msecs, 24 * 3600 * 1000));
}

} // namespace vp
