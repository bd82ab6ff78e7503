// The group sidebar's commands: new tags and folders, renaming in place,
// deleting, moving within a section, and the context and option menus that
// offer them.
#include "KTCMGroupSidebar.h"

#include "KTCMCommandReasons.h"
#include "KTCMGroupListTableCellView.h"
#include "KTCMMainWindow.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMBookFile.h"
#include "Classes/ContactManager/Document/KTCMGroupLimit.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/Util/KTFontUtilControls.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTOperation/KTOperationAPICaller.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "Classes/ContactManager/Document/KTCMBookViewState.h"
#include "Classes/ContactManager/Document/KTCMBookSearchGroup.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Commands.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include <utility>

namespace {

// The key doubles as the lookup name in the "UndoStrings" table, so a new action name needs an
// entry there as well as the call here.
QString undoName(const char *key)
{
    return vp::localizedString(QString::fromLatin1(key), QStringLiteral("UndoStrings"));
}

// Without a shared caller nothing is reported and the command itself goes on as usual.
void report(const QString &functionID)
{
    if (KTOperationAPICaller *caller = KTOperationAPICaller::sharedInstance())
        caller->callOperationAPIWithFunctionIDActionIDOption1Option2(functionID, kClickActionID, QStringLiteral("0"),
                                                                     QStringLiteral("0"));
}

// One row per menu command. A command new to the menus needs a row in Commands, a branch in
// validateCommandForRow and one in performCommandForRow: without them the menu shows its raw name,
// enables it for any row and does nothing when it is chosen.
struct MenuCommand {
    const char *command;
    const char *title;
};

// The titles of the sidebar's commands, as the window's menus show them.
const MenuCommand Commands[] = {
    {"AddGroup:", "新規タグ"},
    {"addFolder:", "新規フォルダ"},
    {"addSmartGroup:", "新規スマートグループ…"},
    {"editGroupName:", "名前を変更"},
    {"editSearchCondition:", "検索条件を編集…"},
    {"saveAsSmartGroup:", "検索結果をスマートグループとして保存"},
    {"upItem:", "上へ移動"},
    {"downItem:", "下へ移動"},
    {"delete:", "削除"},
    {"cut:", "カット"},
    {"addContactRecord:", "新規連絡先"},
    {"atesakiListViewOption:", "表示項目の設定…"},
};

// Compares the text, not the pointers, because the menus pass literals of their own. A command
// missing from the table is shown under its own name, such as "upItem:".
QString titleOf(const char *command)
{
    for (const MenuCommand &c : Commands)
        if (qstrcmp(c.command, command) == 0)
            return QString::fromUtf8(c.title);
    return QString::fromLatin1(command);
}

// The kinds a user may name and move. No group counts as kind -1, which matches none of the three,
// so callers may pass null and take true as proof that there is a group.
bool isOwnGroup(const GroupInfItem *g)
{
    const int kind = g ? g->groupTypeIDValue() : -1;
    return kind == GroupInfItem::Tag || kind == GroupInfItem::Smart || kind == GroupInfItem::Folder;
}

} // namespace

// Empty for every command at present. validateCommandForRow and disabledReasonForRow ask here
// first, so a text returned here disables the command on every row and becomes its tooltip.
QString KTCMGroupSidebar::unavailableReason(const QString & /*command*/)
{
    return {};
}

// Shared by addUserGroup and addFolder, which differ only in the maker they pass. Making the group
// and assigning its contacts form one undo step. Returns null when the book may take no more
// groups, or when the maker gives none.
GroupInfItem *KTCMGroupSidebar::addGroup(GroupInfItem *(*make)(vp::ManagedObjectContext *),
                                        const QList<ContactXMLItem *> &contacts)
{
    if (!canMakeGroup())
        return nullptr;
    KTCMUndoManager *undo = m_book->undoManager();
    undo->beginUndoGrouping();
    undo->setActionName(undoName("KTCM Add Group"));
    GroupInfItem *g = make(m_book->managedObjectContext());
    for (ContactXMLItem *c : contacts)
        KTCMGroupListUtil::assignContactToGroup(c, g);
    m_book->updateLastUpdateOfContactXML();
    // Processed before the undo group closes, so that what the pending changes register belongs to
    // this step.
    m_book->managedObjectContext()->processPendingChanges();
    undo->endUndoGrouping();
    m_newGroup = g;
    // Read only after the group is closed, since until then the newest step is an earlier one.
    // renameGroup compares this number to see whether the making is still the last thing done.
    m_newGroupStep = undo->newestUndoGroupSerial();
    if (g)
        m_book->viewState().selectGroup(g);
    // Sent after the selection is set, so whoever reacts to the change already finds the new group
    // selected.
    m_book->groupsDidChange();
    return g;
}

