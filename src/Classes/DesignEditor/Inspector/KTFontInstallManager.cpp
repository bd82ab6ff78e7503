/*
 * Runs callbacks when a background installation ends, or when they have waited too long.
 * setOutcome moves one atomic state to its end at most once and then has callAll empty the list;
 * waitFontInstall either queues a callback or runs it at once. g_lock guards the shared pointer
 * and its number, while Waiters has a mutex of its own for the list. Waiters is held by
 * shared_ptr, so a posted call or a timer can still use it after the manager is deleted.
 */
#include "Classes/DesignEditor/Inspector/KTFontInstallManager.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

QMutex g_lock;
KTFontInstallManager *g_shared = nullptr;
quint64 g_generation = 0;

} // namespace

// The callbacks waiting for the outcome; each runs once, from the outcome or
// from its give-up timer, whichever comes first.
struct KTFontInstallManager::Waiters {
    struct Waiter {
        QPointer<QObject> context;
        std::shared_ptr<std::function<void()>> then;  // emptied once it ran
    };
    QMutex mutex;
    std::vector<Waiter> list;
    std::atomic<bool> gaveUp{false};

    // Calls every waiter whose owner still exists (on the main thread).
    void callAll()
    {
        std::vector<Waiter> waiting;
        {
            // The list is swapped out under the lock and called without it, so a callback may
            // itself wait again without locking the mutex twice.
            QMutexLocker lock(&mutex);
            waiting.swap(list);
        }
        for (Waiter &w : waiting)
            if (w.context)
                runOnce(w.then);
    }

    // Drops a waiter that gave up.
    void remove(const std::shared_ptr<std::function<void()>> &then)
    {
        QMutexLocker lock(&mutex);
        list.erase(std::remove_if(list.begin(), list.end(), [&](const Waiter &w) { return w.then == then; }),
                   list.end());
    }

    static void runOnce(const std::shared_ptr<std::function<void()>> &then)
    {
        if (!then || !*then)
            return;
        // Emptied before the call, so a second attempt finds nothing to run. No lock covers this:
        // it relies on the outcome and the timer arriving on the same thread.
        std::function<void()> f = std::move(*then);
        *then = nullptr;
        f();
    }
};

KTFontInstallManager *KTFontInstallManager::sharedInstance()
{
    QMutexLocker lock(&g_lock);
    if (!g_shared) {
        g_shared = new KTFontInstallManager;
        ++g_generation;
        g_shared->m_waiters = std::make_shared<Waiters>();
    }
    return g_shared;
}

void KTFontInstallManager::releaseSharedInstance()
{
    QMutexLocker lock(&g_lock);
    delete g_shared;
    g_shared = nullptr;
}

quint64 KTFontInstallManager::sharedGeneration()
{
    // Makes sure there is an instance to number. It takes g_lock itself and the mutex is not
    // recursive, so it has to return before the lock below.
    sharedInstance();
    QMutexLocker lock(&g_lock);
    return g_generation;
}

void KTFontInstallManager::finishSharedInstall(quint64 generation, bool success)
{
    // Held across finishInstall, so that releaseSharedInstance cannot delete the instance in the
    // middle of it.
    QMutexLocker lock(&g_lock);
    if (g_shared && g_generation == generation)
        g_shared->finishInstall(success);
}

bool KTFontInstallManager::isWaitOver() const
{
    return isFinished() || m_waiters->gaveUp.load();
}

bool KTFontInstallManager::isFinished() const
{
    const State s = state();
    return s == State::Succeeded || s == State::Failed;
}

void KTFontInstallManager::setInstallStarted()
{
    State expected = State::NotStarted;
    m_state.compare_exchange_strong(expected, State::Installing);
}

void KTFontInstallManager::setIsInstallSuccess(bool success)
{
    if (success)
        setOutcome(State::Succeeded);
}

void KTFontInstallManager::setIsError(bool error)
{
    if (error)
        setOutcome(State::Failed);
}

void KTFontInstallManager::finishInstall(bool success)
{
    setOutcome(success ? State::Succeeded : State::Failed);
}

void KTFontInstallManager::setOutcome(State outcome)
{
    State current = m_state.load();
    // A failed exchange reloads current, so the check runs again and the loser of two racing
    // outcomes returns without calling anyone.
    do {
        if (current == State::Succeeded || current == State::Failed)
            return;
    } while (!m_state.compare_exchange_weak(current, outcome));
    // The waiters are called on the main thread, where their owners live.
    std::shared_ptr<Waiters> waiters = m_waiters;
    QCoreApplication *app = QCoreApplication::instance();
    if (app)
        QMetaObject::invokeMethod(app, [waiters] { waiters->callAll(); }, Qt::QueuedConnection);
    else
        waiters->callAll();
}

void KTFontInstallManager::waitFontInstall(QObject *context, std::function<void()> then)
{
    if (!then)
        return;
    if (!isInstallStarted() || isWaitOver() || !context) {
        then();
        return;
    }
    auto shared = std::make_shared<std::function<void()>>(std::move(then));
    {
        // setOutcome stores the state before callAll takes this mutex, so a waiter is either
        // pushed in time for the swap or sees the end here and stays out.
        QMutexLocker lock(&m_waiters->mutex);
        // The outcome may have come in meanwhile: then it found no waiter to call.
        if (!isFinished())
            m_waiters->list.push_back(Waiters::Waiter{context, shared});
    }
    // The outcome may also fall just after the push; callAll and this call then share one
    // callback, and runOnce lets the first of them have it.
    if (isFinished()) {
        QMetaObject::invokeMethod(context, [shared] { Waiters::runOnce(shared); }, Qt::QueuedConnection);
        return;
    }
    std::shared_ptr<Waiters> waiters = m_waiters;
    QTimer::singleShot(m_giveUpMs, context, [waiters, shared] {
        if (*shared)
            waiters->gaveUp = true;
        waiters->remove(shared);
        Waiters::runOnce(shared);
    });
}
