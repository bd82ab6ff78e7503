// The group sidebar in the address-book window with the program's own list
// panes: its rows and names, contacts dragged from the contact list and from
// the detail list onto groups, the folder question, the context menu, the
// Delete key, renaming in place, and the card stepping through the rows the
// list shows.
#include "BookTestSupport.h"
#include "WindowTestSupport.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMCardPanelController.h"
#include "KTCMCardSelectionFields.h"
#include "KTCMContactListModel.h"
#include "KTCMContactListPane.h"
#include "KTCMContactListPaneRegistration.h"
#include "KTCMDetailListViewController.h"
#include "KTCMGroupListTableCellView.h"
#include "KTCMGroupSidebar.h"
#include "KTCMListTableView.h"
#include "KTCMMainWindow.h"
#include "KTCMMainWindowController.h"
#include "KTCMPaneFactory.h"
#include "KTCMNameInfoViewController.h"
#include "KTCMTableView.h"
#include "KTCMUpdateAddressPanelController.h"

#include "Classes/ContactManager/Document/KTCMGroupLimit.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Commands.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMainWindow>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QMenuBar>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// Opens a fixture book in its real window and drives the group sidebar, contact list and card
// through their own methods and through simulated mouse, key and drag input. SetUp fills the
// shared pointers from the one open document, and the tests then act on them and read back both
// the rows shown and the groups stored. Questions the program asks go to a hook that counts them,
// keeps their text and returns a preset answer, so no dialog waits for a person. After a change
// made directly to the book, settle() brings the book, the undo stack and the list into step
// before anything is compared.
class WindowWithPanes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pane has to be registered before the window is built, because the cast to
        // KTCMContactListPane further down fails the setup if the window holds some other pane.
        registerContactListPane();
        doc = openWindow(writeFixtureBook(env.path(QStringLiteral("Book.vrb29")), 18, 8));
        // A fatal failure here ends only SetUp; the test body is skipped but TearDown still runs,
        // which is why TearDown checks doc for null.
        ASSERT_TRUE(doc);
        c = doc->mainWindowController();
        book = doc->addressBook();
        moc = book->managedObjectContext();
        sidebar = c->groupList();
        // Every change the sidebar's rows report is checked as it happens.
        new QAbstractItemModelTester(sidebar->model(), QAbstractItemModelTester::FailureReportingMode::Fatal, sidebar);
        pane = qobject_cast<KTCMContactListPane *>(c->contactListPane());
        ASSERT_TRUE(pane);
        // Readings that sort the list against the record order.
        const QList<ContactXMLItem *> all = book->contacts();
        // The reading is one katakana letter that goes down as the index goes up: record 0 gets
        // U+30F3, record 1 gets U+30F2, and so on. Sorted by reading, the last record therefore
        // comes first.
        for (int i = 0; i < all.size(); ++i)
            all[i]->setValueForKey(QString(QChar(0x30F3 - i)), QStringLiteral("lastNamePronunciation"));
        // The list is reloaded here so that it already stands in the new reading order when the
        // test starts.
        settle();
        // The hook is shared by the whole class and captures this fixture, so it must not outlive
        // it. It is installed after the setup's own changes, and asked therefore starts at 0 in
        // every test body.
        KTCMMainWindow::setConfirmation([this](const QString &message) {
            ++asked;
            messages << message;
            return answer;
        });
    }
    void TearDown() override
    {
        // Cleared before the close, so that the hook, which points into this fixture, cannot be
        // called once the fixture is gone.
        KTCMMainWindow::setConfirmation({});
        if (doc)
            doc->close();
    }
    // Brings the model and the views into step, from the inside out: pending changes are
    // processed, the undo manager ends its event, the list reloads from the result, and last the
    // event loop delivers what these steps posted. Tests call it after direct changes to the book
    // and before taking rows from the list.
    void settle()
    {
        moc->processPendingChanges();
        book->undoManager()->processEndOfEvent();
        pane->listController()->reload();
        QCoreApplication::processEvents();
    }
    // Each call asks the context anew. A list kept from an earlier call still has its old size and
    // order, which is how tests compare before and after.
    QList<GroupInfItem *> ofKind(int kind) { return KTCMGroupListUtil::groupsOfTypeID(kind, moc); }
    GroupInfItem *unclassified() { return KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::Unclassified, moc); }
    // The list's drag data for contacts, as a drag of their rows makes it.
    std::unique_ptr<QMimeData> listDrag(const QList<ContactXMLItem *> &contacts)
    {
        // The rows are looked up in the model of the full list, so the contacts must be among
        // those it shows now. Tests select group 0 and settle first when a drop has switched the
        // list to a folder.
        KTCMContactListModel *model = pane->listController()->model();
        QModelIndexList rows;
        for (ContactXMLItem *contact : contacts)
            rows << model->indexForContact(contact);
        // QAbstractItemModel::mimeData hands its result to the caller, and the unique_ptr takes
        // that ownership.
        return std::unique_ptr<QMimeData>(model->mimeData(rows));
    }
    // The widget given to dropContacts as the drag's source. The sidebar refuses null or a widget
    // that belongs elsewhere.
    QWidget *listView() { return pane->listController()->outlineView()->viewport(); }

    // Declared first and so destroyed last, after all the other fixture members; the book's path
    // comes from it.
    BookEnvironment env;
    // Null when the book could not be opened. The pointers below are set from it and stay valid
    // only while the document is open.
    KTCMMainWindow *doc = nullptr;
    KTCMMainWindowController *c = nullptr;
    KTCMAddressBook *book = nullptr;
    vp::ManagedObjectContext *moc = nullptr;
    KTCMGroupSidebar *sidebar = nullptr;
    KTCMContactListPane *pane = nullptr;
    // Counts the questions over the whole test and is not reset between steps, so a step that must
    // not ask is checked by the number staying the same.
    int asked = 0;
    // The texts of the questions in the order asked; tests clear it when they want the messages of
    // one step alone.
    QStringList messages;
    // Returned for each question until a test changes it; true stands for OK.
    bool answer = true;
};

