// The display-item editor's lists and their drag data.
#include "KTCMDispItemTableModels.h"

#include "Classes/Util/KTCMShowOriginalValueFormatter.h"
#include "KTLog/KTLogLevel.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/UI/ArrayController.h"
#include "Platform/UI/Pasteboard.h"

#include <QColor>
#include <QMimeData>

#include <algorithm>

namespace {

// The list a drag left from: this process's own marker beside the items.
QString sourceType()
{
    return QStringLiteral("KTCMDispItemSourceList");
}

} // namespace

namespace KTCMDispItemPasteboard {

// The type name that the drag source, the drop handlers and identifiers all use; mimeTypes passes
// it through vp::Pasteboard to get the form Qt expects.
QString type()
{
    return QStringLiteral("KTCMDispItemPboardType");
}

QMimeData *mimeData(const QList<KTCMDispItem> &items, const void *source)
{
    QVariantList dictionaries;
    // Items travel as dictionaries, so the archive holds plain lists and maps and can be read back
    // with the property-list classes alone.
    for (const KTCMDispItem &item : items)
        dictionaries << item.dictionary();
    const auto archived = vp::KeyedArchiver::archivedData(dictionaries);
    if (!archived) {
        KTLogError(QStringLiteral("Error Occurs During Archiving code=%1 description=%2 ")
                       .arg(archived.error().code())
                       .arg(archived.error().localizedDescription()));
        return nullptr;
    }
    auto *mime = new QMimeData;
    vp::Pasteboard::setData(mime, type(), archived.value());
    // The address goes along as hex text (0x1f40 becomes "1f40"). It is only compared in isFrom,
    // never turned back into a pointer, so a list that no longer exists does no harm here.
    vp::Pasteboard::setData(mime, sourceType(), QByteArray::number(quintptr(source), 16));
    return mime;
}

QStringList identifiers(const QMimeData *mime)
{
    if (!mime || !vp::Pasteboard::hasType(mime, type()))
        return {};
    const auto read = vp::KeyedUnarchiver::unarchivedObject(vp::Pasteboard::data(mime, type()),
                                                            vp::KeyedUnarchiver::propertyListClasses());
    if (!read) {
        KTLogError(QStringLiteral("Error Occurs During Initializing Unarchiver code=%1 description=%2 ")
                       .arg(read.error().code())
                       .arg(read.error().localizedDescription()));
        return {};
    }
    QStringList ids;
    // Drag order is kept. A value that is not a list gives no entries, and an entry without an
    // identifier is skipped instead of failing the whole drop. Names in the dictionaries are
    // ignored.
    for (const QVariant &entry : read.value().toList()) {
        const QString id = entry.toMap().value(QStringLiteral("identifier")).toString();
        if (!id.isEmpty())
            ids << id;
    }
    return ids;
}

bool isFrom(const QMimeData *mime, const void *source)
{
    return mime && vp::Pasteboard::data(mime, sourceType()) == QByteArray::number(quintptr(source), 16);
}

} // namespace KTCMDispItemPasteboard

// The controller holds identifiers, not items; names and flags are looked up in the setting each
// time they are needed.
KTCMDispItemListModel::KTCMDispItemListModel(QObject *parent) : vp::ArrayTableModel(new vp::ArrayController, parent)
{
    // The controller is created before this object can act as a parent, so it is handed over here
    // and deleted with the model.
    controller()->setParent(this);
    vp::ArrayColumn column;
    // The column receives the identifier and not its row, so the row is looked up first.
    column.value = [this](const QVariant &identifier, int role) {
        return itemData(controller()->indexOfArrangedObject(identifier), role);
    };
    setColumns({column});
}

// The setting is not owned; null empties the list.
void KTCMDispItemListModel::setDispItemSetting(KTCMBaseDispItemSetting *setting)
{
    m_setting = setting;
    reload();
}

void KTCMDispItemListModel::reload()
{
    QVariantList identifiers;
    if (m_setting)
        for (const KTCMDispItem &item : m_setting->displayItems())
            identifiers << item.identifier();
    controller()->setContent(identifiers);
}

QVariant KTCMDispItemListModel::itemData(int row, int role) const
{
    // Rows date from the last reload while items are read live from the setting, so both bounds
    // are checked. With 5 rows still listed and 3 items left in the setting, row 4 gives an empty
    // value.
    if (!m_setting || row < 0 || row >= rowCount() || row >= m_setting->displayItems().size())
        return {};
    const KTCMDispItem item = m_setting->displayItems().at(row);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return item.name();
    case Qt::ToolTipRole:
    case OriginalNameRole: return item.originalName();
    case Qt::UserRole: return item.identifier();
    default: return {};
    }
}

