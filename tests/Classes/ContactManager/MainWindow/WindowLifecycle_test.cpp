// The address-book window's life: where it opens, what it shows when it
// opens, the offer to clear printed marks, autosaves that wait for an edit,
// and a teardown that leaves nothing behind (quit with books open, one of
// two windows closed).
#include "BookTestSupport.h"
#include "WindowTestSupport.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"
#include "KTCMMainWindowSearch.h"
#include "KTCMWindowPlacement.h"
#include "KTCMBookFile.h"

#include "Classes/ContactManager/ContactList/KTCMTableView.h"
#include "KTCommon/KTCommonConfig.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Application.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Classes/ContactManager/Document/KTCMBookSearchGroup.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "../../../TestSupport/WaitUntil.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>

namespace {

void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// The document controller deletes the open books at quit: each window and
// its views (card, lists) must go while the book they observe still exists.
TEST(WindowLifecycle, DeletingAnOpenBookTakesItsWindowFirst)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 8));
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    c->setCardViewVisible(true);
    QPointer<QMainWindow> window(c->window());
    bool bookThereWhenCardWent = false, bookThereWhenListWent = false;
    QObject::connect(c->cardPane(), &QObject::destroyed, [&] { bookThereWhenCardWent = doc->addressBook() != nullptr; });
    QObject::connect(c->contactListPane(), &QObject::destroyed,
                     [&] { bookThereWhenListWent = doc->addressBook() != nullptr; });
    delete doc;
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(bookThereWhenCardWent);
    EXPECT_TRUE(bookThereWhenListWent);

    // Closed first (the window left to the event loop), then deleted: the same.
    doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Second.vrb29")), 18, 3));
    window = doc->mainWindowController()->window();
    doc->close();
    delete doc;
    EXPECT_TRUE(window.isNull());
    flushDeferredDeletes();
}

// Opening a book's window makes the book's own folder, named by its unique
// identifier, in the shared common folder (the folder missing before).
TEST(WindowLifecycle, OpeningABookMakesItsFolderInTheCommonFolder)
{
    BookEnvironment env;
    KTCommonConfig *config = KTCommonConfig::sharedKTCommonConfig();
    const QString oldCommon = config->varnoCommonPath();
    const QString common = env.path(QStringLiteral("common/VARNO_common"));
    config->setVarnoCommonPath(common);
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 2));
    ASSERT_TRUE(doc);
    const QString uniqueID = doc->addressBook()->root()->uniqueID();
    ASSERT_FALSE(uniqueID.isEmpty());
    EXPECT_TRUE(QFileInfo(common + QLatin1Char('/') + uniqueID).isDir());
    doc->close();
    delete doc;
    config->setVarnoCommonPath(oldCommon);
    flushDeferredDeletes();
}

// A closed window's controller leaves no registration on the process-wide
// centre: a search in another book runs only that book's window.
TEST(WindowLifecycle, AClosedWindowLeavesNoObserversBehind)
{
    BookEnvironment env;
    auto &center = vp::NotificationCenter::defaultCenter();
    // The resource lookups' one process-wide registration is made before
    // counting: it belongs to the program, not to a window.
    vp::Paths::resourceDirectories();
    const qsizetype before = center.observerCount();
    KTCMMainWindow *first = openWindow(writeFixtureBook(env.path(QStringLiteral("A.vrb29")), 18, 6));
    KTCMMainWindow *second = openWindow(writeFixtureBook(env.path(QStringLiteral("B.vrb29")), 18, 6, 2));
    ASSERT_TRUE(first && second);
    EXPECT_GT(center.observerCount(), before);
    first->close();
    flushDeferredDeletes();

    KTCMMainWindowController *c = second->mainWindowController();
    const QString name =
        second->addressBook()->contacts().first()->valueForKey(QStringLiteral("lastName")).toString();
    c->search().searchField()->setText(name);
    EXPECT_TRUE(second->addressBook()->searchGroups().isSelected());
    c->search().searchField()->clear();
    second->close();
    flushDeferredDeletes();
    EXPECT_EQ(center.observerCount(), before);
}

