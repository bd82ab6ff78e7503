// Rows an SQLite store leaves in the file at open (deferred entities): what
// anything can see of them, first reached in every way, is what a whole read
// shows; a save or an undo before or after their read writes the same file;
// a damaged deferred row gives the store's error and nothing is lost. The
// same holds when the rows are read on a worker thread.
#include "Person.h"

#include "GraphSnapshot.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/StoreErrors.h"
#include "Platform/Store/StoreReadGate.h"
#include "StoreFiles.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <new>
#include <thread>

using namespace vp;

namespace {

ManagedObject *insert(ManagedObjectContext &c, const char *entity, const char *key, const QString &value)
{
    ManagedObject *o = c.insertNewObject(QString::fromLatin1(entity));
    o->setValueForKey(value, QString::fromLatin1(key));
    return o;
}

// People with phones (a to-many by their to-one), jobs (ordered), a card
// (one to one) and groups (many to many); phones, jobs and cards are the
// deferred ones.
void writeBook(const QString &path)
{
    auto c = newContext();
    ASSERT_TRUE(c->addStore(StoreType::SQLite, path));
    ManagedObject *group = insert(*c, "Group", "title", QStringLiteral("友人"));
    for (int p = 0; p < 4; ++p) {
        ManagedObject *person = insert(*c, "Person", "name", QStringLiteral("person %1").arg(p));
        for (int n = 0; n < p; ++n)
            insert(*c, "Phone", "number", QStringLiteral("03-%1-%2").arg(p).arg(n))->setToOne(QStringLiteral("owner"), person);
        for (int j = 0; j < 3; ++j)
            person->insertInMany(QStringLiteral("jobs"), insert(*c, "Job", "title", QStringLiteral("job %1.%2").arg(p).arg(j)), 0);
        if (p % 2)
            person->setToOne(QStringLiteral("card"), insert(*c, "Card", "note", QStringLiteral("card %1").arg(p)));
        if (p != 2)
            group->addToMany(QStringLiteral("members"), person);
    }
    ASSERT_TRUE(c->save());
}

StoreOptions deferring()
{
    StoreOptions options;
    options.deferredEntities = {QStringLiteral("Phone"), QStringLiteral("Job"), QStringLiteral("Card")};
    return options;
}

class DeferredRows : public ::testing::Test {
public:
    void SetUp() override { writeBook(path()); }
    QString path() const { return dir.filePath("book.sqlite"); }

    std::unique_ptr<ManagedObjectContext> open(const StoreOptions &options, const QString &at = {})
    {
        auto c = newContext();
        Error error;
        EXPECT_TRUE(c->addStore(StoreType::SQLite, at.isEmpty() ? path() : at, options, &error))
            << error.localizedDescription().toStdString();
        return c;
    }

    ManagedObject *person(ManagedObjectContext &c, int p)
    {
        const auto found = c.fetch(QStringLiteral("Person"), *Predicate::fromFormat(QStringLiteral("name == %@"), {QStringLiteral("person %1").arg(p)}));
        return found.size() == 1 ? found.first() : nullptr;
    }

    QTemporaryDir dir;
};

// A value that shows what a way of looking at the graph answers, comparable
// between two contexts.
QString shown(const QList<ManagedObject *> &objects, const char *key)
{
    QStringList out;
    for (ManagedObject *o : objects)
        out << (o ? o->valueForKey(QString::fromLatin1(key)).toString() : QStringLiteral("-"));
    return out.join(QLatin1Char('|'));
}

} // namespace

TEST_F(DeferredRows, OpenReadsOnlyWhatIsNotDeferredAndTheRestAppearsOnFirstNeed)
{
    using Look = std::function<QString(DeferredRows &, ManagedObjectContext &)>;
    const struct {
        const char *what;
        Look look;
    } firstNeeds[] = {
        {"a fetch of a deferred entity",
         [](DeferredRows &, ManagedObjectContext &c) { return shown(c.fetch(QStringLiteral("Phone")), "number"); }},
        {"a to-many followed",
         [](DeferredRows &t, ManagedObjectContext &c) { return shown(t.person(c, 3)->toMany(QStringLiteral("phones")), "number"); }},
        {"an ordered to-many followed",
         [](DeferredRows &t, ManagedObjectContext &c) { return shown(t.person(c, 2)->toMany(QStringLiteral("jobs")), "title"); }},
        {"a to-one followed",
         [](DeferredRows &t, ManagedObjectContext &c) {
             return shown({t.person(c, 1)->toOne(QStringLiteral("card")), t.person(c, 2)->toOne(QStringLiteral("card"))}, "note");
         }},
        {"a key path through a relationship",
         [](DeferredRows &t, ManagedObjectContext &c) { return t.person(c, 3)->valueForKeyPath(QStringLiteral("card.note")).toString(); }},
        {"a search through a relationship",
         [](DeferredRows &, ManagedObjectContext &c) {
             return shown(c.fetch(QStringLiteral("Person"), *Predicate::fromFormat(QStringLiteral("ANY phones.number CONTAINS '-1'"))), "name");
         }},
        {"a count of a to-many",
         [](DeferredRows &t, ManagedObjectContext &c) { return QString::number(t.person(c, 3)->countOfMany(QStringLiteral("jobs"))); }},
        {"every registered object",
         [](DeferredRows &, ManagedObjectContext &c) { return QString::number(c.registeredObjects().size()); }},
    };
    auto whole = open({});
    for (const auto &need : firstNeeds) {
        SCOPED_TRACE(need.what);
        auto c = open(deferring());
        ASSERT_TRUE(c->hasDeferredObjects());
        // What the open read is there without reading the rest.
        EXPECT_EQ(shown(c->fetch(QStringLiteral("Person")), "name"), shown(whole->fetch(QStringLiteral("Person")), "name"));
        EXPECT_EQ(shown(person(*c, 1)->toMany(QStringLiteral("groups")), "title"), QStringLiteral("友人"));
        EXPECT_TRUE(c->hasDeferredObjects());
        EXPECT_EQ(need.look(*this, *c), need.look(*this, *whole));
        EXPECT_FALSE(c->hasDeferredObjects());
        EXPECT_EQ(graphSnapshot(*c), graphSnapshot(*whole));
    }
    // An object looked up by its identifier.
    auto c = open(deferring());
    const QString uri = whole->fetch(QStringLiteral("Card")).first()->objectID().uriRepresentation();
    ManagedObject *card = c->objectWithURI(uri);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->valueForKey(QStringLiteral("note")), whole->objectWithURI(uri)->valueForKey(QStringLiteral("note")));
}

