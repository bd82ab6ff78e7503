// The address-book window: it opens a book, the sidebar shows the groups,
// selecting a group filters the list, dropping contacts on a tag and undoing
// restores memberships and the view, and the layout survives save and reopen.
#include "BookTestSupport.h"
#include "WindowTestSupport.h"

#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMGroupSidebar.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"
#include "KTCMMainWindowLayout.h"
#include "KTCMMainWindowCardCommands.h"
#include "KTCMMainWindowViewTypes.h"
#include "KTCMMainWindowSearch.h"

#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/Util/KTViewSelectbarButtonCell.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Commands.h"
#include "Platform/UI/Pasteboard.h"
#include "KTCMBookFile.h"
#include "KTCMBookPassword.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QMimeData>
#include <QToolButton>

#include <QMainWindow>
#include <QSplitter>
#include <QTest>

// The expected counts come from the 20 contacts written into the fixture book. Each narrowing step
// starts again from group 0, so a leftover folder or search text cannot lower the next count.
TEST(MainWindow, OpensWithGroupsAndFiltersTheListByGroup)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 20);
    KTCMMainWindow *doc = openWindow(path);
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    ASSERT_TRUE(c);
    KTCMAddressBook *book = doc->addressBook();
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c->window()));
    // Header rows are ordinary rows of the model, so a book with 8 groups gives 11 rows. A group's
    // position among the groups is therefore not its row; ask rowOfGroup for that, as the click
    // below does.
    EXPECT_EQ(c->groupList()->model()->rowCount(), KTCMGroupListUtil::groups(moc).size() + 3);   // with the header rows
    KTCMCardWindowLayout card;
    // The expected card visibility is read from the book's own stored status instead of being
    // written here as a constant, so the check holds whichever way the fixture was saved.
    ASSERT_TRUE(KTCMWindowStatus::loadCardWindowStatus(moc, &card));
    EXPECT_EQ(c->isCardPanelActive(), card.isWindowVisible);
    ASSERT_TRUE(listPaneOf(c));
    c->groupList()->selectGroupID(0);
    EXPECT_EQ(shownContactCount(c), 20);

    // Clicking a folder shows its contacts only.
    GroupInfItem *folder = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Folder, moc).value(0);
    ASSERT_TRUE(folder);
    // visualRect answers in viewport coordinates, and an item view takes its mouse events on the
    // viewport. The click must therefore go there; sent to the sidebar itself, it would miss the
    // row.
    const int row = c->groupList()->rowOfGroup(folder);
    const QRect r = c->groupList()->visualRect(c->groupList()->model()->index(row, 0));
    QTest::mouseClick(c->groupList()->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(book->selectedGroup(), folder);
    EXPECT_EQ(shownContactCount(c), KTCMGroupListUtil::contactsInFolder(folder).size());

    // The search field narrows the shown contacts.
    c->groupList()->selectGroupID(0);
    // Searching for a last name taken from the book guarantees at least one match. The upper bound
    // below relies on the fixture not giving its 20 contacts the same name.
    const QString name = book->contacts().first()->valueForKey(QStringLiteral("lastName")).toString();
    c->search().searchField()->setText(name);
    EXPECT_GE(shownContactCount(c), 1);
    EXPECT_LT(shownContactCount(c), 20);
    c->search().searchField()->clear();
    EXPECT_EQ(shownContactCount(c), 20);

    // Printing and export wait for their parts of the program.
    EXPECT_EQ(c->validateCommand(QStringLiteral("print:"), nullptr), vp::CommandResponse::Disabled);
    EXPECT_EQ(c->validateCommand(QStringLiteral("addAction:"), nullptr), vp::CommandResponse::Enabled);
    doc->close();
}

