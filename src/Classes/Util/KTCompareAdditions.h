// The comparisons that sort descriptors of the lists name. Each answers -1, 0
// or 1 (ascending, same, descending).
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace KTCompare {
// Runs of digits compare by value (2 before 10).
int numericCompare(const QString &a, const QString &b);
// Numbers and dates by value, texts by the locale-aware comparison; so one
// descriptor sorts text, number and date columns alike.
int localizedCompare(const QVariant &a, const QVariant &b);
int localizedCompare(double a, double b);
int localizedCompare(const QDateTime &a, const QDateTime &b);
// Check-box states: off (0) before mixed (-1) before on (1).
qint64 convertNumber(qint64 state);
int mixedStateCompare(qint64 a, qint64 b);
// The localised standard comparison (case-insensitive, numeric) with empty texts last.
int localizedStandardCompare(const QString &a, const QString &b);
int localizedStandardSpaceSweepingCompare(const QString &a, const QString &b);
} // namespace KTCompare
