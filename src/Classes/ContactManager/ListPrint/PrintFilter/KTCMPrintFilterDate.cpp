// The date condition of a history filter and its test of one date.
#include "KTCMPrintFilterDate.h"

#include "Classes/Util/KTDateUtil.h"

#include <algorithm>

namespace {

qint64 daysOfUnit(qint64 unit)
{
    switch (unit) {
    case 1: return 1;
    case 2: return 7;
    case 3: return 30;
    case 4: return 365;
    default: return 0;
    }
}

} // namespace

KTCMPrintFilterDate::KTCMPrintFilterDate()
{
    const QDateTime today = KTDateUtil::todayWithoutTime();
    date = dateBegin = dateEnd = today;
}

bool KTCMPrintFilterDate::hasCondition() const
{
    return (duration >= 1 && duration <= 4) || (duration >= 101 && duration <= 104);
}

bool KTCMPrintFilterDate::matches(const QDateTime &d) const
{
    // Days are the address book's days, as in the search rules, whatever the
    // zone of the machine.
    const vp::TimeZone zone = vp::TimeZone::japan();
    const auto past = [&](qint64 n) { return KTDateUtil::pastDateFromToday(n * daysOfUnit(interval), zone); };
    const auto begin = [&](const QDateTime &x) { return KTDateUtil::beginningOfDay(x, zone); };
    const auto end = [&](const QDateTime &x) { return KTDateUtil::endOfDay(x, zone); };
    const QDateTime today = KTDateUtil::todayWithoutTime(zone);
    if (!d.isValid())
        return false;
    switch (duration) {
    case 1: return d >= begin(past(dateText)) && d <= end(past(dateText));
    case 2: return d >= begin(past(dateText)) && d <= end(today);
    case 3: return d < begin(past(dateText)) || d > end(today);
    case 4: {
        // Both end days belong to the range, whichever count is the larger.
        const QDateTime a = past(dateBeginText), b = past(dateEndText);
        return d >= begin(std::min(a, b)) && d <= end(std::max(a, b));
    }
    case 101: return date.isValid() && d >= begin(date) && d <= end(date);
    case 102: return date.isValid() && d > end(date);
    case 103: return date.isValid() && d < begin(date);
    case 104: return dateBegin.isValid() && dateEnd.isValid() && d >= begin(dateBegin) && d <= end(dateEnd);
    default: return true;
    }
}
