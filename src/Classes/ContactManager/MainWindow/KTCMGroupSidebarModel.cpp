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

int sectionOf(const GroupInfItem *g)
{
    return placeOf(g) / 10;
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
    QList<GroupInfItem *> shown = KTCMGroupListUtil::groups(m_book->managedObjectContext());
    // The search group, when a search is shown, comes last.
    if (GroupInfItem *search = m_book->searchGroups().searchGroup())
        shown << search;
    std::stable_sort(shown.begin(), shown.end(),
                     [](const GroupInfItem *a, const GroupInfItem *b) { return placeOf(a) < placeOf(b); });
    static const char *const headers[] = {"GroupListView_LabelGroup", "GroupListView_LabelUserGroup",
                                          "GroupListView_LabelSmartGroup"};
    QHash<QString, Row> rows;
    QVariantList keys;
    for (int section = 0; section < 3; ++section) {
        m_headerRows[section] = int(keys.size());
        const QString headerKey = HeaderKeyPrefix + QString::fromLatin1(headers[section]);
        Row &header = rows[headerKey];
        header.name = vp::localizedString(QString::fromLatin1(headers[section]));
        header.kind = Cell::HeaderKind;
        // Headers take no click, no key, no drag and no drop.
        header.flags = Qt::NoItemFlags;
        keys << headerKey;
        for (GroupInfItem *g : std::as_const(shown)) {
            if (sectionOf(g) != section)
                continue;
            const QVariant object = rowObject(g);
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
    controller()->setContent(keys);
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
    // The row's object is compared, never followed: a group the book no
    // longer has is no row's group.
    const vp::KeyValueCoding *object = vp::keyValueObject(objectAt(row));
    if (!object)
        return nullptr;
    auto isRowObject = [object](GroupInfItem *g) {
        return static_cast<const vp::KeyValueCoding *>(static_cast<vp::ManagedObject *>(g)) == object;
    };
    if (GroupInfItem *search = m_book->searchGroups().searchGroup(); search && isRowObject(search))
        return search;
    for (GroupInfItem *g : KTCMGroupListUtil::groups(m_book->managedObjectContext()))
        if (isRowObject(g))
            return g;
    return nullptr;
}

int KTCMGroupSidebarModel::rowOfGroup(const GroupInfItem *group) const
{
    return group ? controller()->indexOfArrangedObject(rowObject(const_cast<GroupInfItem *>(group))) : -1;
}
