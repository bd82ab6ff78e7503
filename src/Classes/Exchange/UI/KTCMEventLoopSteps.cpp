#include "KTCMEventLoopSteps.h"

#include <QTimer>

#include <algorithm>

namespace {

// A turn's share at least, and the most the window's work may stretch it to.
constexpr qint64 kTurnNanoseconds = 8'000'000;
constexpr qint64 kLongestTurnNanoseconds = 20 * kTurnNanoseconds;
// How long a step waiting for a worker lets the window be.
constexpr int kLaterMilliseconds = 5;

} // namespace

KTCMEventLoopSteps::KTCMEventLoopSteps(QObject *parent, Step step)
    : QObject(parent), m_step(std::move(step)), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &KTCMEventLoopSteps::turn);
    m_timer->start(0);
}

void KTCMEventLoopSteps::stop()
{
    m_timer->stop();
}

void KTCMEventLoopSteps::turn()
{
    const qint64 between = m_sinceTurn.isValid() ? m_sinceTurn.nsecsElapsed() : 0;
    const qint64 budget = std::max(kTurnNanoseconds, std::min(between, kLongestTurnNanoseconds));
    QElapsedTimer clock;
    clock.start();
    const Next next = m_step(clock, budget);
    if (next == Done) {
        m_timer->stop();
        return;
    }
    m_timer->setInterval(next == Later ? kLaterMilliseconds : 0);
    m_sinceTurn.start();
}