TEST(WindowLifecycle, AStoredOriginOffTheScreenComesBackToTheMainScreen)
{
    const QRect screen(0, 0, 1440, 900);
    const struct {
        QRect stored;
        QPoint expected;
    } cases[] = {
        {QRect(100, 80, 900, 600), QPoint(100, 80)},       // on the screen: as stored
        {QRect(5000, 4000, 900, 600), QPoint(8, 20)},      // a screen no longer there
        {QRect(-2000, 50, 900, 600), QPoint(8, 20)},       // left of the screen
        {QRect(1439, 899, 900, 600), QPoint(1439, 899)},   // the origin is still on it
    };
    for (const auto &t : cases) {
        const QRect frame = KTCMWindowPlacement::frameForStoredLayout(t.stored, screen);
        EXPECT_EQ(frame.topLeft(), t.expected) << t.stored.x() << "," << t.stored.y();
        EXPECT_EQ(frame.size(), t.stored.size());
    }
    EXPECT_EQ(KTCMWindowPlacement::originOnScreen(QPoint(10, 10), QRect(1440, 0, 1024, 768)), QPoint(1448, 20));

    // Through the window: a book saved at a place that is gone reopens on the main screen.
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 2);
    KTCMMainWindow *doc = openWindow(path);
    doc->mainWindowController()->window()->move(9000, 9000);
    vp::Error e;
    doc->addressBook()->contacts().first()->setValueForKey(QStringLiteral("moved"), QStringLiteral("memoLine4"));
    doc->addressBook()->undoManager()->processEndOfEvent();
    ASSERT_TRUE(doc->save(&e)) << e.localizedDescription().toStdString();
    doc->close();
    flushDeferredDeletes();
    doc = openWindow(path);
    // The frame is stored and set as the window's geometry (without the
    // desktop's title bar), so a reopened window never creeps.
    EXPECT_EQ(doc->mainWindowController()->window()->geometry().topLeft(),
              KTCMWindowPlacement::mainScreenGeometry().topLeft() + QPoint(8, 20));
    doc->close();
    flushDeferredDeletes();
}

TEST(WindowLifecycle, NewWindowsAreCentredThenCascaded)
{
    KTCMWindowPlacement::reset();
    const QRect screen = KTCMWindowPlacement::mainScreenGeometry();
    QWidget a, b, c;
    for (QWidget *w : {&a, &b, &c})
        w->resize(400, 300);
    KTCMWindowPlacement::placeNewWindow(&a);
    EXPECT_EQ(a.pos(), screen.center() - QPoint(200, 150));
    KTCMWindowPlacement::placeNewWindow(&b);
    EXPECT_EQ(b.pos(), a.pos() + KTCMWindowPlacement::cascadeStep());
    // Moving a window moves the cascade point with it.
    b.move(screen.topLeft() + QPoint(30, 40));
    KTCMWindowPlacement::windowDidMove(&b);
    KTCMWindowPlacement::placeNewWindow(&c);
    EXPECT_EQ(c.pos(), b.pos() + KTCMWindowPlacement::cascadeStep());
    KTCMWindowPlacement::reset();
}

// A book stored with its card shown reopens with the detail list beside the
// card, not the full list squeezed next to it.
TEST(WindowLifecycle, ABookSavedWithItsCardReopensWithTheDetailList)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 4);
    for (const bool shown : {true, false}) {
        KTCMMainWindow *doc = openWindow(path);
        KTCMMainWindowController *c = doc->mainWindowController();
        c->setCardViewVisible(shown);
        doc->addressBook()->contacts().first()->setValueForKey(QString::number(shown), QStringLiteral("memoLine4"));
        doc->addressBook()->undoManager()->processEndOfEvent();
        vp::Error e;
        ASSERT_TRUE(doc->save(&e));
        doc->close();
        flushDeferredDeletes();

        doc = openWindow(path);
        c = doc->mainWindowController();
        EXPECT_EQ(c->isCardPanelActive(), shown);
        ASSERT_TRUE(listPaneOf(c));
        EXPECT_EQ(listPaneOf(c)->isCardPanelActive(), shown);
        doc->close();
        flushDeferredDeletes();
    }
}

