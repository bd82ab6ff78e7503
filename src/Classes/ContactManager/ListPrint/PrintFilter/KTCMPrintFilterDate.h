// The date condition of a history filter: a day or span counted back from
// today in days, weeks, months or years, or an absolute day or span, and
// whether an entry's date falls in it. A plain value part of the filter,
// which posts its notification when one of its setters changes it.
#pragma once

#include <QDateTime>

struct KTCMPrintFilterDate {
    // Every absolute date is today's.
    KTCMPrintFilterDate();

    // Counts of the interval: the day N ago, and the two ends of a relative span.
    qint64 dateText = 1, dateBeginText = 1, dateEndText = 1;
    // 1 day, 2 week, 3 month (30 days), 4 year (365 days).
    qint64 interval = 1;
    // 1 on the day N ago, 2 since then, 3 outside that span, 4 between two
    // relative days; 101 on, 102 after, 103 before the date, 104 between two dates.
    qint64 duration = 1;
    QDateTime date, dateBegin, dateEnd;

    // The duration is one of the kinds above (others ask nothing).
    bool hasCondition() const;
    // Whether a date meets the condition; an invalid one never does.
    bool matches(const QDateTime &date) const;
};