// Runs action on the next widget of type W that `current` finds (the active
// popup or modal window), from the event loop that widget runs.
template <typename W>
void onNext(QWidget *(*current)(), std::function<void(W *)> action)
{
    auto *timer = new QTimer();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, current, action] {
        // The cast gives null both when nothing is open and when the open widget is of another
        // type; in either case the timer simply tries again 5 ms later.
        auto *w = qobject_cast<W *>(current());
        if (!w)
            return;
        // Stopped before the action so that it runs for one widget only. The deletion is deferred
        // because this lambda, and the action it holds, belong to the timer's connection and are
        // still in use.
        timer->stop();
        timer->deleteLater();
        action(w);
    });
    timer->start();
}

// Reads the titles of the next popup menu and closes it.
void closeNextPopupMenu(QStringList *titles)
{
    onNext<QMenu>(&QApplication::activePopupWidget, [titles](QMenu *menu) {
        for (QAction *a : menu->actions())
            *titles << a->text();
        menu->close();
    });
}

} // namespace

TEST_F(WindowWithPanes, SidebarShowsHeadersNamesIconsAndIndentedFolders)
{
    ASSERT_EQ(sidebar->groupLabelRowIndex(), 0);
    const struct {
        int row;
        const char *text;
    } headers[] = {{sidebar->groupLabelRowIndex(), "グループ"},
                   {sidebar->userGroupLabelRowIndex(), "タグ"},
                   {sidebar->smartGroupLabelRowIndex(), "スマートグループ"}};
    // A header is a row like any other to the model, so each way of reaching a group through a row
    // is checked to give nothing: flags, group and context menu.
    for (const auto &h : headers) {
        EXPECT_TRUE(sidebar->isLabelRow(h.row));
        EXPECT_EQ(sidebar->model()->index(h.row, 0).data().toString(), QString::fromUtf8(h.text));
        EXPECT_EQ(sidebar->model()->index(h.row, 0).flags(), Qt::NoItemFlags) << "headers take no click or drop";
        EXPECT_EQ(sidebar->groupAtRow(h.row), nullptr);
        EXPECT_EQ(sidebar->contextMenuForRow(h.row), nullptr);
    }
    const int folders = int(ofKind(GroupInfItem::Folder).size());
    const int tags = int(ofKind(GroupInfItem::Tag).size());
    ASSERT_GE(folders, 2);
    // The first section is the header at 0, all contacts at 1, the folders from 2, then the
    // unclassified group and the duplicates. With 3 folders these last two are rows 5 and 6, and
    // the tag header is row 7.
    EXPECT_EQ(sidebar->userGroupLabelRowIndex(), 3 + folders + 1);
    // Counted on from the tag header: with that at row 7 and 2 tags in rows 8 and 9, the smart
    // group header is row 10.
    EXPECT_EQ(sidebar->smartGroupLabelRowIndex(), sidebar->userGroupLabelRowIndex() + tags + 1);
    // The book stores the keys; the window shows their texts.
    EXPECT_EQ(sidebar->model()->index(1, 0).data().toString(), QStringLiteral("すべての連絡先"));
    EXPECT_EQ(sidebar->model()->index(2 + folders, 0).data().toString(), QStringLiteral("未分類"));
    EXPECT_EQ(sidebar->model()->index(3 + folders, 0).data().toString(), QStringLiteral("重複している連絡先"));
    EXPECT_EQ(sidebar->model()->index(sidebar->smartGroupLabelRowIndex() + 1, 0).data().toString(), QStringLiteral("自宅宛"));
    for (int row = 0; row < sidebar->model()->rowCount(); ++row) {
        const QString text = sidebar->model()->index(row, 0).data().toString();
        // The system groups and default smart groups are stored under keys with these beginnings.
        // A row that starts so would be showing its key instead of the text for it.
        EXPECT_FALSE(text.startsWith(QLatin1String("SysGroup")) || text.startsWith(QLatin1String("DefaultSmart")))
            << text.toStdString();
        // Header rows give no group here, so the icon and indentation checks cover group rows
        // alone.
        if (GroupInfItem *g = sidebar->groupAtRow(row)) {
            EXPECT_FALSE(sidebar->model()->index(row, 0).data(Qt::DecorationRole).isNull()) << row;
            // The unclassified group is indented like a folder although its type is not Folder, so
            // it has to be compared by identity.
            const bool indented = g->groupTypeIDValue() == GroupInfItem::Folder || g == unclassified();
            EXPECT_EQ(sidebar->model()->index(row, 0).data(KTCMGroupListTableCellView::IndentedRole).toBool(), indented);
        }
    }
    for (int row = 2; row < 2 + folders; ++row)
        EXPECT_EQ(sidebar->groupAtRow(row)->groupTypeIDValue(), GroupInfItem::Folder);

    // A click on a header selects nothing; a click on a group selects it.
    sidebar->selectGroupID(0);
    // visualRect gives viewport coordinates, and an item view takes its mouse events on the
    // viewport, so the click goes there and not to the sidebar itself.
    const QRect header = sidebar->visualRect(sidebar->model()->index(sidebar->userGroupLabelRowIndex(), 0));
    QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, header.center());
    // Group 0 was selected just before, so this shows that the header click left the selection
    // alone.
    EXPECT_EQ(book->selectedGroup()->groupIDValue(), 0u);
    const QRect tagRow = sidebar->visualRect(sidebar->model()->index(sidebar->userGroupLabelRowIndex() + 1, 0));
    QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, tagRow.center());
    EXPECT_EQ(book->selectedGroup(), ofKind(GroupInfItem::Tag).first());
}