// The list window needs none of the contacts' phone, e-mail, URL, messaging
// and social items: the book opens without reading them, and once a contact
// is shown in the card they are there as a whole read gives them, with the
// labels the open fills in.
TEST(WindowLifecycle, ABookOpensWithoutItsItemsAndShowsThemWithTheFirstCard)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 6);
    vp::ManagedObjectContext whole(KTCMContactListMigrationManager::latestManagedObjectModel());
    ASSERT_TRUE(whole.addStore(vp::StoreType::SQLite, path));
    const QList<vp::ManagedObject *> wholeContacts = whole.fetch(ContactXMLItem::entityName());
    for (vp::ManagedObject *o : wholeContacts)
        KTCMContactDefaults::setContactXMLItemDefaultValues(static_cast<ContactXMLItem *>(o));
    // Every value of every item a contact leads to, as text.
    auto items = [](vp::ManagedObject *contact) {
        QStringList out;
        for (const vp::RelationshipDescription &r : contact->entity()->relationships()) {
            if (r.toMany)
                continue;
            vp::ManagedObject *item = contact->toOne(r.name);
            out << r.name + QLatin1Char(':') + (item ? QString() : QStringLiteral("none"));
            if (item)
                for (const vp::AttributeDescription &a : item->entity()->attributes())
                    out << a.name + QLatin1Char('=') + item->valueForKey(a.name).toString();
        }
        return out;
    };

    auto *doc = new KTCMMainWindow;
    vp::Error e;
    ASSERT_TRUE(doc->readFromFile(path, QStringLiteral("VarnoPellik 住所録"), &e));
    vp::ManagedObjectContext *moc = doc->addressBook()->managedObjectContext();
    EXPECT_TRUE(moc->hasDeferredObjects());
    doc->setFilePath(path);
    doc->makeWindowControllers();
    doc->showWindows();
    // The contacts come after the window, as in the program.
    waitForContactsIn(doc->addressBook());
    KTCMMainWindowController *c = doc->mainWindowController();
    c->setCardViewVisible(true);
    QCoreApplication::processEvents();
    EXPECT_GT(shownContactCount(c), 0);
    // The card shows the contact its list highlights first.
    EXPECT_EQ(doc->addressBook()->selectedContacts().size(), 1);
    EXPECT_FALSE(moc->hasDeferredObjects());
    const QList<vp::ManagedObject *> contacts = moc->fetch(ContactXMLItem::entityName());
    ASSERT_EQ(contacts.size(), wholeContacts.size());
    for (qsizetype i = 0; i < contacts.size(); ++i)
        EXPECT_EQ(items(contacts[i]), items(wholeContacts[i])) << "contact " << i;
    closeAllDocumentsDiscardingChanges();
}

// The offer to clear printed marks when a long-unchanged book opens.
TEST(WindowLifecycle, OpeningAnOldBookWithPrintedContactsOffersToClearThem)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 4);
    {
        KTCMMainWindow *doc = openWindow(path);
        KTCMAddressBook *book = doc->addressBook();
        book->setValueOnContacts(book->contacts(), QStringLiteral("printStatus"), 3);
        book->undoManager()->processEndOfEvent();
        vp::Error e;
        ASSERT_TRUE(doc->save(&e));
        doc->close();
        flushDeferredDeletes();
    }
    auto age = [&](int days) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-days), QFileDevice::FileModificationTime));
    };
    auto printed = [](KTCMMainWindow *doc) {
        int n = 0;
        for (ContactXMLItem *c : doc->addressBook()->contacts())
            n += c->valueForKey(QStringLiteral("printStatus")).toInt() == 3;
        return n;
    };
    const struct {
        int days;
        bool answerClear, dontAsk;
        bool asked;
        int printedAfter;
    } cases[] = {
        {10, true, false, false, 4},   // changed lately: not offered
        {200, false, false, true, 4},  // offered, declined
        {200, true, true, true, 0},    // offered, cleared; never again
        {400, true, false, false, 4},  // the offer is turned off now
    };
    for (const auto &t : cases) {
        age(t.days);
        bool asked = false;
        KTCMMainWindow::setClearPrintedQuestion([&](const QString &) {
            asked = true;
            return KTCMMainWindow::ClearPrintedAnswer{t.answerClear, t.dontAsk};
        });
        KTCMMainWindow *doc = openWindow(path);
        ASSERT_TRUE(doc);
        EXPECT_EQ(asked, t.asked) << t.days;
        EXPECT_EQ(printed(doc), t.printedAfter) << t.days;
        // The cleared marks are a change the next save writes.
        EXPECT_EQ(doc->isDocumentEdited(), t.printedAfter == 0) << t.days;
        doc->close();
        flushDeferredDeletes();
        KTCMMainWindow::setClearPrintedQuestion({});
    }
    EXPECT_FALSE(vp::UserDefaults::standard().boolForKey(QStringLiteral("ShowClearPrintedWindow")));
}

