// A book opened in its window whose greeting history needs setting up: one
// without the history roots and greeting categories (as other programs
// write them), and one whose greeting year is last year's. Either opens as
// any other: the window shows and answers while a worker reads the
// contacts, and once they are in the book holds what the open that read
// every contact at once gave it, without an edit or an undo step.
#include "BookTestSupport.h"
#include "WindowTestSupport.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "HistoryItem.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"

#include "Classes/ContactManager/Document/KTCMBookBackups.h"
#include "Classes/ContactManager/Document/KTCMBookFile.h"
#include "Classes/ContactManager/Document/KTCMItemDefaultsSteps.h"
#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Store/StoreReadGate.h"
#include "Platform/UI/Commands.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kYear = 2026;
const char *const kRoots[] = {"historyGreeting", "historyGift", "historyAppointment", "historyInvitation",
                              "historyCommunicationLog"};

QString writeBook(const QString &path, int contacts, bool history, int nowYear)
{
    AddressBookFixture::Options o;
    o.contacts = contacts;
    o.history = history;
    o.legacyHistory = true;
    o.nowYear = nowYear;
    return writeFixtureBook(path, 18, o);
}

QString copyOf(const BookEnvironment &env, const QString &from, const QString &name)
{
    const QString to = env.path(name);
    EXPECT_TRUE(QFile::copy(from, to));
    return to;
}

QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The book as the open that reads every contact at once sets it up (a
// revert's and a restore's open).
std::unique_ptr<KTCMAddressBook> openWhole(const QString &path)
{
    auto book = std::make_unique<KTCMAddressBook>();
    book->setLoadsContactsLater(false);
    vp::Error e;
    EXPECT_TRUE(book->readFromFile(path, QStringLiteral("VarnoPellik 住所録"), &e))
        << e.localizedDescription().toStdString();
    book->setupAfterLoad();
    return book;
}

// What the open gives of the greeting history: the reference year, the
// history roots, the categories in order, and each contact's legacy columns
// and last change.
QStringList historyOf(KTCMAddressBook &book)
{
    QStringList out;
    ContactXML *root = book.root();
    if (!root)
        return {QStringLiteral("no root")};
    out << QStringLiteral("year %1").arg(root->nowYear().toInt());
    for (const char *key : kRoots)
        out << QStringLiteral("%1 %2").arg(QLatin1String(key)).arg(root->toOne(QString::fromLatin1(key)) ? 1 : 0);
    for (const vp::ManagedObject *c : KTCMHistoryDataManager::greetingCategories(book.managedObjectContext()))
        out << QStringLiteral("category ") + c->valueForKey(QStringLiteral("name")).toString();
    for (ContactXMLItem *c : book.contacts()) {
        QStringList columns{c->uniqueID(), c->lastUpdate().toString(Qt::ISODateWithMs)};
        if (auto *h = dynamic_cast<HistoryItem *>(c->toOne(QStringLiteral("historyItem"))))
            for (const QString &column : HistoryItem::allColumns())
                columns << h->rireki(column).toString();
        out << columns.join(QLatin1Char('|'));
    }
    return out;
}

// The greeting year the file holds.
int storedYear(const QString &path)
{
    vp::ManagedObjectContext ctx(KTCMContactListMigrationManager::latestManagedObjectModel());
    if (!ctx.addStore(vp::StoreType::SQLite, path, {}, nullptr))
        return -1;
    const QList<vp::ManagedObject *> roots = ctx.fetch(QStringLiteral("ContactXML"));
    return roots.isEmpty() ? 0 : roots.last()->valueForKey(QStringLiteral("nowYear")).toInt();
}

// Equal lists, or the first line that differs.
::testing::AssertionResult sameLines(const QStringList &actual, const QStringList &expected)
{
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i)
        if (actual.value(i) != expected.value(i))
            return ::testing::AssertionFailure() << "line " << i << ": " << actual.value(i).toStdString()
                                                 << "\n  expected: " << expected.value(i).toStdString();
    return ::testing::AssertionSuccess();
}

// Turns of the event loop until the book counts its contacts as in
// (-1 when it never does).
int turnsUntilContactsIn(KTCMAddressBook *book)
{
    int turns = 0;
    for (; turns < 100000 && book->isLoadingContacts(); ++turns)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return book->isLoadingContacts() ? -1 : turns;
}

// The greeting year's steps small enough that a small book takes several.
struct SmallSlices {
    SmallSlices() : old(KTCMItemDefaultsSteps::sliceMilliseconds()) { KTCMItemDefaultsSteps::setSliceMilliseconds(0); }
    ~SmallSlices() { KTCMItemDefaultsSteps::setSliceMilliseconds(old); }
    int old;
};

QDateTime aDayOf(int year) { return QDateTime(QDate(year, 3, 1), QTime(10, 0), QTimeZone("Asia/Tokyo")); }

} // namespace

class HistoryRepairsAtOpen : public ::testing::Test {
protected:
    BookEnvironment env;
    vp::Clock::Override clock{aDayOf(kYear)};
};

