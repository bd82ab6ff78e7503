// Lets the event loop run until the imports and exports under way in the
// windows are done: the window makes the contacts (or their text) in its
// turns while a worker reads (or writes) the file.
#pragma once

#include "Classes/Exchange/UI/KTCMBackgroundExport.h"
#include "Classes/Exchange/UI/KTCMBackgroundImport.h"

#include <QCoreApplication>
#include <QEvent>

inline void waitForExchanges()
{
    while (KTCMBackgroundImport::running() + KTCMBackgroundExport::running() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