// A file handed over by a second start (the session bus's Open hands it to
// the application) while an old book asks whether to clear its printed
// marks is not refused: it opens once the question is answered.
TEST(WindowLifecycle, AFileHandedOverDuringTheClearPrintedQuestionOpensOnceItIsAnswered)
{
    BookEnvironment env;
    const QString old = writeFixtureBook(env.path(QStringLiteral("Old.vrb29")), 18, 3);
    {
        KTCMMainWindow *doc = openWindow(old);
        ASSERT_TRUE(doc);
        KTCMAddressBook *book = doc->addressBook();
        book->setValueOnContacts(book->contacts(), QStringLiteral("printStatus"), 3);
        book->undoManager()->processEndOfEvent();
        vp::Error e;
        ASSERT_TRUE(doc->save(&e));
        doc->close();
        flushDeferredDeletes();
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-200), QFileDevice::FileModificationTime));
    }
    const QString other = writeFixtureBook(env.path(QStringLiteral("Other.vrb29")), 18, 2);
    // The program's delegate opens each file handed to it in its window.
    struct Opener : vp::ApplicationDelegate {
        QStringList asked;
        QList<KTCMMainWindow *> windows;
        void openFiles(const QStringList &paths) override
        {
            for (const QString &p : paths) {
                asked << QFileInfo(p).fileName();
                if (KTCMMainWindow *doc = openWindow(p))
                    windows << doc;
            }
        }
    } opener;
    vp::Application *app = vp::Application::instance();
    app->setDelegate(&opener);
    app->finishLaunching();
    bool questionShown = false;
    QStringList askedWhileQuestioned;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box || !box->isVisible()
                || box->text() != vp::localizedString(QStringLiteral("Open And Clear Printed Message")))
                continue;
            poll.stop();
            questionShown = true;
            app->openFiles({other});
            QCoreApplication::processEvents();
            askedWhileQuestioned = opener.asked;
            QTest::keyClick(box, Qt::Key_Return); // 消去, the default
            return;
        }
    });
    poll.start(10);
    app->openFiles({old});
    poll.stop();
    EXPECT_TRUE(questionShown);
    EXPECT_EQ(askedWhileQuestioned, QStringList{QStringLiteral("Old.vrb29")});
    ASSERT_TRUE(test_support::waitUntil([&] { return opener.windows.size() == 2; }, 20000));
    EXPECT_EQ(opener.asked, (QStringList{QStringLiteral("Old.vrb29"), QStringLiteral("Other.vrb29")}));
    EXPECT_EQ(opener.windows.last()->addressBook()->file().path(), QFileInfo(other).absoluteFilePath());
    app->setDelegate(nullptr);
    vp::UserDefaults::standard().removeObjectForKey(QStringLiteral("ShowClearPrintedWindow"));
    closeAllDocumentsDiscardingChanges();
}

// An autosave while a cell is being edited waits and leaves the edit open;
// one with nothing in editing does not take the focus away either.
TEST(WindowLifecycle, AnAutosaveWaitsForTheEditAndKeepsTheFocus)
{
    BookEnvironment env;
    vp::UserDefaults::standard().setObject(3600, QStringLiteral("KTCMAutosaveDelay"));
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 5));
    KTCMMainWindowController *c = doc->mainWindowController();
    ASSERT_TRUE(QTest::qWaitForWindowActive(c->window()));
    c->setCardViewVisible(false);
    ASSERT_TRUE(c->addRecord()); // opens the new contact's first cell for editing
    ASSERT_TRUE(c->isEditing());
    ASSERT_TRUE(doc->isEditing());
    QWidget *editor = c->window()->focusWidget();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(listPaneOf(c)->listController()->outlineView()->isAncestorOf(editor));
    QTest::keyClicks(editor, QStringLiteral("Ab"));
    vp::Error e;
    EXPECT_FALSE(doc->autosave(&e));
    EXPECT_EQ(e.code(), 3072);
    EXPECT_EQ(c->window()->focusWidget(), editor);
    EXPECT_TRUE(c->isEditing());
    EXPECT_TRUE(doc->isDocumentEdited());

    // The edit ends: the next autosave writes, and the list keeps the focus.
    c->commitEditing(); // as a save from the menu ends it
    QCoreApplication::processEvents();
    EXPECT_FALSE(c->isEditing());
    KTCMTableView *outline = listPaneOf(c)->listController()->outlineView();
    outline->setFocus();
    EXPECT_TRUE(doc->autosave(&e)) << e.localizedDescription().toStdString();
    EXPECT_FALSE(doc->isDocumentEdited());
    EXPECT_EQ(c->window()->focusWidget(), outline);
    doc->close();
    flushDeferredDeletes();
}

// A window controller that goes with a cell still in editing drops the edit
// instead of writing into the book while its views are taken down.
TEST(WindowLifecycle, ARemovedControllerDropsTheEditInProgress)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 3));
    KTCMMainWindowController *c = doc->mainWindowController();
    ASSERT_TRUE(QTest::qWaitForWindowActive(c->window()));
    c->setCardViewVisible(false);
    ContactXMLItem *added = c->addRecord();
    ASSERT_TRUE(added && c->isEditing());
    QWidget *editor = c->window()->focusWidget();
    QTest::keyClicks(editor, QStringLiteral("Zz"));
    doc->removeWindowController(c);
    delete c;
    for (const QString &key : {QStringLiteral("lastName"), QStringLiteral("firstName")})
        EXPECT_FALSE(added->valueForKey(key).toString().contains(QStringLiteral("Zz"))) << key.toStdString();
    delete doc;
    flushDeferredDeletes();
}

