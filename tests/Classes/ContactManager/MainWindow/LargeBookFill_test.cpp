// A big book's window: it shows with the first contacts in its list and
// fills the rest from the event loop, answering the user meanwhile; at the
// end the list, the counts and a search are those of the book shown whole,
// a save during the filling writes every contact, and replacing takes every
// row of the group. A book whose contacts are read after its window shows
// ends the same, and a damaged contact found then is said and closes it.
#include "BookTestSupport.h"
#include "WindowTestSupport.h"
#include "../Card/TypeText.h"

#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMGroupSidebar.h"
#include "KTCMGroupSidebarModel.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowBottomBar.h"
#include "KTCMMainWindowController.h"
#include "KTCMMainWindowSearch.h"

#include "Classes/ContactManager/ContactList/KTCMContactListFill.h"
#include "Classes/ContactManager/ContactList/KTCMDetailListViewController.h"
#include "Classes/ContactManager/ContactList/KTCMTableView.h"
#include "Classes/ContactManager/Document/KTCMBookSearchGroup.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"

#include "Classes/SearchDlg/Replace/KTCMReplaceWindowController.h"
#include "Platform/Store/StoreReadGate.h"
#include "Platform/UI/Commands.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <sqlite3.h>

namespace {

constexpr int kContacts = 600;
constexpr int kFirstBatch = 25;

// The first batch for one test; the program's own afterwards.
class FirstBatch {
public:
    explicit FirstBatch(int size) : m_old(KTCMContactListFill::firstBatchSize())
    {
        KTCMContactListFill::setFirstBatchSize(size);
    }
    ~FirstBatch() { KTCMContactListFill::setFirstBatchSize(m_old); }

private:
    int m_old;
};

// The contacts' names in the order the window's list shows them, without
// ending the filling.
QStringList shownNames(KTCMMainWindowController *c)
{
    KTCMContactListPane *pane = listPaneOf(c);
    std::vector<ContactXMLItem *> order;
    KTCMContactListModel *model =
        pane->isCardPanelActive() ? pane->detailListController()->model() : pane->listController()->model();
    model->root()->collectContacts(order);
    QStringList names;
    for (ContactXMLItem *contact : order)
        names << contact->valueForKey(QStringLiteral("lastName")).toString() + QLatin1Char(' ') +
                     contact->valueForKey(QStringLiteral("firstName")).toString() + QLatin1Char(' ') +
                     contact->uniqueID();
    return names;
}

// The view the window shows its contacts in.
QTreeView *shownView(KTCMMainWindowController *c)
{
    KTCMContactListPane *pane = listPaneOf(c);
    return pane->isCardPanelActive() ? pane->detailListController()->outlineView() : pane->listController()->outlineView();
}

// Turns of the event loop until the list holds every contact (false when it
// never does).
bool pumpUntilFilled(KTCMMainWindowController *c)
{
    for (int turn = 0; turn < 1000 && listPaneOf(c)->isFilling(); ++turn)
        QCoreApplication::processEvents();
    return !listPaneOf(c)->isFilling();
}

// What a user sees of a window once it is filled: the rows, the status
// line with every contact selected, the rows after a search.
struct Seen {
    QStringList rows;
    QString status;
    QStringList searched;
};

void typeSearch(KTCMMainWindowController *c, const QString &text)
{
    QLineEdit *field = c->search().searchField();
    QTest::mouseClick(field, Qt::LeftButton);
    typeText(field, text);
    QCoreApplication::processEvents();
}

Seen seenWhenFilled(KTCMMainWindow *doc, const QString &search)
{
    KTCMMainWindowController *c = doc->mainWindowController();
    Seen seen;
    EXPECT_TRUE(pumpUntilFilled(c));
    seen.rows = shownNames(c);
    doc->addressBook()->setSelectedContacts(doc->addressBook()->arrangedContacts());
    seen.status = c->bottomBar().statusText();
    typeSearch(c, search);
    EXPECT_TRUE(pumpUntilFilled(c));
    seen.searched = shownNames(c);
    return seen;
}

// A big book opened as the program opens it, with a small first batch.
struct FillingWindow {
    explicit FillingWindow(const QString &path) : doc(openWindow(path)), c(doc ? doc->mainWindowController() : nullptr) {}
    bool filling() const { return c && listPaneOf(c)->isFilling(); }

