// The steps that take an item model's views from the rows they showed to the
// rows it shows now: rows are matched by identity, the ones that went are
// removed in runs, the ones that stayed are put in their new order, and the
// new ones are inserted in runs where they stand. Models that rebuild their
// rows report these steps instead of a reset, so that views keep their
// selection, current index and scroll position by themselves.
#pragma once

#include <QList>

#include <functional>
#include <utility>

namespace vp {

struct RowDiff {
    // For every new row, the old row it continues (-1: a new row).
    QList<int> oldOfNew;
    // For every old row, whether a new row continues it.
    QList<bool> kept;
    // Runs [first, last] of old rows that go, the last run first, so that
    // removing them in this order leaves the earlier rows their numbers.
    QList<std::pair<int, int>> removals;
    // After the removals: order[n] is the row that goes to place n. Empty
    // when the rows that stayed keep their order.
    QList<int> order;
    // Runs [first, last] of new rows, in ascending order: inserted in this
    // order after the reordering, each run lands where it stands.
    QList<std::pair<int, int>> insertions;

    bool anyKept() const { return kept.contains(true); }

    // Rows are bucketed by key (an object's address, or a hash); within a
    // bucket a new row takes the first old row that same(oldRow, newRow)
    // accepts, and each old row is taken at most once.
    static RowDiff compute(const QList<quintptr> &oldKeys, const QList<quintptr> &newKeys,
                           const std::function<bool(int oldRow, int newRow)> &same);
};

} // namespace vp