// Puts up a message when the answer is no, so it is for the moment a group is about to be made.
// validateCommandForRow leaves it out, as asking while a menu is filled would bring up the
// message.
bool KTCMGroupSidebar::canMakeGroup() const
{
    if (KTCMGroupLimit::canAdd(m_book->managedObjectContext()))
        return true;
    KTCMMainWindow::confirm(KTCMGroupLimit::commandRefusal());
    return false;
}

GroupInfItem *KTCMGroupSidebar::addUserGroup(const QList<ContactXMLItem *> &contacts)
{
    return addGroup(&KTCMGroupListUtil::newUserGroup, contacts);
}

GroupInfItem *KTCMGroupSidebar::addFolder(const QList<ContactXMLItem *> &contacts)
{
    return addGroup(&KTCMGroupListUtil::newFolderGroup, contacts);
}

// The use is reported before the limit is checked, so a click counts even when no group comes of
// it. Editing starts only once addGroup has announced the new group, because it needs the group's
// row.
void KTCMGroupSidebar::AddGroup()
{
    report(kAddressBookWindowAddTagFunctionNo);
    if (GroupInfItem *g = addUserGroup())
        editGroupNameAtRow(rowOfGroup(g));
}

void KTCMGroupSidebar::addFolderCommand()
{
    report(kAddressBookWindowAddFolderFunctionNo);
    if (GroupInfItem *g = addFolder())
        editGroupNameAtRow(rowOfGroup(g));
}

// The test for a name still being typed. The unchanged name passes first, so an edit can be closed
// without a change even if that name would fail the tests below. The name is trimmed only to see
// whether it is blank: " A " is compared as typed.
bool KTCMGroupSidebar::isAcceptableName(const QModelIndex &index, const QString &name) const
{
    const GroupInfItem *g = groupAtRow(index.row());
    if (!g)
        return true;
    if (name == KTCMGroupListUtil::shownGroupName(g))
        return true;   // unchanged
    return !name.trimmed().isEmpty() && KTCMGroupListUtil::isUniqueName(name, g, m_book->managedObjectContext());
}

// Changes the name and its undo record but does not announce it: renameSelectedGroup calls
// groupsDidChange itself, and the sidebar model reloads its rows after its rename function
// succeeds.
bool KTCMGroupSidebar::renameGroup(GroupInfItem *g, const QString &name)
{
    vp::ManagedObjectContext *moc = m_book->managedObjectContext();
    // Comes before the new-group mark is used up, so a refused name leaves the mark for the next
    // try. It also rules out a null group, which would otherwise equal an empty mark in the
    // comparison below.
    if (!isOwnGroup(g) || name.trimmed().isEmpty() || !KTCMGroupListUtil::isUniqueName(name, g, moc))
        return false;
    KTCMUndoManager *undo = m_book->undoManager();
    // The name typed into a group just made completes it: one undo takes the
    // group back, name and all, and redo brings it back named, as long as no
    // other step came between (and the book was not saved meanwhile, which
    // the name must mark edited again).
    const bool namesNewGroup = g == std::exchange(m_newGroup, nullptr) && undo->groupingLevel() == 0
        && undo->canUndo() && !undo->canRedo() && undo->newestUndoGroupSerial() == m_newGroupStep
        && m_book->file().isEdited();
    // The exchange has cleared the mark whatever the result. Make a tag and type "A": no step is
    // added, and one undo removes the tag. Rename it to "B" afterwards and that is a step of its
    // own.
    if (namesNewGroup) {
        undo->performWithoutUndoRegistration([&] {
            g->setGroupName(name);
            // Has to stay inside the block: changes processed after it would be registered as a
            // step again.
            moc->processPendingChanges();
        });
        return true;
    }
    undo->beginUndoGrouping();
    undo->setActionName(undoName("KTCM Rename Group"));
    g->setGroupName(name);
    moc->processPendingChanges();
    undo->endUndoGrouping();
    return true;
}