    FirstBatch batch {kFirstBatch};
    KTCMMainWindow *doc;
    KTCMMainWindowController *c;
};

QString copyOf(const BookEnvironment &env, const QString &from, const QString &name)
{
    const QString to = env.path(name);
    EXPECT_TRUE(QFile::copy(from, to));
    return to;
}

} // namespace

// Each test's private home with a big fixture book.
class LargeBookFill : public ::testing::Test {
protected:
    QString bigBook() { return writeFixtureBook(env.path(QStringLiteral("Big.vrb29")), 18, kContacts); }

    BookEnvironment env;
};

TEST_F(LargeBookFill, TheWindowShowsFirstAndFillsToWhatTheWholeBookShows)
{
    const QString original = bigBook();
    const QString search = QStringLiteral("田");

    // The book shown whole at once, for comparison.
    Seen whole;
    {
        FirstBatch batch(100000);
        KTCMMainWindow *doc = openWindow(copyOf(env, original, QStringLiteral("Whole.vrb29")));
        ASSERT_TRUE(doc);
        EXPECT_FALSE(listPaneOf(doc->mainWindowController())->isFilling());
        whole = seenWhenFilled(doc, search);
        closeAllDocumentsDiscardingChanges();
    }
    // The group the book opens with holds several batches.
    ASSERT_GT(whole.rows.size(), 4 * kFirstBatch);
    ASSERT_GT(whole.searched.size(), 0);
    ASSERT_LT(whole.searched.size(), whole.rows.size());

    // Small steps: the turn of the loop that takes the contacts in may take
    // one, and so may the turn between it and the one that tells the
    // read's observers.
    constexpr int first = 10;
    FirstBatch batch(first);
    KTCMMainWindow *doc = openWindow(copyOf(env, original, QStringLiteral("Filled.vrb29")));
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    QMainWindow *window = c->window();
    ASSERT_TRUE(window->isVisible());
    // The window is there with the first contacts; the counts are the whole book's.
    EXPECT_TRUE(listPaneOf(c)->isFilling());
    const qsizetype atFirst = shownNames(c).size();
    EXPECT_TRUE(atFirst == first || atFirst == 2 * first || atFirst == 4 * first) << atFirst;
    doc->addressBook()->setSelectedContacts({doc->addressBook()->arrangedContacts().first()});
    EXPECT_EQ(c->bottomBar().statusText(), QStringLiteral("%1 件中の 1 件を選択").arg(whole.rows.size()));

    // A few turns in: the list holds more, and still not all.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const qsizetype partway = shownNames(c).size();
    EXPECT_GT(partway, atFirst);
    EXPECT_LT(partway, whole.rows.size());
    ASSERT_TRUE(listPaneOf(c)->isFilling());

    // The list scrolls by keys while it fills.
    QTreeView *view = shownView(c);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_End);
    QCoreApplication::processEvents();
    EXPECT_GT(view->verticalScrollBar()->value(), 0);

    Seen filled = seenWhenFilled(doc, search);
    EXPECT_EQ(filled.rows, whole.rows);
    EXPECT_EQ(filled.status, whole.status);
    EXPECT_EQ(filled.searched, whole.searched);

    // The full list, idle beside the card while the rows came, shows them
    // all once the toolbar's list button brings it back.
    ASSERT_TRUE(listPaneOf(c)->isCardPanelActive());
    c->search().searchField()->clear();
    ASSERT_TRUE(pumpUntilFilled(c));
    QAbstractButton *listButton = nullptr;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>())
        if (b->text() == QStringLiteral("リスト") && b->isVisible())
            listButton = b;
    ASSERT_TRUE(listButton);
    QTest::mouseClick(listButton, Qt::LeftButton);
    EXPECT_FALSE(listPaneOf(c)->isCardPanelActive());
    EXPECT_EQ(shownNames(c).size(), doc->addressBook()->arrangedContacts().size());
    EXPECT_GT(shownNames(c).size(), 4 * kFirstBatch);
    closeAllDocumentsDiscardingChanges();
}

