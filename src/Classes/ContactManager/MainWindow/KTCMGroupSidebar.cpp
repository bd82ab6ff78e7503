#include "KTCMGroupSidebar.h"

#include "KTCMMainWindow.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Pasteboard.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>

namespace {

constexpr int GroupIDRole = Qt::UserRole + 1;
const QString IndexType = QStringLiteral("ContactXMLIndexType");

QString undoName(const char *key)
{
    return vp::localizedString(QString::fromLatin1(key), QStringLiteral("UndoStrings"));
}

} // namespace

KTCMGroupSidebar::KTCMGroupSidebar(KTCMAddressBook *book, QWidget *parent) : QTreeWidget(parent), m_book(book)
{
    setObjectName(QStringLiteral("GroupList"));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { itemRenamed(item); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (m_reloading || !item)
            return;
        m_changingCurrent = true;
        m_book->selectGroupID(item->data(0, GroupIDRole).toLongLong());
        m_changingCurrent = false;
    });
    auto &center = vp::NotificationCenter::defaultCenter();
    for (const char *name : {KTCMDocumentGroupsChangedNotification, KTCMDocumentArrangedContactsChangedNotification})
        center.addObserver(this, QString::fromLatin1(name), m_book, [this](const vp::Notification &n) {
            // Undo and redo can bring groups back: rebuild when the set differs.
            const qsizetype rows = KTCMGroupListUtil::groups(m_book->managedObjectContext()).size() +
                                   (m_book->searchGroup() ? 1 : 0);
            if (n.name != QLatin1String(KTCMDocumentGroupsChangedNotification) && topLevelItemCount() == rows)
                return;
            // Choosing a group can end the search: its row goes after the
            // choice is complete, not under the tree's own signal.
            if (m_changingCurrent)
                QMetaObject::invokeMethod(this, &KTCMGroupSidebar::reloadData, Qt::QueuedConnection);
            else
                reloadData();
        });
    reloadData();
}

KTCMGroupSidebar::~KTCMGroupSidebar()
{
    vp::NotificationCenter::defaultCenter().removeObserver(this);
}

void KTCMGroupSidebar::reloadData()
{
    m_reloading = true;
    clear();
    const GroupInfItem *selected = m_book->selectedGroup();
    QTreeWidgetItem *current = nullptr;
    QList<GroupInfItem *> shown = KTCMGroupListUtil::groups(m_book->managedObjectContext());
    // The search group, when a search is shown, comes last.
    if (GroupInfItem *search = m_book->searchGroup())
        shown << search;
    for (GroupInfItem *g : shown) {
        auto *item = new QTreeWidgetItem(this, QStringList{g->groupName()});
        item->setData(0, GroupIDRole, qint64(g->groupIDValue()));
        item->setData(0, Qt::UserRole + 2, g->groupTypeIDValue());
        // Tags, smart groups and folders are renamed in place; system groups never.
        if (g->groupTypeIDValue() != GroupInfItem::System && g->groupTypeIDValue() != GroupInfItem::Search)
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        if (g == selected)
            current = item;
    }
    if (current)
        setCurrentItem(current);
    m_reloading = false;
}

qint64 KTCMGroupSidebar::selectedGroupID() const
{
    const GroupInfItem *g = m_book->selectedGroup();
    return g ? qint64(g->groupIDValue()) : -1;
}

void KTCMGroupSidebar::selectGroupID(qint64 groupID)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->data(0, GroupIDRole).toLongLong() == groupID) {
            if (currentItem() == topLevelItem(i))
                m_book->selectGroupID(groupID);
            else
                setCurrentItem(topLevelItem(i));
            return;
        }
}

GroupInfItem *KTCMGroupSidebar::groupAtRow(int row) const
{
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item)
        return nullptr;
    const qint64 id = item->data(0, GroupIDRole).toLongLong();
    if (GroupInfItem *search = m_book->searchGroup(); search && search->groupIDValue() == id)
        return search;
    return KTCMGroupListUtil::findGroupInfItemByID(id, m_book->managedObjectContext());
}

