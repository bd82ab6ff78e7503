// The window's search field and search group, the option menu, saving a
// search as a smart group, and the quick-help mode.
#include "BookTestSupport.h"
#include "WindowTestSupport.h"
#include "../Card/TypeText.h"

#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMGroupSidebar.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"
#include "KTCMMainWindowViewModes.h"
#include "KTCMMainWindowBottomBar.h"
#include "KTCMMainWindowSearch.h"
#include "KTCMQuickHelpViewController.h"
#include "KTCMSearchOptionMenuController.h"
#include "KTCMToolBarController.h"

#include "Classes/ContactManager/ContactList/KTCMContactListFill.h"
#include "Classes/ContactManager/ContactList/KTCMContactListPane.h"
#include "Classes/ContactManager/ContactList/KTCMDetailListViewController.h"
#include "Classes/ContactManager/ContactList/KTCMContactListModel.h"
#include "Classes/ContactManager/ContactList/KTCMContactListSectionManager.h"
#include "Classes/ContactManager/ContactList/KTCMListTableView.h"
#include "Classes/ContactManager/ContactList/KTCMTableView.h"
#include "Platform/UI/SegmentedControl.h"

#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/Document/KTCMItemDefaultsSteps.h"
#include "Classes/ContactManager/Document/KTCMShownContactsQuery.h"
#include "Classes/SearchCore/KTCMSearchMgr.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/UI/Commands.h"
#include "Classes/ContactManager/Document/KTCMBookSearchGroup.h"
#include "Classes/ContactManager/Document/KTCMUndoManager.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>
#include <QSet>
#include <QToolBar>

#include <functional>

namespace {

QString lastRowName(KTCMGroupSidebar *sidebar)
{
    return sidebar->model()->index(sidebar->model()->rowCount() - 1, 0).data().toString();
}

// The full list or the card beside its list, chosen on the toolbar with the keyboard.
void showView(KTCMMainWindowController *c, bool card)
{
    if (c->isCardPanelActive() == card)
        return;
    vp::SegmentedControl *views = c->toolBarController()->cardVisibilitySegmentControl();
    views->setFocus();
    views->setKeySegment(card ? 1 : 0);
    QTest::keyClick(views, Qt::Key_Space);
}
void showTheList(KTCMMainWindowController *c) { showView(c, false); }

// すべての連絡先 chosen with a click in the sidebar.
GroupInfItem *clickEveryone(KTCMMainWindowController *c)
{
    KTCMGroupSidebar *sidebar = c->groupList();
    GroupInfItem *everyone = KTCMGroupListUtil::systemGroupForDivision(
        KTCMGroupListUtil::AllContacts, c->addressBook()->managedObjectContext());
    const QModelIndex everyoneRow = sidebar->model()->index(sidebar->rowOfGroup(everyone), 0);
    QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, sidebar->visualRect(everyoneRow).center());
    return everyone;
}

} // namespace