TEST_F(LargeBookFill, ASearchAndAGroupChosenWhileFillingEndAsWhenShownWhole)
{
    const QString original = bigBook();
    FillingWindow w(copyOf(env, original, QStringLiteral("Filled.vrb29")));
    ASSERT_TRUE(w.filling());
    KTCMMainWindowController *c = w.c;
    KTCMAddressBook *book = w.doc->addressBook();

    // A key typed in the search field reaches the window before the rows are all in.
    typeSearch(c, QStringLiteral("田"));
    ASSERT_TRUE(book->searchGroups().isSelected());
    const qsizetype matches = book->arrangedContacts().size();
    ASSERT_GT(matches, kFirstBatch); // so that the search's rows fill too
    EXPECT_TRUE(pumpUntilFilled(c));
    EXPECT_EQ(shownNames(c).size(), matches);

    // A tag chosen in the sidebar while a fill goes on.
    c->search().searchField()->clear();
    QCoreApplication::processEvents();
    const QList<GroupInfItem *> tags = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, book->managedObjectContext());
    ASSERT_FALSE(tags.isEmpty());
    GroupInfItem *tag = tags.first();
    KTCMGroupSidebar *sidebar = c->groupList();
    const QModelIndex row = sidebar->model()->index(sidebar->rowOfGroup(tag), 0);
    sidebar->scrollTo(row);
    QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, sidebar->visualRect(row).center());
    EXPECT_EQ(book->selectedGroup(), tag);
    EXPECT_TRUE(pumpUntilFilled(c));
    EXPECT_EQ(shownNames(c).size(), book->arrangedContacts().size());
    closeAllDocumentsDiscardingChanges();
}

TEST_F(LargeBookFill, ASaveWhileFillingWritesEveryContact)
{
    const QString path = bigBook();
    FillingWindow w(path);
    ASSERT_TRUE(w.filling());
    KTCMMainWindow *doc = w.doc;
    KTCMMainWindowController *c = w.c;
    // An edit, so that the save writes the file.
    ContactXMLItem *first = doc->addressBook()->contacts().first();
    first->setValueForKey(QStringLiteral("保存中"), QStringLiteral("lastName"));
    doc->addressBook()->undoManager()->processEndOfEvent();
    ASSERT_TRUE(doc->isDocumentEdited());
    // The File menu's save with its shortcut, pressed on the window.
    QMainWindow *window = c->window();
    addSaveShortcut(window);
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(window->isActiveWindow());
    ASSERT_TRUE(listPaneOf(c)->isFilling());
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(doc->isDocumentEdited());
    closeAllDocumentsDiscardingChanges();

    std::unique_ptr<KTCMAddressBook> reread = openBook(path);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->contacts().size(), kContacts);
    int saved = 0;
    for (ContactXMLItem *contact : reread->contacts())
        saved += contact->valueForKey(QStringLiteral("lastName")).toString() == QStringLiteral("保存中");
    EXPECT_EQ(saved, 1);
}

