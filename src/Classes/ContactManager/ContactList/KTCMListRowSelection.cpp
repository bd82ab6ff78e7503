#include "KTCMListRowSelection.h"

#include "KTCMContactListModel.h"
#include "KTCMListNode.h"

#include <QItemSelectionModel>
#include <QSignalBlocker>

#include <algorithm>
#include <functional>

namespace KTCMListRowSelection {

QItemSelection rowRanges(const KTCMContactListModel &model, std::vector<const KTCMListNode *> nodes)
{
    std::sort(nodes.begin(), nodes.end(), [](const KTCMListNode *a, const KTCMListNode *b) {
        return a->parent != b->parent ? std::less<>()(a->parent, b->parent) : a->row < b->row;
    });
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    QItemSelection out;
    const int lastColumn = model.columnCount() - 1;
    for (size_t i = 0; i < nodes.size();) {
        size_t j = i;
        while (j + 1 < nodes.size() && nodes[j + 1]->parent == nodes[i]->parent && nodes[j + 1]->row == nodes[j]->row + 1)
            ++j;
        const QModelIndex first = model.indexForNode(nodes[i]);
        out.append(QItemSelectionRange(first, model.index(nodes[j]->row, lastColumn, first.parent())));
        i = j + 1;
    }
    return out;
}

void selectOnly(QItemSelectionModel &selection, const QItemSelection &rows)
{
    // Reporting the change, the model compares every range it had with every
    // new one: when both sides hold many, the old ones go first, each report
    // then naming one side alone.
    constexpr qint64 ManyRangePairs = 4096;
    if (const QItemSelection had = selection.selection();
        had != rows && qint64(had.size()) * rows.size() > ManyRangePairs)
        selection.clearSelection();
    selection.select(rows, QItemSelectionModel::ClearAndSelect);
}

void keepSelectionThroughReorder(QItemSelectionModel &selection, const KTCMContactListModel &model,
                                 const std::function<void()> &reorder)
{
    // The rows selected, as nodes (a reorder keeps every node, only its row
    // changes). A range over some of the columns is left to the selection
    // model: rows go whole here.
    const QItemSelection had = selection.selection();
    const int lastColumn = model.columnCount() - 1;
    std::vector<const KTCMListNode *> rows;
    for (const QItemSelectionRange &range : had) {
        const KTCMListNode *parent = model.nodeForIndex(range.parent());
        if (!parent || range.left() > 0 || range.right() < lastColumn) {
            reorder();
            return;
        }
        for (int r = range.top(); r <= range.bottom() && size_t(r) < parent->children.size(); ++r)
            rows.push_back(parent->children[size_t(r)].get());
    }
    if (rows.empty()) {
        reorder();
        return;
    }
    const QSignalBlocker quiet(selection);
    selection.clearSelection();
    reorder();
    selection.select(rowRanges(model, std::move(rows)), QItemSelectionModel::Select);
    // Taken in as choices already made (as after a Ctrl+click): a Shift+click
    // afterwards adds its range to them.
    selection.select(QItemSelection(), QItemSelectionModel::Select);
}

} // namespace KTCMListRowSelection
