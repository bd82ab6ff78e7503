// The item model over an array controller: rows read and write through the
// columns' key paths or functions, sorting goes back to the controller, drags
// and drops go to the provider and handler its owner installs, and the view's
// selection model and the controller's selection follow each other without
// echoing. The model keeps its own copy of the arranged objects and reports a
// rearrangement as removed, moved and inserted rows, so that views keep their
// selection, current index and scroll position by themselves.

#include "Platform/UI/ArrayTableModel.h"

#include "Platform/Store/KeyValueCoding.h"
#include "Platform/UI/ArrayController.h"
#include "Platform/UI/RowDiff.h"

#include <QHash>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QPointer>

#include <algorithm>

namespace vp {

namespace {

// A bucket for matching objects by identity: objects by their address, every
// other value in one shared bucket compared by value.
quintptr identityBucket(const QVariant &v)
{
    return reinterpret_cast<quintptr>(keyValueObject(v));
}

} // namespace

struct ArrayTableModel::Impl {
    QPointer<ArrayController> controller;
    // The arranged objects as the views last heard of them.
    QVariantList rows;
    QList<ArrayColumn> columns;
    QPointer<QItemSelectionModel> selectionModel;
    bool syncing = false;
    std::function<QMimeData *(const QVariantList &)> mimeProvider;
    std::function<bool(const QMimeData *, int, Qt::DropAction)> dropHandler;
    QStringList dropTypes;
};

ArrayTableModel::ArrayTableModel(ArrayController *controller, QObject *parent)
    : QAbstractTableModel(parent), d(new Impl)
{
    d->controller = controller;
    d->rows = controller->arrangedObjects();
    connect(controller, &ArrayController::arrangedObjectsChanged, this,
            [this] { followArrangement(d->controller->arrangedObjects()); });
    connect(controller, &ArrayController::selectionChanged, this, [this] { pushSelectionToView(); });
}

ArrayTableModel::~ArrayTableModel() { delete d; }

ArrayController *ArrayTableModel::controller() const { return d->controller; }

void ArrayTableModel::setColumns(const QList<ArrayColumn> &columns)
{
    beginResetModel();
    d->columns = columns;
    endResetModel();
}

QList<ArrayColumn> ArrayTableModel::columns() const { return d->columns; }

QVariant ArrayTableModel::objectAt(int row) const
{
    return row >= 0 && row < d->rows.size() ? d->rows.at(row) : QVariant();
}

int ArrayTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(d->rows.size());
}

void ArrayTableModel::followArrangement(const QVariantList &arranged)
{
    // The view's selection model reports rows going and coming while the
    // model and the controller disagree: none of that goes to the controller,
    // which sends its own selection when the arrangement is done.
    const bool wasSyncing = d->syncing;
    d->syncing = true;

    // Every new object continues an old row of the same identity (value
    // equality for plain values); each old row at most one.
    QList<quintptr> oldKeys, newKeys;
    oldKeys.reserve(d->rows.size());
    newKeys.reserve(arranged.size());
    for (const QVariant &v : std::as_const(d->rows))
        oldKeys << identityBucket(v);
    for (const QVariant &v : arranged)
        newKeys << identityBucket(v);
    const RowDiff diff = RowDiff::compute(oldKeys, newKeys, [&](int i, int j) {
        return oldKeys.at(i) != 0 || valuesEqual(d->rows.at(i), arranged.at(j));
    });

    for (const auto &[first, last] : diff.removals) {
        beginRemoveRows({}, first, last);
        d->rows.remove(first, last - first + 1);
        endRemoveRows();
    }

    if (!diff.order.isEmpty()) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        QList<int> placeOf(diff.order.size());
        for (int n = 0; n < diff.order.size(); ++n)
            placeOf[diff.order.at(n)] = n;
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &i : before)
            after << index(placeOf.at(i.row()), i.column());
        QVariantList reordered;
        reordered.reserve(diff.order.size());
        for (int r : diff.order)
            reordered << d->rows.at(r);
        d->rows = reordered;
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // Insertions in ascending order; the rows that stayed take the new
    // value of their object as the walk passes them.
    for (const auto &[first, last] : diff.insertions) {
        beginInsertRows({}, first, last);
        for (int k = first; k <= last; ++k)
            d->rows.insert(k, arranged.at(k));
        endInsertRows();
    }
    for (int j = 0; j < arranged.size(); ++j)
        if (diff.oldOfNew.at(j) >= 0)
            d->rows[j] = arranged.at(j);

    // A rearrangement follows edits too: the rows that stayed may show other
    // values now.
    if (!d->rows.isEmpty() && !d->columns.isEmpty() && diff.anyKept())
        emit dataChanged(index(0, 0), index(int(d->rows.size()) - 1, int(d->columns.size()) - 1));
    d->syncing = wasSyncing;
}

int ArrayTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(d->columns.size());
}