TEST_F(WindowWithPanes, ContactsDraggedFromTheListJoinTheGroupTheyAreDroppedOn)
{
    c->setCardViewVisible(false);
    sidebar->selectGroupID(0);
    settle();
    const QList<ContactXMLItem *> shown = pane->listController()->displayedContacts();
    ASSERT_GE(shown.size(), 4);
    // Without a difference in order, a drop that looked up dragged rows in the book's order would
    // still find the right contacts and the test would prove nothing.
    ASSERT_NE(shown, book->arrangedContacts()) << "the list must show another order than the book's";
    // Out of their folders first, so that no question comes up.
    for (ContactXMLItem *k : {shown[0], shown[1]})
        KTCMGroupListUtil::assignContactToGroup(k, unclassified());
    GroupInfItem *folder = ofKind(GroupInfItem::Folder).first();
    auto mime = listDrag({shown[0], shown[1]});
    ASSERT_TRUE(mime);
    // The source passed is the list of this same window, which is what makes the drop acceptable;
    // the refusals at the end use the same data and row with another source.
    ASSERT_TRUE(sidebar->dropContacts(mime.get(), sidebar->rowOfGroup(folder), listView()));
    EXPECT_EQ(asked, 0);
    QList<ContactXMLItem *> inFolder = KTCMGroupListUtil::contactsInFolder(folder);
    EXPECT_TRUE(inFolder.contains(shown[0]) && inFolder.contains(shown[1]));
    // The folder is selected, so the list shows where they went.
    EXPECT_EQ(book->selectedGroup(), folder);
    // Undo takes both out again and deleting the folder later spares the others.
    book->undoManager()->undo();
    EXPECT_FALSE(KTCMGroupListUtil::contactsInFolder(folder).contains(shown[0]));

    // A drag that started in another window is refused.
    QWidget elsewhere;
    // The widget need not be shown: it only has to be one that is not this window's list.
    EXPECT_FALSE(sidebar->dropContacts(mime.get(), sidebar->rowOfGroup(folder), &elsewhere));
    EXPECT_FALSE(sidebar->dropContacts(mime.get(), sidebar->rowOfGroup(folder), nullptr));
}

TEST_F(WindowWithPanes, ContactsFromSeveralFoldersAskOnceAndMoveOnlyOnOK)
{
    c->setCardViewVisible(false);
    sidebar->selectGroupID(0);
    settle();
    const QList<GroupInfItem *> folders = ofKind(GroupInfItem::Folder);
    ASSERT_GE(folders.size(), 3);
    const QList<ContactXMLItem *> shown = pane->listController()->displayedContacts();
    // Assigned directly through the utility and not by drops, so no question is counted yet.
    // Contacts 0 and 2 start in folder 0, and contact 1 in folder 1.
    KTCMGroupListUtil::assignContactToGroup(shown[0], folders[0]);
    KTCMGroupListUtil::assignContactToGroup(shown[1], folders[1]);
    KTCMGroupListUtil::assignContactToGroup(shown[2], folders[0]);
    settle();
    const int target = sidebar->rowOfGroup(folders[2]);
    // The two dragged contacts come from two different folders, which is what calls for the
    // question. Refused, the drop returns false, and the one question covers both contacts.
    answer = false;
    EXPECT_FALSE(sidebar->dropContacts(listDrag({shown[0], shown[1]}).get(), target, listView()));
    EXPECT_EQ(asked, 1);
    // A refusal must leave the contact in its old folder, not half moved.
    EXPECT_EQ(KTCMGroupListUtil::folderForContact(shown[0]), folders[0]);
    answer = true;
    // The temporary drag data lives until the end of the full expression, so the pointer from
    // get() is valid throughout the drop.
    ASSERT_TRUE(sidebar->dropContacts(listDrag({shown[0], shown[1]}).get(), target, listView()));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(KTCMGroupListUtil::folderForContact(shown[0]), folders[2]);
    EXPECT_EQ(KTCMGroupListUtil::folderForContact(shown[1]), folders[2]);
    EXPECT_EQ(book->selectedGroup(), folders[2]);
    // Contacts of one folder move without a question; so do they onto the unclassified group.
    sidebar->selectGroupID(0);
    settle();
    // Contact 2 alone comes out of folder 0, so there is a single source folder and the count of
    // questions stays at 2.
    ASSERT_TRUE(sidebar->dropContacts(listDrag({shown[2]}).get(), sidebar->rowOfGroup(folders[1]), listView()));
    EXPECT_EQ(asked, 2);
    sidebar->selectGroupID(0);
    settle();
    // Both contacts now lie in folder 2 after the accepted move, so this drop has one source
    // folder as well.
    ASSERT_TRUE(sidebar->dropContacts(listDrag({shown[0], shown[1]}).get(), sidebar->rowOfGroup(unclassified()),
                                      listView()));
    EXPECT_EQ(asked, 2);
    // The unclassified group counts as having no folder: a contact dropped there gives null here,
    // not the group itself.
    EXPECT_EQ(KTCMGroupListUtil::folderForContact(shown[0]), nullptr);
    EXPECT_EQ(book->selectedGroup(), unclassified());
    // Run at the end, after moves between folders and out of them, to check that the stored
    // relations still agree with each other.
    EXPECT_TRUE(KTCMGroupListUtil::validateGroupRelations(moc));
}

TEST_F(WindowWithPanes, ContactsDraggedFromTheDetailListBesideTheCardJoinATag)
{
    c->setCardViewVisible(true);
    sidebar->selectGroupID(0);
    settle();
    KTCMDetailListViewController *detail = pane->detailListController();
    const auto order = KTCMPaneFactory::shared()->displayedContacts(pane);
    // The factory may have no order to give, so the result is tested before it is read. Two
    // contacts are needed because the second one is dragged.
    ASSERT_TRUE(order && order->size() >= 2);
    // The index must come from the detail list's own model, since that model also makes the drag
    // data below.
    const QModelIndex row = detail->model()->indexForContact(order->at(1));
    ASSERT_TRUE(row.isValid());
    EXPECT_TRUE(detail->outlineView()->dragEnabled());
    std::unique_ptr<QMimeData> mime(detail->model()->mimeData({row}));
    ASSERT_TRUE(mime);
    GroupInfItem *tag = ofKind(GroupInfItem::Tag).last();
    // Taken out of the tag first, so that finding the contact there afterwards can only be the
    // work of the drop.
    KTCMGroupListUtil::removeContactFromGroup(order->at(1), tag);
    ASSERT_TRUE(sidebar->dropContacts(mime.get(), sidebar->rowOfGroup(tag), detail->outlineView()->viewport()));
    EXPECT_TRUE(KTCMGroupListUtil::contactBelongsToGroup(order->at(1), tag));
    // A tag keeps the selection where it was.
    EXPECT_EQ(book->selectedGroup()->groupIDValue(), 0u);
}

