// The selected items of an outline (tree) view. Items are model indexes of the
// first column; an item that has no row (inside a collapsed group) is not shown.
#pragma once

#include <QList>
#include <QModelIndex>

class QTreeView;

namespace KTOutlineView {
// The item of the selected row (the first one), or an invalid index.
QModelIndex selectedItem(const QTreeView *view);
// The items of all selected rows, in row order from the top.
QList<QModelIndex> allSelectedItems(const QTreeView *view);
// Without extending, clears the selection first; then selects the row of each
// item that is shown.
void selectItemsByExtendingSelection(QTreeView *view, const QList<QModelIndex> &items, bool extend);
// Whether the item has a row: it and every group above it are expanded into view.
bool itemHasRow(const QTreeView *view, const QModelIndex &item);
} // namespace KTOutlineView