// Dropping contacts is undone together with the view it was made in. The test sets up a view,
// drops, changes each part of that view and then expects one undo to bring back both.
TEST(MainWindow, DropOnTagAndUndoRestoreMembershipsAndView)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 10);
    KTCMMainWindow *doc = openWindow(path);
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    GroupInfItem *tag = c->groupList()->addUserGroup();
    ASSERT_TRUE(tag);
    // Ends the undo step that made the tag. Without it the tag could fall into the same step as
    // the drop, and the single undo further down would take the tag away too.
    book->undoManager()->processEndOfEvent();
    c->groupList()->selectGroupID(0);
    // The hidden card, group 0 and the two selected contacts make up the view that the undo must
    // bring back. They have to be in place before the drop.
    c->setCardViewVisible(false);
    const QList<ContactXMLItem *> shown = book->arrangedContacts();
    book->setSelectedContacts({shown[1], shown[2]});
    // Adding the tag may already have marked the book as edited, so the flag is read here and not
    // assumed. The undo has to return to this value, which need not be false.
    const bool edited = doc->isDocumentEdited();
    ASSERT_TRUE(c->groupList()->assignDroppedContacts({shown[1], shown[2]}, c->groupList()->rowOfGroup(tag)));
    EXPECT_TRUE(KTCMGroupListUtil::contactBelongsToGroup(shown[1], tag));
    EXPECT_TRUE(doc->isDocumentEdited());

    // Look elsewhere, then undo: memberships go and the view comes back.
    c->groupList()->selectGroupID(tag->groupIDValue());
    // The empty selection and the shown card differ from the state at the drop. If they were left
    // as they were, the checks after the undo would pass even if it restored no view.
    book->setSelectedContacts({});
    c->setCardViewVisible(true);
    book->undoManager()->undo();
    EXPECT_FALSE(KTCMGroupListUtil::contactBelongsToGroup(shown[1], tag));
    EXPECT_FALSE(KTCMGroupListUtil::contactBelongsToGroup(shown[2], tag));
    EXPECT_EQ(book->selectedGroup()->groupIDValue(), 0u);
    // The lists are compared element by element, so the two contacts must come back in the same
    // order as they were selected.
    EXPECT_EQ(book->selectedContacts(), (QList<ContactXMLItem *>{shown[1], shown[2]}));
    EXPECT_FALSE(c->isCardPanelActive());
    EXPECT_EQ(doc->isDocumentEdited(), edited);
    book->undoManager()->redo();
    EXPECT_TRUE(KTCMGroupListUtil::contactBelongsToGroup(shown[2], tag));
    EXPECT_TRUE(KTCMGroupListUtil::validateGroupRelations(moc));
    doc->close();
}

// The same folder is deleted twice, first with the question answered no and then yes, to show that
// a refusal changes nothing and that one undo returns the contacts.
TEST(MainWindow, DeletingAFolderSaysHowManyContactsGo)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 12));
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    GroupInfItem *folder = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Folder, book->managedObjectContext()).value(0);
    ASSERT_TRUE(folder);
    // Counted before deleting, because the folder's contacts go with it. With 5 contacts in the
    // folder the question must contain "5", and 12 - 5 = 7 contacts must remain.
    const qsizetype n = KTCMGroupListUtil::contactsInFolder(folder).size();
    QString asked;
    // The confirmation is static and outlives this test. This one holds references to local
    // variables, so it has to be replaced or cleared before the function returns.
    KTCMMainWindow::setConfirmation([&](const QString &m) {
        asked = m;
        return false;
    });
    c->groupList()->selectGroupID(folder->groupIDValue());
    c->groupList()->deleteSelectedGroup();
    EXPECT_TRUE(asked.contains(QString::number(n))) << asked.toStdString();
    EXPECT_FALSE(folder->isDeleted());
    KTCMMainWindow::setConfirmation([](const QString &) { return true; });
    // No new selection is made here: the refused deletion must have left the folder selected for
    // this second call to find it.
    c->groupList()->deleteSelectedGroup();
    EXPECT_EQ(book->contacts().size(), 12 - n);
    book->undoManager()->undo();
    EXPECT_EQ(book->contacts().size(), 12);
    KTCMMainWindow::setConfirmation({});
    doc->close();
}

TEST(MainWindow, LayoutSurvivesSaveAndReopen)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 5);
    // Only the number is carried over to the reopened book, since pointers to groups belong to the
    // first document. Group IDs are unsigned, so the signed -1 cannot equal a real one.
    qint64 tagID = -1;
    {
        KTCMMainWindow *doc = openWindow(path);
        KTCMMainWindowController *c = doc->mainWindowController();
        c->window()->resize(900, 600);
        // Adding a tag also selects it. The save stores that selection, and the last check of this
        // test expects to find it after reopening.
        GroupInfItem *tag = c->groupList()->addUserGroup();
        tagID = tag->groupIDValue();
        c->setCardViewVisible(true);
        c->layout().setGroupViewCollapsed(true);
        EXPECT_TRUE(c->layout().isGroupViewCollapsed());
        vp::Error e;
        ASSERT_TRUE(doc->save(&e)) << e.localizedDescription().toStdString();
        EXPECT_FALSE(doc->isDocumentEdited());
        doc->close();
    }
    KTCMMainWindow *doc = openWindow(path);
    KTCMMainWindowController *c = doc->mainWindowController();
    EXPECT_EQ(c->window()->width(), 900);
    EXPECT_EQ(c->window()->height(), 600);
    EXPECT_TRUE(c->isCardPanelActive());
    EXPECT_TRUE(c->layout().isGroupViewCollapsed());
    // Expanding again shows that a sidebar restored as collapsed can still be opened, and is not
    // stuck at the stored state.
    c->layout().setGroupViewCollapsed(false);
    EXPECT_FALSE(c->layout().isGroupViewCollapsed());
    EXPECT_EQ(qint64(doc->addressBook()->selectedGroup()->groupIDValue()), tagID);
    doc->close();
}