// A file an interrupted save left beside a book is offered at the next open:
// a whole one can be put back, any one removed or kept; nothing goes unasked.
TEST(WindowLifecycle, ALeftoverOfAnInterruptedSaveIsOfferedAtTheNextOpen)
{
    enum Book { Broken, Whole, Missing };
    const struct {
        const char *what;
        const char *leftoverName; // beside "Book.vrb29"
        bool leftoverWhole;
        Book book;
        KTCMLeftoverChoice answer;
        bool opens;
        qsizetype contacts; // of the opened book
        bool leftoverStays;
    } cases[] = {
        {"the old book moved aside, put back", ".Book.vrb29.replaced", true, Broken, KTCMLeftoverChoice::Restore, true, 12, false},
        {"the old book moved aside, removed", ".Book.vrb29.replaced", true, Broken, KTCMLeftoverChoice::Discard, false, 0, false},
        {"the old book moved aside, kept", ".Book.vrb29.replaced", true, Broken, KTCMLeftoverChoice::Keep, false, 0, true},
        {"a finished new book never renamed", ".Book.vrb29.saving-x7Kq2Z", true, Missing, KTCMLeftoverChoice::Restore, true, 12, false},
        {"a new book cut off while written", ".Book.vrb29.saving-Ab12Cd", false, Whole, KTCMLeftoverChoice::Restore, true, 5, true},
        {"a new book cut off, removed", ".Book.vrb29.saving-Ab12Cd", false, Whole, KTCMLeftoverChoice::Discard, true, 5, false},
    };
    for (const auto &t : cases) {
        SCOPED_TRACE(t.what);
        BookEnvironment env;
        const QString path = env.path(QStringLiteral("Book.vrb29"));
        const QString leftover = env.path(QString::fromLatin1(t.leftoverName));
        if (t.leftoverWhole) {
            writeFixtureBook(leftover, 18, 12);
        } else {
            QFile cut(leftover);
            ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
            cut.write(QByteArray("SQLite format 3") + QByteArray(100, '\0'));
        }
        const QByteArray broken("not a book at all");
        if (t.book == Whole) {
            writeFixtureBook(path, 18, 5);
        } else if (t.book == Broken) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(broken);
        }
        int asked = 0;
        bool offeredWhole = false;
        QString message;
        KTCMMainWindow::setLeftoverQuestion([&](const QString &text, bool whole) {
            ++asked;
            message = text;
            offeredWhole = whole;
            return t.answer;
        });
        auto *doc = new KTCMMainWindow;
        vp::Error e;
        const bool opened = doc->readFromFile(path, QStringLiteral("VarnoPellik 住所録"), &e);
        KTCMMainWindow::setLeftoverQuestion({});
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(offeredWhole, t.leftoverWhole);
        EXPECT_TRUE(message.contains(QStringLiteral("“Book”")) && message.contains(QStringLiteral("保存"))) << message.toStdString();
        EXPECT_EQ(QFileInfo::exists(leftover), t.leftoverStays);
        ASSERT_EQ(opened, t.opens) << e.localizedDescription().toStdString();
        if (opened) {
            doc->setFilePath(path);
            doc->makeWindowControllers();
            doc->showWindows();
            waitForContactsIn(doc->addressBook());
            EXPECT_EQ(doc->addressBook()->contacts().size(), t.contacts);
            doc->close();
        } else {
            delete doc;
            if (t.book == Broken) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                EXPECT_EQ(file.readAll(), broken); // nothing was put in its place
            }
        }
        flushDeferredDeletes();
    }
}

TEST(WindowLifecycle, ABookWithoutLeftoversOpensWithoutAQuestion)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 3);
    // Files of other books and the book's own backups are no leftovers.
    writeFixtureBook(env.path(QStringLiteral(".Other.vrb29.replaced")), 18, 2);
    writeFixtureBook(env.path(QStringLiteral(".Book.vrb29.backup")), 18, 2);
    bool asked = false;
    KTCMMainWindow::setLeftoverQuestion([&](const QString &, bool) {
        asked = true;
        return KTCMLeftoverChoice::Keep;
    });
    KTCMMainWindow *doc = openWindow(path);
    KTCMMainWindow::setLeftoverQuestion({});
    ASSERT_TRUE(doc);
    EXPECT_FALSE(asked);
    doc->close();
    flushDeferredDeletes();
}