GroupInfItem *KTCMGroupSidebar::addGroup(GroupInfItem *(*make)(vp::ManagedObjectContext *),
                                        const QList<ContactXMLItem *> &contacts)
{
    KTCMUndoManager *undo = m_book->undoManager();
    undo->beginUndoGrouping();
    undo->setActionName(undoName("KTCM Add Group"));
    GroupInfItem *g = make(m_book->managedObjectContext());
    for (ContactXMLItem *c : contacts)
        KTCMGroupListUtil::assignContactToGroup(c, g);
    m_book->updateLastUpdateOfContactXML();
    m_book->managedObjectContext()->processPendingChanges();
    undo->endUndoGrouping();
    if (g)
        m_book->selectGroup(g);
    m_book->groupsDidChange();
    return g;
}

GroupInfItem *KTCMGroupSidebar::addUserGroup(const QList<ContactXMLItem *> &contacts)
{
    return addGroup(&KTCMGroupListUtil::newUserGroup, contacts);
}

GroupInfItem *KTCMGroupSidebar::addFolder(const QList<ContactXMLItem *> &contacts)
{
    return addGroup(&KTCMGroupListUtil::newFolderGroup, contacts);
}

void KTCMGroupSidebar::renameSelectedGroup(const QString &name)
{
    GroupInfItem *g = m_book->selectedGroup();
    vp::ManagedObjectContext *moc = m_book->managedObjectContext();
    if (!g || g->groupTypeIDValue() == GroupInfItem::System || g->groupTypeIDValue() == GroupInfItem::Search ||
        name.trimmed().isEmpty() ||
        !KTCMGroupListUtil::isUniqueName(name, g, moc))
        return;
    KTCMUndoManager *undo = m_book->undoManager();
    undo->beginUndoGrouping();
    undo->setActionName(undoName("KTCM Rename Group"));
    g->setGroupName(name);
    moc->processPendingChanges();
    undo->endUndoGrouping();
    m_book->groupsDidChange();
}

bool KTCMGroupSidebar::canEditSelectedGroupName() const
{
    const QTreeWidgetItem *item = currentItem();
    return item && (item->flags() & Qt::ItemIsEditable);
}

bool KTCMGroupSidebar::editSelectedGroupName()
{
    if (!canEditSelectedGroupName())
        return false;
    scrollToItem(currentItem());
    editItem(currentItem(), 0);
    return true;
}

void KTCMGroupSidebar::itemRenamed(QTreeWidgetItem *item)
{
    if (m_reloading || !item)
        return;
    GroupInfItem *g = KTCMGroupListUtil::findGroupInfItemByID(item->data(0, GroupIDRole).toLongLong(),
                                                              m_book->managedObjectContext());
    if (!g)
        return;
    const QString name = item->text(0);
    if (name == g->groupName())
        return;
    vp::ManagedObjectContext *moc = m_book->managedObjectContext();
    if (name.trimmed().isEmpty() || !KTCMGroupListUtil::isUniqueName(name, g, moc)) {
        // Another group of the kind has that name: the old one stays.
        QApplication::beep();
        m_reloading = true;
        item->setText(0, g->groupName());
        m_reloading = false;
        return;
    }
    KTCMUndoManager *undo = m_book->undoManager();
    undo->beginUndoGrouping();
    undo->setActionName(undoName("KTCM Rename Group"));
    g->setGroupName(name);
    moc->processPendingChanges();
    undo->endUndoGrouping();
}

bool KTCMGroupSidebar::canDeleteSelectedGroup() const
{
    const GroupInfItem *g = m_book->selectedGroup();
    return g && g->groupTypeIDValue() != GroupInfItem::System;
}

