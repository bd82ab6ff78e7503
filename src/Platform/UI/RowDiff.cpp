// Matching old and new rows by identity, and the runs and order that follow.
#include "Platform/UI/RowDiff.h"

#include <QHash>

namespace vp {

RowDiff RowDiff::compute(const QList<quintptr> &oldKeys, const QList<quintptr> &newKeys,
                         const std::function<bool(int, int)> &same)
{
    RowDiff d;
    const int oldCount = int(oldKeys.size());
    const int newCount = int(newKeys.size());
    QHash<quintptr, QList<int>> oldByBucket;
    for (int i = 0; i < oldCount; ++i)
        oldByBucket[oldKeys.at(i)] << i;
    d.oldOfNew = QList<int>(newCount, -1);
    d.kept = QList<bool>(oldCount, false);
    for (int j = 0; j < newCount; ++j) {
        auto it = oldByBucket.find(newKeys.at(j));
        if (it == oldByBucket.end())
            continue;
        QList<int> &candidates = it.value();
        for (int k = 0; k < candidates.size(); ++k) {
            const int i = candidates.at(k);
            if (same(i, j)) {
                d.oldOfNew[j] = i;
                d.kept[i] = true;
                candidates.removeAt(k);
                break;
            }
        }
    }

    for (int last = oldCount - 1; last >= 0;) {
        if (d.kept.at(last)) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !d.kept.at(first - 1))
            --first;
        d.removals << std::pair {first, last};
        last = first - 1;
    }

    // The old rows left, numbered as they stand after the removals, in their new order.
    QList<int> keptRowOfOld(oldCount, -1);
    for (int i = 0, r = 0; i < oldCount; ++i)
        if (d.kept.at(i))
            keptRowOfOld[i] = r++;
    QList<int> order;
    for (int j = 0; j < newCount; ++j)
        if (d.oldOfNew.at(j) >= 0)
            order << keptRowOfOld.at(d.oldOfNew.at(j));
    for (int n = 0; n < order.size(); ++n) {
        if (order.at(n) != n) {
            d.order = order;
            break;
        }
    }

    for (int j = 0; j < newCount;) {
        if (d.oldOfNew.at(j) >= 0) {
            ++j;
            continue;
        }
        int end = j;
        while (end + 1 < newCount && d.oldOfNew.at(end + 1) < 0)
            ++end;
        d.insertions << std::pair {j, end};
        j = end + 1;
    }
    return d;
}

} // namespace vp