// With no selected group, or a name that is refused, nothing happens and nothing is announced.
void KTCMGroupSidebar::renameSelectedGroup(const QString &name)
{
    if (renameGroup(m_book->selectedGroup(), name))
        m_book->groupsDidChange();
}

bool KTCMGroupSidebar::canEditSelectedGroupName() const
{
    return validateCommandForRow(QStringLiteral("editGroupName:"), currentIndex().row());
}

bool KTCMGroupSidebar::editSelectedGroupName()
{
    return editGroupNameAtRow(currentIndex().row());
}

bool KTCMGroupSidebar::editGroupNameAtRow(int row)
{
    // Only the group just made is named as part of its making.
    if (groupAtRow(row) != m_newGroup)
        m_newGroup = nullptr;
    const QModelIndex index = model()->index(row, 0);
    // The model marks only tags, smart groups and folders as editable, so headers, system groups
    // and the search group stop here, as does a row that gives no valid index.
    if (!(index.flags() & Qt::ItemIsEditable))
        return false;
    // Brought into view first, because a group just made may lie outside the visible rows and the
    // editor opens on its row.
    scrollTo(index);
    edit(index);
    return true;
}

// Runs for a cancelled edit too, where renameGroup was never called to use up the mark. When a
// name is accepted, the delegate commits it before closing the editor, so renameGroup still finds
// the mark.
void KTCMGroupSidebar::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The name edit that followed the making is over: a later rename is a step of its own.
    m_newGroup = nullptr;
    QTreeView::closeEditor(editor, hint);
}

bool KTCMGroupSidebar::canDeleteSelectedGroup() const
{
    return validateCommandForRow(QStringLiteral("delete:"), currentIndex().row());
}

void KTCMGroupSidebar::deleteSelectedGroup()
{
    deleteGroupAtRow(currentIndex().row());
}

// Order matters here: ask, delete within one undo step, reload, then choose the next row by its
// number in the shortened list. A refusal returns before an undo step is opened, so it leaves no
// trace.
bool KTCMGroupSidebar::deleteGroupAtRow(int row)
{
    GroupInfItem *g = groupAtRow(row);
    if (!g || g->groupTypeIDValue() == GroupInfItem::System)
        return false;
    vp::ManagedObjectContext *moc = m_book->managedObjectContext();
    if (g->groupTypeIDValue() == GroupInfItem::Search) {
        // Ending a search asks nothing; the row above (the last stored group) is selected.
        m_book->searchGroups().deleteSearchGroup(g->groupIDValue() - 1);
        return true;
    }
    QString message, informative;
    switch (g->groupTypeIDValue()) {
    case GroupInfItem::Folder:
        message = QStringLiteral("Delete Folder Alert1");
        informative = QStringLiteral("Delete Folder Alert2");
        break;
    case GroupInfItem::Tag:
        message = QStringLiteral("Delete Tag Alert1");
        informative = QStringLiteral("Delete Tag Alert2");
        break;
    default:
        message = QStringLiteral("Delete Group Alert1");
        informative = QStringLiteral("Delete Group Alert2");
        break;
    }
    // The texts carry printf-style positions, filled in by plain replacement. A text without the
    // contact count is left as it is, which lets the three kinds of alert share this code.
    QString text = vp::localizedString(message);
    text.replace(QStringLiteral("%1$@"), KTCMGroupListUtil::shownGroupName(g))
        .replace(QStringLiteral("%2$ld"), QString::number(KTCMGroupListUtil::contactsInFolder(g).size()));
    if (!KTCMMainWindow::confirm(text + QLatin1Char('\n') + vp::localizedString(informative)))
        return false;
    // Kept from before the deletion, as the reload below renumbers the rows.
    const int selectedRow = currentIndex().row();
    KTCMUndoManager *undo = m_book->undoManager();
    undo->beginUndoGrouping();
    undo->setActionName(undoName("KTCM Del Group"));
    // A folder takes its contacts with it, which is why its alert can state their number.
    if (g->groupTypeIDValue() == GroupInfItem::Folder)
        KTCMGroupListUtil::deleteFolderWithContacts(g, moc);
    else
        KTCMGroupListUtil::deleteGroup(g, moc);
    m_book->updateLastUpdateOfContactXML();
    moc->processPendingChanges();
    undo->endUndoGrouping();
    // The rows without the group: the row selected before keeps its group;
    // in place of the deleted row comes the one now there, never a header.
    m_book->viewState().selectGroup(KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, moc));
    // Everything from here on counts in the new rows, so the reload cannot move below the
    // calculation of `next`.
    reloadData();
    int next = selectedRow;
    if (selectedRow != row) {
        // Rows below the deleted one have moved up by one: with row 7 selected and row 4 deleted,
        // the same group is now on row 6; with row 3 selected it is still on row 3.
        next = selectedRow > row ? selectedRow - 1 : selectedRow;
    } else {
        // Deleting the last of nine rows, row 8, leaves rows 0 to 7, so 8 becomes 7.
        if (next >= model()->rowCount())
            next = model()->rowCount() - 1;
        // The smart group header is tested before the tag header, because one step up can land on
        // the other. With the tag header on row 4 and its only tag on row 5, deleting the tag puts
        // the smart group header on row 5: 5 becomes 4, then 3, the last row of the first section.
        if (next == smartGroupLabelRowIndex())
            --next;
        if (next == userGroupLabelRowIndex())
            --next;
    }
    // Null when `next` holds no group; all contacts is then selected instead.
    GroupInfItem *chosen = groupAtRow(next);
    m_book->viewState().selectGroup(chosen ? chosen : KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, moc));
    m_book->groupsDidChange();
    return true;
}