void KTCMGroupSidebar::deleteSelectedGroup()
{
    GroupInfItem *g = m_book->selectedGroup();
    if (!canDeleteSelectedGroup())
        return;
    vp::ManagedObjectContext *moc = m_book->managedObjectContext();
    if (g->groupTypeIDValue() == GroupInfItem::Search) {
        // Ending a search asks nothing; the row above (the last stored group) is selected.
        m_book->deleteSearchGroup(g->groupIDValue() - 1);
        return;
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
    QString text = vp::localizedString(message);
    text.replace(QStringLiteral("%1$@"), g->groupName())
        .replace(QStringLiteral("%2$ld"), QString::number(KTCMGroupListUtil::contactsInFolder(g).size()));
    if (!KTCMMainWindow::confirm(text + QLatin1Char('\n') + vp::localizedString(informative)))
        return;
    const int row = int(KTCMGroupListUtil::groups(moc).indexOf(g));
    KTCMUndoManager *undo = m_book->undoManager();
    undo->beginUndoGrouping();
    undo->setActionName(undoName("KTCM Del Group"));
    if (g->groupTypeIDValue() == GroupInfItem::Folder)
        KTCMGroupListUtil::deleteFolderWithContacts(g, moc);
    else
        KTCMGroupListUtil::deleteGroup(g, moc);
    m_book->updateLastUpdateOfContactXML();
    moc->processPendingChanges();
    undo->endUndoGrouping();
    // The group now at the deleted place, or the one before it.
    const QList<GroupInfItem *> left = KTCMGroupListUtil::groups(moc);
    GroupInfItem *next = left.value(qMin(row, int(left.size()) - 1));
    m_book->selectGroup(next ? next : KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::AllContacts, moc));
    m_book->groupsDidChange();
}

bool KTCMGroupSidebar::canMoveSelectedGroup(int delta) const
{
    const GroupInfItem *g = m_book->selectedGroup();
    if (!g || g->groupTypeIDValue() == GroupInfItem::System || g->groupTypeIDValue() == GroupInfItem::Search)
        return false;
    const QList<GroupInfItem *> same = KTCMGroupListUtil::groupsOfTypeID(g->groupTypeIDValue(), m_book->managedObjectContext());
    const qsizetype at = same.indexOf(const_cast<GroupInfItem *>(g));
    return at + delta >= 0 && at + delta < same.size();
}

bool KTCMGroupSidebar::moveSelectedGroup(int delta)
{
    if (!canMoveSelectedGroup(delta))
        return false;
    const int from = int(KTCMGroupListUtil::groups(m_book->managedObjectContext()).indexOf(m_book->selectedGroup()));
    // Positions count before the move: down by one lands two places on.
    return dropGroupRow(from, delta < 0 ? from - 1 : from + 2);
}

bool KTCMGroupSidebar::dropContactRows(const QList<int> &rows, int groupRow)
{
    GroupInfItem *g = groupAtRow(groupRow);
    if (!KTCMGroupListUtil::canAssignContactsToGroup(g))
        return false;
    const QList<ContactXMLItem *> shown = m_book->arrangedContacts();
    QList<ContactXMLItem *> contacts;
    for (int r : rows)
        if (r >= 0 && r < shown.size())
            contacts << shown[r];
    if (contacts.isEmpty())
        return false;
    if (KTCMGroupListUtil::isDistinctGroup(g)) {
        // Moving into a folder takes the contacts out of their folders: ask.
        bool fromOtherFolder = false;
        for (ContactXMLItem *c : contacts)
            if (GroupInfItem *f = KTCMGroupListUtil::folderForContact(c); f && f != g)
                fromOtherFolder = true;
        if (fromOtherFolder &&
            !KTCMMainWindow::confirm(KTCMAddressBook::formatted(
                vp::localizedString(QStringLiteral("Move To Folder Message Text")), g->groupName())))
            return false;
    }
    KTCMUndoManager *undo = m_book->undoManager();
    undo->beginUndoGrouping();
    undo->setActionName(undoName("KTCM Add Item To Group"));
    for (ContactXMLItem *c : contacts)
        KTCMGroupListUtil::assignContactToGroup(c, g);
    m_book->managedObjectContext()->processPendingChanges();
    undo->endUndoGrouping();
    return true;
}