// A book written in format 17 is read and then handled as a new document: it keeps its name
// without the extension but not its file, and needs a save under a new path.
TEST(MainWindow, OlderBookOpensUntitledAndAsksForAPlace)
{
    BookEnvironment env;
    const QString old = writeFixtureBook(env.path(QStringLiteral("Contacts.vrb28")), 17, 3);
    KTCMMainWindow *doc = new KTCMMainWindow;
    vp::Error e;
    ASSERT_TRUE(doc->readFromFile(old, {}, &e));
    doc->setFilePath(old); // the controller's step; an untitled book keeps no file
    EXPECT_TRUE(doc->filePath().isEmpty() || doc->addressBook()->file().path().isEmpty());
    EXPECT_EQ(doc->displayName(), QStringLiteral("Contacts"));
    // Nothing was changed by hand, yet the document counts as edited because its contents are not
    // stored in a file of the current format until saveAs has run.
    EXPECT_TRUE(doc->isDocumentEdited());
    const QString target = env.path(QStringLiteral("Contacts.vrb29"));
    ASSERT_TRUE(doc->saveAs(target, {}, &e)) << e.localizedDescription().toStdString();
    EXPECT_EQ(doc->addressBook()->file().path(), QFileInfo(target).absoluteFilePath());
    EXPECT_FALSE(doc->isDocumentEdited());
    // The test created this document itself and made no window controllers for it, so it deletes
    // the object directly instead of closing it.
    delete doc;
}

TEST(MainWindow, ContactCommandsActOnTheSelection)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 6));
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    c->groupList()->selectGroupID(0);
    const QList<ContactXMLItem *> shown = book->arrangedContacts();
    book->setSelectedContacts({});
    EXPECT_EQ(c->validateCommand(QStringLiteral("changePrintStatusPrinted:"), nullptr), vp::CommandResponse::Disabled);
    // setValueForKey takes the value first and the key second. Once each contact has status 1
    // there is nothing to clear, which is why the clearing command is disabled below.
    for (ContactXMLItem *x : shown)
        x->setValueForKey(1, QStringLiteral("printStatus"));
    EXPECT_EQ(c->validateCommand(QStringLiteral("clearAllPrintStatusPrinted:"), nullptr), vp::CommandResponse::Disabled);
    // Contacts 0 and 3 are chosen with others between them, so contact 1 can show that the
    // commands leave unselected neighbours alone. Statuses go from 1 to 3 for the selected ones
    // and stay 1 for the rest.
    book->setSelectedContacts({shown[0], shown[3]});
    ASSERT_TRUE(c->performCommand(QStringLiteral("changePrintStatusPrinted:"), nullptr));
    ASSERT_TRUE(c->performCommand(QStringLiteral("changeDefaultOffice:"), nullptr));
    EXPECT_EQ(shown[0]->valueForKey(QStringLiteral("printStatus")).toInt(), 3);
    EXPECT_EQ(shown[1]->valueForKey(QStringLiteral("printStatus")).toInt(), 1);
    EXPECT_EQ(shown[3]->valueForKey(QStringLiteral("defaultPrintTargetLocation")).toString(), QStringLiteral("会社"));
    EXPECT_EQ(c->validateCommand(QStringLiteral("clearAllPrintStatusPrinted:"), nullptr), vp::CommandResponse::Enabled);
    // Answers yes in place of a dialog, so the clearing command can run without a user. Afterwards
    // contact 0 goes from 3 back to 1.
    KTCMMainWindow::setConfirmation([](const QString &) { return true; });
    ASSERT_TRUE(c->performCommand(QStringLiteral("clearAllPrintStatusPrinted:"), nullptr));
    EXPECT_EQ(shown[0]->valueForKey(QStringLiteral("printStatus")).toInt(), 1);
    KTCMMainWindow::setConfirmation({});
    doc->close();
}

