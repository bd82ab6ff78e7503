// The repaint of an outline for a change of several rows' values or of its
// selection, and the accessibility layer's notices of its selection.
#include "KTCMRowRangeRepaint.h"

#include "KTCMContactListModel.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QHeaderView>
#include <QItemSelection>
#include <QTreeView>

#include <functional>

namespace KTCMRowRangeRepaint {

namespace {

// The first cell of the selection that can be selected, in the order of
// its ranges; invalid when none can.
QModelIndex firstSelectableCell(const QItemSelection &selection)
{
    for (const QItemSelectionRange &range : selection) {
        const QAbstractItemModel *model = range.model();
        if (!model)
            continue;
        for (int row = range.top(); row <= range.bottom(); ++row)
            for (int column = range.left(); column <= range.right(); ++column) {
                const QModelIndex cell = model->index(row, column, range.parent());
                const Qt::ItemFlags flags = model->flags(cell);
                if ((flags & Qt::ItemIsSelectable) && (flags & Qt::ItemIsEnabled))
                    return cell;
            }
    }
    return {};
}

// The number of rows the outline shows above the row: those of the rows
// before it under each of its parents, with what each of them shows open,
// and the parents themselves.
int rowsShownAbove(const QTreeView &view, const QModelIndex &row)
{
    const QAbstractItemModel *model = view.model();
    const std::function<int(const QModelIndex &)> shownUnder = [&](const QModelIndex &parent) {
        int shown = 0;
        for (int r = 0; r < model->rowCount(parent); ++r) {
            if (view.isRowHidden(r, parent))
                continue;
            const QModelIndex child = model->index(r, 0, parent);
            shown += 1 + (view.isExpanded(child) ? shownUnder(child) : 0);
        }
        return shown;
    };
    int above = 0;
    for (QModelIndex at = row.siblingAtColumn(0); at.isValid(); at = at.parent()) {
        const QModelIndex parent = at.parent();
        for (int r = 0; r < at.row(); ++r) {
            if (view.isRowHidden(r, parent))
                continue;
            const QModelIndex before = model->index(r, 0, parent);
            above += 1 + (view.isExpanded(before) ? shownUnder(before) : 0);
        }
        if (parent.isValid())
            ++above;
    }
    return above;
}

} // namespace

bool repaintForRows(QAbstractItemView &view, const QModelIndex &edited, const QModelIndex &topLeft,
                    const QModelIndex &bottomRight, QModelIndex *editedWithin)
{
    *editedWithin = QModelIndex();
    // The rows' values shown again as the rows follow a new tree come one
    // range per parent (an organization's row, a section of one contact):
    // each single row would be placed on its own.
    const auto *rows = qobject_cast<const KTCMContactListModel *>(view.model());
    if (topLeft.row() == bottomRight.row() && !(rows && rows->isChangingTree()))
        return false;
    view.viewport()->update();
    if (edited.isValid() && edited.parent() == topLeft.parent() && edited.row() >= topLeft.row()
        && edited.row() <= bottomRight.row() && edited.column() >= topLeft.column()
        && edited.column() <= bottomRight.column())
        *editedWithin = edited;
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent event(&view, QAccessibleTableModelChangeEvent::DataChanged);
        event.setFirstRow(topLeft.row());
        event.setFirstColumn(topLeft.column());
        event.setLastRow(bottomRight.row());
        event.setLastColumn(bottomRight.column());
        QAccessible::updateAccessibility(&event);
    }
    return true;
}

void announceSelectionChange(QTreeView &view, const QItemSelection &selected, const QItemSelection &deselected)
{
    if (!QAccessible::isActive() || !view.model())
        return;
    // The accessible cells of a tree are numbered row by row over the rows
    // shown, the header's row first.
    const int columns = view.model()->columnCount();
    const int headerRows = view.header() ? 1 : 0;
    for (const auto &[selection, type] : {std::pair {&selected, QAccessible::SelectionAdd},
                                          std::pair {&deselected, QAccessible::SelectionRemove}}) {
        const QModelIndex cell = firstSelectableCell(*selection);
        if (!cell.isValid())
            continue;
        QAccessibleEvent event(&view, type);
        event.setChild((rowsShownAbove(view, cell) + headerRows) * columns + cell.column());
        QAccessible::updateAccessibility(&event);
    }
}

bool selectionCoversScreen(const QAbstractItemView &view, const QItemSelection &selection)
{
    // Repainting the screen costs its few dozen rows, whatever the ranges.
    constexpr qsizetype kRangesPlaced = 16;
    if (selection.size() > kRangesPlaced)
        return true;
    qsizetype rows = 0;
    for (const QItemSelectionRange &range : selection)
        rows += range.height();
    return rows > view.viewport()->height();
}

} // namespace KTCMRowRangeRepaint
