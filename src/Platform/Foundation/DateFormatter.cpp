// Date formatting and strict parsing over ICU's SimpleDateFormat. The ICU
// formatter is built on first use and rebuilt when a setting changes.
#include "Platform/Foundation/DateFormatter.h"

#include "TimeZoneICU.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>

namespace vp {

// Turns dates into text and text into dates with an ICU formatter built from the pattern, locale,
// calendar and zone held here. Setters that change what the formatter is built from drop it, and
// the next format or parse builds it again. Parsing lets that formatter read the fields but leaves
// the date check to a separate copy of its calendar, which starts from a base date.
struct DateFormatter::Impl {
    QString pattern;
    QString localeId = QString::fromLatin1(LocaleIdentifierPOSIX);
    TimeZone zone;
    std::optional<Calendar::Identifier> calendar;
    bool lenient = false;
    std::optional<QDateTime> defaultDate;

    // The built formatter and the zone it was built for.
    mutable std::unique_ptr<icu::SimpleDateFormat> icu;
    // Compared on each use, because with no valid zone set the formatter follows
    // TimeZone::local(), which can change without a setter being called.
    mutable QString builtZoneId;

    Impl() = default;
    // Leaves out the built formatter, which a unique_ptr cannot share; the copy builds its own on
    // first use.
    Impl(const Impl &o)
        : pattern(o.pattern), localeId(o.localeId), zone(o.zone), calendar(o.calendar), lenient(o.lenient),
          defaultDate(o.defaultDate)
    {
    }

    // An explicit calendar replaces one named in the identifier: ja_JP@calendar=japanese with
    // Gregorian set formats Gregorian years. An empty identifier means ICU's root locale.
    icu::Locale locale() const
    {
        icu::Locale loc = localeId.isEmpty() ? icu::Locale::getRoot() : icu::Locale(localeId.toUtf8().constData());
        if (calendar) {
            UErrorCode status = U_ZERO_ERROR;
            loc.setKeywordValue("calendar", *calendar == Calendar::Identifier::Japanese ? "japanese" : "gregorian",
                                status);
        }
        return loc;
    }

    TimeZone effectiveZone() const { return zone.isValid() ? zone : TimeZone::local(); }

    // Returns null when ICU refuses the pattern or locale. Nothing is cached then, so the next
    // call tries again. The pointer belongs to this object and lasts until a setting changes or
    // the zone differs. Const callers reach this and may replace the cache, so threads sharing one
    // formatter need their own locking.
    icu::SimpleDateFormat *formatter() const
    {
        const TimeZone z = effectiveZone();
        if (icu && builtZoneId == z.identifier())
            return icu.get();
        icu.reset();
        UErrorCode status = U_ZERO_ERROR;
        auto f = std::make_unique<icu::SimpleDateFormat>(icuconv::toUnicode(pattern), locale(), status);
        if (U_FAILURE(status))
            return nullptr;
        // adoptTimeZone() takes ownership, hence the release().
        f->adoptTimeZone(icuconv::createTimeZone(z).release());
        // ICU's strict mode also demands as many digits as the pattern has
        // letters ("MM" refuses "1"), which the platform's reading does not.
        // So the formatter stays lenient about digits and white space, but
        // literals must match, and dates are checked by a strict calendar
        // when the text is read (see dateFromString).
        f->setLenient(true);
        if (!lenient) {
            f->setBooleanAttribute(UDAT_PARSE_PARTIAL_LITERAL_MATCH, false, status);
            f->setBooleanAttribute(UDAT_PARSE_MULTIPLE_PATTERNS_FOR_MATCH, false, status);
            status = U_ZERO_ERROR;
        }
        icu = std::move(f);
        builtZoneId = z.identifier();
        return icu.get();
    }