// A group's ID doubles as its place in the order, so moving a group renumbers it and its
// neighbour. Memberships have to stay consistent through that renumbering and through its undo.
TEST(MainWindow, GroupsMoveWithinTheirKindAndMembershipsFollow)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 4));
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    QList<GroupInfItem *> tags = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc);
    ASSERT_GE(tags.size(), 2);
    GroupInfItem *first = tags.first(), *second = tags[1];
    // Puts a contact into the tag that is about to change its ID, so that validateGroupRelations
    // has a membership to check after the move and after the undo.
    KTCMGroupListUtil::assignContactToGroup(book->contacts().first(), second);
    c->groupList()->selectGroupID(first->groupIDValue());
    EXPECT_FALSE(c->groupList()->canMoveSelectedGroup(-1));
    // The ID is copied before the move because the move changes it. If the first tag had ID 10 and
    // the second 11, they hold 11 and 10 afterwards.
    const quint32 firstID = first->groupIDValue();
    ASSERT_TRUE(c->groupList()->moveSelectedGroup(1));
    EXPECT_EQ(second->groupIDValue(), firstID);
    EXPECT_EQ(first->groupIDValue(), firstID + 1);
    EXPECT_TRUE(KTCMGroupListUtil::validateGroupRelations(moc));
    // The selection follows the group object and not the number: the moved tag stays selected
    // although its old ID now belongs to the other tag.
    EXPECT_EQ(book->selectedGroup(), first);
    book->undoManager()->undo();
    EXPECT_EQ(first->groupIDValue(), firstID);
    EXPECT_TRUE(KTCMGroupListUtil::validateGroupRelations(moc));
    // The last smart group cannot go down; a system group does not move.
    c->groupList()->selectGroupID(0);
    EXPECT_FALSE(c->groupList()->canMoveSelectedGroup(1));
    doc->close();
}

// A new document has no file, so its first save must ask for a path; later plain saves reuse it,
// and save-as asks again. The counter tells these cases apart.
TEST(MainWindow, SaveFromTheMenuAsksForAPlaceOnceAndKeepsThePassword)
{
    BookEnvironment env;
    auto *doc = new KTCMMainWindow;
    doc->makeWindowControllers();
    KTCMAddressBook *book = doc->addressBook();
    book->addRecord();
    book->password().changePassword(QStringLiteral("pw"));
    int asked = 0;
    const QString target = env.path(QStringLiteral("New"));
    KTCMMainWindow::setSavePathPrompt([&](const QString &) {
        ++asked;
        return target;
    });
    // The router is tried first, and the direct call runs only if the router reports that nothing
    // was performed. A successful routed save is thus not repeated, and the prompt count stays at
    // 1.
    ASSERT_TRUE(vp::CommandRouter::shared().perform(QStringLiteral("saveDocument:")) ||
                doc->saveDocumentFromMenu(false));
    EXPECT_EQ(asked, 1);
    // The prompt answers with "New" and no extension; the save adds ".vrb29" itself, so the book's
    // path ends in "New.vrb29".
    EXPECT_EQ(book->file().path(), QFileInfo(target + QStringLiteral(".vrb29")).absoluteFilePath());
    EXPECT_FALSE(doc->isDocumentEdited());
    book->addRecord();
    ASSERT_TRUE(doc->saveDocumentFromMenu(false));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(book->password().hasPassword());
    // The argument true requests a save under a chosen path, so the prompt is used although the
    // book already has a file. The count goes from 1 to 2.
    ASSERT_TRUE(doc->saveDocumentFromMenu(true));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(book->password().hasPassword());
    // The prompt refers to the local counter and target, so it is cleared while both still exist.
    KTCMMainWindow::setSavePathPrompt({});
    doc->close();
}

TEST(MainWindow, RevertRebuildsTheWindowOverTheSavedBook)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 5);
    KTCMMainWindow *doc = openWindow(path);
    doc->addressBook()->addRecord();
    EXPECT_EQ(doc->addressBook()->contacts().size(), 6);
    vp::Error e;
    ASSERT_TRUE(doc->revertToSaved(&e)) << e.localizedDescription().toStdString();
    EXPECT_EQ(doc->addressBook()->contacts().size(), 5);
    EXPECT_FALSE(doc->isDocumentEdited());
    // Reverting keeps the document but replaces its window and book. Fetch the controller and the
    // address book again from the document afterwards; do not hold pointers across the call.
    KTCMMainWindowController *c = doc->mainWindowController();
    ASSERT_TRUE(c);
    // Lets work queued by the rebuild run before the new window is used.
    QCoreApplication::processEvents();
    // The new window works over the new book.
    c->groupList()->selectGroupID(0);
    EXPECT_EQ(doc->addressBook()->arrangedContacts().size(), 5);
    ASSERT_TRUE(c->performCommand(QStringLiteral("addAction:"), nullptr));
    EXPECT_EQ(doc->addressBook()->contacts().size(), 6);
    doc->close();
}

