#include "KTCMListRowSelection.h"

#include "KTCMContactListModel.h"
#include "KTCMListNode.h"

#include <QItemSelectionModel>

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

} // namespace KTCMListRowSelection