    // Needed after a change of pattern, locale or calendar, since formatter() itself compares only
    // the zone.
    void invalidate() { icu.reset(); }
};

DateFormatter::DateFormatter() : d(std::make_unique<Impl>()) {}

DateFormatter::DateFormatter(const QString &pattern, const QString &localeIdentifier, const TimeZone &zone)
    : d(std::make_unique<Impl>())
{
    d->pattern = pattern;
    d->localeId = localeIdentifier;
    d->zone = zone;
}

DateFormatter::DateFormatter(const DateFormatter &other) : d(std::make_unique<Impl>(*other.d)) {}

DateFormatter &DateFormatter::operator=(const DateFormatter &other)
{
    if (this != &other)
        d = std::make_unique<Impl>(*other.d);
    return *this;
}

DateFormatter::~DateFormatter() = default;

QString DateFormatter::dateFormat() const { return d->pattern; }
void DateFormatter::setDateFormat(const QString &pattern)
{
    d->pattern = pattern;
    d->invalidate();
}

QString DateFormatter::localeIdentifier() const { return d->localeId; }
void DateFormatter::setLocaleIdentifier(const QString &identifier)
{
    d->localeId = identifier;
    d->invalidate();
}

TimeZone DateFormatter::timeZone() const { return d->zone; }
void DateFormatter::setTimeZone(const TimeZone &zone)
{
    d->zone = zone;
    d->invalidate();
}

Calendar::Identifier DateFormatter::calendar() const
{
    if (d->calendar)
        return *d->calendar;
    return d->localeId.contains(QLatin1String("calendar=japanese"), Qt::CaseInsensitive)
               ? Calendar::Identifier::Japanese
               : Calendar::Identifier::Gregorian;
}

void DateFormatter::setCalendar(Calendar::Identifier identifier)
{
    d->calendar = identifier;
    d->invalidate();
}

bool DateFormatter::isLenient() const { return d->lenient; }
void DateFormatter::setLenient(bool lenient)
{
    d->lenient = lenient;
    d->invalidate();
}

std::optional<QDateTime> DateFormatter::defaultDate() const { return d->defaultDate; }
// No invalidate() here: the default date is not part of the built formatter and is read afresh on
// each parse.
void DateFormatter::setDefaultDate(const std::optional<QDateTime> &date) { d->defaultDate = date; }

// An invalid date and an unusable pattern both give an empty string, so callers cannot tell them
// apart by the result.
QString DateFormatter::stringFromDate(const QDateTime &date) const
{
    if (!date.isValid())
        return {};
    icu::SimpleDateFormat *f = d->formatter();
    if (!f)
        return {};
    icu::UnicodeString out;
    f->format(icuconv::toUDate(date), out);
    return icuconv::fromUnicode(out);
}

std::optional<QDateTime> DateFormatter::dateFromString(const QString &text) const
{
    if (text.isEmpty())
        return std::nullopt;
    icu::SimpleDateFormat *f = d->formatter();
    if (!f)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // The clone brings the formatter's zone and calendar system along, while its strictness and
    // fields can change without touching the cached formatter.
    std::unique_ptr<icu::Calendar> cal(f->getCalendar()->clone());
    cal->setLenient(d->lenient); // refuses 2024/02/30 and 25:00 unless lenient

    // Fields the text does not give come from the default date.
    UDate base = 0;
    if (d->defaultDate && d->defaultDate->isValid()) {
        base = icuconv::toUDate(*d->defaultDate);
    } else {
        std::unique_ptr<icu::Calendar> greg(icu::Calendar::createInstance(
            icuconv::createTimeZone(d->effectiveZone()).release(), icu::Locale("en_US_POSIX@calendar=gregorian"),
            status));
        if (U_FAILURE(status))
            return std::nullopt;
        // A new calendar holds the current time, and set() below does not cover milliseconds;
        // without clear() they would leak into the parsed date.
        greg->clear();
        greg->set(2000, UCAL_JANUARY, 1, 0, 0, 0);
        // Midnight on 2000-01-01 in the formatter's zone, set through a Gregorian calendar so that
        // a Japanese one starts from the same instant. With HH:mm, 10:30 thus reads as 10:30 on
        // that day.
        base = greg->getTime(status);
    }
    cal->setTime(base, status);
    if (U_FAILURE(status))
        return std::nullopt;

    const icu::UnicodeString input = icuconv::toUnicode(text);
    icu::ParsePosition pos(0);
    f->parse(input, *cal, pos);
    // parse() may stop early and still succeed, so the whole text must be used up: with
    // yyyy/MM/dd, 2024/01/02x stops at 10 of 11 units and is refused.
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != input.length())
        return std::nullopt;
    // Parsing only sets fields; the calendar checks them when it computes the time, so an
    // impossible date shows up as a failed status here.
    const UDate t = cal->getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return icuconv::fromUDate(t);
}

QString DateFormatter::patternFromCalendarFormat(const QString &calendarFormat)
{
    static const std::pair<const char *, const char *> codes[] = {
        {"%Y", "yyyy"}, {"%m", "MM"}, {"%d", "dd"}, {"%H", "HH"}, {"%M", "mm"}, {"%S", "ss"}, {"%z", "Z"},
    };
    QString out = calendarFormat;
    // Matching is case-sensitive, which keeps %m (month) apart from %M (minute): %Y/%m/%d %H:%M
    // becomes yyyy/MM/dd HH:mm. Codes not in the table stay in the text as they are.
    for (const auto &[code, pattern] : codes)
        out.replace(QLatin1String(code), QLatin1String(pattern));
    return out;
}

} // namespace vp