TEST(MainWindow, ChangesAreAutosavedInPlaceAfterTheDelay)
{
    BookEnvironment env;
    // A delay of 0 makes the autosave due as soon as the event loop runs. It is set before the
    // book opens, so the document works with it from its first change.
    vp::UserDefaults::standard().setObject(0, QStringLiteral("KTCMAutosaveDelay"));
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 3);
    KTCMMainWindow *doc = openWindow(path);
    vp::Error e;
    // A plain save first leaves the edit below as the one change that the autosave has to store.
    ASSERT_TRUE(doc->save(&e));
    doc->addressBook()->contacts().first()->setValueForKey(QStringLiteral("autosaved"), QStringLiteral("memoLine4"));
    doc->addressBook()->undoManager()->processEndOfEvent();
    EXPECT_TRUE(doc->isDocumentEdited());
    // Nothing in the test saves after the edit. The wait keeps the event loop turning until the
    // edited flag drops, which here can only come from the autosave, and gives up after 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !doc->isDocumentEdited(); }, 5000));
    EXPECT_TRUE(doc->addressBook()->file().holdsAutosave());
    // Reads the file a second time while the document is still open, so the value must come from
    // disk and not from the open book.
    auto reread = openBook(path);
    EXPECT_EQ(reread->contacts().first()->valueForKey(QStringLiteral("memoLine4")).toString(), QStringLiteral("autosaved"));
    doc->close();
}

TEST(MainWindow, GroupsAreRenamedInPlaceWithUniqueNamesAndMadeFromTheSelection)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 5));
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    vp::ManagedObjectContext *moc = book->managedObjectContext();
    c->groupList()->selectGroupID(0);
    const QList<ContactXMLItem *> shown = book->arrangedContacts();
    book->setSelectedContacts({shown[0], shown[1]});
    ASSERT_TRUE(c->performCommand(QStringLiteral("newGroupFromSelection:"), nullptr));
    GroupInfItem *tag = book->selectedGroup();
    ASSERT_EQ(tag->groupTypeIDValue(), GroupInfItem::Tag);
    EXPECT_TRUE(KTCMGroupListUtil::contactBelongsToGroup(shown[0], tag));
    EXPECT_TRUE(KTCMGroupListUtil::contactBelongsToGroup(shown[1], tag));

    const int row = c->groupList()->rowOfGroup(tag);
    QAbstractItemModel *rows = c->groupList()->model();
    const QModelIndex item = rows->index(row, 0);
    ASSERT_TRUE(item.flags() & Qt::ItemIsEditable);
    // This relies on the fixture having tags of its own ahead of the new one. If the new tag were
    // the first, this would be its own name and the refusal below would test nothing.
    const QString other = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc).first()->groupName();
    EXPECT_FALSE(rows->setData(item, other)); // taken by another tag: refused
    EXPECT_NE(tag->groupName(), other);
    // After a refused edit the model must still show the old name, not the text that was rejected.
    EXPECT_EQ(item.data().toString(), tag->groupName());
    EXPECT_TRUE(rows->setData(item, QStringLiteral("年賀状を出す人")));
    EXPECT_EQ(tag->groupName(), QStringLiteral("年賀状を出す人"));
    EXPECT_EQ(item.data().toString(), QStringLiteral("年賀状を出す人"));
    EXPECT_FALSE(c->groupList()->model()->index(0, 0).flags() & Qt::ItemIsEditable);
    // Deleting a tag asks, keeps the contacts, and selects its neighbour.
    KTCMMainWindow::setConfirmation([](const QString &) { return true; });
    c->groupList()->deleteSelectedGroup();
    EXPECT_TRUE(tag->isDeleted());
    EXPECT_FALSE(shown[0]->isDeleted());
    // With other tags still in the book, the selection must not fall back to a system group once
    // the tag is gone.
    EXPECT_NE(book->selectedGroup()->groupTypeIDValue(), GroupInfItem::System);
    KTCMMainWindow::setConfirmation({});
    doc->close();
}