TEST_F(DeferredRows, SavesAndUndoBeforeTheReadWriteWhatAWholeReadWrites)
{
    // The same edits on a whole read and on a deferring one, each on its own copy.
    const struct {
        const char *what;
        std::function<void(DeferredRows &, ManagedObjectContext &, UndoManager &)> edit;
    } edits[] = {
        {"an attribute changed",
         [](DeferredRows &t, ManagedObjectContext &c, UndoManager &) {
             t.person(c, 1)->setValueForKey(QStringLiteral("renamed"), QStringLiteral("name"));
         }},
        {"a person deleted, with its phones and jobs cascading or nullified",
         [](DeferredRows &t, ManagedObjectContext &c, UndoManager &) { c.deleteObject(t.person(c, 3)); }},
        {"a deletion undone",
         [](DeferredRows &t, ManagedObjectContext &c, UndoManager &undo) {
             c.deleteObject(t.person(c, 3));
             c.processPendingChanges();
             undo.endUndoGrouping();
             undo.undo();
             undo.beginUndoGrouping();
         }},
        {"a rename undone",
         [](DeferredRows &t, ManagedObjectContext &c, UndoManager &undo) {
             t.person(c, 2)->setValueForKey(QStringLiteral("renamed"), QStringLiteral("name"));
             undo.endUndoGrouping();
             undo.undo();
             undo.beginUndoGrouping();
         }},
        {"a new phone for a person",
         [](DeferredRows &t, ManagedObjectContext &c, UndoManager &) {
             insert(c, "Phone", "number", QStringLiteral("090"))->setToOne(QStringLiteral("owner"), t.person(c, 0));
         }},
    };
    int n = 0;
    for (const auto &edit : edits) {
        SCOPED_TRACE(edit.what);
        QString snapshots[2];
        for (int deferred = 0; deferred < 2; ++deferred) {
            const QString copy = dir.filePath(QStringLiteral("copy%1.sqlite").arg(n++));
            ASSERT_TRUE(QFile::copy(path(), copy));
            {
                auto c = open(deferred ? deferring() : StoreOptions{}, copy);
                UndoManager undo;
                undo.setGroupsByEvent(false);
                c->setUndoManager(&undo);
                undo.beginUndoGrouping();
                edit.edit(*this, *c, undo);
                undo.endUndoGrouping();
                Error error;
                EXPECT_TRUE(c->save(&error)) << error.localizedDescription().toStdString();
                c->setUndoManager(nullptr);
            }
            auto reopened = open({}, copy);
            snapshots[deferred] = graphSnapshot(*reopened).remove(copy);
        }
        EXPECT_EQ(snapshots[1], snapshots[0]);
    }
}

TEST_F(DeferredRows, ADamagedDeferredRowGivesTheStoresErrorAndLosesNothing)
{
    // A phone under the key of a person: a whole read refuses the file.
    rawSql(path(), "UPDATE Phone SET _pk = (SELECT MIN(_pk) FROM Person) WHERE _pk = (SELECT MIN(_pk) FROM Phone)");
    Error wholeError;
    EXPECT_FALSE(newContext()->addStore(StoreType::SQLite, path(), {}, &wholeError));
    const QByteArray before = fileHash(path());

    auto c = open(deferring());
    ManagedObject *p = person(*c, 3);
    ASSERT_TRUE(p);
    // Following the relationship reads the rows, which fails: nothing of them appears.
    EXPECT_TRUE(p->toMany(QStringLiteral("phones")).isEmpty());
    EXPECT_TRUE(c->fetch(QStringLiteral("Phone")).isEmpty());
    EXPECT_EQ(p->valueForKey(QStringLiteral("name")).toString(), QStringLiteral("person 3"));
    Error error;
    EXPECT_FALSE(c->loadDeferredObjects(&error));
    EXPECT_EQ(error.localizedDescription(), wholeError.localizedDescription());
    // A save would write the people without the links it could not read.
    p->setValueForKey(QStringLiteral("renamed"), QStringLiteral("name"));
    Error saveError;
    EXPECT_FALSE(c->save(&saveError));
    EXPECT_EQ(saveError.localizedDescription(), wholeError.localizedDescription());
    EXPECT_EQ(fileHash(path()), before);
}