TEST_F(WindowWithPanes, TheCardStepsThroughTheRowsTheListShows)
{
    c->setCardViewVisible(true);
    sidebar->selectGroupID(0);
    settle();
    auto *card = qobject_cast<KTCMCardPanelController *>(c->cardPane());
    ASSERT_TRUE(card);
    const auto order = KTCMPaneFactory::shared()->displayedContacts(pane);
    ASSERT_TRUE(order && order->size() >= 3);
    // The steps below are compared with the list's order, and they tell the two orders apart only
    // if these differ.
    ASSERT_NE(*order, book->arrangedContacts());
    book->setSelectedContacts({order->at(0)});
    // The argument is the direction: false asks about stepping up, which the first row cannot do,
    // and true about stepping down, which the last row cannot do.
    EXPECT_FALSE(card->canShiftSelection(false));
    card->MoveDownRecord();
    EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *>{order->at(1)});
    card->MoveDownRecord();
    EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *>{order->at(2)});
    // From the third row back to the second, which shows that stepping up follows the same order
    // as stepping down.
    card->MoveUpRecord();
    EXPECT_EQ(book->selectedContacts(), QList<ContactXMLItem *>{order->at(1)});
    book->setSelectedContacts({order->last()});
    EXPECT_FALSE(card->canShiftSelection(true));
}

TEST_F(WindowWithPanes, ContextMenuOffersTheGroupCommandsForItsRow)
{
    GroupInfItem *tag = ofKind(GroupInfItem::Tag).first();
    // The menu is built without being shown and belongs to the caller. It is kept for the whole
    // test because the actions collected below are its own.
    std::unique_ptr<QMenu> menu(sidebar->contextMenuForRow(sidebar->rowOfGroup(tag)));
    ASSERT_TRUE(menu);
    QHash<QString, QAction *> byCommand;
    // Keyed by the object name, which holds the command, so the titles can be checked separately.
    // Separators carry no command and are left out.
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            byCommand.insert(a->objectName(), a);
    // The expected state for the first tag: moving up is off because no tag stands above it,
    // moving down is on because others follow, and editing a search condition is off because a tag
    // is not a smart group.
    const struct {
        const char *command, *title;
        bool enabled;
    } expected[] = {
        {"AddGroup:", "新規タグ", true},         {"addFolder:", "新規フォルダ", true},
        {"addSmartGroup:", "新規スマートグループ…", true}, {"editGroupName:", "名前を変更", true},
        {"editSearchCondition:", "検索条件を編集…", false}, {"saveAsSmartGroup:", "検索結果をスマートグループとして保存", false},
        {"upItem:", "上へ移動", false},          {"downItem:", "下へ移動", true},
        {"delete:", "削除", true},               {"cut:", "カット", true},
        {"addContactRecord:", "新規連絡先", true},
    };
    for (const auto &e : expected) {
        // value() gives null for a command the menu lacks, and the assertion stops the test before
        // the pointer is used.
        QAction *a = byCommand.value(QString::fromLatin1(e.command));
        ASSERT_TRUE(a) << e.command;
        EXPECT_EQ(a->text(), QString::fromUtf8(e.title));
        EXPECT_EQ(a->isEnabled(), e.enabled) << e.command;
    }
    // System groups are neither renamed nor deleted.
    std::unique_ptr<QMenu> system(sidebar->contextMenuForRow(1));
    for (QAction *a : system->actions())
        if (a->objectName() == QLatin1String("delete:") || a->objectName() == QLatin1String("editGroupName:")
            || a->objectName() == QLatin1String("cut:")) {
            EXPECT_FALSE(a->isEnabled());
        }
    // The option menu of a smart group.
    std::unique_ptr<QMenu> option(sidebar->optionMenuForRow(sidebar->smartGroupLabelRowIndex() + 1));
    EXPECT_FALSE(option->actions().isEmpty());

    // "新規タグ" adds a tag after the others, selected, with its name in editing.
    const qsizetype before = ofKind(GroupInfItem::Tag).size();
    // Triggering the action runs the command directly, with no popup and so no nested event loop
    // to get out of.
    byCommand.value(QStringLiteral("AddGroup:"))->trigger();
    EXPECT_EQ(ofKind(GroupInfItem::Tag).size(), before + 1);
    EXPECT_EQ(book->selectedGroup(), ofKind(GroupInfItem::Tag).last());
    // The new tag pushes the smart group header down by one and takes the row just above it: with
    // the header at 10 before, it is at 11 now and the tag is at 10.
    EXPECT_EQ(sidebar->currentIndex().row(), sidebar->smartGroupLabelRowIndex() - 1);
    EXPECT_TRUE(sidebar->isEditingName());
}

