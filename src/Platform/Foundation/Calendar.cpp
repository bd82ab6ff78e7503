// Gregorian and Japanese calendars over ICU.
#include "Platform/Foundation/Calendar.h"

#include "Platform/Foundation/Clock.h"
#include "TimeZoneICU.h"

#include <QLocale>

#include <unicode/calendar.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>

#include <mutex>
#include <string>
#include <unordered_map>

namespace vp {

namespace {

const char *icuLocaleFor(Calendar::Identifier id)
{
    return id == Calendar::Identifier::Japanese ? "ja_JP@calendar=japanese" : "en_US_POSIX@calendar=gregorian";
}

// A fresh calendar for each operation, cloned from a per-thread prototype:
// making one from scratch loads locale data, cloning does not.
std::unique_ptr<icu::Calendar> makeCalendar(Calendar::Identifier id, const TimeZone &zone)
{
    // One map per thread needs no lock, and callers get a clone, so the fields they set never
    // reach the prototype.
    thread_local std::unordered_map<std::string, std::unique_ptr<icu::Calendar>> prototypes;
    const TimeZone z = zone.isValid() ? zone : TimeZone::local();
    const std::string key = std::string(icuLocaleFor(id)) + '|' + z.identifier().toStdString();
    auto it = prototypes.find(key);
    if (it == prototypes.end()) {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Calendar> cal(
            icu::Calendar::createInstance(icuconv::createTimeZone(z).release(), icu::Locale(icuLocaleFor(id)), status));
        if (U_FAILURE(status))
            return nullptr;
        // Out-of-range fields roll over instead of failing: dateFromComponents() with month 14 of
        // 2026 gives February 2027.
        cal->setLenient(true);
        // A bound against many zones: when 65 prototypes are held, the next new key empties the
        // map first. Clones already given out are separate objects and live on.
        if (prototypes.size() > 64)
            prototypes.clear();
        it = prototypes.emplace(key, std::move(cal)).first;
    }
    return std::unique_ptr<icu::Calendar>(it->second->clone());
}

std::mutex &localeMutex()
{
    static std::mutex m;
    return m;
}

QString &localeOverride()
{
    static QString s;
    return s;
}

} // namespace

Calendar::Calendar(Identifier identifier) : m_identifier(identifier), m_zone(TimeZone::local()) {}

Calendar::Calendar(Identifier identifier, const TimeZone &zone)
    : m_identifier(identifier), m_zone(zone.isValid() ? zone : TimeZone::local())
{
}

Calendar Calendar::gregorian(const TimeZone &zone) { return Calendar(Identifier::Gregorian, zone); }
Calendar Calendar::japanese(const TimeZone &zone) { return Calendar(Identifier::Japanese, zone); }

Calendar Calendar::current()
{
    // QLocale's name carries no keywords, so a system "ja_JP" gives the Gregorian calendar; the
    // Japanese one takes an identifier such as "ja_JP@calendar=japanese" set through
    // setCurrentLocaleIdentifier().
    const QString id = currentLocaleIdentifier();
    const bool japanese = id.contains(QLatin1String("calendar=japanese"), Qt::CaseInsensitive);
    return Calendar(japanese ? Identifier::Japanese : Identifier::Gregorian, TimeZone::local());
}

QString Calendar::identifierString() const
{
    return m_identifier == Identifier::Japanese ? QStringLiteral("japanese") : QStringLiteral("gregorian");
}

// Fields are read in this calendar's zone. On an invalid date or an ICU failure they are all left
// unset. For 2026-12-30 the Japanese calendar gives year 8 of its era, month 12, and weekday 4, a
// Wednesday, as ICU counts from Sunday = 1.
DateComponents Calendar::components(const QDateTime &date) const
{
    DateComponents c;
    if (!date.isValid())
        return c;
    auto cal = makeCalendar(m_identifier, m_zone);
    if (!cal)
        return c;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(icuconv::toUDate(date), status);
    // ICU calls do nothing once status holds a failure, so one check after the last field covers
    // them all.
    auto get = [&](UCalendarDateFields f) { return cal->get(f, status); };
    c.era = get(UCAL_ERA);
    c.year = get(UCAL_YEAR);
    // ICU counts months from 0, these components from 1; dateFromComponents() takes the 1 off
    // again.
    c.month = get(UCAL_MONTH) + 1;
    c.day = get(UCAL_DATE);
    c.hour = get(UCAL_HOUR_OF_DAY);
    c.minute = get(UCAL_MINUTE);
    c.second = get(UCAL_SECOND);
    c.millisecond = get(UCAL_MILLISECOND);
    c.weekday = get(UCAL_DAY_OF_WEEK);
    if (U_FAILURE(status))
        return {};
    return c;
}

// Fields left out default to the first month and day at midnight; weekday is not looked at. In the
// Japanese calendar a missing era means the era at Clock::now(), so year 8 alone gives 2026-01-01
// while the clock stands in Reiwa.
std::optional<QDateTime> Calendar::dateFromComponents(const DateComponents &c) const
{
    auto cal = makeCalendar(m_identifier, m_zone);
    if (!cal)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    int era = 1;
    if (m_identifier == Identifier::Japanese) {
        cal->setTime(icuconv::toUDate(Clock::now()), status);
        era = cal->get(UCAL_ERA, status);
    }
    // Drops the clone's own time, and the one set to find the era, so that no old field mixes with
    // those set below.
    cal->clear();
    cal->set(UCAL_ERA, c.era.value_or(era));
    cal->set(UCAL_YEAR, c.year.value_or(1));
    cal->set(UCAL_MONTH, c.month.value_or(1) - 1);
    cal->set(UCAL_DATE, c.day.value_or(1));
    cal->set(UCAL_HOUR_OF_DAY, c.hour.value_or(0));
    cal->set(UCAL_MINUTE, c.minute.value_or(0));
    cal->set(UCAL_SECOND, c.second.value_or(0));
    cal->set(UCAL_MILLISECOND, c.millisecond.value_or(0));
    const UDate t = cal->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return icuconv::fromUDate(t);
}

// Adds the largest unit first, and the month step pins the day to the month's length: 2026-01-30
// plus one month and one day goes to 02-28 and then 03-01, where day first would end on 02-28.
// Negative values subtract; era and weekday are ignored.
std::optional<QDateTime> Calendar::dateByAdding(const DateComponents &a, const QDateTime &date) const
{
    if (!date.isValid())
        return std::nullopt;
    auto cal = makeCalendar(m_identifier, m_zone);
    if (!cal)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(icuconv::toUDate(date), status);
    auto add = [&](UCalendarDateFields f, const std::optional<int> &v) {
        if (v && *v != 0)
            cal->add(f, *v, status);
    };
    add(UCAL_YEAR, a.year);
    add(UCAL_MONTH, a.month);
    add(UCAL_DATE, a.day);
    add(UCAL_HOUR_OF_DAY, a.hour);
    add(UCAL_MINUTE, a.minute);
    add(UCAL_SECOND, a.second);
    add(UCAL_MILLISECOND, a.millisecond);
    const UDate t = cal->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return icuconv::fromUDate(t);
}

DateComponents Calendar::difference(const QDateTime &from, const QDateTime &to) const
{
    DateComponents c;
    if (!from.isValid() || !to.isValid())
        return c;
    // Differences are counted on the Gregorian calendar: era years would
    // restart at each era change.
    auto cal = makeCalendar(Identifier::Gregorian, m_zone);
    if (!cal)
        return c;
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(icuconv::toUDate(from), status);
    const UDate when = icuconv::toUDate(to);
    // fieldDifference() also moves the calendar by what it counted, so each line measures only the
    // remainder and the order from year to millisecond matters. From 2026-01-31 to 2026-03-01 the
    // month step counts 1 and reaches 02-28, leaving 1 day. When to lies before from, the counts
    // are negative.
    c.year = cal->fieldDifference(when, UCAL_YEAR, status);
    c.month = cal->fieldDifference(when, UCAL_MONTH, status);
    c.day = cal->fieldDifference(when, UCAL_DATE, status);
    c.hour = cal->fieldDifference(when, UCAL_HOUR_OF_DAY, status);
    c.minute = cal->fieldDifference(when, UCAL_MINUTE, status);
    c.second = cal->fieldDifference(when, UCAL_SECOND, status);
    c.millisecond = cal->fieldDifference(when, UCAL_MILLISECOND, status);
    if (U_FAILURE(status))
        return {};
    return c;
}

QDateTime Calendar::startOfDay(const QDateTime &date) const
{
    if (!date.isValid())
        return {};
    auto cal = makeCalendar(m_identifier, m_zone);
    if (!cal)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(icuconv::toUDate(date), status);
    // The fields are those of this calendar's zone, so the day is the local one: in Tokyo
    // 2026-12-30 16:00 UTC is already the 31st, and the answer is 2026-12-30 15:00 UTC.
    cal->set(UCAL_HOUR_OF_DAY, 0);
    cal->set(UCAL_MINUTE, 0);
    cal->set(UCAL_SECOND, 0);
    cal->set(UCAL_MILLISECOND, 0);
    const UDate t = cal->getTime(status);
    return U_FAILURE(status) ? QDateTime() : icuconv::fromUDate(t);
}

bool Calendar::isSameDay(const QDateTime &a, const QDateTime &b) const
{
    if (!a.isValid() || !b.isValid())
        return false;
    const auto ca = components(a), cb = components(b);
    // The era is compared as well because year numbers start again with each Japanese era.
    return ca.era == cb.era && ca.year == cb.year && ca.month == cb.month && ca.day == cb.day;
}

QString Calendar::eraName(int era, EraStyle style, const QString &localeIdentifier) const
{
    // Keywords after "@" are cut off: the calendar comes from m_identifier, and the locale only
    // picks the language.
    QByteArray loc = localeIdentifier.toUtf8();
    if (int at = loc.indexOf('@'); at >= 0)
        loc.truncate(at);
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(icu::Locale(loc.constData()),
                                   m_identifier == Identifier::Japanese ? "japanese" : "gregorian", status);
    if (U_FAILURE(status))
        return {};
    int32_t count = 0;
    const icu::UnicodeString *names = nullptr;
    switch (style) {
    case EraStyle::Wide:
        names = symbols.getEraNames(count);
        break;
    case EraStyle::Abbreviated:
        names = symbols.getEras(count);
        break;
    case EraStyle::Narrow:
        names = symbols.getNarrowEras(count);
        break;
    }
    if (!names || era < 0 || era >= count)
        return {};
    // The names array belongs to symbols and ends with it, so the text is converted before
    // returning.
    return icuconv::fromUnicode(names[era]);
}

std::optional<QDateTime> Calendar::eraStartDate(int era) const
{
    auto cal = makeCalendar(m_identifier, m_zone);
    if (!cal || era < 0)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    if (era > cal->getMaximum(UCAL_ERA) || era < cal->getMinimum(UCAL_ERA))
        return std::nullopt;
    if (m_identifier == Identifier::Gregorian) {
        if (era != 1)
            return std::nullopt; // BC has no first day
        DateComponents first;
        first.era = first.year = first.month = first.day = 1;
        return dateFromComponents(first);
    }
    // Era year 1 runs from the era's first day to the end of that Gregorian
    // year: find the Gregorian year, then walk its days.
    cal->clear();
    // December 31 of era year 1 lies in the Gregorian year the era began in, even if a later era
    // had started by then; Reiwa gives 2019.
    cal->set(UCAL_ERA, era);
    cal->set(UCAL_YEAR, 1);
    cal->set(UCAL_MONTH, UCAL_DECEMBER);
    cal->set(UCAL_DATE, 31);
    cal->set(UCAL_HOUR_OF_DAY, 12);
    cal->getTime(status);
    const int gregorianYear = cal->get(UCAL_EXTENDED_YEAR, status);
    if (U_FAILURE(status))
        return std::nullopt;
    auto greg = makeCalendar(Identifier::Gregorian, m_zone);
    greg->clear();
    greg->set(gregorianYear, UCAL_JANUARY, 1, 0, 0, 0);
    // Covers the 366 days of a leap year with one to spare. For Reiwa the walk starts at
    // 2019-01-01, still in Heisei, and stops at midnight of 2019-05-01 in this calendar's zone.
    for (int i = 0; i < 367; ++i) {
        const UDate t = greg->getTime(status);
        cal->setTime(t, status);
        if (U_FAILURE(status))
            return std::nullopt;
        if (cal->get(UCAL_ERA, status) == era)
            return icuconv::fromUDate(t);
        greg->add(UCAL_DATE, 1, status);
    }
    return std::nullopt;
}

QString Calendar::currentLocaleIdentifier()
{
    {
        // The copy is made under the lock, and the block ends the lock before Qt is asked for the
        // system locale. An empty override counts as none, so setting an empty identifier equals a
        // reset.
        std::lock_guard lock(localeMutex());
        if (!localeOverride().isEmpty())
            return localeOverride();
    }
    return QLocale::system().name();
}

void Calendar::setCurrentLocaleIdentifier(const QString &identifier)
{
    std::lock_guard lock(localeMutex());
    localeOverride() = identifier;
}

void Calendar::resetCurrentLocaleIdentifier()
{
    std::lock_guard lock(localeMutex());
    localeOverride().clear();
}

} // namespace vp