TEST_F(LargeBookFill, ADamagedBigBookSaysWhyAndStaysAsItWas)
{
    const QString path = bigBook();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    // Pages in the middle of the book overwritten.
    file.seek(size / 2);
    file.write(QByteArray(int(size / 4), '\x5a'));
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray damaged = file.readAll();
    file.close();

    FirstBatch batch(kFirstBatch);
    auto *doc = new KTCMMainWindow;
    vp::Error e;
    if (doc->readFromFile(path, QStringLiteral("VarnoPellik 住所録"), &e)) {
        // The damage lies among the contacts read after the window shows:
        // the window says why and closes.
        QStringList said;
        KTCMMainWindow::setConfirmation([&said](const QString &message) {
            said << message;
            return true;
        });
        bool closed = false;
        QObject::connect(doc, &vp::Document::didClose, [&closed] { closed = true; });
        doc->setFilePath(path);
        doc->makeWindowControllers();
        doc->showWindows();
        while (!closed)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        KTCMMainWindow::setConfirmation({});
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said.first().contains(QStringLiteral("壊れて")) || said.first().contains(QStringLiteral("破損")) ||
                    said.first().startsWith(QStringLiteral("ファイルを読み込めません。")))
            << said.first().toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } else {
        delete doc;
        // The error the program shows as a damaged file, before any window.
        EXPECT_EQ(e.code(), vp::FileReadCorruptFileError);
    }
    EXPECT_TRUE(vp::DocumentController::shared().documents().isEmpty());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
}

TEST_F(LargeBookFill, ReplacingWhileFillingGoesOverTheWholeGroup)
{
    const QString path = bigBook();
    FillingWindow w(path);
    ASSERT_TRUE(w.filling());
    KTCMMainWindow *doc = w.doc;
    KTCMMainWindowController *c = w.c;
    QMainWindow *window = c->window();
    QApplication::setActiveWindow(window);

    // The address-book menu's item, as the user opens the menu and picks it.
    QMenu *menu = window->menuBar()->findChild<QMenu *>(QStringLiteral("KTCMAddressBookMenu"));
    ASSERT_TRUE(menu);
    emit menu->aboutToShow();
    for (QAction *a : menu->actions())
        if (a->text() == QStringLiteral("検索と置換…"))
            a->trigger();
    auto *sheet = window->findChild<KTCMReplaceWindowController *>();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(listPaneOf(c)->isFilling());
    const QList<ContactXMLItem *> group = sheet->groupContactXMItems();
    EXPECT_EQ(group.size(), doc->addressBook()->arrangedContacts().size());
    EXPECT_EQ(group, listPaneOf(c)->contactsInDisplayOrder());
    EXPECT_EQ(sheet->allContactXMLItems().size(), kContacts);
    sheet->close();
    closeAllDocumentsDiscardingChanges();
}

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST_F(LargeBookFill, TheWindowShowsBeforeItsContactsAreReadAndEndsAsTheWholeBook)
{
    const QString original = bigBook();
    const QString search = QStringLiteral("田");
    Seen whole;
    {
        KTCMMainWindow *doc = openWindow(copyOf(env, original, QStringLiteral("Whole.vrb29")));
        ASSERT_TRUE(doc);
        whole = seenWhenFilled(doc, search);
        closeAllDocumentsDiscardingChanges();
    }

    FirstBatch batch(kFirstBatch);
    KTCMMainWindow *doc = openLoadingWindow(copyOf(env, original, QStringLiteral("Later.vrb29")));
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    ASSERT_TRUE(c->window()->isVisible());
    // The window and its groups are there before any contact.
    EXPECT_TRUE(doc->addressBook()->isLoadingContacts());
    EXPECT_TRUE(shownNames(c).isEmpty());
    EXPECT_GT(c->groupList()->model()->rowCount(), 0);
    waitForContactsIn(doc->addressBook());
    Seen filled = seenWhenFilled(doc, search);
    EXPECT_EQ(filled.rows, whole.rows);
    EXPECT_EQ(filled.status, whole.status);
    EXPECT_EQ(filled.searched, whole.searched);
    closeAllDocumentsDiscardingChanges();

    // A window closed before its contacts came leaves its file as it was.
    const QString closed = copyOf(env, original, QStringLiteral("Closed.vrb29"));
    ASSERT_TRUE(openLoadingWindow(closed));
    closeAllDocumentsDiscardingChanges();
    QCoreApplication::processEvents();
    EXPECT_EQ(contentsOf(closed), contentsOf(original));
}