TEST(WindowSearch, TheFieldShowsTheSearchGroupAndClearingEndsIt)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 25));
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    ASSERT_TRUE(listPaneOf(c));
    const int stored = int(KTCMGroupListUtil::groups(moc).size());
    const QString name = book->contacts().at(2)->valueForKey(QStringLiteral("lastName")).toString();
    book->undoManager()->processEndOfEvent();
    const bool edited = doc->isDocumentEdited();

    // Typing shows one search group, after the stored groups, selected.
    c->search().searchField()->setText(name.left(1));
    book->undoManager()->processEndOfEvent();
    c->search().searchField()->setText(name);
    book->undoManager()->processEndOfEvent();
    ASSERT_TRUE(book->searchGroups().isSelected());
    EXPECT_EQ(c->groupList()->model()->rowCount(), stored + 1 + 3);   // and the three header rows
    EXPECT_EQ(lastRowName(c->groupList()), vp::localizedString(QStringLiteral("NewSearchGroup")));
    EXPECT_EQ(c->groupList()->selectedGroupID(), stored);
    EXPECT_GE(shownContactCount(c), 1);
    EXPECT_LT(shownContactCount(c), 25);
    EXPECT_EQ(doc->isDocumentEdited(), edited);
    // The status line counts the shown and the selected contacts.
    book->setSelectedContacts({});
    EXPECT_TRUE(c->bottomBar().statusText().isEmpty());
    book->setSelectedContacts({book->arrangedContacts().first()});
    EXPECT_EQ(c->bottomBar().statusText(), QStringLiteral("%1 件中の 1 件を選択").arg(book->arrangedContacts().size()));

    // Clearing the field ends the search, the book not edited.
    c->search().searchField()->clear();
    book->undoManager()->processEndOfEvent();
    EXPECT_FALSE(book->searchGroups().searchGroup());
    EXPECT_EQ(c->groupList()->model()->rowCount(), stored + 3);
    EXPECT_EQ(book->selectedGroup()->groupIDValue(), 0);
    EXPECT_EQ(shownContactCount(c), 25);
    EXPECT_EQ(doc->isDocumentEdited(), edited);
    c->search().searchField()->setText(name);
    book->undoManager()->processEndOfEvent();
    ASSERT_TRUE(book->searchGroups().isSelected());

    // Choosing another group ends the search too and empties the field.
    c->groupList()->selectGroupID(0);
    book->undoManager()->processEndOfEvent();
    QCoreApplication::processEvents(); // the sidebar drops the row after the choice
    EXPECT_FALSE(book->searchGroups().searchGroup());
    EXPECT_TRUE(c->search().searchField()->text().isEmpty());
    EXPECT_EQ(c->groupList()->model()->rowCount(), stored + 3);
    doc->close();
}

// A search only filters the list: after an undo, searching, ending the
// search and choosing another group leave the redo step, and none of them is
// a step of its own.
TEST(WindowSearch, SearchingIsNoUndoStepAndKeepsTheRedo)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 25));
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    KTCMUndoManager *undo = book->undoManager();
    QApplication::setActiveWindow(c->window());
    // The Edit menu's shared items, validated along the window's responder
    // chain as before the menu shows, and chosen from the list.
    vp::CommandRouter &router = vp::CommandRouter::shared();
    const auto item = [&router](const QString &command) {
        QAction *a = router.action(command);
        a->setEnabled(router.validate(command, a) == vp::CommandResponse::Enabled);
        return a;
    };
    const auto choose = [&](const QString &command) {
        c->groupList()->setFocus();
        return router.perform(command, item(command));
    };
    ContactXMLItem *edited = book->arrangedContacts().first();
    const QString memo = edited->valueForKey(QStringLiteral("memoLine1")).toString();
    book->setValueOnContacts({edited}, QStringLiteral("memoLine1"), QStringLiteral("書き換え"));
    undo->processEndOfEvent();
    ASSERT_TRUE(choose(QStringLiteral("undo:")));
    ASSERT_EQ(edited->valueForKey(QStringLiteral("memoLine1")).toString(), memo);
    ASSERT_TRUE(undo->canRedo());
    const bool canUndo = undo->canUndo();
    const QString redoTitle = item(QStringLiteral("redo:"))->text();

    QLineEdit *field = c->search().searchField();
    const QString name = book->contacts().at(2)->valueForKey(QStringLiteral("lastName")).toString();
    const struct {
        const char *step;
        std::function<void()> run;
    } steps[] = {
        {"typing a search", [&] { field->setFocus(); typeText(field, name); }},
        {"changing it", [&] { field->setText(name.left(1)); }},
        {"clearing the field", [&] { field->clear(); }},
        {"searching again", [&] { field->setText(name); }},
        {"choosing another group", [&] { c->groupList()->selectGroupID(0); }},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.step);
        step.run();
        undo->processEndOfEvent();
        QCoreApplication::processEvents();
        EXPECT_TRUE(undo->canRedo());
        EXPECT_EQ(undo->canUndo(), canUndo);
        EXPECT_EQ(item(QStringLiteral("redo:"))->text(), redoTitle);
        EXPECT_TRUE(item(QStringLiteral("redo:"))->isEnabled());
    }
    EXPECT_FALSE(book->searchGroups().searchGroup());
    ASSERT_TRUE(choose(QStringLiteral("redo:")));
    EXPECT_EQ(edited->valueForKey(QStringLiteral("memoLine1")).toString(), QStringLiteral("書き換え"));
    doc->close();
}