QVariant ArrayTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= d->columns.size())
        return {};
    const ArrayColumn &c = d->columns.at(index.column());
    const QVariant object = objectAt(index.row());
    if (c.value)
        return c.value(object, role);
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && !c.keyPath.isEmpty())
        return valueForKeyPath(object, c.keyPath);
    return {};
}

bool ArrayTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() >= d->columns.size())
        return false;
    const ArrayColumn &c = d->columns.at(index.column());
    if (!c.setValue || !c.setValue(objectAt(index.row()), value))
        return false;
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant ArrayTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < d->columns.size())
        return d->columns.at(section).title;
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ArrayTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return d->dropHandler ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() < d->columns.size() && d->columns.at(index.column()).setValue)
        f |= Qt::ItemIsEditable;
    if (d->mimeProvider)
        f |= Qt::ItemIsDragEnabled;
    return f;
}

void ArrayTableModel::sort(int column, Qt::SortOrder order)
{
    if (!d->controller || column < 0 || column >= d->columns.size())
        return;
    const ArrayColumn &c = d->columns.at(column);
    if (c.sortKey.isEmpty())
        return;
    d->controller->setSortDescriptors(
        {SortDescriptor::withSelector(c.sortKey, order == Qt::AscendingOrder, c.sortSelector)});
}

void ArrayTableModel::setMimeDataProvider(std::function<QMimeData *(const QVariantList &)> provider)
{
    d->mimeProvider = std::move(provider);
}

void ArrayTableModel::setDropHandler(std::function<bool(const QMimeData *, int, Qt::DropAction)> handler,
                                     const QStringList &acceptedMimeTypes)
{
    d->dropHandler = std::move(handler);
    d->dropTypes = acceptedMimeTypes;
}

QStringList ArrayTableModel::mimeTypes() const { return d->dropTypes; }

QMimeData *ArrayTableModel::mimeData(const QModelIndexList &indexes) const
{
    if (!d->mimeProvider)
        return nullptr;
    QList<int> rows;
    for (const QModelIndex &i : indexes)
        if (i.isValid() && !rows.contains(i.row()))
            rows << i.row();
    std::sort(rows.begin(), rows.end());
    QVariantList objects;
    for (int r : rows)
        objects << objectAt(r);
    return d->mimeProvider(objects);
}

bool ArrayTableModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                   const QModelIndex &parent)
{
    if (!d->dropHandler || !data)
        return false;
    const int at = row >= 0 ? row : (parent.isValid() ? parent.row() : -1);
    return d->dropHandler(data, at, action);
}

Qt::DropActions ArrayTableModel::supportedDropActions() const
{
    return d->dropHandler ? Qt::CopyAction | Qt::MoveAction : Qt::IgnoreAction;
}

Qt::DropActions ArrayTableModel::supportedDragActions() const
{
    return d->mimeProvider ? Qt::CopyAction | Qt::MoveAction : Qt::IgnoreAction;
}

void ArrayTableModel::bindSelection(QItemSelectionModel *selectionModel)
{
    if (d->selectionModel)
        disconnect(d->selectionModel, nullptr, this, nullptr);
    d->selectionModel = selectionModel;
    if (!selectionModel)
        return;
    connect(selectionModel, &QItemSelectionModel::selectionChanged, this, [this] { pullSelectionFromView(); });
    pushSelectionToView();
}

void ArrayTableModel::pushSelectionToView()
{
    if (!d->selectionModel || d->syncing || !d->controller)
        return;
    d->syncing = true;
    QItemSelection selection;
    const int lastColumn = std::max(0, columnCount() - 1);
    for (int row : d->controller->selectionIndexes())
        selection.select(index(row, 0), index(row, lastColumn));
    d->selectionModel->select(selection, QItemSelectionModel::ClearAndSelect);
    // The current row moves only when it left the selection: a current index
    // that changes scrolls the view to it.
    const QList<int> rows = d->controller->selectionIndexes();
    const QModelIndex current = d->selectionModel->currentIndex();
    if (!rows.isEmpty() && !(current.isValid() && rows.contains(current.row())))
        d->selectionModel->setCurrentIndex(index(rows.first(), 0), QItemSelectionModel::NoUpdate);
    d->syncing = false;
}

void ArrayTableModel::pullSelectionFromView()
{
    if (!d->selectionModel || d->syncing || !d->controller)
        return;
    d->syncing = true;
    QList<int> rows;
    for (const QModelIndex &i : d->selectionModel->selectedRows())
        rows << i.row();
    if (rows.isEmpty()) {
        // A view with selection by cells: every row that has a selected cell.
        for (const QModelIndex &i : d->selectionModel->selectedIndexes())
            if (!rows.contains(i.row()))
                rows << i.row();
    }
    if (rows.isEmpty())
        d->controller->clearSelection();
    else
        d->controller->setSelectionIndexes(rows);
    d->syncing = false;
    // The controller may refuse (avoids an empty selection): show what it kept.
    if (d->controller->selectionIndexes() != rows)
        pushSelectionToView();
}

} // namespace vp
