// Time zones: identifiers checked against ICU's zone data, the platform's
// abbreviation table, fixed offsets, and the settable default zone.
#include "Platform/Foundation/TimeZone.h"

#include "Platform/Foundation/Clock.h"
#include "TimeZoneICU.h"

#include <QRegularExpression>

#include <unicode/locid.h>
#include <unicode/simpletz.h>

#include <mutex>
#include <optional>

namespace vp {

namespace {

// A TimeZone holds nothing but an identifier string, and the ICU and Qt zone objects are built
// from it afresh for each query. The factories check a caller's name against the abbreviation
// table, the fixed-offset pattern and ICU's data before they wrap it, and give an invalid zone
// otherwise. Offset zones live on as text such as "GMT+0900", which createTimeZone() and
// toQTimeZone() parse back, so offsetName() and parseOffsetName() must agree on the format.
// local() answers the default set by the program, else system(), and each of the two has its own
// mutex.
constexpr int MaxOffsetSeconds = 18 * 3600;

// "GMT+0900", "GMT-05:30", "UTC+9", "GMT+9:30": the offset in seconds.
std::optional<int> parseOffsetName(const QString &name)
{
    // Backtracking sorts out three digits: for "GMT+930" the hours first take "93", the lone "0"
    // cannot be minutes, so they fall back to "9" and "30".
    static const QRegularExpression re(QStringLiteral("^(?:GMT|UTC)([+-])(\\d{1,2})(?::?(\\d{2}))?$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    const int hours = m.captured(2).toInt();
    const int minutes = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    // "GMT+9:75" is refused, not carried over to 10:15.
    if (minutes >= 60)
        return std::nullopt;
    int seconds = hours * 3600 + minutes * 60;
    if (m.captured(1) == QLatin1String("-"))
        seconds = -seconds;
    // Exactly 18:00 (64800 s) passes; "GMT+1801" does not.
    if (seconds > MaxOffsetSeconds || seconds < -MaxOffsetSeconds)
        return std::nullopt;
    return seconds;
}

QString offsetName(int seconds)
{
    // Zones compare by identifier, so a zero offset must be spelled "GMT" to equal gmt().
    if (seconds == 0)
        return QStringLiteral("GMT");
    // The sign is split off first so that division and remainder work on a positive number: -19800
    // gives 5 and 30, hence "GMT-0530".
    const int a = std::abs(seconds);
    return QStringLiteral("GMT%1%2%3")
        .arg(seconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(a / 3600, 2, 10, QLatin1Char('0'))
        .arg((a % 3600) / 60, 2, 10, QLatin1Char('0'));
}

bool icuKnows(const QString &id)
{
    // ICU answers an unknown identifier with its "unknown" zone, not with null, so only the
    // comparison shows that the name was not found. The caller owns the created zone.
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(icuconv::toUnicode(id)));
    return tz && *tz != icu::TimeZone::getUnknown();
}

std::mutex &defaultMutex()
{
    static std::mutex m;
    return m;
}

// The reference is to shared state: hold defaultMutex() for as long as it is used.
std::optional<TimeZone> &defaultZone()
{
    static std::optional<TimeZone> z;
    return z;
}

} // namespace

QHash<QString, QString> TimeZone::abbreviationDictionary()
{
    // An abbreviation selects a region, not an offset: "EST" and "EDT" both give America/New_York,
    // which then follows its own daylight saving rules. Keys are matched case-sensitively.
    static const QHash<QString, QString> table = {
        {"ADT", "America/Halifax"},   {"AKDT", "America/Juneau"},   {"AKST", "America/Juneau"},
        {"ART", "America/Argentina/Buenos_Aires"},                  {"AST", "America/Halifax"},
        {"BDT", "Asia/Dhaka"},        {"BRST", "America/Sao_Paulo"}, {"BRT", "America/Sao_Paulo"},
        {"BST", "Europe/London"},     {"CAT", "Africa/Harare"},     {"CDT", "America/Chicago"},
        {"CEST", "Europe/Paris"},     {"CET", "Europe/Paris"},      {"CLST", "America/Santiago"},
        {"CLT", "America/Santiago"},  {"COT", "America/Bogota"},    {"CST", "America/Chicago"},
        {"EAT", "Africa/Addis_Ababa"}, {"EDT", "America/New_York"}, {"EEST", "Europe/Athens"},
        {"EET", "Europe/Athens"},     {"EST", "America/New_York"},  {"GMT", "GMT"},
        {"GST", "Asia/Dubai"},        {"HKT", "Asia/Hong_Kong"},    {"HST", "Pacific/Honolulu"},
        {"ICT", "Asia/Bangkok"},      {"IRST", "Asia/Tehran"},      {"IST", "Asia/Kolkata"},
        {"JST", "Asia/Tokyo"},        {"KST", "Asia/Seoul"},        {"MDT", "America/Denver"},
        {"MSD", "Europe/Moscow"},     {"MSK", "Europe/Moscow"},     {"MST", "America/Denver"},
        {"NDT", "America/St_Johns"},  {"NST", "America/St_Johns"},  {"NZDT", "Pacific/Auckland"},
        {"NZST", "Pacific/Auckland"}, {"PDT", "America/Los_Angeles"}, {"PET", "America/Lima"},
        {"PHT", "Asia/Manila"},       {"PKT", "Asia/Karachi"},      {"PST", "America/Los_Angeles"},
        {"SGT", "Asia/Singapore"},    {"UTC", "UTC"},               {"WAT", "Africa/Lagos"},
        {"WEST", "Europe/Lisbon"},    {"WET", "Europe/Lisbon"},     {"WIT", "Asia/Jakarta"},
    };
    return table;
}

TimeZone TimeZone::withAbbreviation(const QString &abbreviation)
{
    const auto table = abbreviationDictionary();
    const auto it = table.constFind(abbreviation);
    return it == table.cend() ? TimeZone() : TimeZone(it.value());
}

TimeZone TimeZone::named(const QString &name)
{
    if (name.isEmpty())
        return {};
    if (name == QLatin1String("GMT") || name == QLatin1String("UTC"))
        return TimeZone(name);
    // The table goes before ICU because some abbreviations, "EST" for one, are zone identifiers
    // too; here the table's region wins.
    if (TimeZone abbr = withAbbreviation(name); abbr.isValid())
        return abbr;
    // Rebuilding the zone from its offset normalises the spelling: "UTC+9" and "GMT+9:00" both
    // become "GMT+0900" and so compare equal.
    if (auto offset = parseOffsetName(name))
        return forSecondsFromGMT(*offset);
    return icuKnows(name) ? TimeZone(name) : TimeZone();
}

TimeZone TimeZone::forSecondsFromGMT(int seconds)
{
    if (seconds > MaxOffsetSeconds || seconds < -MaxOffsetSeconds)
        return {};
    return TimeZone(offsetName(seconds));
}

TimeZone TimeZone::utc() { return TimeZone(QStringLiteral("UTC")); }
TimeZone TimeZone::gmt() { return TimeZone(QStringLiteral("GMT")); }
TimeZone TimeZone::japan() { return TimeZone(QStringLiteral("Asia/Tokyo")); }

TimeZone TimeZone::system()
{
    // Looked up again only when TZ changes (tests and the program may set it).
    static std::mutex cacheMutex;
    static QByteArray cachedTZ;
    static std::optional<TimeZone> cached;
    const QByteArray tz = qgetenv("TZ");
    std::lock_guard lock(cacheMutex);
    // The test of cached is needed on the first call: with TZ unset, tz already equals the empty
    // cachedTZ.
    if (cached && tz == cachedTZ)
        return *cached;
    TimeZone zone;
    const QString id = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    if (!id.isEmpty() && icuKnows(id)) {
        zone = TimeZone(id);
    } else {
        // A zone ICU does not know (a POSIX TZ rule, say): keep its present offset.
        zone = forSecondsFromGMT(QTimeZone::systemTimeZone().offsetFromUtc(QDateTime::currentDateTimeUtc()));
        // With this last resort system() always gives a valid zone, and so does local(), on which
        // createTimeZone() relies for its fallback.
        if (!zone.isValid())
            zone = utc();
    }
    cachedTZ = tz;
    cached = zone;
    return zone;
}

TimeZone TimeZone::local()
{
    {
        // The inner scope releases the lock before system() runs, so the two mutexes are not held
        // together.
        std::lock_guard lock(defaultMutex());
        if (defaultZone())
            return *defaultZone();
    }
    return system();
}

void TimeZone::setDefault(const TimeZone &zone)
{
    std::lock_guard lock(defaultMutex());
    // An invalid zone is not stored; it has the effect of resetDefault().
    if (zone.isValid())
        defaultZone() = zone;
    else
        defaultZone().reset();
}

void TimeZone::resetDefault()
{
    std::lock_guard lock(defaultMutex());
    defaultZone().reset();
}

int TimeZone::secondsFromGMT(const QDateTime &at) const
{
    if (!isValid() || !at.isValid())
        return 0;
    auto tz = icuconv::createTimeZone(*this);
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // The false says that the time is UTC, not wall-clock time in the zone. Both results are in
    // milliseconds: New York in summer gives -18000000 and 3600000, together -14400 seconds.
    tz->getOffset(icuconv::toUDate(at), false, raw, dst, status);
    return U_FAILURE(status) ? 0 : (raw + dst) / 1000;
}

int TimeZone::secondsFromGMT() const
{
    return secondsFromGMT(Clock::now());
}

bool TimeZone::isDaylightSavingTime(const QDateTime &at) const
{
    if (!isValid() || !at.isValid())
        return false;
    auto tz = icuconv::createTimeZone(*this);
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    tz->getOffset(icuconv::toUDate(at), false, raw, dst, status);
    return U_SUCCESS(status) && dst != 0;
}

QString TimeZone::abbreviation(const QDateTime &at) const
{
    if (!isValid() || !at.isValid())
        return {};
    auto tz = icuconv::createTimeZone(*this);
    icu::UnicodeString out;
    // The fixed English locale keeps the name independent of the user's language; the daylight
    // flag picks between "PST" and "PDT".
    tz->getDisplayName(isDaylightSavingTime(at), icu::TimeZone::SHORT, icu::Locale("en_US"), out);
    return icuconv::fromUnicode(out);
}

QTimeZone TimeZone::toQTimeZone() const
{
    // An invalid zone means UTC here, whereas createTimeZone() takes the local zone for it.
    if (!isValid())
        return QTimeZone::utc();
    if (auto offset = parseOffsetName(m_id))
        return QTimeZone(*offset);
    if (m_id == QLatin1String("GMT") || m_id == QLatin1String("UTC"))
        return QTimeZone::utc();
    QTimeZone qz(m_id.toUtf8());
    if (qz.isValid())
        return qz;
    // When Qt lacks the identifier, the present offset is frozen: the result does not follow later
    // daylight saving changes.
    return QTimeZone(secondsFromGMT());
}

QDateTime TimeZone::toZone(const QDateTime &time) const
{
    return time.toTimeZone(toQTimeZone());
}

namespace icuconv {

std::unique_ptr<icu::TimeZone> createTimeZone(const TimeZone &zone)
{
    const TimeZone z = zone.isValid() ? zone : TimeZone::local();
    const QString id = z.identifier();
    // ICU counts in milliseconds, so "GMT+0900" gives 32400000. The zone has no daylight rules.
    if (auto offset = parseOffsetName(id))
        return std::make_unique<icu::SimpleTimeZone>(*offset * 1000, toUnicode(id));
    std::unique_ptr<icu::TimeZone> tz(icu::TimeZone::createTimeZone(toUnicode(id)));
    // getGMT() is a shared constant, so the result must own a clone. The result is never null, and
    // the callers above use it unchecked.
    if (!tz)
        tz.reset(icu::TimeZone::getGMT()->clone());
    return tz;
}

} // namespace icuconv

} // namespace vp