TEST_F(LargeBookFill, ASearchTypedAndASaveWhileTheContactsLoadSeeTheWholeBook)
{
    const QString original = bigBook();
    QStringList wholeSearched;
    {
        KTCMMainWindow *doc = openWindow(copyOf(env, original, QStringLiteral("Whole.vrb29")));
        ASSERT_TRUE(doc);
        wholeSearched = seenWhenFilled(doc, QStringLiteral("田")).searched;
        closeAllDocumentsDiscardingChanges();
    }

    const QString path = copyOf(env, original, QStringLiteral("Later.vrb29"));
    KTCMMainWindow *doc = openLoadingWindow(path);
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    ASSERT_TRUE(doc->addressBook()->isLoadingContacts());
    // Keys typed at once search the whole book once it is in.
    typeSearch(c, QStringLiteral("田"));
    EXPECT_EQ(c->search().searchField()->text(), QStringLiteral("田"));
    waitForContactsIn(doc->addressBook());
    EXPECT_TRUE(pumpUntilFilled(c));
    EXPECT_EQ(shownNames(c), wholeSearched);
    closeAllDocumentsDiscardingChanges();

    // 新規連絡先 clicked and the save shortcut before the contacts came:
    // every contact is written.
    doc = openLoadingWindow(path);
    ASSERT_TRUE(doc);
    QMainWindow *window = doc->mainWindowController()->window();
    addSaveShortcut(window);
    QApplication::setActiveWindow(window);
    QToolButton *add = toolbarButton(doc->mainWindowController(), QStringLiteral("addAction:"));
    ASSERT_TRUE(add);
    ASSERT_TRUE(doc->addressBook()->isLoadingContacts());
    QTest::mouseClick(add, Qt::LeftButton);
    // The window manager gives the keys back to the window after the sheet.
    QApplication::setActiveWindow(window);
    doc->addressBook()->undoManager()->processEndOfEvent();
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(doc->isDocumentEdited());
    closeAllDocumentsDiscardingChanges();
    std::unique_ptr<KTCMAddressBook> reread = openBook(path);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->contacts().size(), kContacts + 1);
}

TEST_F(LargeBookFill, AContactRowFoundDamagedAfterTheWindowShowedSaysWhyAndLeavesTheFile)
{
    const QString path = bigBook();
    // A contact under the key of a group: the open reads the groups, the
    // contacts come after the window and are refused.
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "UPDATE ContactXMLItem SET _pk = (SELECT MIN(_pk) FROM GroupInfItem) "
                               "WHERE _pk = (SELECT MIN(_pk) FROM ContactXMLItem)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    const QByteArray before = contentsOf(path);
    QStringList said;
    KTCMMainWindow::setConfirmation([&said](const QString &message) {
        said << message;
        return true;
    });
    KTCMMainWindow *doc = openLoadingWindow(path);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->mainWindowController()->window()->isVisible());
    bool closed = false;
    QObject::connect(doc, &vp::Document::didClose, [&closed] { closed = true; });
    while (!closed)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    KTCMMainWindow::setConfirmation({});
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().startsWith(QStringLiteral("ファイルを読み込めません。"))) << said.first().toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(contentsOf(path), before);
}

namespace {

} // namespace