TEST_F(WindowWithPanes, RenamingToATakenNameBeepsAndKeepsEditing)
{
    const QList<GroupInfItem *> tags = ofKind(GroupInfItem::Tag);
    ASSERT_GE(tags.size(), 2);
    const QString taken = tags[1]->groupName();
    const QString own = tags[0]->groupName();
    sidebar->selectGroupID(tags[0]->groupIDValue());
    ASSERT_TRUE(sidebar->editSelectedGroupName());
    // While a row is being edited, indexWidget returns its editor, which gives the test the very
    // field the user would type in.
    auto *editor = qobject_cast<QLineEdit *>(sidebar->indexWidget(sidebar->currentIndex()));
    ASSERT_TRUE(editor);
    editor->setText(taken);
    QTest::keyClick(editor, Qt::Key_Return);
    // Return is not handled within the key event itself, so the event loop has to turn before the
    // result can be read, here as well as for the accepted name.
    QCoreApplication::processEvents();
    EXPECT_TRUE(sidebar->isEditingName());
    // The stored name must be untouched while the editor stays open with the refused text.
    EXPECT_EQ(tags[0]->groupName(), own);
    // The same editor can be used again, because the refusal kept it open.
    editor->setText(QStringLiteral("同窓会"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();   // the view commits on its next turn
    EXPECT_FALSE(sidebar->isEditingName());
    EXPECT_EQ(tags[0]->groupName(), QStringLiteral("同窓会"));
    // Escape leaves the stored name.
    ASSERT_TRUE(sidebar->editSelectedGroupName());
    // Fetched anew: the accepted name closed the first editor, so the old pointer must not be used
    // any more.
    editor = qobject_cast<QLineEdit *>(sidebar->indexWidget(sidebar->currentIndex()));
    ASSERT_TRUE(editor);
    editor->setText(QStringLiteral("別名"));
    // A free name is typed first, so the stored name stays because of Escape and not because the
    // new name was refused.
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(tags[0]->groupName(), QStringLiteral("同窓会"));
}

TEST_F(WindowWithPanes, DeleteKeyDeletesTheSelectedTagAfterAsking)
{
    // Kept as it was before the deletion, to give the old count and the neighbour expected to be
    // selected. The deleted group itself is not used again.
    const QList<GroupInfItem *> tags = ofKind(GroupInfItem::Tag);
    ASSERT_GE(tags.size(), 2);
    GroupInfItem *last = tags.last();
    sidebar->selectGroupID(last->groupIDValue());
    sidebar->setFocus();
    answer = false;
    QTest::keyClick(sidebar, Qt::Key_Delete);
    // The answer was no: one question was asked and the number of tags is the same.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ofKind(GroupInfItem::Tag).size(), tags.size());
    answer = true;
    QTest::keyClick(sidebar, Qt::Key_Delete);
    EXPECT_EQ(ofKind(GroupInfItem::Tag).size(), tags.size() - 1);
    // The tag before it is selected now.
    EXPECT_EQ(book->selectedGroup(), tags[tags.size() - 2]);
    // System groups stay.
    sidebar->selectGroupID(0);
    QTest::keyClick(sidebar, Qt::Key_Delete);
    // Still 2, one for each press on the tag: on a system group the key does not even lead to a
    // question.
    EXPECT_EQ(asked, 2);
}

// The rows report what changed, never a reset: a row's persistent index
// follows its group through adds, undo, redo, renames and moves (which
// renumber the groups), and the current row and scroll position stay.
TEST_F(WindowWithPanes, SidebarReportsEachChangeAndKeepsItsSelectedRow)
{
    QAbstractItemModel *rows = sidebar->model();
    // inserted and removed add up rows, so that a signal covering several rows counts them all;
    // the others count signals.
    int resets = 0, inserted = 0, removed = 0, changed = 0, moved = 0;
    QObject::connect(rows, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(rows, &QAbstractItemModel::rowsInserted, [&](const QModelIndex &, int first, int last) {
        inserted += last - first + 1;
    });
    QObject::connect(rows, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex &, int first, int last) {
        removed += last - first + 1;
    });
    QObject::connect(rows, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    QObject::connect(rows, &QAbstractItemModel::layoutChanged, [&] { ++moved; });

    const int before = rows->rowCount();
    GroupInfItem *tag = sidebar->addUserGroup();
    ASSERT_TRUE(tag);
    EXPECT_EQ(inserted, 1);
    EXPECT_EQ(rows->rowCount(), before + 1);
    EXPECT_EQ(sidebar->currentIndex().row(), sidebar->rowOfGroup(tag));

    // A folder chosen by a click keeps its row through what follows.
    GroupInfItem *folder = ofKind(GroupInfItem::Folder).last();
    QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {},
                      sidebar->visualRect(rows->index(sidebar->rowOfGroup(folder), 0)).center());
    ASSERT_EQ(book->selectedGroup(), folder);
    // A persistent index is kept up to date by the model's row signals and becomes invalid on a
    // reset, so it shows whether each change was reported properly.
    const QPersistentModelIndex folderRow = sidebar->currentIndex();
    // Scrolled to the end after the tag was added. The value is compared only at the end of the
    // test, when the redo has brought the number of rows back to the same.
    sidebar->verticalScrollBar()->setValue(sidebar->verticalScrollBar()->maximum());
    const int scroll = sidebar->verticalScrollBar()->value();

    // Ends the event in which the tag was added, so that the undo after it has a finished step to
    // take back.
    settle();
    book->undoManager()->undo();   // the new tag goes
    settle();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(rows->rowCount(), before);
    book->undoManager()->redo();   // and comes back
    settle();
    // The count runs on from the first add: 1 then and 1 for the redo. Rebuilding the rows would
    // have given more.
    EXPECT_EQ(inserted, 2);
    // Undo brings back the group chosen then; the current row follows it.
    EXPECT_EQ(sidebar->groupAtRow(sidebar->currentIndex().row()), book->selectedGroup());

    // Renamed in place: only data changes, and the row shows the new name.
    sidebar->selectGroupID(folder->groupIDValue());
    const int tagRow = sidebar->rowOfGroup(ofKind(GroupInfItem::Tag).first());
    const int changesBefore = changed;
    ASSERT_TRUE(rows->setData(rows->index(tagRow, 0), QStringLiteral("喪中はがき")));
    // Compared with the count taken just before, because the earlier steps may already have
    // reported data changes.
    EXPECT_GT(changed, changesBefore);
    EXPECT_EQ(rows->index(tagRow, 0).data().toString(), QStringLiteral("喪中はがき"));
    EXPECT_EQ(sidebar->currentIndex(), QModelIndex(folderRow));

    // A tag moved to the end of its section is a move.
    const int userHeader = sidebar->userGroupLabelRowIndex();
    // The second argument is the row to insert before, so the header of the next section stands
    // for the end of this one.
    ASSERT_TRUE(sidebar->dropGroupRow(userHeader + 1, sidebar->smartGroupLabelRowIndex()));
    EXPECT_GE(moved, 1);
    sidebar->selectGroupID(folder->groupIDValue());

    // Checked once after all the steps, so a reset in any one of them fails the test.
    EXPECT_EQ(resets, 0);
    ASSERT_TRUE(folderRow.isValid());
    // The folder is found through the kept index, not through its ID or number, since a move
    // renumbers the groups.
    EXPECT_EQ(sidebar->groupAtRow(folderRow.row()), folder);
    EXPECT_EQ(sidebar->currentIndex(), QModelIndex(folderRow));
    EXPECT_EQ(sidebar->verticalScrollBar()->value(), scroll);
}

TEST_F(WindowWithPanes, GroupsMoveOnlyWithinTheirSection)
{
    const int userHeader = sidebar->userGroupLabelRowIndex(), smartHeader = sidebar->smartGroupLabelRowIndex();
    const int folders = int(ofKind(GroupInfItem::Folder).size());
    // The target is an insertion position, so a row dropped at the row after its section goes to
    // the end. With 3 folders, target 5 puts a folder just above the unclassified group in row 5
    // and is allowed, while 6 would put it below and is refused.
    const struct {
        int from, to;
        bool drag, valid;
    } cases[] = {
        {userHeader + 1, smartHeader, true, true},      // the first tag to after the last
        {userHeader + 1, smartHeader, false, false},    // no menu move leaves the section
        {userHeader + 1, 2, true, false},               // a tag among the folders
        {2, 2 + folders, true, true},                   // a folder just above the unclassified group
        {2, 2 + folders + 1, true, false},              // a folder below the unclassified group
        {2, 1, true, false},                            // above all contacts
        {1, 3, true, false},                            // a system group
        {smartHeader + 1, sidebar->model()->rowCount(), true, true},
    };
    // This only asks whether the moves are valid and moves nothing, so each case sees the same
    // rows.
    for (const auto &t : cases)
        EXPECT_EQ(sidebar->isValidMove(t.from, t.to, t.drag), t.valid) << t.from << "→" << t.to;
    // The first tag dragged after the last becomes the last.
    GroupInfItem *first = sidebar->groupAtRow(userHeader + 1);
    ASSERT_TRUE(sidebar->dropGroupRow(userHeader + 1, smartHeader));
    EXPECT_EQ(ofKind(GroupInfItem::Tag).last(), first);
    // A move within the section leaves the header in its place, so the last tag is still the row
    // just above it.
    EXPECT_EQ(sidebar->groupAtRow(sidebar->smartGroupLabelRowIndex() - 1), first);
    EXPECT_TRUE(KTCMGroupListUtil::validateGroupRelations(moc));
}

TEST_F(WindowWithPanes, TheMenuShowsAndHidesTheMiddleNameRowOfTheCard)
{
    c->setCardViewVisible(true);
    auto *card = qobject_cast<KTCMCardPanelController *>(c->cardPane());
    ASSERT_TRUE(card);
    book->setSelectedContacts({book->contacts().first()});
    QAction *item = vp::CommandRouter::shared().action(QStringLiteral("addMiddleName:"));
    // Validating also sets the check mark on the action, which is why it is called again after the
    // command before the mark is read.
    ASSERT_EQ(c->validateCommand(QStringLiteral("addMiddleName:"), item), vp::CommandResponse::Enabled);
    EXPECT_FALSE(item->isChecked());
    // isVisibleTo asks whether the field would be visible if the card were, so the answer does not
    // depend on the window really being on screen.
    EXPECT_FALSE(card->nameInfoViewController()->middleNameField()->isVisibleTo(card));
    ASSERT_TRUE(c->performCommand(QStringLiteral("addMiddleName:"), item));
    EXPECT_TRUE(card->nameInfoViewController()->middleNameField()->isVisibleTo(card));
    c->validateCommand(QStringLiteral("addMiddleName:"), item);
    EXPECT_TRUE(item->isChecked());
    // The book keeps the choice.
    EXPECT_EQ(book->root()->valueForKey(QStringLiteral("showMiddleName")).toInt(), 1);
    // The same command a second time hides the row again: it switches and does not just show.
    ASSERT_TRUE(c->performCommand(QStringLiteral("addMiddleName:"), item));
    EXPECT_FALSE(card->nameInfoViewController()->middleNameField()->isVisibleTo(card));
}

TEST_F(WindowWithPanes, TheCardShowsTheNamesOfItsItemsAndOfTheDefaultSender)
{
    // The keys are plain ASCII but the titles are not, hence the different conversions. The texts
    // come from the book, which maps each key to the name shown.
    for (const auto &[key, title] : {std::pair{"homePhoneItems", "自宅電話"}, std::pair{"homeEMailItems", "自宅E-mail"},
                                     std::pair{"officePhoneItems", "会社電話"}, std::pair{"etcEMailItems", "その他E-mail"}})
        EXPECT_EQ(book->itemNameFromIdentifier(QString::fromLatin1(key)), QString::fromUtf8(title)) << key;
    c->setCardViewVisible(true);
    sidebar->selectGroupID(0);
    settle();
    auto *card = qobject_cast<KTCMCardPanelController *>(c->cardPane());
    book->setSelectedContacts({book->contacts().first()});
    // Called directly so that the card's fields belong to the contact just selected before the
    // popup is read.
    card->synchronizeViews();
    QComboBox *sender = card->selectionFields().senderPopUp();
    QStringList items;
    for (int i = 0; i < sender->count(); ++i)
        items << sender->itemText(i);
    // Both checks are needed: the shown text must be there, and the stored key must not appear
    // beside it or in its place.
    EXPECT_TRUE(items.contains(QStringLiteral("既定の差出人"))) << items.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(items.contains(QStringLiteral("DefaultSender")));
}

TEST_F(WindowWithPanes, TheOldAddressUpdateAsksForThePrefectureFirst)
{
    // Acts on the start panel once the command shows it.
    auto onPanel = [](std::function<void(KTCMUpdateAddressPanelController *)> action) {
        onNext<KTCMUpdateAddressPanelController>(&QApplication::activeModalWidget, std::move(action));
    };
    QString caption;
    // Set up before the command, since the command shows a modal panel and does not return until
    // that panel is closed.
    onPanel([&caption](KTCMUpdateAddressPanelController *panel) {
        // Copied while the panel is open, because the label cannot be relied on after the cancel.
        caption = panel->findChild<QLabel *>(QStringLiteral("Caption"))->text();
        EXPECT_TRUE(panel->addPrefectureButton()->isChecked());
        panel->ClickCancel();
    });
    // A cancelled panel still counts as a performed command: the result says that the command was
    // taken, not that anything was updated.
    ASSERT_TRUE(c->performCommand(QStringLiteral("updateOldAddress:"), nullptr));
    EXPECT_TRUE(caption.contains(doc->displayName())) << caption.toStdString();
    EXPECT_EQ(asked, 0) << "a cancelled panel runs nothing: " << messages.join(QLatin1Char('|')).toStdString();
    // Executing without the prefecture goes on to the update (here: no dictionary is installed).
    onPanel([](KTCMUpdateAddressPanelController *panel) {
        // Choosing the other radio button must turn off the choice that was preset, which the next
        // line reads back through the panel.
        panel->leavePrefectureOutButton()->click();
        EXPECT_FALSE(panel->isAddPrefecture());
        panel->ClickExecute();
    });
    ASSERT_TRUE(c->performCommand(QStringLiteral("updateOldAddress:"), nullptr));
    // The update gets as far as one message through the confirmation hook, whereas the cancelled
    // run above reached none.
    EXPECT_EQ(asked, 1);
}

TEST_F(WindowWithPanes, TheSidebarTakesTheListFontFromTheSettings)
{
    vp::UserDefaults::standard().setObject(QVariantMap{{QStringLiteral("ListFontSize"), 20}},
                                           QStringLiteral("KTInputSettings"));
    // Writing the setting alone tells no view; this notification is what makes the sidebar read it
    // again.
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTCMSettingDidChange"), nullptr, {});
    QCoreApplication::processEvents();
    EXPECT_EQ(sidebar->font().pixelSize(), 20);
    // Group rows: the text height (size + 5) and 2; header rows 12 more.
    EXPECT_EQ(sidebar->visualRect(sidebar->model()->index(1, 0)).height(), 20 + 5 + 2);
    EXPECT_EQ(sidebar->visualRect(sidebar->model()->index(0, 0)).height(), 20 + 5 + 12);
}

// "カット" of a group row: after the question the group is gone and its name
// is on the clipboard; a "no" leaves both alone. "新規連絡先" adds a contact.
TEST_F(WindowWithPanes, ContextMenuCutsAGroupAndAddsAContact)
{
    // Builds a fresh menu for each call, because what it offers depends on the group and on the
    // state at that time. Deleting it is only deferred, so the returned action can be triggered at
    // once but must not be kept for later.
    auto commandOf = [this](GroupInfItem *g, const char *command) -> QAction * {
        QMenu *menu = sidebar->contextMenuForRow(sidebar->rowOfGroup(g));
        if (!menu)
            return nullptr;
        menu->deleteLater();
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String(command))
                return a;
        return nullptr;
    };
    GroupInfItem *tag = ofKind(GroupInfItem::Tag).first();
    const QString name = KTCMGroupListUtil::shownGroupName(tag);
    const qsizetype tags = ofKind(GroupInfItem::Tag).size();
    // A known text is put there first, so that the refused cut can be seen to leave the clipboard
    // alone.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    answer = false;
    QAction *cut = commandOf(tag, "cut:");
    ASSERT_TRUE(cut);
    cut->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ofKind(GroupInfItem::Tag).size(), tags);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    answer = true;
    // The first menu's action is not used again; a new one is asked for, and this time the
    // question is answered with OK.
    commandOf(tag, "cut:")->trigger();
    settle();
    EXPECT_EQ(ofKind(GroupInfItem::Tag).size(), tags - 1);
    // The name goes out as the sidebar shows it, not as the stored key, which is why it was taken
    // through shownGroupName before the cut.
    EXPECT_EQ(QApplication::clipboard()->text(), name);
    book->undoManager()->undo();
    settle();
    // Undo brings the group back even though its name also went to the clipboard, so a cut is
    // undone like a deletion.
    EXPECT_EQ(ofKind(GroupInfItem::Tag).size(), tags);

    const qsizetype contacts = book->contacts().size();
    // The command is taken from the menu of a tag that exists now, after the undo, and not from
    // the earlier pointer.
    QAction *add = commandOf(ofKind(GroupInfItem::Tag).first(), "addContactRecord:");
    ASSERT_TRUE(add);
    ASSERT_TRUE(add->isEnabled());
    add->trigger();
    settle();
    EXPECT_EQ(book->contacts().size(), contacts + 1);
}

