// A date kept as Gregorian calendar fields and a time zone.
#include "Classes/Util/KTCalendarDate.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/DateFormatter.h"

#include <cstdlib>

namespace {

// Two digits are a minimum width, not a limit: 5 gives "05", but an unvalidated 123 gives "123".
QString twoDigits(int v)
{
    return QString::asprintf("%02d", v);
}

// The zone the fields are read in: offset 0 without a zone.
vp::TimeZone fieldZone(const vp::TimeZone &zone)
{
    return zone.isValid() ? zone : vp::TimeZone::utc();
}

// Whole minutes of an offset, rounded down, so that reading the written offset
// back never lands before the instant (old local mean times have seconds).
int floorMinutes(int seconds)
{
    // Integer division cuts towards zero, so a negative offset is rounded on its size instead. For
    // -17762 seconds, (17762 + 59) / 60 is 297 and the result -297, where plain division would
    // give -296. A positive 33539 gives 558.
    return seconds >= 0 ? seconds / 60 : -((-seconds + 59) / 60);
}

} // namespace

KTCalendarDate::KTCalendarDate()
{
    instanceoutput(vp::Clock::now());
}

KTCalendarDate::KTCalendarDate(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                               int32_t second, const vp::TimeZone &zone)
    : m_year(year), m_month(month), m_day(day), m_hour(hour), m_minute(minute), m_second(second), m_zone(zone)
{
    // The weekday is read from the instant in the local zone, not from the day field in the given
    // zone. Friday 2024-01-05 23:00 at offset 0 is already Saturday 08:00 where local time is
    // +0900, so m_week becomes 6. The other fields stay as given.
    const QDateTime t = selfdate();
    const vp::DateComponents c = vp::Calendar::gregorian(vp::TimeZone::local()).components(t);
    m_week = c.weekday ? *c.weekday - 1 : 0;
}

KTCalendarDate KTCalendarDate::dateWithTimeIntervalSinceReferenceDate(double seconds)
{
    // The object starts as the current time, and instanceoutput then overwrites each field and the
    // zone.
    KTCalendarDate d;
    d.instanceoutput(vp::dateWithTimeIntervalSinceReferenceDate(seconds));
    return d;
}

KTCalendarDate KTCalendarDate::dateWithDate(const QDateTime &date)
{
    // Goes through the absolute time, so the zone carried by the QDateTime itself has no part in
    // the resulting fields.
    return dateWithTimeIntervalSinceReferenceDate(vp::timeIntervalSinceReferenceDate(date));
}

KTCalendarDate KTCalendarDate::dateWithYearMonthDayHourMinuteSecondTimeZone(int64_t year, uint64_t month,
                                                                           uint64_t day, uint64_t hour,
                                                                           uint64_t minute, uint64_t second,
                                                                           const vp::TimeZone &zone)
{
    // The step through uint32_t keeps the low 32 bits and then reads them as signed: a month of
    // 4294967297 becomes 1, and a year of -1 stays -1.
    return KTCalendarDate(int32_t(uint32_t(year)), int32_t(uint32_t(month)), int32_t(uint32_t(day)),
                          int32_t(uint32_t(hour)), int32_t(uint32_t(minute)), int32_t(uint32_t(second)), zone);
}

std::optional<KTCalendarDate> KTCalendarDate::dateWithString(const QString &text)
{
    const vp::DateFormatter f(QStringLiteral("yyyy-MM-dd HH:mm:ss Z"));
    const auto t = f.dateFromString(text);
    if (!t)
        return std::nullopt;
    // The offset in the text only fixes the instant and is not kept as the zone. "2024-01-05
    // 00:03:00 +0000" read where local time is +0900 gives the fields 09:03:00 and the local zone.
    return dateWithDate(*t);
}

