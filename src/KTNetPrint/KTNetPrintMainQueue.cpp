// The main-queue hop of the print clients.
#include "KTNetPrint/KTNetPrintMainQueue.h"

#include <QCoreApplication>
#include <QMetaObject>

void KTNetPrintOnMainQueue(std::weak_ptr<int> alive, std::function<void()> work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, [alive = std::move(alive), work = std::move(work)] {
        if (alive.lock())
            work();
    }, Qt::QueuedConnection);
}