// The name is read before the group goes, and the clipboard is written only after the deletion
// went through, so answering no keeps what was on the clipboard.
bool KTCMGroupSidebar::cutGroupAtRow(int row)
{
    const GroupInfItem *g = groupAtRow(row);
    if (!g)
        return false;
    const QString name = KTCMGroupListUtil::shownGroupName(g);
    if (!deleteGroupAtRow(row))
        return false;
    QGuiApplication::clipboard()->setText(name);
    return true;
}

// Checks the target against the section of the group's own kind, so a tag cannot land among
// folders. It accepts a move onto the same row; canDropGroupRow excludes that for drags.
bool KTCMGroupSidebar::isValidMove(int from, int to, bool isDrag) const
{
    const GroupInfItem *g = groupAtRow(from);
    if (!g)
        return false;
    const KTCMGroupListUtil::Counts n = KTCMGroupListUtil::getEachGroupNum(m_book->managedObjectContext());
    int base = 0, offset = 1, members = 0;
    switch (g->groupTypeIDValue()) {
    case GroupInfItem::Tag:
        base = userGroupLabelRowIndex();
        members = n.user;
        break;
    case GroupInfItem::Smart:
        // The search group does not count: a smart group may go just above it.
        base = smartGroupLabelRowIndex();
        members = n.smart;
        break;
    case GroupInfItem::Folder:
        base = groupLabelRowIndex();
        offset = 2;   // the all-contacts row stays first
        members = n.folder;
        break;
    default:
        return false;
    }
    // With the tag header on row 5 and three tags on rows 6 to 8, a one-place move may go to 6
    // through 8, and a drag also to 9, meaning after the last tag. With the first header on row 0
    // and two folders on rows 2 and 3, row 1 is refused and a drag may go to 2 through 4.
    return to >= base + offset && to - base - offset < members + (isDrag ? 1 : 0);
}

// Does not check the target itself; dropGroupRow and moveSelectedGroup do so before calling. Row
// numbers are turned into positions among the stored groups, where headers do not count.
void KTCMGroupSidebar::moveGroup(int fromRow, int beforeRow)
{
    GroupInfItem *g = groupAtRow(fromRow);
    vp::ManagedObjectContext *moc = m_book->managedObjectContext();
    const int from = int(KTCMGroupListUtil::groups(moc).indexOf(g));
    if (from < 0)
        return;
    // Positions count before the move: the group lands before the group now
    // at `to` (after the last one for the end).
    const int to = arrangedIndexForRow(beforeRow);
    // Settles earlier changes before the undo group opens, so they do not become part of the move.
    moc->processPendingChanges();
    KTCMUndoManager *undo = m_book->undoManager();
    undo->beginUndoGrouping();
    undo->setActionName(undoName("KTCM Move Group"));
    KTCMGroupListUtil::moveGroupFrom(from, to, moc);
    m_book->updateLastUpdateOfContactXML();
    moc->processPendingChanges();
    undo->endUndoGrouping();
    // The moved group is selected even if another one was selected when it was dragged.
    m_book->viewState().selectGroup(g);
    m_book->groupsDidChange();
}

