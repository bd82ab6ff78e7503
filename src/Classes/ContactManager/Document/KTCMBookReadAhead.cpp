// The store opens on a pool thread into a context nothing else sees yet;
// the context crosses to the main thread once, through a queued call.
#include "KTCMBookReadAhead.h"

#include "KTCMBookReader.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

namespace {

// The pool goes first at exit (it waits for its reads), then the mailbox
// the reads answer to; the mailbox lives on the main thread.
struct ReadAhead {
    QObject mailbox;
    QThreadPool pool;
};

ReadAhead &readAhead()
{
    static ReadAhead shared;
    // A quit while a store opens waits for it, so that no read is still
    // running as the application object goes.
    static const bool waitsAtQuit = [] {
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { readAhead().pool.waitForDone(); });
        return true;
    }();
    (void)waitsAtQuit;
    return shared;
}

} // namespace

void KTCMBookReadAhead::start(const QString &path, QObject *receiver, Done done)
{
    // The model is made here: its configuration is read on the main thread.
    std::shared_ptr<const vp::ObjectModel> model = KTCMContactListMigrationManager::latestManagedObjectModel();
    ReadAhead &shared = readAhead();
    QPointer<QObject> target(receiver);
    shared.pool.start([&shared, path, model, target, done = std::move(done)]() mutable {
        vp::Error error;
        std::shared_ptr<vp::ManagedObjectContext> context = KTCMBookReader::openStore(path, model, &error);
        // The receiver is looked at on the main thread only.
        QMetaObject::invokeMethod(
            &shared.mailbox,
            [target, context = std::move(context), error, done = std::move(done)]() {
                if (target)
                    done(context, error);
            },
            Qt::QueuedConnection);
    });
}

void KTCMBookReadAhead::waitForAll()
{
    readAhead().pool.waitForDone();
}
