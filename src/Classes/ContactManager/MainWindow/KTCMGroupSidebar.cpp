// The group sidebar's rows, selection, font, keys and drag and drop.
#include "KTCMGroupSidebar.h"

#include "KTCMGroupListTableCellView.h"
#include "KTCMMainWindow.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMContactIndexPayload.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/Util/KTFontUtil.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Pasteboard.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include <algorithm>

namespace {

using Cell = KTCMGroupListTableCellView;
const QString IndexType = QStringLiteral("ContactXMLIndexType");

QString undoName(const char *key)
{
    return vp::localizedString(QString::fromLatin1(key), QStringLiteral("UndoStrings"));
}

// The icon of a group's kind (a system group's by its division).
QIcon iconForGroup(const GroupInfItem *g)
{
    const char *name = nullptr;
    switch (g->groupTypeIDValue()) {
    case GroupInfItem::System:
        switch (KTCMGroupListUtil::divisionOfSystemGroup(g)) {
        case KTCMGroupListUtil::Unclassified: name = "CMGV_LibUnclassifiedTemplate"; break;
        case KTCMGroupListUtil::Duplicates: name = "CMGV_LivDuplicateCheckerTemplate"; break;
        default: name = "CMGV_LibAllRecordTemplate"; break;
        }
        break;
    case GroupInfItem::Tag: name = "CMGV_LibTaggedTemplate"; break;
    case GroupInfItem::Smart: name = "CMGV_LibSmartGroupTemplate"; break;
    case GroupInfItem::Search: name = "CMGV_LivSearchTemplate"; break;
    case GroupInfItem::Folder: name = "CMGV_LibFolderTemplate"; break;
    default: return {};
    }
    static QHash<QString, QIcon> cache;
    const QString key = QString::fromLatin1(name);
    auto it = cache.find(key);
    if (it == cache.end()) {
        const QString path = vp::Paths::findResource(QStringLiteral("images/") + key + QStringLiteral(".svg"));
        it = cache.insert(key, path.isEmpty() ? QIcon() : QIcon(path));
    }
    return *it;
}

// Where a group is listed: its section (0 groups, 1 tags, 2 smart groups)
// and its place there. The all-contacts group leads the first section, the
// folders follow it, then the other system groups; within a place, by number.
int placeOf(const GroupInfItem *g)
{
    switch (g->groupTypeIDValue()) {
    case GroupInfItem::Folder: return 1;
    case GroupInfItem::System:
        return KTCMGroupListUtil::divisionOfSystemGroup(g) == KTCMGroupListUtil::AllContacts ? 0 : 2;
    case GroupInfItem::Tag: return 10;
    case GroupInfItem::Smart: return 20;
    case GroupInfItem::Search: return 21;
    default: return 2;
    }
}

int sectionOf(const GroupInfItem *g)
{
    return placeOf(g) / 10;
}

} // namespace

KTCMGroupSidebar::KTCMGroupSidebar(KTCMAddressBook *book, QWidget *parent)
    : QTreeWidget(parent), m_book(book), m_cell(new KTCMGroupListTableCellView(this))
{
    setObjectName(QStringLiteral("GroupList"));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setUniformRowHeights(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setItemDelegate(m_cell);
    m_cell->setNameCheck([this](const QModelIndex &index, const QString &name) { return isAcceptableName(index, name); });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { itemRenamed(item); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (m_reloading || !item || item->data(0, Cell::KindRole).toInt() == Cell::HeaderKind)
            return;
        m_changingCurrent = true;
        m_book->selectGroupID(item->data(0, Cell::GroupIDRole).toLongLong());
        m_changingCurrent = false;
    });
    auto &center = vp::NotificationCenter::defaultCenter();
    for (const char *name : {KTCMDocumentGroupsChangedNotification, KTCMDocumentArrangedContactsChangedNotification})
        center.addObserver(this, QString::fromLatin1(name), m_book, [this](const vp::Notification &n) {
            // Undo and redo can bring groups back: rebuild when the set differs.
            const qsizetype rows = KTCMGroupListUtil::groups(m_book->managedObjectContext()).size() +
                                   (m_book->searchGroup() ? 1 : 0) + 3;
            if (n.name != QLatin1String(KTCMDocumentGroupsChangedNotification) && topLevelItemCount() == rows) {
                // Another part of the window chose the group: its row follows.
                if (!m_changingCurrent && groupAtRow(currentIndex().row()) != m_book->selectedGroup()) {
                    m_reloading = true;
                    if (QTreeWidgetItem *item = topLevelItem(rowOfGroup(m_book->selectedGroup())))
                        setCurrentItem(item);
                    m_reloading = false;
                }
                return;
            }
            // Choosing a group can end the search: its row goes after the
            // choice is complete, not under the tree's own signal.
            if (m_changingCurrent)
                QMetaObject::invokeMethod(this, &KTCMGroupSidebar::reloadData, Qt::QueuedConnection);
            else
                reloadData();
        });
    center.addObserver(this, QStringLiteral("KTCMSettingDidChange"), nullptr,
                       [this](const vp::Notification &) { applyListFont(); });
    applyListFont();
    reloadData();
}