bool KTCMGroupSidebar::dropGroupRow(int from, int to)
{
    if (!canDropGroupRow(from, to))
        return false;
    moveGroup(from, to);
    return true;
}

// A missing current row (-1) and the first header (0) are refused before the section is looked at.
bool KTCMGroupSidebar::canMoveSelectedGroup(int delta) const
{
    const int row = currentIndex().row();
    return row > 0 && isValidMove(row, row + delta, false);
}

bool KTCMGroupSidebar::moveSelectedGroup(int delta)
{
    if (!canMoveSelectedGroup(delta))
        return false;
    // With tags on rows 6 to 8, moving row 6 down passes 8, so it lands between the other two;
    // moving row 7 down passes 9, the place after the last tag. Moving row 7 up passes 6.
    const int row = currentIndex().row();
    // Down by one lands before the group two rows on.
    moveGroup(row, delta < 0 ? row - 1 : row + 2);
    return true;
}

// Used to enable the menu items and again when one is chosen. Commands that belong to the window
// are answered by the command router, the others by the kind of group on the row.
bool KTCMGroupSidebar::validateCommandForRow(const QString &command, int row) const
{
    if (!unavailableReason(command).isEmpty())
        return false;
    const GroupInfItem *g = groupAtRow(row);
    const int kind = g ? g->groupTypeIDValue() : -1;
    if (command == QLatin1String("AddGroup:") || command == QLatin1String("addFolder:"))
        return true;
    if (command == QLatin1String("editGroupName:"))
        return isOwnGroup(g);
    if (command == QLatin1String("saveAsSmartGroup:"))
        return kind == GroupInfItem::Search;
    if (command == QLatin1String("editSearchCondition:"))
        return kind == GroupInfItem::Smart || kind == GroupInfItem::Search;
    if (command == QLatin1String("addSmartGroup:"))
        return vp::CommandRouter::shared().validate(command) == vp::CommandResponse::Enabled;
    if (command == QLatin1String("upItem:"))
        return row > 0 && isValidMove(row, row - 1, false);
    if (command == QLatin1String("downItem:"))
        return isValidMove(row, row + 1, false);
    // The test for a group is needed because a header row has kind -1, which also differs from
    // System.
    if (command == QLatin1String("delete:") || command == QLatin1String("cut:"))
        return g && kind != GroupInfItem::System;
    // A new contact as the window's own command makes it.
    if (command == QLatin1String("addContactRecord:"))
        return vp::CommandRouter::shared().validate(QStringLiteral("addAction:")) == vp::CommandResponse::Enabled;
    if (command == QLatin1String("atesakiListViewOption:"))
        return vp::CommandRouter::shared().validate(command) == vp::CommandResponse::Enabled;
    // A command not named above counts as enabled on every row.
    return true;
}

