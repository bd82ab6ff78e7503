// The worker thread pool's hand-back to the main thread, guarded by the
// receiver's lifetime.
#include "Platform/Foundation/Background.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

namespace vp {

void runInBackground(QObject *receiver, std::function<std::function<void()>()> work)
{
    QPointer<QObject> guard(receiver);
    QThreadPool::globalInstance()->start([guard, work = std::move(work)] {
        std::function<void()> then = work();
        if (!then)
            return;
        // The guard is looked at on the main thread, where the receiver dies.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, then = std::move(then)] {
                if (guard)
                    then();
            },
            Qt::QueuedConnection);
    });
}

} // namespace vp