TEST_F(HistoryRepairsAtOpen, ABookWithoutHistoryRootsOpensWhileItsContactsAreReadAndGetsThem)
{
    const QString original = writeBook(env.path(QStringLiteral("NoHistory.vrb29")), 60, false, kYear);
    const QStringList whole = historyOf(*openWhole(copyOf(env, original, QStringLiteral("Whole.vrb29"))));
    ASSERT_TRUE(whole.contains(QStringLiteral("historyGreeting 1")));
    ASSERT_TRUE(whole.contains(QStringLiteral("category 年賀状")));

    HeldWorker held;
    const QString path = copyOf(env, original, QStringLiteral("Window.vrb29"));
    KTCMMainWindow *doc = openLoadingWindow(path);
    ASSERT_TRUE(doc);
    KTCMAddressBook *book = doc->addressBook();
    // Were the roots linked at the open, every contact would have been read
    // on the window's thread: no worker would be left to hold.
    ASSERT_TRUE(book->isLoadingContacts());
    vp::StoreReadGate::waitUntilHeld();
    ASSERT_TRUE(doc->mainWindowController()->window()->isVisible());
    EXPECT_TRUE(answers());
    EXPECT_EQ(vp::StoreReadGate::passes(), 1);
    EXPECT_TRUE(book->contacts().isEmpty());

    vp::StoreReadGate::open();
    waitForContactsIn(book);
    ASSERT_GE(turnsUntilContactsIn(book), 0);
    EXPECT_EQ(book->contacts().size(), 60);
    EXPECT_TRUE(sameLines(historyOf(*book), whole));
    EXPECT_FALSE(doc->isDocumentEdited());
    EXPECT_FALSE(book->file().isEdited());
    EXPECT_FALSE(book->undoManager()->canUndo());
    closeAllDocumentsDiscardingChanges();
    // As before, the roots are written by the book's next save.
    EXPECT_EQ(contentsOf(path), contentsOf(original));
}

TEST_F(HistoryRepairsAtOpen, LastYearsBookRollsOverOnceItsContactsAreInAsTheWholeOpenDid)
{
    SmallSlices slices;
    const QString original = writeBook(env.path(QStringLiteral("LastYear.vrb29")), 300, true, kYear - 1);
    const QStringList whole = historyOf(*openWhole(copyOf(env, original, QStringLiteral("Whole.vrb29"))));
    ASSERT_TRUE(whole.contains(QStringLiteral("year %1").arg(kYear)));

    HeldWorker held;
    const QString path = copyOf(env, original, QStringLiteral("Window.vrb29"));
    KTCMMainWindow *doc = openLoadingWindow(path);
    ASSERT_TRUE(doc);
    KTCMAddressBook *book = doc->addressBook();
    ASSERT_TRUE(book->isLoadingContacts());
    vp::StoreReadGate::waitUntilHeld();
    EXPECT_TRUE(answers());
    EXPECT_EQ(vp::StoreReadGate::passes(), 1);
    EXPECT_EQ(contentsOf(path), contentsOf(original)) << "nothing is saved before the contacts are in";

    vp::StoreReadGate::open();
    waitForContactsIn(book);
    // The save and the shift take turns of their own after the read.
    EXPECT_TRUE(book->isLoadingContacts());
    EXPECT_GT(turnsUntilContactsIn(book), 2);
    EXPECT_TRUE(sameLines(historyOf(*book), whole));
    EXPECT_FALSE(doc->isDocumentEdited());
    EXPECT_FALSE(book->file().isEdited());
    EXPECT_FALSE(book->undoManager()->canUndo());
    // Last year's file was saved first: its backup keeps it.
    book->backups().waitForCopies();
    const QString before = env.backupFolder() + book->backups().backupIdentifier() + QStringLiteral("/_$Window.vrb29");
    EXPECT_EQ(contentsOf(before), contentsOf(original));
    closeAllDocumentsDiscardingChanges();
    EXPECT_EQ(storedYear(path), kYear - 1) << "the move waits for a save, as before";
}

TEST_F(HistoryRepairsAtOpen, ASaveWhileTheYearMovesWritesTheWholeMove)
{
    SmallSlices slices;
    const QString original = writeBook(env.path(QStringLiteral("LastYear.vrb29")), 300, true, kYear - 1);
    const QStringList whole = historyOf(*openWhole(copyOf(env, original, QStringLiteral("Whole.vrb29"))));

    const QString path = copyOf(env, original, QStringLiteral("Window.vrb29"));
    KTCMMainWindow *doc = openLoadingWindow(path);
    ASSERT_TRUE(doc);
    KTCMAddressBook *book = doc->addressBook();
    waitForContactsIn(book);
    ASSERT_TRUE(book->isLoadingContacts());
    // An edit and the save shortcut before the steps are done: the rest of
    // the move comes first, then the edit, and the save writes both.
    QMainWindow *window = doc->mainWindowController()->window();
    addSaveShortcut(window);
    QApplication::setActiveWindow(window);
    QToolButton *add = toolbarButton(doc->mainWindowController(), QStringLiteral("addAction:"));
    ASSERT_TRUE(add);
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_FALSE(book->isLoadingContacts());
    QApplication::setActiveWindow(window);
    book->undoManager()->processEndOfEvent();
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(doc->isDocumentEdited());
    closeAllDocumentsDiscardingChanges();

    std::unique_ptr<KTCMAddressBook> reread = openBook(path);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->contacts().size(), 301);
    QStringList saved = historyOf(*reread);
    // The new contact's line aside: it comes last, in record order.
    ASSERT_EQ(saved.size(), whole.size() + 1);
    saved.removeLast();
    EXPECT_TRUE(sameLines(saved, whole));
}