void KTCMGroupSidebar::performCommandForRow(const QString &command, int row)
{
    // Checked again because the book may have changed since the menu was filled.
    if (!validateCommandForRow(command, row))
        return;
    if (command == QLatin1String("AddGroup:")) {
        AddGroup();
    } else if (command == QLatin1String("addFolder:")) {
        addFolderCommand();
    } else if (command == QLatin1String("editGroupName:")) {
        editGroupNameAtRow(row);
    } else if (command == QLatin1String("saveAsSmartGroup:")) {
        // Asked before the search group is saved, so at the limit the search stays as it is.
        if (!canMakeGroup())
            return;
        if (GroupInfItem *g = m_book->searchGroups().saveSearchGroupAsSmartGroup())
            editGroupNameAtRow(rowOfGroup(g));
    } else if (command == QLatin1String("upItem:") || command == QLatin1String("downItem:")) {
        // The menu's row is the one that moves.
        if (GroupInfItem *g = groupAtRow(row); g && g != m_book->selectedGroup())
            selectGroupID(g->groupIDValue());
        // Moves the current row, not `row`, so the selection above has to come first.
        moveSelectedGroup(command == QLatin1String("upItem:") ? -1 : 1);
    } else if (command == QLatin1String("delete:")) {
        deleteGroupAtRow(row);
    } else if (command == QLatin1String("cut:")) {
        cutGroupAtRow(row);
    } else if (command == QLatin1String("addContactRecord:")) {
        vp::CommandRouter::shared().perform(QStringLiteral("addAction:"));
    } else if (command == QLatin1String("atesakiListViewOption:") || command == QLatin1String("addSmartGroup:")) {
        // Only the smart group command adds a group; the list options skip the limit.
        if (command == QLatin1String("addSmartGroup:") && !canMakeGroup())
            return;
        vp::CommandRouter::shared().perform(command);
    } else if (command == QLatin1String("editSearchCondition:")) {
        // The rules of the menu's row: that group is shown first.
        if (GroupInfItem *g = groupAtRow(row); g && g != m_book->selectedGroup())
            selectGroupID(g->groupIDValue());
        vp::CommandRouter::shared().perform(command);
    }
}

QString KTCMGroupSidebar::disabledReasonForRow(const QString &command) const
{
    if (const QString never = unavailableReason(command); !never.isEmpty())
        return never;
    // The window's commands give the window's reasons; the row's own ones
    // (cut, delete) are refused for the kind of group, as renaming is.
    if (command == QLatin1String("addContactRecord:"))
        return KTCMCommandReasons::disabledReason(QStringLiteral("addAction:"));
    if (command == QLatin1String("cut:") || command == QLatin1String("delete:"))
        return KTCMCommandReasons::disabledReason(QStringLiteral("deleteGroup:"));
    return KTCMCommandReasons::disabledReason(command);
}

// A null entry in the list stands for a separator. Each action carries its command as object name,
// so it can be found without relying on its title.
void KTCMGroupSidebar::fillMenu(QMenu *menu, const QList<const char *> &commands, int row)
{
    for (const char *c : commands) {
        if (!c) {
            menu->addSeparator();
            continue;
        }
        const QString command = QString::fromLatin1(c);
        QAction *a = menu->addAction(titleOf(c));
        a->setObjectName(command);
        const bool enabled = validateCommandForRow(command, row);
        a->setEnabled(enabled);
        if (const QString reason = enabled ? QString() : disabledReasonForRow(command); !reason.isEmpty()) {
            a->setToolTip(reason);
            a->setStatusTip(reason);
        }
        // The command is captured by value, as the loop's string is gone when the item is chosen.
        // The row is the number at filling time, so a menu should not be kept across a change of
        // rows.
        connect(a, &QAction::triggered, this, [this, command, row] { performCommandForRow(command, row); });
    }
    // QMenu hides the tooltips of its actions unless told otherwise, and the reasons for disabled
    // items would go unseen.
    menu->setToolTipsVisible(true);
    // The context and option menus take the font size of regular controls.
    KTFontUtilControls::changeMenuItemFontSize(menu, QApplication::font().pointSizeF());
}

// Null means there is no menu to show, so callers must check. The sidebar is the menu's parent: a
// menu its caller does not delete lives as long as the sidebar.
QMenu *KTCMGroupSidebar::contextMenuForRow(int row)
{
    if (row < 0 || row >= model()->rowCount() || isLabelRow(row))
        return nullptr;
    auto *menu = new QMenu(this);
    fillMenu(menu,
             {"addContactRecord:", nullptr, "AddGroup:", "addFolder:", "addSmartGroup:", nullptr, "editGroupName:",
              "editSearchCondition:", "saveAsSmartGroup:", nullptr, "upItem:", "downItem:", nullptr, "cut:",
              "delete:", nullptr, "atesakiListViewOption:"},
             row);
    return menu;
}

// Unlike the context menu it is made for any row; on one without a group all its commands are
// disabled.
QMenu *KTCMGroupSidebar::optionMenuForRow(int row)
{
    auto *menu = new QMenu(this);
    fillMenu(menu, {"editSearchCondition:", "saveAsSmartGroup:", nullptr, "editGroupName:", "delete:"}, row);
    return menu;
}