void KTCalendarDate::instanceoutput(const QDateTime &date)
{
    // The zone is set first because the fields below are read in it; selfdate later needs the same
    // pair to get back to the instant.
    m_zone = vp::TimeZone::local();
    const vp::DateComponents c = vp::Calendar::gregorian(m_zone).components(date);
    // The Gregorian year of the common era: before year 1 the era is BC.
    const int eraYear = c.year.value_or(0);
    // Years are counted without a gap across the eras: 1 BC becomes 0 and 2 BC becomes -1.
    // selfdate turns this round, so both places must change together.
    m_year = (c.era && *c.era == 0) ? 1 - eraYear : eraYear;
    m_month = c.month.value_or(0);
    m_day = c.day.value_or(0);
    m_hour = c.hour.value_or(0);
    m_minute = c.minute.value_or(0);
    m_second = c.second.value_or(0);
    m_week = c.weekday ? *c.weekday - 1 : 0;
}

QDateTime KTCalendarDate::selfdate() const
{
    // The zone's offset at the fields' own time (summer time included), not
    // today's: a summer date read in winter must stay on its day.
    const vp::Calendar cal = vp::Calendar::gregorian(fieldZone(m_zone));
    vp::DateComponents c;
    // The reverse of the era step in instanceoutput: m_year 0 becomes year 1 of era 0, and -1
    // becomes year 2.
    if (m_year < 1) {
        c.era = 0;
        c.year = 1 - m_year;
    } else {
        c.era = 1;
        c.year = m_year;
    }
    c.month = m_month;
    c.day = m_day;
    c.hour = m_hour;
    c.minute = m_minute;
    c.second = m_second;
    // The fields hold whole seconds only, so the instant is set exactly on the second.
    c.millisecond = 0;
    // Fields the calendar can't resolve give an invalid QDateTime, which callers must be ready
    // for.
    return cal.dateFromComponents(c).value_or(QDateTime());
}

double KTCalendarDate::timeIntervalSinceReferenceDate() const
{
    return vp::timeIntervalSinceReferenceDate(selfdate());
}

double KTCalendarDate::timeIntervalSince1970() const
{
    return vp::timeIntervalSince1970(selfdate());
}

QString KTCalendarDate::description() const
{
    const int minutes = m_zone.isValid() ? floorMinutes(m_zone.secondsFromGMT(selfdate())) : 0;
    // Sign and size are handled apart because a quotient loses the sign for offsets under an hour:
    // -30 / 60 is 0. An offset of -210 minutes is written as "-", "03" and "30".
    const int a = std::abs(minutes);
    return QStringLiteral("%1-%2-%3 %4:%5:%6 %7%8%9")
        .arg(m_year)
        .arg(twoDigits(m_month), twoDigits(m_day), twoDigits(m_hour), twoDigits(m_minute), twoDigits(m_second),
             minutes < 0 ? QStringLiteral("-") : QStringLiteral("+"), twoDigits(a / 60), twoDigits(a % 60));
}

QString KTCalendarDate::ktDescriptionWithCalendarFormat(const QString &format) const
{
    // The four formats are matched as whole strings, not parsed. The year is unpadded in them but
    // has at least four digits in the fallback: 12 June 645 gives "645.06.12" for the first format
    // and "06450612" for an unknown one.
    const QString y = QString::number(m_year);
    const QString m = twoDigits(m_month);
    const QString d = twoDigits(m_day);
    if (format == QLatin1String("%Y.%m.%d"))
        return y + QLatin1Char('.') + m + QLatin1Char('.') + d;
    if (format == QLatin1String("%Y-%m-%d"))
        return y + QLatin1Char('-') + m + QLatin1Char('-') + d;
    if (format == QLatin1String("%Y/%m/%d"))
        return y + QLatin1Char('/') + m + QLatin1Char('/') + d;
    if (format == QLatin1String("%m.%d"))
        return m + QLatin1Char('.') + d;
    return QString::asprintf("%04d", m_year) + m + d;
}

