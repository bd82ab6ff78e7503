// Main-thread execution.
#include "KTCommon/KTThreadManager.h"

#include <QCoreApplication>
#include <QThread>

void KTThreadManager::executeMainThread(const std::function<void()> &block)
{
    if (!block)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        block();
        return;
    }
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
    QMetaObject::invokeMethod(app, std::move(block), Qt::QueuedConnection);
}