bool KTCMDispItemListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !m_setting || index.row() < 0 || index.row() >= rowCount())
        return false;
    // Works on a copy of the list: the renamed item replaces its old entry and the whole list is
    // written back, so order and length stay the same.
    QList<KTCMDispItem> items = m_setting->displayItems();
    if (index.row() >= items.size())
        return false;
    KTCMDispItem renamed = items.at(index.row());
    if (!renamed.editable())
        return false;
    renamed.setDispItemSetting(m_setting);
    // Trimming comes first, so a name of blanks only counts as empty and turns into the default
    // name.
    KTCMShowOriginalValueFormatter shown;
    shown.setOrignalValue(renamed.originalName());
    renamed.setName(shown.stringForObjectValue(value.toString().trimmed()));
    items[index.row()] = renamed;
    m_setting->setDisplayItems(items);
    // A rename leaves the identifiers unchanged, so a reload would find no difference to report;
    // the view has to be told here.
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags KTCMDispItemListModel::flags(const QModelIndex &index) const
{
    // Only the area outside the rows takes drops, which to Qt means between items and never onto
    // one.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (m_setting && index.row() < rowCount() && index.row() < m_setting->displayItems().size() &&
        m_setting->displayItems().at(index.row()).editable())
        f |= Qt::ItemIsEditable;
    return f;
}

QStringList KTCMDispItemListModel::mimeTypes() const
{
    return {vp::Pasteboard::mimeTypeForType(KTCMDispItemPasteboard::type())};
}

QMimeData *KTCMDispItemListModel::mimeData(const QModelIndexList &indexes) const
{
    if (!m_setting)
        return nullptr;
    QList<int> rows;
    for (const QModelIndex &i : indexes)
        if (i.isValid() && !rows.contains(i.row()))
            rows << i.row();
    // Indexes arrive in selection order. Sorting makes rows picked as 3, then 1 travel as 1, 3,
    // the order in which they are shown.
    std::sort(rows.begin(), rows.end());
    QList<KTCMDispItem> items;
    const QList<KTCMDispItem> shown = m_setting->displayItems();
    for (int r : rows)
        if (r < shown.size())
            items << shown.at(r);
    // Null makes Qt start no drag. The source recorded is this model, not its view, so isFrom must
    // be given the same pointer.
    return items.isEmpty() ? nullptr : KTCMDispItemPasteboard::mimeData(items, this);
}

KTCMAvailableDispItemModel::KTCMAvailableDispItemModel(QObject *parent) : QAbstractListModel(parent) {}

void KTCMAvailableDispItemModel::setItems(const QList<KTCMDispItem> &items)
{
    beginResetModel();
    m_items = items;
    endResetModel();
}

bool KTCMAvailableDispItemModel::isDisplayed(int row) const
{
    // Looks the item up in the setting on each call, so the answer is current without a reload.
    // Without a setting nothing counts as displayed.
    return m_setting && row >= 0 && row < m_items.size() && m_setting->displayItems().contains(m_items.at(row));
}

void KTCMAvailableDispItemModel::refresh()
{
    // Gray text and drag flags depend on the setting, not on m_items, so the view must be told to
    // redraw after the displayed items change. An empty list has no first index to report.
    if (!m_items.isEmpty())
        emit dataChanged(index(0), index(int(m_items.size()) - 1));
}

int KTCMAvailableDispItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant KTCMAvailableDispItemModel::data(const QModelIndex &index, int role) const
{
    if (index.row() < 0 || index.row() >= m_items.size())
        return {};
    switch (role) {
    // The default name, even when the displayed list shows the item under a custom one.
    case Qt::DisplayRole: return m_items.at(index.row()).originalName();
    case Qt::UserRole: return m_items.at(index.row()).identifier();
    case Qt::ForegroundRole: return isDisplayed(index.row()) ? QVariant(QColor(Qt::gray)) : QVariant();
    default: return {};
    }
}

Qt::ItemFlags KTCMAvailableDispItemModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A displayed item can still be selected but not dragged.
    if (!isDisplayed(index.row()))
        f |= Qt::ItemIsDragEnabled;
    return f;
}

QStringList KTCMAvailableDispItemModel::mimeTypes() const
{
    return {vp::Pasteboard::mimeTypeForType(KTCMDispItemPasteboard::type())};
}

QMimeData *KTCMAvailableDispItemModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    // A selection may mix displayed and free items; only the free ones go into the drag.
    for (const QModelIndex &i : indexes)
        if (i.isValid() && !rows.contains(i.row()) && !isDisplayed(i.row()))
            rows << i.row();
    std::sort(rows.begin(), rows.end());
    QList<KTCMDispItem> items;
    for (int r : rows)
        items << m_items.at(r);
    return items.isEmpty() ? nullptr : KTCMDispItemPasteboard::mimeData(items, this);
}