bool KTCMGroupSidebar::canDropGroupRow(int from, int to) const
{
    const QList<GroupInfItem *> all = KTCMGroupListUtil::groups(m_book->managedObjectContext());
    if (from < 0 || from >= all.size() || to < 0 || to > all.size() || to == from || to == from + 1)
        return false;
    const int kind = all[from]->groupTypeIDValue();
    if (kind != GroupInfItem::Folder && kind != GroupInfItem::Tag && kind != GroupInfItem::Smart)
        return false;
    // The place before row `to` must lie inside the run of the same kind.
    const bool afterSame = to > 0 && all[to - 1]->groupTypeIDValue() == kind;
    const bool beforeSame = to < all.size() && all[to]->groupTypeIDValue() == kind;
    return afterSame || beforeSame;
}

bool KTCMGroupSidebar::dropGroupRow(int from, int to)
{
    if (!canDropGroupRow(from, to))
        return false;
    vp::ManagedObjectContext *moc = m_book->managedObjectContext();
    GroupInfItem *g = KTCMGroupListUtil::groups(moc).at(from);
    KTCMUndoManager *undo = m_book->undoManager();
    undo->beginUndoGrouping();
    undo->setActionName(undoName("KTCM Move Group"));
    KTCMGroupListUtil::moveGroupFrom(from, to, moc);
    moc->processPendingChanges();
    undo->endUndoGrouping();
    m_book->selectGroup(g);
    m_book->groupsDidChange();
    return true;
}

QStringList KTCMGroupSidebar::mimeTypes() const
{
    return {vp::Pasteboard::mimeTypeForType(IndexType)};
}

QMimeData *KTCMGroupSidebar::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    if (items.isEmpty())
        return nullptr;
    auto *mime = new QMimeData;
    vp::Pasteboard::setPropertyList(mime, IndexType,
                                    QVariantList{QStringLiteral("group"), indexOfTopLevelItem(items.first())});
    return mime;
}

int KTCMGroupSidebar::groupRowOf(const QMimeData *mime) const
{
    const QVariantList list = vp::Pasteboard::propertyList(mime, IndexType).toList();
    if (list.size() != 2 || list.first().toString() != QLatin1String("group"))
        return -1;
    bool ok = false;
    const int row = list[1].toInt(&ok);
    return ok ? row : -1;
}

int KTCMGroupSidebar::dropTargetRow(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return topLevelItemCount();
    const QRect r = visualRect(index);
    return pos.y() < r.center().y() ? index.row() : index.row() + 1;
}

QList<int> KTCMGroupSidebar::contactRowsOf(const QMimeData *mime) const
{
    QList<int> rows;
    const QVariantList list = vp::Pasteboard::propertyList(mime, IndexType).toList();
    if (list.isEmpty() || list.first().toString() != QLatin1String("contact"))
        return rows;
    for (qsizetype i = 1; i < list.size(); ++i) {
        bool ok = false;
        const int r = list[i].toInt(&ok);
        if (ok)
            rows << r;
    }
    return rows;
}

void KTCMGroupSidebar::dragEnterEvent(QDragEnterEvent *event)
{
    if (!contactRowsOf(event->mimeData()).isEmpty() || groupRowOf(event->mimeData()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void KTCMGroupSidebar::dragMoveEvent(QDragMoveEvent *event)
{
    if (const int from = groupRowOf(event->mimeData()); from >= 0) {
        if (canDropGroupRow(from, dropTargetRow(event->position().toPoint())))
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && KTCMGroupListUtil::canAssignContactsToGroup(groupAtRow(index.row())) &&
        !contactRowsOf(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void KTCMGroupSidebar::dropEvent(QDropEvent *event)
{
    if (const int from = groupRowOf(event->mimeData()); from >= 0) {
        if (dropGroupRow(from, dropTargetRow(event->position().toPoint())))
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && dropContactRows(contactRowsOf(event->mimeData()), index.row()))
        event->acceptProposedAction();
    else
        event->ignore();
}
