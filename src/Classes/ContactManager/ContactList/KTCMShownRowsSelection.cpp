// The shown rows of an outline as whole-row selection ranges.
#include "KTCMShownRowsSelection.h"

#include <QItemSelectionModel>
#include <QTreeView>

#include <functional>

namespace KTCMShownRowsSelection {

QItemSelection shownRows(const QTreeView &view)
{
    QItemSelection rows;
    const QAbstractItemModel *m = view.model();
    // A missing model and a model without columns both give -1, so either one returns an empty
    // selection.
    const int lastColumn = m ? m->columnCount() - 1 : -1;
    if (lastColumn < 0)
        return rows;
    // Held in a std::function so that the lambda can call itself for the rows below an expanded
    // row.
    const std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        const int count = m->rowCount(parent);
        for (int r = 0; r < count;) {
            if (view.isRowHidden(r, parent)) {
                ++r;
                continue;
            }
            int end = r;
            // A hidden row ends the run: with six rows and only row 2 hidden, the ranges are 0 to
            // 1 and 3 to 5.
            while (end + 1 < count && !view.isRowHidden(end + 1, parent))
                ++end;
            rows.append(QItemSelectionRange(m->index(r, 0, parent), m->index(end, lastColumn, parent)));
            for (int k = r; k <= end; ++k) {
                const QModelIndex child = m->index(k, 0, parent);
                // Most rows have none: the expansion is looked up only then.
                if (m->hasChildren(child) && view.isExpanded(child))
                    walk(child);
            }
            r = end + 1;
        }
    };
    walk(view.rootIndex());
    return rows;
}

void selectAll(QTreeView &view)
{
    QItemSelectionModel *selection = view.selectionModel();
    const auto mode = view.selectionMode();
    if (!selection || mode == QAbstractItemView::SingleSelection || mode == QAbstractItemView::NoSelection)
        return;
    // No Rows flag is needed, as each range already spans column 0 to the last; with no shown rows
    // this just clears the selection.
    selection->select(shownRows(view), QItemSelectionModel::ClearAndSelect);
}

} // namespace KTCMShownRowsSelection
