// Main-thread execution.
#include "KTCommon/KTThreadManager.h"
#include "Platform/Foundation/Background.h"

#include <QCoreApplication>
#include <QThread>

void KTThreadManager::executeMainThread(const std::function<void()> &block)
{
    if (!block)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    // A blocking queued call to the thread it is made from would deadlock, so the main thread runs
    // the block directly.
    if (!app || QThread::currentThread() == app->thread()) {
        block();
        return;
    }
    // Capturing by reference works because this call does not return before the block has
    // finished.
    QMetaObject::invokeMethod(app, [&block] { block(); }, Qt::BlockingQueuedConnection);
}

void KTThreadManager::performOnMainThreadLater(std::function<void()> block)
{
    if (!block)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        block();
        return;
    }
    // Queued through the hand-off the thread checker sees, as any worker's answer.
    vp::queueOnThreadOf(app, std::move(block));
}
