// The selected items of an outline (tree) view.
#include "Classes/Util/KTOutlineViewAdditions.h"

#include <QTreeView>

#include <algorithm>

namespace KTOutlineView {

bool itemHasRow(const QTreeView *view, const QModelIndex &item)
{
    // An index means something only to the model it came from.
    if (!view || !item.isValid() || item.model() != view->model())
        return false;
    // One collapsed ancestor is enough to hide the row. The walk stops at the view's root index,
    // which has no row of its own.
    for (QModelIndex p = item.parent(); p.isValid() && p != view->rootIndex(); p = p.parent())
        if (!view->isExpanded(p))
            return false;
    return !view->isRowHidden(item.row(), item.parent());
}

QList<QModelIndex> allSelectedItems(const QTreeView *view)
{
    QList<QModelIndex> out;
    if (!view || !view->selectionModel())
        return out;
    // Gives one index per fully selected row. Rows inside collapsed branches can still be
    // selected, so they are filtered out.
    for (const QModelIndex &i : view->selectionModel()->selectedRows(0))
        if (itemHasRow(view, i))
            out.append(i);
    // Row order from the top is the order of the visual positions.
    std::sort(out.begin(), out.end(), [view](const QModelIndex &a, const QModelIndex &b) {
        // Rows scrolled off the top have negative positions, which still sort correctly: -40, 0,
        // 20.
        return view->visualRect(a).top() < view->visualRect(b).top();
    });
    return out;
}

QModelIndex selectedItem(const QTreeView *view)
{
    const QList<QModelIndex> items = allSelectedItems(view);
    return items.isEmpty() ? QModelIndex() : items.first();
}

void selectItemsByExtendingSelection(QTreeView *view, const QList<QModelIndex> &items, bool extend)
{
    if (!view || !view->selectionModel())
        return;
    // Cleared before the items are looked at, so without extending, an empty list leaves nothing
    // selected.
    if (!extend)
        view->selectionModel()->clearSelection();
    // Items without a visible row are skipped; the others are added to the selection as whole
    // rows.
    for (const QModelIndex &i : items)
        if (itemHasRow(view, i))
            view->selectionModel()->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace KTOutlineView
