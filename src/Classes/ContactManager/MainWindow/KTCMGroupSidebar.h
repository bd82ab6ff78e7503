// The group sidebar: every group of the book in sidebar order (all contacts,
// folders, unclassified, duplicates, tags, smart groups). Selecting a row
// makes it the book's selected group; contacts dragged from the list
// ("ContactXMLIndexType": "contact" and the rows) onto a tag, a folder or the
// unclassified group join it in one undo step.
#pragma once

#include <QTreeWidget>

class ContactXMLItem;
class KTCMAddressBook;
class GroupInfItem;
namespace vp {
class ManagedObjectContext;
}

class KTCMGroupSidebar : public QTreeWidget {
    Q_OBJECT
public:
    explicit KTCMGroupSidebar(KTCMAddressBook *book, QWidget *parent = nullptr);
    ~KTCMGroupSidebar() override;

    // Rebuilds the rows from the book's groups; keeps the selection.
    void reloadData();
    qint64 selectedGroupID() const;
    void selectGroupID(qint64 groupID);
    GroupInfItem *groupAtRow(int row) const;

    // Commands (each one named undo group).
    // A new tag or folder holding the given contacts (none: empty).
    GroupInfItem *addUserGroup(const QList<ContactXMLItem *> &contacts = {});
    GroupInfItem *addFolder(const QList<ContactXMLItem *> &contacts = {});
    void renameSelectedGroup(const QString &name);
    // Starts editing the selected group's name in place (tags, smart groups
    // and folders; never system groups or the search group).
    bool editSelectedGroupName();
    bool canEditSelectedGroupName() const;
    // Asks first (a folder says how many contacts go with it); the group at
    // the same place, or the one before it, is selected afterwards.
    void deleteSelectedGroup();
    bool canDeleteSelectedGroup() const;

    // Moves the selected folder, tag or smart group one place up (-1) or
    // down (+1) among the groups of its kind; false when it cannot move.
    bool moveSelectedGroup(int delta);
    bool canMoveSelectedGroup(int delta) const;

    // Drops: contacts (arranged rows of the book) onto the group of a row.
    bool dropContactRows(const QList<int> &rows, int groupRow);
    // A group dragged from row `from` to before row `to`; only within the
    // folders, the tags or the smart groups. One undo step.
    bool dropGroupRow(int from, int to);
    bool canDropGroupRow(int from, int to) const;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;

private:
    GroupInfItem *addGroup(GroupInfItem *(*make)(vp::ManagedObjectContext *), const QList<ContactXMLItem *> &contacts);
    void itemRenamed(QTreeWidgetItem *item);
    QList<int> contactRowsOf(const QMimeData *mime) const;
    int groupRowOf(const QMimeData *mime) const;
    int dropTargetRow(const QPoint &pos) const;
    KTCMAddressBook *m_book;
    bool m_reloading = false;
    bool m_changingCurrent = false;
};