TEST_F(WindowWithPanes, TheOptionButtonOfTheSelectedSmartGroupOpensItsMenu)
{
    const int row = sidebar->smartGroupLabelRowIndex() + 1;
    sidebar->selectGroupID(sidebar->groupAtRow(row)->groupIDValue());
    QStyleOptionViewItem option;
    // Only the rectangle is filled in. As it is in viewport coordinates, the button rectangle
    // worked out from it can be clicked without conversion.
    option.rect = sidebar->visualRect(sidebar->model()->index(row, 0));
    auto *cell = qobject_cast<KTCMGroupListTableCellView *>(sidebar->itemDelegate());
    ASSERT_TRUE(cell);
    const QRect button = cell->optionButtonRect(option, sidebar->model()->index(row, 0));
    ASSERT_FALSE(button.isEmpty());
    // A tag has no option button.
    EXPECT_TRUE(cell->optionButtonRect(option, sidebar->model()->index(sidebar->userGroupLabelRowIndex() + 1, 0))
                    .isEmpty());
    QStringList titles;
    // Armed before the click, because the click opens the menu and returns only when it has
    // closed; by then the titles have been filled in.
    closeNextPopupMenu(&titles);
    QTest::mouseClick(sidebar->viewport(), Qt::LeftButton, {}, button.center());
    EXPECT_TRUE(titles.contains(QStringLiteral("検索条件を編集…"))) << titles.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("削除")));

    // A right click on a group row shows the context menu; on a header none.
    titles.clear();
    closeNextPopupMenu(&titles);
    const QPoint tagRow = sidebar->visualRect(sidebar->model()->index(sidebar->userGroupLabelRowIndex() + 1, 0)).center();
    // The event carries the position twice, in the viewport's coordinates and in screen
    // coordinates, and both must mean the same point.
    QContextMenuEvent onTag(QContextMenuEvent::Mouse, tagRow, sidebar->viewport()->mapToGlobal(tagRow));
    QApplication::sendEvent(sidebar->viewport(), &onTag);
    EXPECT_TRUE(titles.contains(QStringLiteral("新規タグ"))) << titles.join(QLatin1Char('|')).toStdString();
}