// What the search manager posts, with what the list showed at the time.
struct SearchLog {
    QStringList events;
    vp::ScopedObserver start, end;
    explicit SearchLog(KTCMAddressBook *book)
        : start(vp::NotificationCenter::defaultCenter().observe(
              QStringLiteral("KTCMStartSearchContactXMLItemNotification"), &KTCMSearchMgr::sharedKTCMSearchMgr(),
              [this](const vp::Notification &) {
                  events << QStringLiteral("start %1").arg(KTCMSearchMgr::sharedKTCMSearchMgr().isSearching());
              })),
          end(vp::NotificationCenter::defaultCenter().observe(
              QStringLiteral("KTCMEndSearchContactXMLItemNotification"), &KTCMSearchMgr::sharedKTCMSearchMgr(),
              [this, book](const vp::Notification &) {
                  events << QStringLiteral("end %1").arg(book->searchGroups().isSelected());
              }))
    {
    }
};

TEST(WindowSearch, TheFieldSearchesThroughTheSearchManager)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 25));
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    const QString name = book->contacts().at(2)->valueForKey(QStringLiteral("lastName")).toString();
    SearchLog log(book);
    c->search().searchField()->setText(name);
    // The manager searches while it posts the start and shows the matches by the end.
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("start 1"), QStringLiteral("end 1")}));
    EXPECT_FALSE(KTCMSearchMgr::sharedKTCMSearchMgr().isSearching());
    EXPECT_LT(shownContactCount(c), 25);
    // The field's rule set is the last one of the field.
    const auto last = KTCMSearchMgr::sharedKTCMSearchMgr().getUserDefault(KTCMSearchMgr::Sender::SearchField);
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->isEqual(*KTCMPredicate::fromVariant(book->searchGroups().searchGroup()->groupPredicate())));
    c->search().searchField()->clear();
    doc->close();
}

TEST(WindowSearch, ASearchIsSavedAsASmartGroup)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 15));
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    const int smart = int(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Smart, moc).size());
    EXPECT_EQ(c->validateCommand(QStringLiteral("saveAsSmartGroup:"), nullptr), vp::CommandResponse::Disabled);
    c->search().searchField()->setText(book->contacts().first()->valueForKey(QStringLiteral("lastName")).toString());
    const QList<ContactXMLItem *> found = book->arrangedContacts();
    book->undoManager()->processEndOfEvent();
    EXPECT_EQ(c->validateCommand(QStringLiteral("saveAsSmartGroup:"), nullptr), vp::CommandResponse::Enabled);
    ASSERT_TRUE(c->performCommand(QStringLiteral("saveAsSmartGroup:"), nullptr));
    EXPECT_FALSE(book->searchGroups().searchGroup());
    EXPECT_TRUE(c->search().searchField()->text().isEmpty());
    ASSERT_EQ(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Smart, moc).size(), smart + 1);
    GroupInfItem *made = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Smart, moc).last();
    EXPECT_EQ(book->selectedGroup(), made);
    EXPECT_EQ(c->groupList()->selectedGroupID(), made->groupIDValue());
    // Its row is the current one, with the name in editing.
    ASSERT_TRUE(c->groupList()->currentIndex().isValid());
    EXPECT_EQ(c->groupList()->currentIndex().data().toString(), made->groupName());
    EXPECT_TRUE(c->groupList()->indexWidget(c->groupList()->currentIndex()));
    EXPECT_EQ(book->arrangedContacts(), found);
    EXPECT_TRUE(doc->isDocumentEdited());
    doc->close();
}