KTCalendarDate::Difference KTCalendarDate::differenceSinceDate(const KTCalendarDate &other) const
{
    const vp::Calendar cal = vp::Calendar::gregorian(vp::TimeZone::local());
    vp::DateComponents start;
    // No era is set and the other date's own zone is left out, while the end point below comes
    // from selfdate and so does use this date's zone.
    start.year = other.m_year;
    start.month = other.m_month;
    start.day = other.m_day;
    start.hour = other.m_hour;
    start.minute = other.m_minute;
    start.second = other.m_second;
    start.millisecond = 0;
    const QDateTime from = cal.dateFromComponents(start).value_or(QDateTime());
    QDateTime to = selfdate();
    // With exactly this locale identifier the end moves one second on, so 00:00:00 to 23:59:59 of
    // one day counts as a full day rather than 23 hours, 59 minutes and 59 seconds.
    if (vp::Calendar::currentLocaleIdentifier() == QLatin1String("ja_JP@calendar=japanese"))
        to = to.addSecs(1);
    Difference out;
    // If either end can't be resolved the result is all zeros, which looks the same as two equal
    // dates.
    if (!from.isValid() || !to.isValid())
        return out;
    const vp::DateComponents c = cal.difference(from, to);
    out.years = c.year.value_or(0);
    out.months = c.month.value_or(0);
    out.days = c.day.value_or(0);
    out.hours = c.hour.value_or(0);
    out.minutes = c.minute.value_or(0);
    out.seconds = c.second.value_or(0);
    return out;
}

void KTCalendarDate::yearsMonthsDaysHoursMinutesSecondsSinceDate(int64_t *years, int64_t *months, int64_t *days,
                                                                 int64_t *hours, int64_t *minutes,
                                                                 int64_t *seconds, const KTCalendarDate &other) const
{
    const Difference d = differenceSinceDate(other);
    // Every output is required; a missing one is skipped rather than written through.
    if (years)
        *years = d.years;
    if (months)
        *months = d.months;
    if (days)
        *days = d.days;
    if (hours)
        *hours = d.hours;
    if (minutes)
        *minutes = d.minutes;
    if (seconds)
        *seconds = d.seconds;
}

bool KTCalendarDate::operator==(const KTCalendarDate &o) const
{
    // Zone and weekday don't count: 09:00 at +0900 equals 00:00 at offset 0 on the same day.
    return timeIntervalSinceReferenceDate() == o.timeIntervalSinceReferenceDate();
}

bool KTCalendarDate::operator<(const KTCalendarDate &o) const
{
    return timeIntervalSinceReferenceDate() < o.timeIntervalSinceReferenceDate();
}

namespace KTCalendarExtra {

QString formatstring(const QString &format)
{
    return vp::DateFormatter::patternFromCalendarFormat(format);
}

KTCalendarDate ktDateWithCalendarFormat(const QDateTime &date, const QString &format, const vp::TimeZone &zone)
{
    const vp::DateFormatter f(formatstring(format));
    // Writing and reading back with one pattern drops what the pattern doesn't hold: with
    // "%Y-%m-%d", 2024-01-05 09:03 becomes midnight of that day. If the text can't be read back,
    // the next line uses the date uncut.
    const auto cut = f.dateFromString(f.stringFromDate(date));
    const KTCalendarDate local = KTCalendarDate::dateWithDate(cut.value_or(date));
    // The local fields are relabelled with the zone, not converted to it, so the instant shifts
    // when the zone is not the local one.
    return KTCalendarDate(local.yearOfCommonEra(), local.monthOfYear(), local.dayOfMonth(), local.hourOfDay(),
                          local.minuteOfHour(), local.secondOfMinute(), zone);
}

QString ktDescriptionWithCalendarFormat(const QDateTime &date, const QString &format)
{
    return vp::DateFormatter(formatstring(format)).stringFromDate(date);
}

vp::DateComponents components(const QDateTime &date)
{
    const KTCalendarDate c = KTCalendarDate::dateWithDate(date);
    vp::DateComponents out;
    out.year = c.yearOfCommonEra();
    out.month = c.monthOfYear();
    out.day = c.dayOfMonth();
    // dayOfWeek counts from 0, while these components count from 1.
    out.weekday = c.dayOfWeek() + 1;
    out.hour = c.hourOfDay();
    out.minute = c.minuteOfHour();
    out.second = c.secondOfMinute();
    return out;
}

} // namespace KTCalendarExtra