TEST_F(WindowWithPanes, TheStartPanelsDictionaryButtonReportsAndKeepsThePanelOpen)
{
    // No dictionary server is set here: the button's fetch fails with a
    // message, and the panel stays for the user's choice.
    QString reported;
    bool panelWasOpen = false;
    // Unlike onNext, this timer has two widgets to deal with in turn, first the panel and then the
    // message box over it, so it goes on ticking until the box has been answered.
    auto *timer = new QTimer();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, &reported, &panelWasOpen] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            reported = box->text();
            // The box's parent is read before the box is accepted, and tells which panel has to be
            // looked at afterwards.
            auto *panel = qobject_cast<KTCMUpdateAddressPanelController *>(box->parentWidget());
            box->accept();
            if (panel)
                QTimer::singleShot(0, panel, [panel, &panelWasOpen] {
                    panelWasOpen = panel->isVisible();
                    panel->ClickCancel();
                });
            timer->stop();
            timer->deleteLater();
        } else if (auto *panel = qobject_cast<KTCMUpdateAddressPanelController *>(modal);
                   panel && panel->updateDataButton()->isEnabled() && reported.isEmpty()) {
            panel->updateDataButton()->click();
        }
    });
    timer->start();
    // Returns only after the panel has been cancelled from the timer, so both results are set by
    // the time they are checked.
    ASSERT_TRUE(c->performCommand(QStringLiteral("updateOldAddress:"), nullptr));
    EXPECT_FALSE(reported.isEmpty());
    EXPECT_TRUE(panelWasOpen);
    EXPECT_EQ(asked, 0) << "cancelled after the download: nothing runs";
}