TEST_F(LargeBookFill, TheWindowAnswersWhileItsContactsAreHeldBackAndASaveWaitsForThemWithProgress)
{
    const QString original = bigBook();
    HeldWorker held;
    const QString path = copyOf(env, original, QStringLiteral("Held.vrb29"));
    KTCMMainWindow *doc = openLoadingWindow(path);
    ASSERT_TRUE(doc);
    vp::StoreReadGate::waitUntilHeld();
    KTCMMainWindowController *c = doc->mainWindowController();
    QMainWindow *window = c->window();
    QApplication::setActiveWindow(window);
    // The window's thread is free: timers fire, the card is built after
    // the first picture, the menus are worked out, keys reach the search
    // field, the status line and the groups are there.
    EXPECT_TRUE(answers());
    for (int turn = 0; turn < 100 && !c->cardPane(); ++turn)
        QCoreApplication::processEvents();
    EXPECT_TRUE(c->cardPane());
    QMenu *menu = window->menuBar()->findChild<QMenu *>(QStringLiteral("KTCMAddressBookMenu"));
    ASSERT_TRUE(menu);
    emit menu->aboutToShow();
    EXPECT_TRUE(answers());
    typeSearch(c, QStringLiteral("田"));
    EXPECT_EQ(c->search().searchField()->text(), QStringLiteral("田"));
    QTest::keyClick(c->search().searchField(), Qt::Key_Escape);
    EXPECT_TRUE(c->bottomBar().statusText().isEmpty());
    EXPECT_GT(c->groupList()->model()->rowCount(), 0);
    EXPECT_TRUE(doc->addressBook()->isLoadingContacts());
    EXPECT_EQ(vp::StoreReadGate::passes(), 1);

    // A save while they are held shows a progress sheet over the window,
    // and writes once they are in.
    addSaveShortcut(window);
    QToolButton *add = toolbarButton(c, QStringLiteral("addAction:"));
    ASSERT_TRUE(add);
    bool progressShown = false;
    QTimer::singleShot(0, [&] {
        auto *progress = window->findChild<QProgressDialog *>(QStringLiteral("KTCMContactsLoadingProgress"));
        progressShown = progress && progress->isVisible() && doc->addressBook()->isLoadingContacts();
        vp::StoreReadGate::open();
    });
    QTest::mouseClick(add, Qt::LeftButton);
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(progressShown);
    EXPECT_FALSE(doc->addressBook()->isLoadingContacts());
    doc->addressBook()->undoManager()->processEndOfEvent();
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(doc->isDocumentEdited());
    EXPECT_TRUE(pumpUntilFilled(c));
    EXPECT_EQ(shownNames(c).size(), doc->addressBook()->arrangedContacts().size());
    closeAllDocumentsDiscardingChanges();
    std::unique_ptr<KTCMAddressBook> reread = openBook(path);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->contacts().size(), kContacts + 1);
}

TEST_F(LargeBookFill, ClosingAWindowWhoseContactsLoadStopsTheirRead)
{
    const QString original = bigBook();
    HeldWorker held;
    const QString path = copyOf(env, original, QStringLiteral("Closed.vrb29"));
    KTCMMainWindow *doc = openLoadingWindow(path);
    ASSERT_TRUE(doc);
    vp::StoreReadGate::waitUntilHeld();
    EXPECT_TRUE(answers());
    // The close ends the read where the worker is held: were it not
    // stopped, the close would wait at the gate for ever.
    closeAllDocumentsDiscardingChanges();
    EXPECT_EQ(vp::StoreReadGate::passes(), 1);
    EXPECT_EQ(contentsOf(path), contentsOf(original));
}

TEST_F(LargeBookFill, ACommandBetweenTheContactsSetUpAndItsObserversSeesTheWholeBook)
{
    const QString path = copyOf(env, bigBook(), QStringLiteral("Between.vrb29"));
    FirstBatch batch(kFirstBatch);
    KTCMMainWindow *doc = openLoadingWindow(path);
    ASSERT_TRUE(doc);
    KTCMAddressBook *book = doc->addressBook();
    vp::ManagedObjectContext *context = book->managedObjectContext();
    bool told = false;
    const auto token = context->notificationCenter().addObserver(
        QString::fromLatin1(vp::ManagedObjectContextDidLoadDeferredObjectsNotification), context,
        [&told](const vp::Notification &) { told = true; });
    // The turns of the read's finish: the contacts are in and set up in
    // one, the observers are told in a later one.
    while (book->isLoadingContacts() && !told)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_FALSE(book->isLoadingContacts());
    EXPECT_FALSE(told);
    const QList<ContactXMLItem *> contacts = book->contacts();
    ASSERT_EQ(contacts.size(), kContacts);
    for (qsizetype i = 0; i < contacts.size(); ++i)
        ASSERT_EQ(contacts[i]->recordNumber(), i + 1);

    // A new contact and a save pressed then: the book is whole, and the
    // list shows it with the new one once the observers hear of it.
    KTCMMainWindowController *c = doc->mainWindowController();
    QMainWindow *window = c->window();
    addSaveShortcut(window);
    QApplication::setActiveWindow(window);
    QToolButton *add = toolbarButton(c, QStringLiteral("addAction:"));
    ASSERT_TRUE(add);
    QTest::mouseClick(add, Qt::LeftButton);
    QApplication::setActiveWindow(window);
    book->undoManager()->processEndOfEvent();
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(doc->isDocumentEdited());
    while (!told)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    context->notificationCenter().removeObserver(token);
    EXPECT_TRUE(pumpUntilFilled(c));
    EXPECT_EQ(book->contacts().size(), kContacts + 1);
    EXPECT_EQ(shownNames(c).size(), book->arrangedContacts().size());
    closeAllDocumentsDiscardingChanges();
    std::unique_ptr<KTCMAddressBook> reread = openBook(path);
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->contacts().size(), kContacts + 1);
}