TEST_F(DeferredRows, AFileReplacedSinceTheOpenIsNotMixedIn)
{
    auto c = open(deferring());
    const QString other = dir.filePath("other.sqlite");
    writeBook(other);
    ASSERT_TRUE(QFile::remove(path()));
    ASSERT_TRUE(QFile::copy(other, path()));
    EXPECT_FALSE(c->loadDeferredObjects());
    EXPECT_TRUE(c->fetch(QStringLiteral("Phone")).isEmpty());
    EXPECT_TRUE(person(*c, 3)->toMany(QStringLiteral("phones")).isEmpty());
}

namespace {

// The rows read on a worker thread are made into objects from the event
// loop: these tests run one.
struct EventLoop {
    int argc = 1;
    char name[16] = "store-test";
    char *argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};

    // Turns the loop until the context says its rows are in (read or failed).
    int untilLoaded(ManagedObjectContext &c)
    {
        int told = 0;
        const auto token = c.notificationCenter().addObserver(
            ManagedObjectContextDidLoadDeferredObjectsNotification, &c, [&told](const Notification &) { ++told; });
        while (!told)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        c.notificationCenter().removeObserver(token);
        return told;
    }
};

} // namespace

TEST_F(DeferredRows, RowsReadOnAWorkerMakeTheGraphOfAWholeRead)
{
    EventLoop loop;
    auto whole = open({});
    // Read through, or needed before the worker is done: either way the
    // graph is the whole read's, and the handler runs once.
    enum Sooner { Nothing, Looked, Needed };
    for (const Sooner sooner : {Nothing, Looked, Needed}) {
        SCOPED_TRACE(sooner == Nothing ? "read through" : sooner == Looked ? "looked at sooner" : "needed whole sooner");
        auto c = open(deferring());
        int handled = 0;
        c->setDeferredLoadHandler([&handled] { ++handled; });
        ASSERT_TRUE(c->loadDeferredObjectsInBackground());
        EXPECT_TRUE(c->isLoadingDeferredObjectsInBackground());
        EXPECT_FALSE(c->loadDeferredObjectsInBackground());
        if (sooner == Looked) {
            // A look sees what is in, and neither waits nor reads.
            EXPECT_TRUE(person(*c, 3)->toMany(QStringLiteral("phones")).isEmpty());
            EXPECT_TRUE(c->isLoadingDeferredObjectsInBackground());
        } else if (sooner == Needed) {
            ASSERT_TRUE(c->waitForBackgroundRows());
            EXPECT_FALSE(c->isLoadingDeferredObjectsInBackground());
            EXPECT_EQ(shown(person(*c, 3)->toMany(QStringLiteral("phones")), "number"),
                      shown(person(*whole, 3)->toMany(QStringLiteral("phones")), "number"));
        }
        EXPECT_EQ(loop.untilLoaded(*c), 1);
        EXPECT_FALSE(c->hasDeferredObjects());
        EXPECT_FALSE(c->isLoadingDeferredObjectsInBackground());
        EXPECT_EQ(handled, 1);
        EXPECT_EQ(graphSnapshot(*c), graphSnapshot(*whole));
    }
    // Nothing left to read: no worker.
    EXPECT_FALSE(whole->loadDeferredObjectsInBackground());

    // Some of the deferred entities on the worker: the others stay in the
    // file until first needed, then link with them as in a whole read.
    auto c = open(deferring());
    ASSERT_TRUE(c->loadDeferredObjectsInBackground({QStringLiteral("Phone")}));
    EXPECT_EQ(loop.untilLoaded(*c), 1);
    EXPECT_TRUE(c->hasDeferredObjects());
    {
        const ManagedObjectContext::DeferredLoadHold hold(c.get());
        EXPECT_EQ(shown(c->fetch(QStringLiteral("Phone")), "number"), shown(whole->fetch(QStringLiteral("Phone")), "number"));
        EXPECT_TRUE(c->fetch(QStringLiteral("Job")).isEmpty());
    }
    EXPECT_EQ(shown(person(*c, 2)->toMany(QStringLiteral("jobs")), "title"),
              shown(person(*whole, 2)->toMany(QStringLiteral("jobs")), "title"));
    EXPECT_FALSE(c->hasDeferredObjects());
    EXPECT_EQ(graphSnapshot(*c), graphSnapshot(*whole));
}