// A book holding as many groups as it may takes no new tag, folder or smart
// group, however the user asks for one: each command says why and makes
// nothing, the undo stack included. With room for one, the command makes it.
TEST_F(WindowWithPanes, ABookAtItsGroupLimitTakesNoNewGroup)
{
    const QString key = QString::fromLatin1(KTCMGroupLimit::MaxGroupCountKey);
    // The present number of groups becomes the limit, so the book is full at once without any
    // groups having to be added.
    const qsizetype groups = KTCMGroupListUtil::groups(moc).size();
    vp::UserDefaults::standard().setInteger(groups, key);
    // Removes the limit in its destructor, and so also when an assertion leaves the test early.
    // Otherwise the setting could reach later tests.
    struct Restore {
        QString key;
        ~Restore() { vp::UserDefaults::standard().removeObjectForKey(key); }
    } restore{key};
    // Ends the current event first, so that the undo state noted here is final and a difference
    // later can only come from the refused commands.
    book->undoManager()->processEndOfEvent();
    const bool couldUndo = book->undoManager()->canUndo();
    const QString undoTitle = book->undoManager()->undoActionName();

    // Right-clicks the tag row and chooses the entry with the keyboard.
    auto chooseFromContextMenu = [this](const QString &title) {
        onNext<QMenu>(&QApplication::activePopupWidget, [title](QMenu *menu) {
            for (QAction *a : menu->actions())
                if (a->text() == title && a->isEnabled()) {
                    // Made the active entry and confirmed with Return, so the command goes through
                    // the menu's own handling and not through a direct trigger.
                    menu->setActiveAction(a);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            // Without a matching enabled entry the menu is closed all the same, so the test goes
            // on to fail in its checks and does not hang.
            menu->close();
        });
        // The window is the active one again, as after a popup on a desktop.
        QApplication::setActiveWindow(c->window());
        const QPoint tagRow =
            sidebar->visualRect(sidebar->model()->index(sidebar->userGroupLabelRowIndex() + 1, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, tagRow, sidebar->viewport()->mapToGlobal(tagRow));
        QApplication::sendEvent(sidebar->viewport(), &event);
        settle();
    };
    for (const char *title : {"新規タグ", "新規フォルダ", "新規スマートグループ…"}) {
        SCOPED_TRACE(title);
        messages.clear();
        chooseFromContextMenu(QString::fromUtf8(title));
        // Exactly one message for each command: none would mean silence, two that the refusal is
        // shown twice.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.first(), KTCMGroupLimit::commandRefusal());
        // The refusal has to name the limit itself: with 12 groups the text contains "12 個".
        EXPECT_TRUE(messages.first().contains(QStringLiteral("%1 個").arg(groups)));
        EXPECT_EQ(KTCMGroupListUtil::groups(moc).size(), groups);
        EXPECT_FALSE(QApplication::activeModalWidget()) << "no rule sheet for a smart group that cannot be made";
        // Compared with the state noted before and not with false, because the book may already
        // have had something to undo.
        EXPECT_EQ(book->undoManager()->canUndo(), couldUndo);
        EXPECT_EQ(book->undoManager()->undoActionName(), undoTitle);
        EXPECT_FALSE(sidebar->isEditingName());
    }
    // The menu bar's 新規タグ and 新規フォルダ go the same way.
    for (const QString &title : {QStringLiteral("新規タグ"), QStringLiteral("新規フォルダ")}) {
        SCOPED_TRACE(title.toStdString());
        QMenu *holder = nullptr;
        QAction *item = nullptr;
        // Searches submenus as well. The first menu that holds the title is kept together with its
        // action, as both are needed to choose the entry.
        for (QMenu *m : c->window()->menuBar()->findChildren<QMenu *>())
            for (QAction *a : m->actions())
                if (a->text() == title && !holder)
                    holder = m, item = a;
        ASSERT_TRUE(item);
        QApplication::setActiveWindow(c->window());
        messages.clear();
        // popup() returns at once, unlike a menu that runs its own loop, so the key can be sent
        // from here without a timer.
        holder->popup(QPoint(0, 0));
        // Checked after the menu has opened, when whatever updates its entries on showing has
        // already run.
        ASSERT_TRUE(item->isEnabled());
        holder->setActiveAction(item);
        QTest::keyClick(holder, Qt::Key_Return);
        settle();
        EXPECT_EQ(messages, QStringList{KTCMGroupLimit::commandRefusal()});
        EXPECT_EQ(KTCMGroupListUtil::groups(moc).size(), groups);
    }
    // One more than the book holds, so there is room for exactly one new group.
    vp::UserDefaults::standard().setInteger(groups + 1, key);
    messages.clear();
    chooseFromContextMenu(QStringLiteral("新規タグ"));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(KTCMGroupListUtil::groups(moc).size(), groups + 1);
    // A new tag starts with its name in editing; Escape ends that, so the document is not closed
    // with an editor still open.
    if (sidebar->isEditingName())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}