KTCMGroupSidebar::~KTCMGroupSidebar()
{
    vp::NotificationCenter::defaultCenter().removeObserver(this);
}

void KTCMGroupSidebar::applyListFont()
{
    const QVariantMap input = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTInputSettings"));
    QFont f = KTFontUtil::qtFontWithListFontSetting(font());
    const int stored = input.value(QStringLiteral("ListFontSize")).toInt();
    const int size = stored > 0 && stored < 100 ? stored : 13;
    f.setPixelSize(size);
    QTreeWidget::setFont(f);
    m_cell->setTextHeight(size + 5);
    doItemsLayout();
}

void KTCMGroupSidebar::addHeaderRow(const char *key)
{
    auto *item = new QTreeWidgetItem(this, QStringList{vp::localizedString(QString::fromLatin1(key))});
    item->setData(0, Cell::KindRole, Cell::HeaderKind);
    item->setData(0, Cell::GroupIDRole, qint64(-1));
    // Headers take no click, no key, no drag and no drop.
    item->setFlags(Qt::NoItemFlags);
}

QTreeWidgetItem *KTCMGroupSidebar::addGroupRow(GroupInfItem *g)
{
    auto *item = new QTreeWidgetItem(this, QStringList{KTCMGroupListUtil::shownGroupName(g)});
    const int kind = g->groupTypeIDValue();
    item->setData(0, Cell::GroupIDRole, qint64(g->groupIDValue()));
    item->setData(0, Cell::KindRole, kind);
    // Folders and the unclassified group sit under the all-contacts group.
    item->setData(0, Cell::IndentedRole,
                  kind == GroupInfItem::Folder ||
                      (kind == GroupInfItem::System &&
                       KTCMGroupListUtil::divisionOfSystemGroup(g) == KTCMGroupListUtil::Unclassified));
    item->setIcon(0, iconForGroup(g));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const bool ownGroup = kind == GroupInfItem::Tag || kind == GroupInfItem::Smart || kind == GroupInfItem::Folder;
    // Tags, smart groups and folders are renamed in place and dragged; system
    // groups and the search group never.
    if (ownGroup)
        flags |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    if (KTCMGroupListUtil::canAssignContactsToGroup(g))
        flags |= Qt::ItemIsDropEnabled;
    item->setFlags(flags);
    return item;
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
    std::stable_sort(shown.begin(), shown.end(),
                     [](const GroupInfItem *a, const GroupInfItem *b) { return placeOf(a) < placeOf(b); });
    const char *headers[] = {"GroupListView_LabelGroup", "GroupListView_LabelUserGroup", "GroupListView_LabelSmartGroup"};
    int *headerRows[] = {&m_groupLabelRow, &m_userGroupLabelRow, &m_smartGroupLabelRow};
    for (int section = 0; section < 3; ++section) {
        *headerRows[section] = topLevelItemCount();
        addHeaderRow(headers[section]);
        for (GroupInfItem *g : shown)
            if (sectionOf(g) == section)
                if (QTreeWidgetItem *item = addGroupRow(g); g == selected)
                    current = item;
    }
    if (current)
        setCurrentItem(current);
    m_reloading = false;
}

bool KTCMGroupSidebar::isLabelRow(int row) const
{
    return row == m_groupLabelRow || row == m_userGroupLabelRow || row == m_smartGroupLabelRow;
}

int KTCMGroupSidebar::arrangedIndexForRow(int row) const
{
    // The stored position of the first stored group on this row or below it.
    const QList<GroupInfItem *> all = KTCMGroupListUtil::groups(m_book->managedObjectContext());
    for (int r = qMax(0, row); r < topLevelItemCount(); ++r)
        if (const qsizetype i = all.indexOf(groupAtRow(r)); i >= 0)
            return int(i);
    return int(all.size());
}

qint64 KTCMGroupSidebar::selectedGroupID() const
{
    const GroupInfItem *g = m_book->selectedGroup();
    return g ? qint64(g->groupIDValue()) : -1;
}

void KTCMGroupSidebar::selectGroupID(qint64 groupID)
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = topLevelItem(i);
        if (item->data(0, Cell::KindRole).toInt() == Cell::HeaderKind ||
            item->data(0, Cell::GroupIDRole).toLongLong() != groupID)
            continue;
        if (currentItem() == item)
            m_book->selectGroupID(groupID);
        else
            setCurrentItem(item);
        return;
    }
}

GroupInfItem *KTCMGroupSidebar::groupAtRow(int row) const
{
    QTreeWidgetItem *item = topLevelItem(row);
    if (!item || item->data(0, Cell::KindRole).toInt() == Cell::HeaderKind)
        return nullptr;
    const qint64 id = item->data(0, Cell::GroupIDRole).toLongLong();
    if (GroupInfItem *search = m_book->searchGroup(); search && search->groupIDValue() == id)
        return search;
    return KTCMGroupListUtil::findGroupInfItemByID(id, m_book->managedObjectContext());
}