TEST(WindowSearch, TheOptionMenuChoosesFieldsAndItsSwitchesCarryToTheNextWindow)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 25);
    KTCMMainWindow *doc = openWindow(path);
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    KTCMSearchOptionMenuController *menu = c->search().searchOptionMenuController();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->searchOption(), 0);
    EXPECT_EQ(c->search().searchField()->placeholderText(),
              menu->actionWithTag(KTCMSearchOptionMenuController::FirstOptionTag)->text());

    // The third entry searches organisations: a name no longer matches.
    menu->actionWithTag(2003)->trigger();
    EXPECT_EQ(menu->searchOption(), 2);
    EXPECT_EQ(c->search().searchField()->placeholderText(), menu->actionWithTag(2003)->text());
    ContactXMLItem *withOrg = nullptr;
    for (ContactXMLItem *x : book->contacts())
        if (!x->valueForKey(QStringLiteral("organizationName")).toString().isEmpty())
            withOrg = x;
    ASSERT_TRUE(withOrg);
    const QString org = withOrg->valueForKey(QStringLiteral("organizationName")).toString();
    c->search().searchField()->setText(org);
    EXPECT_TRUE(book->arrangedContacts().contains(withOrg));
    const QString person = book->contacts().first()->valueForKey(QStringLiteral("firstName")).toString();
    c->search().searchField()->setText(person);
    for (ContactXMLItem *x : book->arrangedContacts())
        EXPECT_FALSE(x->valueForKey(QStringLiteral("firstName")).toString() == person &&
                     !x->valueForKey(QStringLiteral("organizationName")).toString().contains(person));

    // Toggling twice leaves the switch off; the last search's switches reach a new window.
    menu->actionWithTag(KTCMSearchOptionMenuController::CaseSensitiveTag)->trigger();
    menu->actionWithTag(KTCMSearchOptionMenuController::CaseSensitiveTag)->trigger();
    EXPECT_FALSE(menu->isCaseSensitive());
    menu->actionWithTag(KTCMSearchOptionMenuController::CompanyCaseSensitiveTag)->trigger();
    c->search().searchField()->setText(org);
    c->search().searchField()->clear();
    doc->close();

    KTCMMainWindow *second = openWindow(path);
    ASSERT_TRUE(second);
    KTCMSearchOptionMenuController *again = second->mainWindowController()->search().searchOptionMenuController();
    EXPECT_EQ(again->searchOption(), 0);
    EXPECT_FALSE(again->isCaseSensitive());
    EXPECT_TRUE(again->isCompanyCaseSensitive());
    second->close();
}

TEST(WindowSearch, QuickHelpLeavesOnlyItsOwnCommand)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 5));
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c->window()));
    EXPECT_EQ(c->viewModes().viewMode(), 0);
    ASSERT_TRUE(c->performCommand(QStringLiteral("showQuickHelp:"), nullptr));
    EXPECT_EQ(c->viewModes().viewMode(), 2);
    EXPECT_TRUE(c->viewModes().quickHelpViewController()->isVisible());
    EXPECT_FALSE(c->toolbar()->isEnabled());
    for (const char *off : {"addAction:", "newUserGroup:", "saveDocument:", "changePassword:", "showQuickHelp:"})
        EXPECT_EQ(c->validateCommand(QString::fromLatin1(off), nullptr), vp::CommandResponse::Disabled) << off;
    const int contacts = int(doc->addressBook()->contacts().size());
    c->performCommand(QStringLiteral("addAction:"), nullptr);
    EXPECT_EQ(doc->addressBook()->contacts().size(), contacts);
    EXPECT_EQ(c->validateCommand(QStringLiteral("hideQuickHelp:"), nullptr), vp::CommandResponse::Enabled);

    // The overlay's default button brings the edit mode back.
    QTest::mouseClick(c->viewModes().quickHelpViewController()->defaultButton(), Qt::LeftButton);
    EXPECT_EQ(c->viewModes().viewMode(), 0);
    EXPECT_TRUE(c->toolbar()->isEnabled());
    EXPECT_EQ(c->validateCommand(QStringLiteral("addAction:"), nullptr), vp::CommandResponse::Enabled);
    // The print preview is not offered; asking for it changes nothing.
    c->viewModes().setViewMode(1);
    EXPECT_EQ(c->viewModes().viewMode(), 0);
    EXPECT_EQ(c->validateCommand(QStringLiteral("showPrintView:"), nullptr), vp::CommandResponse::Disabled);
    doc->close();
}

