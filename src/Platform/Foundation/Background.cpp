// The worker thread pool's hand-back to the main thread, guarded by the
// receiver's lifetime.
#include "Platform/Foundation/Background.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <memory>
#include <mutex>

namespace vp {

namespace {

// Recursive: a queued call's moved-from copies end on the queuing thread
// while it holds the lock.
std::recursive_mutex &handOff()
{
    static std::recursive_mutex lock;
    return lock;
}

} // namespace

QThreadPool &workerPool()
{
    // Waits for its tasks when the process ends, as Qt's global pool does.
    static QThreadPool pool;
    return pool;
}

void startOnPool(QThreadPool &pool, std::function<void()> task)
{
    const std::lock_guard<std::recursive_mutex> handing(handOff());
    pool.start([task = std::move(task)] {
        { const std::lock_guard<std::recursive_mutex> handed(handOff()); }
        task();
    });
}

namespace {

// A call queued for another thread. Its run, and its end (also unrun, when
// the queue goes with the application), take the hand-off lock first, so
// both are ordered after the queuing.
class QueuedCall {
public:
    explicit QueuedCall(std::function<void()> call) : m_call(std::make_unique<std::function<void()>>(std::move(call))) {}
    QueuedCall(QueuedCall &&) = default;
    QueuedCall &operator=(QueuedCall &&) = delete;
    ~QueuedCall() { const std::lock_guard<std::recursive_mutex> handed(handOff()); }
    void operator()() const
    {
        { const std::lock_guard<std::recursive_mutex> handed(handOff()); }
        (*m_call)();
    }

private:
    std::unique_ptr<std::function<void()>> m_call;
};

} // namespace

void queueOnThreadOf(QObject *receiver, std::function<void()> call)
{
    const std::lock_guard<std::recursive_mutex> handing(handOff());
    QMetaObject::invokeMethod(receiver, QueuedCall(std::move(call)), Qt::QueuedConnection);
}

void runInBackground(QObject *receiver, std::function<std::function<void()>()> work)
{
    QPointer<QObject> guard(receiver);
    startOnPool(workerPool(), [guard, work = std::move(work)] {
        std::function<void()> then = work();
        if (!then)
            return;
        // The guard is looked at on the main thread, where the receiver dies.
        // With the application gone (work that ended at the process's
        // exit) nobody is left to answer.
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return;
        queueOnThreadOf(app, [guard, then = std::move(then)] {
            if (guard)
                then();
        });
    });
}

} // namespace vp