TEST(MainWindow, PasswordEntriesAreCheckedByTheirDialog)
{
    // Each case gives an entry, whether it is meant as a new password, and whether it is accepted.
    // Non-ASCII text is refused only as a new password, 20 characters pass, 21 fail either way,
    // and an empty entry passes both ways.
    struct Case {
        const char *entry;
        bool set, ok;
    } cases[] = {{"abc123", true, true},     {"パス", true, false},      {"パス", false, true},
                 {"", true, true},           {"", false, true},
                 {"123456789012345678901", true, false}, {"123456789012345678901", false, false},
                 {"12345678901234567890", true, true}};
    for (const Case &c : cases)
        EXPECT_EQ(KTCMMainWindow::passwordEntryProblem(QString::fromUtf8(c.entry), c.set).isEmpty(), c.ok) << c.entry;

    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 2));
    EXPECT_EQ(doc->validateCommand(QStringLiteral("changePassword:"), nullptr), vp::CommandResponse::Disabled);
    // Gives the same answer to each question the prompt is asked, so an entry that has to be
    // repeated would match the first.
    KTCMMainWindow::setPasswordPrompt([](const QString &) { return QStringLiteral("secret"); });
    ASSERT_TRUE(doc->performCommand(QStringLiteral("setPassword:"), nullptr));
    EXPECT_EQ(doc->validateCommand(QStringLiteral("changePassword:"), nullptr), vp::CommandResponse::Enabled);
    vp::Error e;
    ASSERT_TRUE(doc->save(&e));
    EXPECT_TRUE(doc->addressBook()->password().hasPassword());
    KTCMMainWindow::setPasswordPrompt({});
    doc->close();
}

TEST(MainWindow, GroupsAreDraggedOnlyWithinTheirKind)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 3));
    KTCMMainWindowController *c = doc->mainWindowController();
    vp::ManagedObjectContext *moc = doc->addressBook()->managedObjectContext();
    const QList<GroupInfItem *> tags = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc);
    // With at least three tags, moving the last one to the front passes over another tag and is
    // more than a swap of neighbours.
    ASSERT_GE(tags.size(), 3);
    KTCMGroupSidebar *sidebar = c->groupList();
    const int firstTag = sidebar->rowOfGroup(tags.first()), lastTag = sidebar->rowOfGroup(tags.last());
    EXPECT_FALSE(sidebar->canDropGroupRow(1, 3));                                  // a system group
    EXPECT_FALSE(sidebar->canDropGroupRow(lastTag, 2));                            // among the folders
    EXPECT_FALSE(sidebar->canDropGroupRow(firstTag, sidebar->model()->rowCount())); // after the smart groups
    // Dropping on the first tag's row places the moved tag before it. The rows above are
    // untouched, so the same row number now holds the moved tag.
    ASSERT_TRUE(sidebar->dropGroupRow(lastTag, firstTag));
    EXPECT_EQ(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc).first(), tags.last());
    EXPECT_TRUE(KTCMGroupListUtil::validateGroupRelations(moc));
    // The drag data names the row.
    std::unique_ptr<QMimeData> mime(sidebar->model()->mimeData({sidebar->model()->index(firstTag, 0)}));
    // Qt hands ownership of the drag data from mimeData to the caller, hence the unique_ptr.
    ASSERT_TRUE(mime);
    // The data is a list of a kind and a row, for example "group" and 7. It carries a position and
    // not a group ID, so it is valid only while the rows stay as they are.
    EXPECT_EQ(vp::Pasteboard::propertyList(mime.get(), QStringLiteral("ContactXMLIndexType")).toList(),
              (QVariantList{QStringLiteral("group"), firstTag}));
    doc->addressBook()->undoManager()->undo();
    EXPECT_EQ(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, moc).first(), tags.first());
    doc->close();
}

TEST(MainWindow, ViewSelectorChoosesTheViewType)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 2));
    KTCMViewSelectorBarController *bar = doc->mainWindowController()->viewTypes().viewSelector();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->selectedViewType(), 0);
    QList<int> chosen;
    // Records each announced change, so the test can tell a click, which is announced, from a
    // selection made by code, which is not.
    QObject::connect(bar, &KTCMViewSelectorBarController::viewSelectorBarSelectionDidChange,
                     [&](int t) { chosen << t; });
    QToolButton *gifts = nullptr;
    for (QToolButton *b : bar->findChildren<QToolButton *>())
        if (b->text() == QStringLiteral("贈答"))
            gifts = b;
    ASSERT_TRUE(gifts);
    gifts->click();
    EXPECT_EQ(bar->selectedViewType(), 2);
    // Choosing the type by code changes the selection without emitting the signal: the recorded
    // list still holds only the 2 from the click. Listeners that need to know must be told
    // separately.
    bar->selectViewTypeWithViewType(4);
    EXPECT_TRUE(bar->isViewTypeContact());
    EXPECT_EQ(chosen, QList<int>{2});
    // Type 0 has no history type of its own and maps to 999, while 5 maps to itself.
    EXPECT_EQ(KTCMViewSelectorBarController::historyViewTypeForSelectBarType(0), 999);
    EXPECT_EQ(KTCMViewSelectorBarController::historyViewTypeForSelectBarType(5), 5);

    // The type buttons write their titles white in a dark appearance, in the
    // control text colour otherwise.
    auto *cell = qobject_cast<KTViewSelectbarButtonCell *>(gifts);
    ASSERT_TRUE(cell);
    // The provider stands in for the system's appearance, so both title colours can be checked on
    // one machine. It is static and is emptied again before the test ends.
    KTViewSelectbarButtonCell::setDarkAppearanceProvider([] { return true; });
    EXPECT_EQ(cell->titleColor(), QColor(Qt::white));
    KTViewSelectbarButtonCell::setDarkAppearanceProvider([] { return false; });
    EXPECT_EQ(cell->titleColor(), cell->palette().color(QPalette::ButtonText));
    KTViewSelectbarButtonCell::setDarkAppearanceProvider({});
    doc->close();
}

