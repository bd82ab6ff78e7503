// The group sidebar: three header rows ("グループ", "タグ", "スマートグループ")
// over the book's groups in sidebar order: all contacts, the folders
// (indented), unclassified, duplicates; the tags; the smart groups and the
// search group. Each group shows its icon and name in the contact list's
// font. Selecting a row makes it the book's selected group; header rows
// cannot be selected.
//
// Users reach the group commands from the context menu of a group row, from
// the option button of the selected smart or search group, with the Delete
// key (delete the group), by double-click (rename in place) and by dragging:
// folders, tags and smart groups move within their section, and contacts
// dragged from this window's lists ("ContactXMLIndexType": "contact" and
// their identities) onto a tag, a folder or the unclassified group join it.
// The rows are a KTCMGroupSidebarModel that reports what changed, so the
// view keeps its selection and scroll position through every reload.
#pragma once

#include "Platform/Foundation/NotificationCenter.h"

#include <QTreeView>

#include <vector>

class ContactXMLItem;
class KTCMAddressBook;
class KTCMGroupListTableCellView;
class KTCMGroupSidebarModel;
class GroupInfItem;
class QMenu;
namespace vp {
class ManagedObjectContext;
}

class KTCMGroupSidebar : public QTreeView {
    Q_OBJECT
public:
    explicit KTCMGroupSidebar(KTCMAddressBook *book, QWidget *parent = nullptr);
    ~KTCMGroupSidebar() override;

    // Reads the rows again from the book's groups; keeps the selection.
    void reloadData();
    KTCMGroupSidebarModel *groupModel() const { return m_model; }
    qint64 selectedGroupID() const;
    void selectGroupID(qint64 groupID);

    // Rows: the three header rows and the group of a row (none for a header).
    int groupLabelRowIndex() const;
    int userGroupLabelRowIndex() const;
    int smartGroupLabelRowIndex() const;
    bool isLabelRow(int row) const;
    GroupInfItem *groupAtRow(int row) const;
    int rowOfGroup(const GroupInfItem *group) const;
    // Position among the book's stored groups of the first stored group on
    // the row or below it (their count past the last).
    int arrangedIndexForRow(int row) const;

    // Commands (each one named undo group).
    // A new tag or folder holding the given contacts (none: empty), selected.
    GroupInfItem *addUserGroup(const QList<ContactXMLItem *> &contacts = {});
    GroupInfItem *addFolder(const QList<ContactXMLItem *> &contacts = {});
    // What the sidebar's menus do: a new empty tag or folder with its name in
    // editing, reported to the usage-report service.
    void AddGroup();
    void addFolderCommand();
    void renameSelectedGroup(const QString &name);
    // Starts editing the name of the row's group in place (tags, smart groups
    // and folders; never system groups or the search group).
    bool editSelectedGroupName();
    bool canEditSelectedGroupName() const;
    bool editGroupNameAtRow(int row);
    bool isEditingName() const { return state() == EditingState; }
    // Asks first (a folder says how many contacts go with it); afterwards the
    // row at the same place, or the one before it, is selected.
    void deleteSelectedGroup();
    bool canDeleteSelectedGroup() const;
    // False when nothing was deleted (a system group, or the user said no).
    bool deleteGroupAtRow(int row);
    // Cutting a group: its name goes to the clipboard as text when the group
    // is deleted, as the delete command deletes it.
    bool cutGroupAtRow(int row);

    // Moves the selected folder, tag or smart group one place up (-1) or
    // down (+1) within its section; false when it cannot move.
    bool moveSelectedGroup(int delta);
    bool canMoveSelectedGroup(int delta) const;

    // Whether the group on row `from` may move to row `to` (for a drag: to
    // just above row `to`, which may be the row after the section's last).
    bool isValidMove(int from, int to, bool isDrag) const;
    // A group dragged from row `from` to just above row `to`; one undo step.
    bool dropGroupRow(int from, int to);
    bool canDropGroupRow(int from, int to) const { return from != to && isValidMove(from, to, true); }

    // Drops: contacts named by a drag's identity list onto the group of a
    // row; only drags that started in this window count. Into a folder (or
    // the unclassified group) asks first when the contacts are not all in
    // one folder, and selects that group afterwards. One undo step.
    bool dropContacts(const QMimeData *mime, int groupRow, const QObject *source);
    bool assignDroppedContacts(const QList<ContactXMLItem *> &contacts, int groupRow);

    // The menus, with their commands enabled for the row ("AddGroup:",
    // "addFolder:", "addSmartGroup:", "editGroupName:", "editSearchCondition:",
    // "saveAsSmartGroup:", "upItem:", "downItem:", "delete:",
    // "atesakiListViewOption:"); the caller owns them. No context menu for a
    // header row or below the last row.
    QMenu *contextMenuForRow(int row);
    QMenu *optionMenuForRow(int row);
    bool validateCommandForRow(const QString &command, int row) const;
    // Why a command the sidebar offers cannot run in this version ("" when it can).
    static QString unavailableReason(const QString &command);
    // Whether the book may take one more group; when it may not, says so
    // (KTCMGroupLimit.h) and nothing is made.
    bool canMakeGroup() const;

    // Re-reads the list font ("KTInputSettings" "ListFontName" / "ListFontSize").
    void applyListFont();
    // Typing does not select rows here.
    void keyboardSearch(const QString &) override {}

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    GroupInfItem *addGroup(GroupInfItem *(*make)(vp::ManagedObjectContext *), const QList<ContactXMLItem *> &contacts);
    void moveGroup(int fromRow, int beforeRow);
    // The book's selected group chose another row: the current row follows.
    void followSelectedGroup();
    // Stores a new name (one undo step); false for a name the group may not take.
    bool renameGroup(GroupInfItem *group, const QString &name);
    bool isAcceptableName(const QModelIndex &index, const QString &name) const;
    bool hasContactPayload(const QMimeData *mime) const;
    int groupRowOf(const QMimeData *mime) const;
    int dropTargetRow(const QPoint &pos) const;
    void fillMenu(QMenu *menu, const QList<const char *> &commands, int row);
    // Why a command of a row's menu cannot run, shown on its disabled item.
    QString disabledReasonForRow(const QString &command) const;
    void performCommandForRow(const QString &command, int row);

    KTCMAddressBook *m_book;
    KTCMGroupListTableCellView *m_cell;
    KTCMGroupSidebarModel *m_model;
    bool m_reloading = false;
    bool m_changingCurrent = false;
    // The group made last and the undo step that made it: the name first
    // typed for it belongs to that step, while the step is the newest.
    const GroupInfItem *m_newGroup = nullptr;
    quint64 m_newGroupStep = 0;
    std::vector<vp::ScopedObserver> m_observers;
};
