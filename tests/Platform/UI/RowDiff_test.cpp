// The row diff that item models report instead of resets: applying its
// removals, order and insertions to the old rows gives the new rows, and a
// row of the same identity is never removed and inserted again.
#include "Platform/UI/RowDiff.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Rows are letters; a lower-case letter is a plain value (key 0, matched by
// equality), an upper-case one an object (keyed by itself).
quintptr keyOf(QChar c)
{
    return c.isUpper() ? quintptr(c.unicode()) : 0;
}

QList<quintptr> keys(const QString &rows)
{
    QList<quintptr> out;
    for (QChar c : rows)
        out << keyOf(c);
    return out;
}

QString apply(const vp::RowDiff &d, const QString &from, const QString &to)
{
    QString rows = from;
    for (const auto &[first, last] : d.removals)
        rows.remove(first, last - first + 1);
    if (!d.order.isEmpty()) {
        QString reordered;
        for (int r : d.order)
            reordered += rows.at(r);
        rows = reordered;
    }
    for (const auto &[first, last] : d.insertions)
        rows.insert(first, to.mid(first, last - first + 1));
    return rows;
}

} // namespace

TEST(RowDiff, StepsTurnTheOldRowsIntoTheNewAndKeepWhatStays)
{
    struct Case {
        const char *from;
        const char *to;
        int kept; // rows matched, never removed and inserted again
    };
    const Case cases[] = {
        {"", "", 0},
        {"", "ABC", 0},
        {"ABC", "", 0},
        {"ABC", "ABC", 3},
        {"ABC", "CBA", 3},
        {"ABCDE", "ABDE", 4},
        {"ABDE", "ABCDE", 4},
        {"ABCDEF", "FXBDAY", 4},
        {"aab", "baa", 3},  // plain values by equality, each old row once
        {"aAa", "Aaaa", 3}, // an object and equal values side by side
        {"ABC", "XYZ", 0},
    };
    for (const Case &c : cases) {
        const QString from = QString::fromLatin1(c.from);
        const QString to = QString::fromLatin1(c.to);
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        const vp::RowDiff d = vp::RowDiff::compute(keys(from), keys(to), [&](int i, int j) {
            return keyOf(from.at(i)) != 0 || from.at(i) == to.at(j);
        });
        EXPECT_EQ(apply(d, from, to), to);
        EXPECT_EQ(int(d.kept.count(true)), c.kept);
        EXPECT_EQ(d.anyKept(), c.kept > 0);
        for (int j = 0; j < to.size(); ++j) {
            if (d.oldOfNew.at(j) >= 0) {
                EXPECT_EQ(from.at(d.oldOfNew.at(j)), to.at(j));
            }
        }
    }
}