// A key in the search field and Escape each build the list's rows once (the
// shown contacts are reported changed more than once on the way); the list
// shows exactly the matches, then every contact in its former order with the
// selected contact still selected and current.
TEST(WindowSearch, AKeyAndEscapeBuildTheListOnceAndKeepTheSelection)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 25));
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    KTCMContactListPane *pane = listPaneOf(c);
    ASSERT_TRUE(pane);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c->window()));
    showTheList(c);
    ASSERT_FALSE(c->isCardPanelActive());
    // すべての連絡先 chosen in the sidebar.
    GroupInfItem *everyone = clickEveryone(c);
    ASSERT_EQ(book->selectedGroup(), everyone);
    KTCMListTableView *list = pane->listController();
    KTCMTableView *outline = list->outlineView();
    const QList<ContactXMLItem *> all = list->displayedContacts();
    ASSERT_EQ(all.size(), 25);
    const QString name = all.at(3)->valueForKey(QStringLiteral("lastName")).toString();
    ASSERT_FALSE(name.isEmpty());

    // The fourth row chosen with the mouse.
    const QPoint row = outline->visualRect(list->model()->indexForContact(all.at(3))).center();
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, row);
    ASSERT_EQ(book->selectedContacts(), QList<ContactXMLItem *>({all.at(3)}));

    QLineEdit *field = c->search().searchField();
    QTest::mouseClick(field, Qt::LeftButton);
    const quint64 beforeKey = KTCMContactListSectionManager::contentsMade();
    typeText(field, name.left(1));
    EXPECT_EQ(KTCMContactListSectionManager::contentsMade() - beforeKey, 1u);
    ASSERT_TRUE(book->searchGroups().isSelected());
    const QList<ContactXMLItem *> matches = book->arrangedContacts();
    EXPECT_LT(matches.size(), 25);
    const QList<ContactXMLItem *> shown = list->displayedContacts();
    EXPECT_EQ(QSet<ContactXMLItem *>(shown.begin(), shown.end()), QSet<ContactXMLItem *>(matches.begin(), matches.end()));
    EXPECT_EQ(shown.size(), matches.size());
    EXPECT_TRUE(shown.contains(all.at(3)));
    EXPECT_EQ(list->selectedContacts(), QList<ContactXMLItem *>({all.at(3)}));

    const quint64 beforeEscape = KTCMContactListSectionManager::contentsMade();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(KTCMContactListSectionManager::contentsMade() - beforeEscape, 1u);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(book->searchGroups().searchGroup());
    EXPECT_EQ(list->displayedContacts(), all);
    EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *>({all.at(3)}));
    EXPECT_EQ(list->selectedContacts(), QList<ContactXMLItem *>({all.at(3)}));
    EXPECT_EQ(outline->currentIndex().row(), list->model()->indexForContact(all.at(3)).row());
    EXPECT_EQ(outline->currentIndex().parent(), list->model()->indexForContact(all.at(3)).parent());
    doc->close();
}

namespace {

// The rows a list shows, in order: section titles and contacts.
QStringList rowsShown(const KTCMContactListModel *model)
{
    QStringList rows;
    const std::function<void(const KTCMListNode &)> walk = [&](const KTCMListNode &node) {
        for (const auto &child : node.children) {
            if (child->kind == KTCMListNode::Contact)
                rows << child->contact->uniqueID();
            else
                rows << QStringLiteral("[%1 %2]").arg(child->name, child->index);
            walk(*child);
        }
    };
    walk(*model->root());
    return rows;
}

QStringList rowsShown(KTCMListTableView *list)
{
    return rowsShown(list->model());
}

// More contacts than a book gives its items' defaults at once (it gives them
// in slices from the event loop after the open), all in the list's first
// fill; the slices as short as they go, so that many of them run.
constexpr int kSlicedBook = 4500;

class SlicedBookSettings {
public:
    SlicedBookSettings()
        : m_batch(KTCMContactListFill::firstBatchSize()), m_slice(KTCMItemDefaultsSteps::sliceMilliseconds())
    {
        KTCMContactListFill::setFirstBatchSize(kSlicedBook);
        KTCMItemDefaultsSteps::setSliceMilliseconds(0);
    }
    ~SlicedBookSettings()
    {
        KTCMContactListFill::setFirstBatchSize(m_batch);
        KTCMItemDefaultsSteps::setSliceMilliseconds(m_slice);
    }

private:
    int m_batch, m_slice;
};

} // namespace