TEST_F(DeferredRows, AHoldSeesWhatIsReadSoFarWhileChangesStillReadTheRows)
{
    EventLoop loop;
    auto c = open(deferring());
    ASSERT_TRUE(c->loadDeferredObjectsInBackground());
    {
        const ManagedObjectContext::DeferredLoadHold hold(c.get());
        // Looking neither reads nor waits.
        EXPECT_TRUE(c->fetch(QStringLiteral("Phone")).isEmpty());
        EXPECT_TRUE(person(*c, 3)->toMany(QStringLiteral("phones")).isEmpty());
        EXPECT_EQ(person(*c, 1)->toOne(QStringLiteral("card")), nullptr);
        EXPECT_TRUE(c->hasDeferredObjects());
        // A deletion cascades into the rows, so it reads them first.
        c->deleteObject(person(*c, 3));
        EXPECT_FALSE(c->hasDeferredObjects());
    }
    ASSERT_TRUE(c->save());
    loop.untilLoaded(*c);

    // The same deletion on a whole read of a copy writes the same file.
    const QString copy = dir.filePath("copy.sqlite");
    writeBook(copy);
    {
        auto w = open({}, copy);
        w->deleteObject(person(*w, 3));
        ASSERT_TRUE(w->save());
    }
    EXPECT_EQ(graphSnapshot(*open({})).remove(path()), graphSnapshot(*open({}, copy)).remove(copy));
}

TEST_F(DeferredRows, ADamagedRowReadOnAWorkerGivesTheStoresErrorAndLosesNothing)
{
    EventLoop loop;
    rawSql(path(), "UPDATE Phone SET _pk = (SELECT MIN(_pk) FROM Person) WHERE _pk = (SELECT MIN(_pk) FROM Phone)");
    Error wholeError;
    EXPECT_FALSE(newContext()->addStore(StoreType::SQLite, path(), {}, &wholeError));
    const QByteArray before = fileHash(path());
    auto c = open(deferring());
    ASSERT_TRUE(c->loadDeferredObjectsInBackground());
    EXPECT_EQ(loop.untilLoaded(*c), 1);
    Error error;
    EXPECT_FALSE(c->loadDeferredObjects(&error));
    EXPECT_EQ(error.localizedDescription(), wholeError.localizedDescription());
    EXPECT_TRUE(c->fetch(QStringLiteral("Phone")).isEmpty());
    person(*c, 3)->setValueForKey(QStringLiteral("renamed"), QStringLiteral("name"));
    EXPECT_FALSE(c->save());
    EXPECT_EQ(fileHash(path()), before);
}

TEST_F(DeferredRows, AContextClosedWhileItsWorkerReadsWaitsForIt)
{
    EventLoop loop;
    for (int i = 0; i < 3; ++i) {
        auto c = open(deferring());
        ASSERT_TRUE(c->loadDeferredObjectsInBackground());
    }
    // The workers' word comes to no context.
    QCoreApplication::processEvents();
    EXPECT_EQ(graphSnapshot(*open(deferring())), graphSnapshot(*open({})));
}

TEST_F(DeferredRows, AContextOutlivingItsApplicationStillReadsTheWholeGraph)
{
    // An application that quits while a worker reads waits for it, and the
    // context it leaves takes the rows without an event loop.
    auto c = open(deferring());
    {
        EventLoop loop;
        ASSERT_TRUE(c->loadDeferredObjectsInBackground());
    }
    EXPECT_TRUE(c->loadDeferredObjects());
    EXPECT_EQ(graphSnapshot(*c), graphSnapshot(*open({})));
}

