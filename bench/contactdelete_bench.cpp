// The store's side of deleting every contact of a book and undoing it, over
// generated books of 10,000 and 65,535 contacts (VARNO_DELETE_BENCH_SIZES
// overrides, comma separated): every contact deleted with its delete rules in
// one deletion (deleteObjects, as the window deletes) in one undo group and
// the change notification posted, then undo, redo and a save of the emptied
// book. No window: the figures are the object graph's.
#include "AddressBookFixture.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

double seconds(const std::function<void()> &step)
{
    QElapsedTimer clock;
    clock.start();
    step();
    return double(clock.nsecsElapsed()) / 1e9;
}

void report(int contacts, const char *step, double s)
{
    std::printf("%6d  %-36s %9.3f s\n", contacts, step, s);
    std::fflush(stdout);
}

void runBook(int contacts, const QString &folder)
{
    const QString path = folder + QStringLiteral("/Delete%1.vrb29").arg(contacts);
    AddressBookFixture::Options o;
    o.contacts = contacts;
    o.seed = 7;
    vp::Error e;
    const auto model = KTCMContactListMigrationManager::latestManagedObjectModel();
    if (!AddressBookFixture::write(model, 18, path, o, &e)) {
        std::fprintf(stderr, "cannot write the book: %s\n", qPrintable(e.localizedDescription()));
        return;
    }
    vp::ManagedObjectContext context(model);
    if (!context.addStore(vp::StoreType::SQLite, path, {}, &e)) {
        std::fprintf(stderr, "cannot open the book: %s\n", qPrintable(e.localizedDescription()));
        return;
    }
    vp::UndoManager undo;
    undo.setGroupsByEvent(false);
    context.setUndoManager(&undo);
    const QList<vp::ManagedObject *> all = context.fetch(QStringLiteral("ContactXMLItem"));
    report(contacts, "delete of every contact", seconds([&] {
               undo.beginUndoGrouping();
               context.deleteObjects(all);
               context.processPendingChanges();
               undo.endUndoGrouping();
           }));
    report(contacts, "undo", seconds([&] {
               undo.undo();
               context.processPendingChanges();
           }));
    report(contacts, "redo", seconds([&] {
               undo.redo();
               context.processPendingChanges();
           }));
    report(contacts, "save", seconds([&] {
               if (!context.save(&e))
                   std::fprintf(stderr, "cannot save: %s\n", qPrintable(e.localizedDescription()));
           }));
    report(contacts, "undo after the save", seconds([&] {
               undo.undo();
               context.processPendingChanges();
           }));
    context.setUndoManager(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    QList<int> sizes {10000, 65535};
    if (const QString asked = qEnvironmentVariable("VARNO_DELETE_BENCH_SIZES"); !asked.isEmpty()) {
        sizes.clear();
        for (const QString &s : asked.split(u','))
            sizes << s.toInt();
    }
    std::printf("contacts step                                      time\n");
    for (int n : sizes)
        runBook(n, folder.path());
    return 0;
}
