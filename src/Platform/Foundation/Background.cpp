// The worker thread pool's hand-back to the main thread, guarded by the
// receiver's lifetime.
#include "Platform/Foundation/Background.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <mutex>

namespace vp {

namespace {

std::mutex &handOff()
{
    static std::mutex lock;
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
    const std::lock_guard<std::mutex> handing(handOff());
    pool.start([task = std::move(task)] {
        { const std::lock_guard<std::mutex> handed(handOff()); }
        task();
    });
}

void queueOnThreadOf(QObject *receiver, std::function<void()> call)
{
    const std::lock_guard<std::mutex> handing(handOff());
    QMetaObject::invokeMethod(
        receiver,
        [call = std::move(call)] {
            { const std::lock_guard<std::mutex> handed(handOff()); }
            call();
        },
        Qt::QueuedConnection);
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