TEST_F(DeferredRows, AContextClosedWhileItsWorkerWaitsForALockedFileStopsTheRead)
{
    EventLoop loop;
    StoreOptions options = deferring();
    // Longer than any test runs: only stopping the read ends the wait.
    options.sqliteBusyTimeoutMs = 24 * 3600 * 1000;
    auto c = open(options);
    sqlite3 *lock = nullptr;
    ASSERT_EQ(sqlite3_open(path().toUtf8().constData(), &lock), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_TRUE(c->loadDeferredObjectsInBackground());
    c.reset();
    sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(lock);
    EXPECT_EQ(graphSnapshot(*open(deferring())), graphSnapshot(*open({})));
}

namespace {

// A person with so many phones that a worker's read of them passes the
// gate several times.
void writeManyPhones(const QString &path, int phones)
{
    auto c = newContext();
    ASSERT_TRUE(c->addStore(StoreType::SQLite, path));
    ManagedObject *person = insert(*c, "Person", "name", QStringLiteral("person 0"));
    for (int n = 0; n < phones; ++n)
        insert(*c, "Phone", "number", QStringLiteral("03-%1").arg(n))->setToOne(QStringLiteral("owner"), person);
    ASSERT_TRUE(c->save());
}

// The gate as the program has it once a test is done with it.
struct GateReset {
    GateReset() { StoreReadGate::reset(); }
    ~GateReset() { StoreReadGate::reset(); }
};

} // namespace

TEST_F(DeferredRows, AWorkerHeldAtTheGateLeavesTheContextsThreadFree)
{
    EventLoop loop;
    GateReset gate;
    auto whole = open({});
    StoreReadGate::close();
    auto c = open(deferring());
    ASSERT_TRUE(c->loadDeferredObjectsInBackground());
    StoreReadGate::waitUntilHeld();
    // While the worker is held: a timer fires, looks see what is in.
    bool fired = false;
    QTimer::singleShot(0, [&fired] { fired = true; });
    while (!fired)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_TRUE(c->fetch(QStringLiteral("Phone")).isEmpty());
    EXPECT_EQ(person(*c, 3)->countOfMany(QStringLiteral("phones")), 0);
    EXPECT_FALSE(c->backgroundRowsAreRead());
    EXPECT_TRUE(c->isLoadingDeferredObjectsInBackground());
    StoreReadGate::open();
    EXPECT_EQ(loop.untilLoaded(*c), 1);
    EXPECT_EQ(graphSnapshot(*c), graphSnapshot(*whole));
}

TEST_F(DeferredRows, AContextClosedWhileItsWorkerReadsStopsTheReadWhereItIs)
{
    EventLoop loop;
    GateReset gate;
    const QString many = dir.filePath("many.sqlite");
    writeManyPhones(many, 5000);
    // Read through, the worker passes the gate at its start and every 1,024 rows.
    {
        auto c = open(deferring(), many);
        StoreReadGate::close();
        StoreReadGate::open();
        ASSERT_TRUE(c->loadDeferredObjectsInBackground());
        EXPECT_EQ(loop.untilLoaded(*c), 1);
        EXPECT_EQ(c->fetch(QStringLiteral("Phone")).size(), 5000);
        EXPECT_GT(StoreReadGate::passes(), 4);
    }
    StoreReadGate::reset();
    // Closed while held at its start: the read ends there.
    StoreReadGate::close();
    auto c = open(deferring(), many);
    ASSERT_TRUE(c->loadDeferredObjectsInBackground());
    StoreReadGate::waitUntilHeld();
    c.reset();
    EXPECT_EQ(StoreReadGate::passes(), 1);
    QCoreApplication::processEvents();
}

TEST_F(DeferredRows, ReadsStillRunningAsTheApplicationGoesStopAndAreReadWhenNeeded)
{
    GateReset gate;
    const QString many = dir.filePath("many.sqlite");
    writeManyPhones(many, 5000);
    auto c = open(deferring(), many);
    {
        EventLoop loop;
        StoreReadGate::close();
        ASSERT_TRUE(c->loadDeferredObjectsInBackground());
        StoreReadGate::waitUntilHeld();
    }
    // The application went without waiting for the whole read.
    EXPECT_EQ(StoreReadGate::passes(), 1);
    StoreReadGate::reset();
    EXPECT_TRUE(c->loadDeferredObjects());
    EXPECT_EQ(c->fetch(QStringLiteral("Phone")).size(), 5000);
}

TEST_F(DeferredRows, AnExceptionOnTheWorkerComesBackAsTheStoresError)
{
    EventLoop loop;
    GateReset gate;
    StoreReadGate::setPassHook([] { throw std::bad_alloc(); });
    auto c = open(deferring());
    ASSERT_TRUE(c->loadDeferredObjectsInBackground());
    EXPECT_EQ(loop.untilLoaded(*c), 1);
    Error error;
    EXPECT_FALSE(c->loadDeferredObjects(&error));
    // Memory that ran out is told as such, naming the book.
    EXPECT_EQ(error.code(), FileReadTooLargeError);
    EXPECT_TRUE(error.localizedDescription().contains(QFileInfo(path()).fileName()))
        << error.localizedDescription().toStdString();
    EXPECT_TRUE(error.localizedDescription().contains(QStringLiteral("メモリが足りません")))
        << error.localizedDescription().toStdString();
    EXPECT_FALSE(c->save());
}

TEST_F(DeferredRows, TheRowsAreTakenInAtTheLoopsTopLevelOutsideHolds)
{
    EventLoop loop;
    auto c = open(deferring());
    ASSERT_TRUE(c->loadDeferredObjectsInBackground());
    // Rows that come while a modal loop runs wait for its end.
    bool inDuringModal = true;
    QEventLoop outer;
    QTimer::singleShot(0, [&] {
        QEventLoop modal;
        c->whenBackgroundRowsRead([&] {
            // Turns of the modal loop after the word came.
            QTimer::singleShot(0, &modal, [&] {
                inDuringModal = !c->isLoadingDeferredObjectsInBackground();
                modal.quit();
            });
        });
        modal.exec();
        // Back at the top level: the rows come in.
        while (c->isLoadingDeferredObjectsInBackground())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        outer.quit();
    });
    outer.exec();
    EXPECT_FALSE(inDuringModal);
    EXPECT_FALSE(c->hasDeferredObjects());

    // Nor under a hold that turns the loop.
    auto held = open(deferring());
    ASSERT_TRUE(held->loadDeferredObjectsInBackground());
    {
        const ManagedObjectContext::DeferredLoadHold hold(held.get());
        bool read = false;
        held->whenBackgroundRowsRead([&read] { read = true; });
        while (!read)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        EXPECT_TRUE(held->isLoadingDeferredObjectsInBackground());
    }
    EXPECT_EQ(loop.untilLoaded(*held), 1);
    EXPECT_FALSE(held->hasDeferredObjects());
}

TEST_F(DeferredRows, ASaveWhileAWorkerReadsWritesTheChangeWithoutReadingTheRest)
{
    EventLoop loop;
    auto c = open(deferring());
    ASSERT_TRUE(c->loadDeferredObjectsInBackground({QStringLiteral("Phone")}));
    person(*c, 1)->setValueForKey(QStringLiteral("renamed"), QStringLiteral("name"));
    ASSERT_TRUE(c->save());
    // The worker's rows are in; the jobs and cards nobody changed are not.
    EXPECT_FALSE(c->isLoadingDeferredObjectsInBackground());
    EXPECT_EQ(c->fetch(QStringLiteral("Phone")).size(), 6);
    EXPECT_TRUE(c->hasDeferredObjects());
    QCoreApplication::processEvents();
    c.reset();
    auto reread = open({});
    EXPECT_EQ(reread->fetch(QStringLiteral("Person"), *Predicate::fromFormat(QStringLiteral("name == 'renamed'"))).size(), 1);
    EXPECT_EQ(reread->fetch(QStringLiteral("Job")).size(), 12);
}

TEST_F(DeferredRows, EveryWayToReadDeferredRowsChecksItsThread)
{
    using Entry = std::function<void(DeferredRows &, ManagedObjectContext &)>;
    const struct {
        const char *what;
        Entry entry;
    } entries[] = {
        {"a fetch", [](DeferredRows &, ManagedObjectContext &c) { c.fetch(QStringLiteral("Phone")); }},
        {"a relationship followed",
         [](DeferredRows &t, ManagedObjectContext &c) { t.person(c, 3)->toMany(QStringLiteral("phones")); }},
        {"a whole read", [](DeferredRows &, ManagedObjectContext &c) { c.loadDeferredObjects(); }},
        {"a worker's rows waited for", [](DeferredRows &, ManagedObjectContext &c) { c.waitForBackgroundRows(); }},
        {"an insertion", [](DeferredRows &, ManagedObjectContext &c) { c.insertNewObject(QStringLiteral("Phone")); }},
    };
    for (const auto &entry : entries) {
        SCOPED_TRACE(entry.what);
        auto c = open(deferring());
        std::vector<const ManagedObjectContext *> reported;
        ManagedObjectContext::setWrongThreadHandler(
            [&reported](const ManagedObjectContext &context) { reported.push_back(&context); });
        std::thread other([&] { entry.entry(*this, *c); });
        other.join();
        ManagedObjectContext::setWrongThreadHandler({});
        ASSERT_FALSE(reported.empty());
        EXPECT_EQ(reported.front(), c.get());
        // On its own thread: nothing to report.
        reported.clear();
        ManagedObjectContext::setWrongThreadHandler(
            [&reported](const ManagedObjectContext &context) { reported.push_back(&context); });
        entry.entry(*this, *c);
        ManagedObjectContext::setWrongThreadHandler({});
        EXPECT_TRUE(reported.empty());
    }
}

TEST_F(DeferredRows, AFileChangedByAnotherProgramSinceTheOpenIsNotMixedIn)
{
    EventLoop loop;
    // Read here or on a worker: the rows of another version are refused
    // with the store's error, and the context keeps what it read.
    for (const bool onWorker : {false, true}) {
        SCOPED_TRACE(onWorker ? "on a worker" : "here");
        auto c = open(deferring());
        rawSql(path(), onWorker ? "UPDATE Phone SET number = 'changed on a worker' WHERE _pk = (SELECT MIN(_pk) FROM Phone)"
                                : "UPDATE Phone SET number = 'changed' WHERE _pk = (SELECT MIN(_pk) FROM Phone)");
        if (onWorker) {
            ASSERT_TRUE(c->loadDeferredObjectsInBackground());
            EXPECT_EQ(loop.untilLoaded(*c), 1);
        }
        Error error;
        EXPECT_FALSE(c->loadDeferredObjects(&error));
        EXPECT_FALSE(error.isNull());
        EXPECT_TRUE(c->fetch(QStringLiteral("Phone")).isEmpty());
        EXPECT_FALSE(c->save());
    }
    // The context's own save is no other version.
    auto c = open(deferring());
    person(*c, 1)->setValueForKey(QStringLiteral("renamed"), QStringLiteral("name"));
    ASSERT_TRUE(c->save());
    ASSERT_TRUE(c->loadDeferredObjectsInBackground());
    EXPECT_EQ(loop.untilLoaded(*c), 1);
    EXPECT_TRUE(c->loadDeferredObjects());
    EXPECT_EQ(c->fetch(QStringLiteral("Phone")).size(), 6);
}

TEST_F(DeferredRows, TheLoadHandlerRunsInATurnAfterTheLastRowsWereTakenIn)
{
    EventLoop loop;
    // Every row in one slice: the read's finish still waits for the next turn.
    struct SliceSize {
        size_t before = ManagedObjectContext::setTakeInStepsPerSlice(size_t(1) << 30);
        ~SliceSize() { ManagedObjectContext::setTakeInStepsPerSlice(before); }
    } slices;
    auto c = open(deferring());
    int turns = 0, turnAtRows = -1, turnAtHandler = -1, handled = 0;
    bool inAtHandler = false;
    c->setDeferredLoadHandler([&] {
        ++handled;
        turnAtHandler = turns;
        inAtHandler = !c->fetch(QStringLiteral("Phone")).isEmpty();
    });
    QTimer ticks;
    ticks.setInterval(0);
    QObject::connect(&ticks, &QTimer::timeout, [&] { ++turns; });
    ticks.start();
    ASSERT_TRUE(c->loadDeferredObjectsInBackground());
    c->whenBackgroundRowsRead([&] { turnAtRows = turns; });
    EXPECT_EQ(loop.untilLoaded(*c), 1);
    ticks.stop();
    ASSERT_GE(turnAtRows, 0);
    EXPECT_GT(turnAtHandler, turnAtRows);
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(inAtHandler);
    EXPECT_EQ(graphSnapshot(*c), graphSnapshot(*open({})));
}

TEST_F(DeferredRows, RowsTakenInOverSeveralTurnsLetTheLoopAnswerAndShowTheWholeGraphOnlyAtTheEnd)
{
    EventLoop loop;
    // A few steps a slice: the small book's rows take several turns.
    struct SliceSize {
        size_t before = ManagedObjectContext::setTakeInStepsPerSlice(5);
        ~SliceSize() { ManagedObjectContext::setTakeInStepsPerSlice(before); }
    } slices;
    // What happens at the first turn between two slices.
    using Between = std::function<void(DeferredRows &, std::unique_ptr<ManagedObjectContext> &)>;
    const struct {
        const char *what;
        Between between;
        bool endsAtOnce;
    } cases[] = {
        {"nothing: the slices go on", [](DeferredRows &, std::unique_ptr<ManagedObjectContext> &) {}, false},
        {"a save", [](DeferredRows &, std::unique_ptr<ManagedObjectContext> &c) { EXPECT_TRUE(c->save()); }, true},
        {"a wait for the rows",
         [](DeferredRows &, std::unique_ptr<ManagedObjectContext> &c) { EXPECT_TRUE(c->waitForBackgroundRows()); }, true},
        {"a phone given to a person",
         [](DeferredRows &t, std::unique_ptr<ManagedObjectContext> &c) {
             insert(*c, "Phone", "number", QStringLiteral("03-9-9"))->setToOne(QStringLiteral("owner"), t.person(*c, 1));
         },
         true},
        {"the context closed", [](DeferredRows &, std::unique_ptr<ManagedObjectContext> &c) { c.reset(); }, true},
    };
    int n = 0;
    for (const auto &step : cases) {
        SCOPED_TRACE(step.what);
        const QString at = dir.filePath(QStringLiteral("slices%1.sqlite").arg(++n));
        QFile::copy(path(), at);
        const auto whole = open({}, at);
        auto c = open(deferring(), at);
        ASSERT_TRUE(c->loadDeferredObjectsInBackground());
        // A timer that fires at every turn of the loop: between slices the
        // rows are there but not all in, and fetches see none of them.
        int betweenSlices = 0;
        bool seenBefore = true;
        QTimer ticks;
        ticks.setInterval(0);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            if (!c || !c->backgroundRowsAreRead() || !c->isLoadingDeferredObjectsInBackground())
                return;
            ++betweenSlices;
            seenBefore = seenBefore && c->fetch(QStringLiteral("Phone")).isEmpty()
                && c->fetch(QStringLiteral("Job")).isEmpty();
            if (betweenSlices == 1) {
                step.between(*this, c);
                EXPECT_TRUE(!step.endsAtOnce || !c || !c->isLoadingDeferredObjectsInBackground());
            }
        });
        ticks.start();
        while (c && c->isLoadingDeferredObjectsInBackground())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ticks.stop();
        EXPECT_GE(betweenSlices, step.endsAtOnce ? 1 : 2);
        EXPECT_TRUE(seenBefore);
        if (!c)
            continue;
        QCoreApplication::processEvents();
        if (std::string(step.what) == "a phone given to a person") {
            EXPECT_EQ(c->fetch(QStringLiteral("Phone")).size(), whole->fetch(QStringLiteral("Phone")).size() + 1);
            EXPECT_EQ(person(*c, 1)->countOfMany(QStringLiteral("phones")), 2);
        } else {
            EXPECT_EQ(graphSnapshot(*c), graphSnapshot(*whole));
            EXPECT_EQ(graphSnapshot(*open({}, at)), graphSnapshot(*whole));
        }
    }
}