TEST(MainWindow, ClosingKeepsTheChanges)
{
    BookEnvironment env;
    const QString path = writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 2);
    KTCMMainWindow *doc = openWindow(path);
    vp::Error e;
    ASSERT_TRUE(doc->save(&e));
    doc->addressBook()->contacts().first()->setValueForKey(QStringLiteral("at close"), QStringLiteral("memoLine5"));
    doc->addressBook()->undoManager()->processEndOfEvent();
    ASSERT_TRUE(doc->isDocumentEdited());
    // A book with a file is saved on closing without a question. The file is read back before
    // close is called, so the write must have happened inside this check.
    EXPECT_TRUE(doc->shouldCloseWithChanges());
    EXPECT_EQ(openBook(path)->contacts().first()->valueForKey(QStringLiteral("memoLine5")).toString(),
              QStringLiteral("at close"));
    doc->close();

    // An untitled book asks; "keep open" keeps it, "discard" lets it go.
    auto *untitled = new KTCMMainWindow;
    untitled->makeWindowControllers();
    untitled->addressBook()->addRecord();
    untitled->addressBook()->undoManager()->processEndOfEvent();
    int asked = 0;
    // The first call returns 2, which keeps the book open, and the second returns 1, which
    // discards it. The counter thereby also proves that each close attempt asked once.
    KTCMMainWindow::setCloseQuestion([&](const QString &) { return asked++ == 0 ? 2 : 1; });
    EXPECT_FALSE(untitled->shouldCloseWithChanges());
    EXPECT_TRUE(untitled->shouldCloseWithChanges());
    EXPECT_EQ(asked, 2);
    KTCMMainWindow::setCloseQuestion({});
    // The question itself is worded as every other close question.
    QStringList buttons;
    // The box blocks the call until it is answered, so the answer is prepared beforehand. A timer
    // with interval 0 keeps firing inside the box's own event loop.
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            // Other windows and a box not yet shown are passed over. The timer goes on running in
            // that case and looks again on its next turn.
            if (!box || !box->isVisible() || box->objectName() != QStringLiteral("SaveChangesQuestion"))
                continue;
            // Stopped before anything else, so another turn cannot add the button titles a second
            // time. The titles are collected before the click, since the click dismisses the box.
            answer.stop();
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            for (QAbstractButton *b : box->buttons())
                if (b->text() == QStringLiteral("キャンセル"))
                    QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    });
    answer.start();
    EXPECT_FALSE(untitled->shouldCloseWithChanges());
    answer.stop();
    // The order of buttons in a message box depends on the platform, so the titles are sorted
    // before comparing.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("キャンセル"), QStringLiteral("保存"), QStringLiteral("保存しない")}));
    untitled->close();
}

TEST(MainWindow, TellsTheProgramWhenItBecomesMainAndCloses)
{
    BookEnvironment env;
    QStringList types;
    int willClose = 0;
    auto &center = vp::NotificationCenter::defaultCenter();
    // Both observers are added before the book opens, because the first notification is sent while
    // the window is coming up. They refer to local variables and must be removed before the test
    // returns.
    auto a = center.addObserver(QStringLiteral("changeKTCMWindow"), nullptr, [&](const vp::Notification &n) {
        types << n.userInfo.value(QStringLiteral("Type")).toString();
    });
    auto b = center.addObserver(QStringLiteral("KTCMDocumentWillClose"), nullptr,
                                [&](const vp::Notification &) { ++willClose; });
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 2));
    EXPECT_TRUE(types.contains(QStringLiteral("becomeKTCMWindow")));
    // Closes the window itself and not the document, as a user would. The document's closing must
    // follow from it and be announced exactly once.
    doc->mainWindowController()->window()->close();
    EXPECT_TRUE(types.contains(QStringLiteral("closeKTCMWindow")));
    EXPECT_EQ(willClose, 1);
    center.removeObserver(a);
    center.removeObserver(b);
    QCoreApplication::processEvents();
}

