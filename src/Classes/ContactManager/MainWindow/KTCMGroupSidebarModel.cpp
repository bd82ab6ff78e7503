// The group sidebar's rows: their order, keys, texts, icons and flags, and
// the drag data of a group row.
#include "KTCMGroupSidebarModel.h"

#include "KTCMGroupListTableCellView.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "GroupInfItem.h"
#include "Classes/ContactManager/Document/KTCMBookSearchGroup.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Store/KeyValueCoding.h"
#include "Platform/Store/ManagedObject.h"
#include "Platform/UI/ArrayController.h"
#include "Platform/UI/Pasteboard.h"

#include <QApplication>
#include <QMimeData>
#include <QTimer>

#include <algorithm>

namespace {

using Cell = KTCMGroupListTableCellView;

const QString HeaderKeyPrefix = QStringLiteral("header:");

// A row's content in the controller: a header's key, or the group itself, so
// that a group keeps its row through renames, moves and renumbering.
QVariant rowObject(GroupInfItem *g)
{
    return QVariant::fromValue(static_cast<vp::ManagedObject *>(g));
}

// The key of a row's texts: a header's key, or the group's address.
QString rowKey(const QVariant &object)
{
    if (const vp::KeyValueCoding *o = vp::keyValueObject(object))
        return QStringLiteral("group:") + QString::number(quintptr(o), 16);
    return object.toString();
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

int sectionOf(int place)
{
    return place / 10;
}

} // namespace

KTCMGroupSidebarModel::KTCMGroupSidebarModel(KTCMAddressBook *book, RenameFunction rename, QObject *parent)
    : vp::ArrayTableModel(new vp::ArrayController, parent), m_book(book), m_rename(std::move(rename))
{
    controller()->setParent(this);
    vp::ArrayColumn column;
    column.value = [this](const QVariant &key, int role) { return rowData(key, role); };
    column.setValue = [this](const QVariant &key, const QVariant &value) { return renameRow(key, value); };
    setColumns({column});
    setMimeDataProvider([this](const QVariantList &keys) { return dragData(keys); });
    reload();
}

void KTCMGroupSidebarModel::reload()
{
    // A step of a fill shows more of the rows last read; anything else reads
    // the book's groups again.
    const bool step = m_stepDue && m_shownGroups >= 0;
    m_stepDue = false;
    if (!step)
        readRows();
    // Many rows to add: they come a batch a turn.
    const qsizetype groupRows = m_allKeys.size() - 3;
    const qsizetype shownRows = std::max(0, rowCount() - 3);
    if (step)
        m_shownGroups += FillBatch;
    else if (m_shownGroups < 0 && groupRows - shownRows > FillBatch)
        m_shownGroups = int(shownRows) + FillBatch;
    if (m_shownGroups >= groupRows)
        m_shownGroups = -1;
    showRows();
}

void KTCMGroupSidebarModel::readRows()
{
    QList<GroupInfItem *> shown = KTCMGroupListUtil::groups(m_book->managedObjectContext());
    // The search group, when a search is shown, comes last.
    GroupInfItem *search = m_book->searchGroups().searchGroup();
    if (search)
        shown << search;
    // Each group's place, read once: the sort and the sections go by it.
    QList<QPair<int, GroupInfItem *>> placed;
    placed.reserve(shown.size());
    for (GroupInfItem *g : std::as_const(shown))
        placed.append({placeOf(g), g});
    std::stable_sort(placed.begin(), placed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    static const char *const headers[] = {"GroupListView_LabelGroup", "GroupListView_LabelUserGroup",
                                          "GroupListView_LabelSmartGroup"};
    QHash<QString, Row> rows;
    QHash<const vp::KeyValueCoding *, GroupInfItem *> groups;
    QVariantList keys;
    keys.reserve(placed.size() + 3);
    qsizetype next = 0; // the first group of the section, in place order
    for (int section = 0; section < 3; ++section) {
        const QString headerKey = HeaderKeyPrefix + QString::fromLatin1(headers[section]);
        Row &header = rows[headerKey];
        header.name = vp::localizedString(QString::fromLatin1(headers[section]));
        header.kind = Cell::HeaderKind;
        // Headers take no click, no key, no drag and no drop.
        header.flags = Qt::NoItemFlags;
        keys << headerKey;
        for (; next < placed.size() && sectionOf(placed.at(next).first) == section; ++next) {
            GroupInfItem *g = placed.at(next).second;
            const QVariant object = rowObject(g);
            if (g != search)
                groups.insert(vp::keyValueObject(object), g);
            Row &row = rows[rowKey(object)];
            row.name = KTCMGroupListUtil::shownGroupName(g);
            row.icon = iconForGroup(g);
            row.kind = g->groupTypeIDValue();
            row.groupID = qint64(g->groupIDValue());
            // Folders and the unclassified group sit under the all-contacts group.
            row.indented = row.kind == GroupInfItem::Folder ||
                           (row.kind == GroupInfItem::System &&
                            KTCMGroupListUtil::divisionOfSystemGroup(g) == KTCMGroupListUtil::Unclassified);
            row.flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            // Tags, smart groups and folders are renamed in place and dragged;
            // system groups and the search group never.
            if (row.kind == GroupInfItem::Tag || row.kind == GroupInfItem::Smart || row.kind == GroupInfItem::Folder)
                row.flags |= Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
            if (KTCMGroupListUtil::canAssignContactsToGroup(g))
                row.flags |= Qt::ItemIsDropEnabled;
            keys << object;
        }
    }
    // The texts are in place before the rows that show them are reported.
    m_rows = rows;
    m_groups = groups;
    m_allKeys = keys;
}

void KTCMGroupSidebarModel::showRows()
{
    // The headers and, while filling, the first m_shownGroups group rows.
    QVariantList keys;
    int groupsShown = 0, section = 0;
    for (const QVariant &key : std::as_const(m_allKeys)) {
        if (key.typeId() == QMetaType::QString) {
            m_headerRows[section++] = int(keys.size());
            keys << key;
        } else if (m_shownGroups < 0 || groupsShown < m_shownGroups) {
            keys << key;
            ++groupsShown;
        }
    }
    controller()->setContent(keys);
    if (m_shownGroups >= 0 && !m_stepScheduled) {
        m_stepScheduled = true;
        QTimer::singleShot(0, this, [this] {
            m_stepScheduled = false;
            m_stepDue = true;
            emit fillStepDue();
            if (m_stepDue)
                reload();
        });
    }
}

QVariant KTCMGroupSidebarModel::rowData(const QVariant &key, int role) const
{
    const auto it = m_rows.constFind(rowKey(key));
    if (it == m_rows.cend())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return it->name;
    case Qt::DecorationRole: return it->icon.isNull() ? QVariant() : QVariant(it->icon);
    case Cell::KindRole: return it->kind;
    case Cell::GroupIDRole: return it->groupID;
    case Cell::IndentedRole: return it->indented;
    default: return {};
    }
}

bool KTCMGroupSidebarModel::renameRow(const QVariant &key, const QVariant &value)
{
    const int row = controller()->indexOfArrangedObject(key);
    GroupInfItem *g = groupAtRow(row);
    const QString name = value.toString();
    if (!g || name == KTCMGroupListUtil::shownGroupName(g))
        return false;
    if (!m_rename || !m_rename(g, name)) {
        // The editor refuses such names; a name set another way stays unstored.
        QApplication::beep();
        return false;
    }
    reload();
    return true;
}

QMimeData *KTCMGroupSidebarModel::dragData(const QVariantList &keys) const
{
    if (keys.isEmpty())
        return nullptr;
    const int row = controller()->indexOfArrangedObject(keys.first());
    if (row < 0 || isLabelRow(row))
        return nullptr;
    auto *mime = new QMimeData;
    vp::Pasteboard::setPropertyList(mime, QStringLiteral("ContactXMLIndexType"), QVariantList{QStringLiteral("group"), row});
    return mime;
}

Qt::ItemFlags KTCMGroupSidebarModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const auto it = m_rows.constFind(rowKey(objectAt(index.row())));
    return it == m_rows.cend() ? Qt::NoItemFlags : it->flags;
}

bool KTCMGroupSidebarModel::isLabelRow(int row) const
{
    return row == m_headerRows[0] || row == m_headerRows[1] || row == m_headerRows[2];
}

GroupInfItem *KTCMGroupSidebarModel::groupAtRow(int row) const
{
    // The row's object is compared, never followed: the search group is the
    // book's current one, a stored group one of the book's groups when the
    // rows were read (the context keeps its objects, deleted ones too) that
    // it has not deleted since.
    const vp::KeyValueCoding *object = vp::keyValueObject(objectAt(row));
    if (!object)
        return nullptr;
    if (GroupInfItem *search = m_book->searchGroups().searchGroup();
        search && static_cast<const vp::KeyValueCoding *>(static_cast<vp::ManagedObject *>(search)) == object)
        return search;
    GroupInfItem *g = m_groups.value(object);
    return g && !g->isDeleted() && g->managedObjectContext() == m_book->managedObjectContext() ? g : nullptr;
}

int KTCMGroupSidebarModel::rowOfGroup(const GroupInfItem *group) const
{
    return group ? controller()->indexOfArrangedObject(rowObject(const_cast<GroupInfItem *>(group))) : -1;
}