TEST_F(DeferredRows, ObjectsTakenInOverSeveralTurnsAwakeOnceWithTheirRowsAndCarryTheStoresIDs)
{
    EventLoop loop;
    struct SliceSize {
        size_t before = ManagedObjectContext::setTakeInStepsPerSlice(3);
        ~SliceSize() { ManagedObjectContext::setTakeInStepsPerSlice(before); }
    } slices;
    const auto whole = open({});
    StoreOptions options = deferring();
    options.deferredEntities << QStringLiteral("Person");
    auto c = open(options);
    QStringList uris;
    for (ManagedObject *o : whole->fetch(QStringLiteral("Person")))
        uris << o->objectID().uriRepresentation();
    ASSERT_EQ(uris.size(), 4);
    ASSERT_TRUE(c->loadDeferredObjectsInBackground());
    // Between slices the people are not fetched yet, but those whose rows
    // are in have awoken, once, under the IDs a whole read gives them.
    int turnsWithSomeAwake = 0;
    bool listedEarly = false, awokeTwice = false;
    QTimer ticks;
    ticks.setInterval(0);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        if (!c->backgroundRowsAreRead() || !c->isLoadingDeferredObjectsInBackground())
            return;
        listedEarly = listedEarly || !c->fetch(QStringLiteral("Person")).isEmpty();
        int awake = 0;
        for (const QString &uri : uris)
            if (auto *p = dynamic_cast<Person *>(c->objectWithURI(uri))) {
                awake += p->fetchAwakenings > 0;
                awokeTwice = awokeTwice || p->fetchAwakenings > 1;
            }
        turnsWithSomeAwake += awake > 0 && awake < int(uris.size());
    });
    ticks.start();
    EXPECT_EQ(loop.untilLoaded(*c), 1);
    ticks.stop();
    EXPECT_FALSE(listedEarly);
    EXPECT_FALSE(awokeTwice);
    EXPECT_GE(turnsWithSomeAwake, 1);
    const QList<ManagedObject *> people = c->fetch(QStringLiteral("Person"));
    ASSERT_EQ(people.size(), 4);
    for (ManagedObject *o : people) {
        EXPECT_EQ(static_cast<Person *>(o)->fetchAwakenings, 1);
        EXPECT_TRUE(uris.contains(o->objectID().uriRepresentation())) << o->objectID().uriRepresentation().toStdString();
    }
    EXPECT_EQ(graphSnapshot(*c), graphSnapshot(*whole));
}