// A big book gives its contacts' items their defaults in slices after the
// open, each a change of the book: keys typed meanwhile still build the list
// once each, the slices build nothing, and after each key and after Escape
// the list, the status line and the sidebar show what the list built anew
// shows.
TEST(WindowSearch, KeysTypedWhileABigBookGetsItsItemDefaultsBuildTheListOnceEach)
{
    BookEnvironment env;
    SlicedBookSettings settings;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, kSlicedBook));
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    KTCMContactListPane *pane = listPaneOf(c);
    ASSERT_TRUE(pane);
    ASSERT_FALSE(pane->isFilling());
    // The slices' changes (only slot values), counted as they are told.
    int slices = 0;
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    const vp::ScopedObserver sliceWatch = moc->notificationCenter().observe(
        QString::fromLatin1(vp::ManagedObjectContextObjectsDidChangeNotification), moc,
        [&slices](const vp::Notification &n) { slices += KTCMShownContactsQuery::onlySlotValuesChanged(n.userInfo); });
    showTheList(c);
    ASSERT_FALSE(c->isCardPanelActive());
    // A big group's rows come over a few turns (a bounded number).
    const auto settle = [pane] {
        for (int turn = 0; turn < 100000 && pane->isFilling(); ++turn)
            QCoreApplication::processEvents();
        return !pane->isFilling();
    };
    GroupInfItem *everyone = clickEveryone(c);
    ASSERT_TRUE(settle());
    ASSERT_EQ(book->selectedGroup(), everyone);
    KTCMListTableView *list = pane->listController();
    const QStringList allRows = rowsShown(list);
    const QList<ContactXMLItem *> all = list->displayedContacts();
    ASSERT_EQ(all.size(), kSlicedBook);
    const QString name = all.at(kSlicedBook / 2)->valueForKey(QStringLiteral("lastName")).toString();
    ASSERT_GE(name.size(), 2);
    QLineEdit *field = c->search().searchField();
    QTest::mouseClick(field, Qt::LeftButton);

    // What shows is what the list built anew shows.
    const auto expectAsBuiltAnew = [&] {
        const QStringList rows = rowsShown(list);
        const QString status = c->bottomBar().statusText();
        const QString lastGroup = lastRowName(c->groupList());
        list->reload();
        EXPECT_TRUE(settle());
        EXPECT_EQ(rows, rowsShown(list));
        EXPECT_EQ(c->bottomBar().statusText(), status);
        EXPECT_EQ(lastRowName(c->groupList()), lastGroup);
    };
    // Turns the event loop until a slice more was told (a bounded number of turns).
    const auto nextSlice = [&] {
        const int before = slices;
        for (int turn = 0; turn < 1000 && slices == before; ++turn)
            QCoreApplication::processEvents();
        return slices > before;
    };
    // A slice of defaults given, and more to come.
    ASSERT_TRUE(nextSlice());
    const quint64 beforeFirst = KTCMContactListSectionManager::contentsMade();
    typeText(field, name.left(1));
    EXPECT_EQ(KTCMContactListSectionManager::contentsMade() - beforeFirst, 1u);
    EXPECT_TRUE(settle());
    ASSERT_TRUE(book->searchGroups().isSelected());
    // The slices go on under the search and build nothing.
    const quint64 afterFirst = KTCMContactListSectionManager::contentsMade();
    ASSERT_TRUE(nextSlice());
    EXPECT_EQ(KTCMContactListSectionManager::contentsMade(), afterFirst);
    EXPECT_EQ(lastRowName(c->groupList()), vp::localizedString(QStringLiteral("NewSearchGroup")));
    expectAsBuiltAnew();

    const quint64 beforeSecond = KTCMContactListSectionManager::contentsMade();
    typeText(field, name.mid(1, 1));
    EXPECT_EQ(KTCMContactListSectionManager::contentsMade() - beforeSecond, 1u);
    EXPECT_TRUE(settle());
    const QList<ContactXMLItem *> matches = book->arrangedContacts();
    EXPECT_FALSE(matches.isEmpty());
    EXPECT_LT(matches.size(), kSlicedBook);
    EXPECT_TRUE(list->displayedContacts().contains(all.at(kSlicedBook / 2)));
    book->setSelectedContacts({matches.first()});
    EXPECT_EQ(c->bottomBar().statusText(), QStringLiteral("%1 件中の 1 件を選択").arg(matches.size()));
    expectAsBuiltAnew();

    // Escape while the slices run, and after they have all been given.
    nextSlice();
    const quint64 beforeEscape = KTCMContactListSectionManager::contentsMade();
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_LE(KTCMContactListSectionManager::contentsMade() - beforeEscape, 1u);
    EXPECT_TRUE(settle());
    EXPECT_FALSE(book->searchGroups().searchGroup());
    EXPECT_EQ(rowsShown(list), allRows);
    EXPECT_EQ(list->selectedContacts(), QList<ContactXMLItem *>({matches.first()}));
    expectAsBuiltAnew();
    ASSERT_TRUE(book->loadContacts());
    const quint64 afterDefaults = KTCMContactListSectionManager::contentsMade();
    QCoreApplication::processEvents();
    EXPECT_EQ(KTCMContactListSectionManager::contentsMade(), afterDefaults);
    EXPECT_EQ(rowsShown(list), allRows);
    doc->updateChangeCount(vp::Document::ChangeCleared);
    doc->close();
}