namespace {

// The sheets on the window that tell of keys read as none.
QList<QMessageBox *> skippedReferenceSheets(KTCMMainWindow *doc)
{
    return doc->mainWindowController()->window()->findChildren<QMessageBox *>(QStringLiteral("KTCMDanglingReferences"));
}

// Turns of the event loop until the list is filled and a few more.
void settle(KTCMMainWindowController *c)
{
    pumpUntilFilled(c);
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
}

} // namespace

TEST_F(LargeBookFill, KeysNamingNoRecordAreSaidOnceInASheetOnceTheContactsAreIn)
{
    const QString original = bigBook();
    {
        // A sound book says nothing.
        KTCMMainWindow *doc = openWindow(copyOf(env, original, QStringLiteral("Sound.vrb29")));
        ASSERT_TRUE(doc);
        settle(doc->mainWindowController());
        EXPECT_TRUE(skippedReferenceSheets(doc).isEmpty());
        closeAllDocumentsDiscardingChanges();
    }
    // A membership of a tag that is not there and one of a contact that is
    // not there: both are read after the window shows.
    const QString path = copyOf(env, original, QStringLiteral("Dangling.vrb29"));
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db,
                               "UPDATE GroupAndListItem SET groupInfo = 999999 "
                               "WHERE _pk = (SELECT MIN(_pk) FROM GroupAndListItem);"
                               "UPDATE GroupAndListItem SET contactXMLItem = 999998 "
                               "WHERE _pk = (SELECT MAX(_pk) FROM GroupAndListItem);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(sqlite3_total_changes(db), 2);
        sqlite3_close(db);
    }
    FirstBatch batch(kFirstBatch);
    KTCMMainWindow *doc = openLoadingWindow(path);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->addressBook()->isLoadingContacts());
    EXPECT_TRUE(skippedReferenceSheets(doc).isEmpty());
    waitForContactsIn(doc->addressBook());
    settle(doc->mainWindowController());
    // The book is read whole but for the two, and said so once, on the window.
    EXPECT_EQ(doc->addressBook()->contacts().size(), kContacts);
    EXPECT_EQ(doc->addressBook()->danglingReferences(), 2);
    const QList<QMessageBox *> sheets = skippedReferenceSheets(doc);
    ASSERT_EQ(sheets.size(), 1);
    QMessageBox *sheet = sheets.first();
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet->text(), QStringLiteral("この住所録には、見つからない連絡先やグループを指す参照が 2 件ありました。"));
    EXPECT_EQ(sheet->informativeText(), QStringLiteral("それらの参照は読み飛ばしました。ほかの内容はそのまま開いています。"));
    // OK closes it, and it does not come again.
    QTest::mouseClick(sheet->button(QMessageBox::Ok), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle(doc->mainWindowController());
    EXPECT_TRUE(skippedReferenceSheets(doc).isEmpty());
    EXPECT_FALSE(doc->isDocumentEdited());
    closeAllDocumentsDiscardingChanges();
}