TEST_F(DeferredRows, KeysNamingNoObjectAreCountedOnceAndTheRestIsRead)
{
    EventLoop loop;
    {
        auto sound = open(deferring());
        ASSERT_TRUE(sound->loadDeferredObjects());
        EXPECT_EQ(sound->store()->danglingKeys(), 0);
    }
    // A phone's owner that is not in the file (read with the phones), a
    // card that is a group (read after the people that name it), and a
    // member of a group that is not there (read at the open).
    rawSql(path(), "UPDATE Phone SET owner = 999999 WHERE number = '03-3-0';"
                   "UPDATE Person SET card = (SELECT _pk FROM \"Group\") WHERE name = 'person 1';"
                   "INSERT INTO _vpjoin_Group_members(owner, member, position) "
                   "SELECT _pk, 999998, 99 FROM \"Group\";");
    enum Way { Whole, OnFirstNeed, OnAWorker, PhonesFirstOnAWorker };
    for (const Way way : {Whole, OnFirstNeed, OnAWorker, PhonesFirstOnAWorker}) {
        SCOPED_TRACE(int(way));
        auto c = open(way == Whole ? StoreOptions() : deferring());
        if (way == OnFirstNeed) {
            ASSERT_TRUE(c->loadDeferredObjects());
        } else if (way == OnAWorker || way == PhonesFirstOnAWorker) {
            ASSERT_TRUE(c->loadDeferredObjectsInBackground(
                way == OnAWorker ? QStringList() : QStringList{QStringLiteral("Phone")}));
            loop.untilLoaded(*c);
            ASSERT_TRUE(c->loadDeferredObjects());
        }
        EXPECT_EQ(c->store()->danglingKeys(), 3);
        // Everything else is read as it stands.
        EXPECT_EQ(c->fetch(QStringLiteral("Person")).size(), 4);
        EXPECT_EQ(c->fetch(QStringLiteral("Phone")).size(), 6);
        EXPECT_EQ(shown(person(*c, 3)->toMany(QStringLiteral("phones")), "number"), QStringLiteral("03-3-1|03-3-2"));
        EXPECT_EQ(person(*c, 1)->toOne(QStringLiteral("card")), nullptr);
        EXPECT_EQ(person(*c, 3)->valueForKeyPath(QStringLiteral("card.note")).toString(), QStringLiteral("card 3"));
        ManagedObject *group = c->fetch(QStringLiteral("Group")).first();
        EXPECT_EQ(group->toMany(QStringLiteral("members")).size(), 3);
        // The book stays usable: a change is saved.
        ManagedObject *first = person(*c, 0);
        first->setValueForKey(QStringLiteral("renamed"), QStringLiteral("name"));
        EXPECT_TRUE(c->save());
        first->setValueForKey(QStringLiteral("person 0"), QStringLiteral("name"));
        EXPECT_TRUE(c->save());
    }
}