TEST(MainWindow, TheCardDisplayIsChosenInASheetAndUndone)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 3));
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    // Reads the choice from the stored card status, so the checks see what the book holds and not
    // what the window shows. A missing status counts as not detailed.
    auto isDetail = [&] {
        const vp::ManagedObject *status = KTCMWindowStatus::cardStatus(book->managedObjectContext(), false);
        return status && status->valueForKey(QStringLiteral("displayType")).toLongLong() != 0;
    };
    // Only with the card shown; the list's display items are not offered.
    c->setCardViewVisible(false);
    EXPECT_EQ(c->validateCommand(QStringLiteral("atesakiListViewOption:"), nullptr), vp::CommandResponse::Disabled);
    c->setCardViewVisible(true);
    EXPECT_EQ(c->validateCommand(QStringLiteral("atesakiListViewOption:"), nullptr), vp::CommandResponse::Enabled);
    // Ends the step that showed the card, so that the undo further down takes back the display
    // choice alone.
    book->undoManager()->processEndOfEvent();

    int offered = -1;
    // An empty answer stands for Cancel. The chooser reads this variable by reference, so the test
    // changes its reply between commands without installing a new chooser.
    std::optional<int> answer;
    KTCMMainWindowCardCommands::setCardDisplayChooser([&](int current) {
        offered = current;
        return answer;
    });
    const bool initial = isDetail();
    c->performCommand(QStringLiteral("atesakiListViewOption:"), nullptr); // Cancel
    EXPECT_EQ(offered, initial ? 1 : 0);
    EXPECT_EQ(isDetail(), initial);
    // Always picks the opposite of the stored state. Starting from 0, the cancelled call offers 0,
    // this answer is 1, and the last call must then offer 1.
    answer = initial ? 0 : 1;
    c->performCommand(QStringLiteral("atesakiListViewOption:"), nullptr);
    EXPECT_EQ(isDetail(), !initial);
    book->undoManager()->processEndOfEvent();
    book->undoManager()->undo();
    EXPECT_EQ(isDetail(), initial);
    book->undoManager()->redo();
    EXPECT_EQ(isDetail(), !initial);
    // The answer still equals the current state here, so this call serves only to see which choice
    // is offered after the redo.
    c->performCommand(QStringLiteral("atesakiListViewOption:"), nullptr);
    EXPECT_EQ(offered, initial ? 0 : 1);
    KTCMMainWindowCardCommands::setCardDisplayChooser({});
    doc->close();
}

TEST(MainWindow, ANewTagFromTheMenuIsNamedInPlaceAsPartOfItsMaking)
{
    BookEnvironment env;
    KTCMMainWindow *doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 3));
    ASSERT_TRUE(doc);
    KTCMMainWindowController *c = doc->mainWindowController();
    KTCMAddressBook *book = doc->addressBook();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(c->window()));
    book->undoManager()->processEndOfEvent();
    const int tags = int(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, book->managedObjectContext()).size());
    ASSERT_TRUE(c->performCommand(QStringLiteral("newUserGroup:"), nullptr));
    book->undoManager()->processEndOfEvent();
    GroupInfItem *tag = book->selectedGroup();
    ASSERT_EQ(tag->groupTypeIDValue(), GroupInfItem::Tag);
    const QString made = tag->groupName();
    // The view keeps its in-place editor as the widget of the current index. The cast gives null
    // if the command opened no editor, which the next line catches.
    auto *editor = qobject_cast<QLineEdit *>(c->groupList()->indexWidget(c->groupList()->currentIndex()));
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("試験用の新しいタグ"));
    // Emitting the delegate's signal makes the view write the editor's text into the model, as
    // finishing the entry would, without depending on keyboard focus.
    emit c->groupList()->itemDelegate()->commitData(editor);
    book->undoManager()->processEndOfEvent();
    EXPECT_EQ(tag->groupName(), QStringLiteral("試験用の新しいタグ"));
    // One undo takes the tag back with the name typed into it; redo brings it back named.
    EXPECT_NE(made, tag->groupName());
    book->undoManager()->undo();
    // The making and the naming were closed by separate processEndOfEvent calls, yet one undo must
    // bring the count back, so the naming has to be joined to the step before it.
    EXPECT_EQ(KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Tag, book->managedObjectContext()).size(), tags);
    book->undoManager()->redo();
    EXPECT_EQ(tag->groupName(), QStringLiteral("試験用の新しいタグ"));
    // System groups keep their names.
    c->groupList()->selectGroupID(0);
    EXPECT_EQ(c->validateCommand(QStringLiteral("editGroupName:"), nullptr), vp::CommandResponse::Disabled);
    doc->close();
}