// Beside the card, Escape shows the rows kept from before the search as the
// list built anew shows them, with the selection; when the book changed
// during the search, it shows the rows as the change left them.
TEST(WindowSearch, EscapeBesideTheCardShowsTheRowsOfBeforeOrOfTheChangedBook)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 25));
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    KTCMContactListPane *pane = listPaneOf(c);
    ASSERT_TRUE(pane);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c->window()));
    showView(c, true);
    ASSERT_TRUE(c->isCardPanelActive());
    GroupInfItem *everyone = clickEveryone(c);
    ASSERT_EQ(book->selectedGroup(), everyone);
    KTCMDetailListViewController *detail = pane->detailListController();
    QTreeView *rows = detail->outlineView();
    const QList<ContactXMLItem *> all = book->arrangedContacts();
    ASSERT_EQ(all.size(), 25);
    // A contact with a row of its own (not inside a closed organization).
    ContactXMLItem *chosen = nullptr;
    for (ContactXMLItem *contact : all) {
        const QModelIndex i = detail->model()->indexForContact(contact);
        if (!chosen && i.isValid() && (!i.parent().isValid() || rows->isExpanded(i.parent()))
            && detail->model()->nodeForIndex(i.parent())->kind != KTCMListNode::Organization)
            chosen = contact;
    }
    ASSERT_TRUE(chosen);
    const QString key = chosen->valueForKey(QStringLiteral("lastName")).toString().left(1);
    ASSERT_FALSE(key.isEmpty());
    // A contact the search leaves out, whose organization the book renames
    // during it.
    ContactXMLItem *other = nullptr;
    for (ContactXMLItem *contact : all)
        if (!contact->valueForKey(QStringLiteral("lastName")).toString().startsWith(key))
            other = contact;
    ASSERT_TRUE(other);
    const QModelIndex at = detail->model()->indexForContact(chosen);
    rows->scrollTo(at);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(at).center());
    ASSERT_EQ(book->selectedContacts(), QList<ContactXMLItem *>({chosen}));
    const QStringList before = rowsShown(detail->model());

    QLineEdit *field = c->search().searchField();
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "the book changed during the search" : "the book as it was");
        QTest::mouseClick(field, Qt::LeftButton);
        typeText(field, key);
        ASSERT_TRUE(book->searchGroups().isSelected());
        ASSERT_LT(book->arrangedContacts().size(), 25);
        ASSERT_NE(rowsShown(detail->model()), before);
        if (changed) {
            other->setValueForKey(QStringLiteral("渡辺商会"), QStringLiteral("organizationName"));
            book->managedObjectContext()->processPendingChanges();
        }
        QTest::keyClick(field, Qt::Key_Escape);
        ASSERT_FALSE(book->searchGroups().searchGroup());
        const QStringList shown = rowsShown(detail->model());
        EXPECT_EQ(shown == before, !changed);
        EXPECT_EQ(shown.contains(u"[渡辺商会 ]"_qs), changed);
        EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *>({chosen}));
        EXPECT_EQ(detail->selectedContacts(), QList<ContactXMLItem *>({chosen}));
        detail->reload();
        EXPECT_EQ(rowsShown(detail->model()), shown);
    }
    doc->close();
}