int KTCMGroupSidebar::rowOfGroup(const GroupInfItem *group) const
{
    if (!group)
        return -1;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (groupAtRow(i) == group)
            return i;
    return -1;
}

void KTCMGroupSidebar::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && state() != EditingState) {
        if (validateCommandForRow(QStringLiteral("delete:"), currentIndex().row()))
            deleteGroupAtRow(currentIndex().row());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void KTCMGroupSidebar::mousePressEvent(QMouseEvent *event)
{
    // The option button of the selected smart or search group opens its menu.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid() && index == currentIndex() &&
        Cell::hasOptionButton(index)) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = visualRect(index);
        if (m_cell->optionButtonRect(option, index).contains(event->position().toPoint())) {
            std::unique_ptr<QMenu> menu(optionMenuForRow(index.row()));
            menu->exec(viewport()->mapToGlobal(event->position().toPoint()));
            event->accept();
            return;
        }
    }
    QTreeWidget::mousePressEvent(event);
}

void KTCMGroupSidebar::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());   // viewport coordinates
    std::unique_ptr<QMenu> menu(index.isValid() ? contextMenuForRow(index.row()) : nullptr);
    if (!menu)
        return;
    menu->exec(event->globalPos());
}

// Dragging.

QStringList KTCMGroupSidebar::mimeTypes() const
{
    return {vp::Pasteboard::mimeTypeForType(IndexType)};
}

QMimeData *KTCMGroupSidebar::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    if (items.isEmpty() || isLabelRow(indexOfTopLevelItem(items.first())))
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

bool KTCMGroupSidebar::hasContactPayload(const QMimeData *mime) const
{
    return KTCMContactIndexPayload::isContactPayload(vp::Pasteboard::propertyList(mime, IndexType).toList());
}

int KTCMGroupSidebar::dropTargetRow(const QPoint &pos) const
{
    const QModelIndex index = indexAt(pos);
    if (!index.isValid())
        return topLevelItemCount();
    const QRect r = visualRect(index);
    return pos.y() < r.center().y() ? index.row() : index.row() + 1;
}

void KTCMGroupSidebar::dragEnterEvent(QDragEnterEvent *event)
{
    const bool ownGroup = groupRowOf(event->mimeData()) >= 0 && event->source() == this;
    if (ownGroup || hasContactPayload(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KTCMGroupSidebar::dragMoveEvent(QDragMoveEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (const int from = groupRowOf(event->mimeData()); from >= 0) {
        if (event->source() == this && canDropGroupRow(from, dropTargetRow(pos)))
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    const QModelIndex index = indexAt(pos);
    if (index.isValid() && KTCMGroupListUtil::canAssignContactsToGroup(groupAtRow(index.row())) &&
        hasContactPayload(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void KTCMGroupSidebar::dropEvent(QDropEvent *event)
{
    const QPoint pos = event->position().toPoint();
    bool done = false;
    if (const int from = groupRowOf(event->mimeData()); from >= 0)
        done = event->source() == this && dropGroupRow(from, dropTargetRow(pos));
    else if (const QModelIndex index = indexAt(pos); index.isValid())
        done = dropContacts(event->mimeData(), index.row(), event->source());
    if (done)
        event->acceptProposedAction();
    else
        event->ignore();
}

bool KTCMGroupSidebar::dropContacts(const QMimeData *mime, int groupRow, const QObject *source)
{
    // Contacts come only from the lists of this window: another window's
    // identities mean nothing in this book.
    const auto *sourceWidget = qobject_cast<const QWidget *>(source);
    if (!mime || !sourceWidget || sourceWidget->window() != window())
        return false;
    const QList<ContactXMLItem *> contacts = KTCMContactIndexPayload::contactsIn(
        vp::Pasteboard::propertyList(mime, IndexType).toList(), m_book->contacts());
    return assignDroppedContacts(contacts, groupRow);
}

bool KTCMGroupSidebar::assignDroppedContacts(const QList<ContactXMLItem *> &contacts, int groupRow)
{
    GroupInfItem *g = groupAtRow(groupRow);
    if (!KTCMGroupListUtil::canAssignContactsToGroup(g) || contacts.isEmpty())
        return false;
    const bool intoFolder = KTCMGroupListUtil::isDistinctGroup(g);
    // Contacts from several folders all leave theirs: ask once.
    if (intoFolder && !KTCMGroupListUtil::contactsAreInSingleFolder(contacts) &&
        !KTCMMainWindow::confirm(KTCMAddressBook::formatted(
            vp::localizedString(QStringLiteral("Move To Folder Message Text")), KTCMGroupListUtil::shownGroupName(g))))
        return false;
    KTCMUndoManager *undo = m_book->undoManager();
    undo->beginUndoGrouping();
    undo->setActionName(undoName("KTCM Add Item To Group"));
    for (ContactXMLItem *c : contacts)
        KTCMGroupListUtil::assignContactToGroup(c, g);
    m_book->managedObjectContext()->processPendingChanges();
    undo->endUndoGrouping();
    // The list shows where the contacts went.
    if (intoFolder)
        selectGroupID(g->groupIDValue());
    return true;
}
