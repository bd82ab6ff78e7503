// Calendars over ICU: the Gregorian calendar and the Japanese (era) calendar,
// taking dates apart into components in a time zone, building dates from
// components, adding components, differences, day bounds and era names.
// Also the user's current locale identifier, which tests can set.
//
// Like the platform's, the Gregorian calendar is Julian before 1582-10-15,
// while QDate is proleptic Gregorian: build and take apart such early dates
// through Calendar, not QDate.
#pragma once

#include "Platform/Foundation/TimeZone.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vp {

// Calendar fields; an empty field is "not given" (when building a date) or
// "not asked" (never: components() fills every field).
struct DateComponents {
    std::optional<int> era;     // Gregorian: 0 BC, 1 AD; Japanese: 232 明治 ... 236 令和
    std::optional<int> year;    // Gregorian year, or the year within the era
    std::optional<int> month;   // 1 to 12
    std::optional<int> day;     // day of the month
    std::optional<int> hour;    // 0 to 23
    std::optional<int> minute;
    std::optional<int> second;
    std::optional<int> millisecond;
    std::optional<int> weekday; // 1 = Sunday to 7 = Saturday (read only: ignored when building)

    bool operator==(const DateComponents &o) const = default;
};

class Calendar {
public:
    enum class Identifier { Gregorian, Japanese };
    enum class EraStyle { Wide, Abbreviated, Narrow };

    // Era numbers of the Japanese calendar (Unicode CLDR numbering).
    static constexpr int EraMeiji = 232;
    static constexpr int EraTaisho = 233;
    static constexpr int EraShowa = 234;
    static constexpr int EraHeisei = 235;
    static constexpr int EraReiwa = 236;

    // A calendar in the default time zone (TimeZone::local()).
    explicit Calendar(Identifier identifier = Identifier::Gregorian);
    Calendar(Identifier identifier, const TimeZone &zone);

    static Calendar gregorian(const TimeZone &zone = TimeZone::local());
    static Calendar japanese(const TimeZone &zone = TimeZone::local());
    // The user's calendar: Japanese when the current locale identifier asks
    // for it ("ja_JP@calendar=japanese"), else Gregorian; default zone.
    static Calendar current();

    Identifier identifier() const { return m_identifier; }
    // "gregorian" or "japanese" (the platform's identifiers).
    QString identifierString() const;
    const TimeZone &timeZone() const { return m_zone; }
    void setTimeZone(const TimeZone &zone) { m_zone = zone; }

    // Every field of the date in this calendar and zone. An invalid date gives
    // empty components.
    DateComponents components(const QDateTime &date) const;

    // The date the components name in this calendar and zone. Fields not given
    // default to the start of their range (era: the current one for the
    // Japanese calendar, AD for the Gregorian; year 1, month 1, day 1, 00:00:00).
    // Out-of-range values roll over (month 13 is January of the next year).
    // Nothing (an empty optional) when ICU cannot compute the date.
    std::optional<QDateTime> dateFromComponents(const DateComponents &components) const;

    // The date moved by the given amounts (each may be negative), largest unit
    // first; the day is clamped to the new month's length (Jan 31 + 1 month is
    // the last day of February). Era and weekday are ignored.
    std::optional<QDateTime> dateByAdding(const DateComponents &amounts, const QDateTime &date) const;

    // The difference from one date to another in years, months, days, hours,
    // minutes, seconds and milliseconds (each unit takes what the larger ones
    // leave); negative when `to` is earlier.
    DateComponents difference(const QDateTime &from, const QDateTime &to) const;

    // 00:00:00.000 of the date's day in this calendar's zone.
    QDateTime startOfDay(const QDateTime &date) const;
    bool isSameDay(const QDateTime &a, const QDateTime &b) const;

    // The name of an era of this calendar in a locale: for the Japanese calendar
    // in "ja", 235 gives 平成 (Wide) or H (Narrow). Empty for an unknown era.
    QString eraName(int era, EraStyle style = EraStyle::Wide, const QString &localeIdentifier = QStringLiteral("ja_JP")) const;
    // The first day of an era, in this calendar's zone; nothing for an unknown era.
    std::optional<QDateTime> eraStartDate(int era) const;

    // The user's current locale identifier ("ja_JP", "ja_JP@calendar=japanese"):
    // the value set with setCurrentLocaleIdentifier, else the system locale's
    // name (from LANG / LC_ALL).
    static QString currentLocaleIdentifier();
    static void setCurrentLocaleIdentifier(const QString &identifier);
    static void resetCurrentLocaleIdentifier();

private:
    Identifier m_identifier = Identifier::Gregorian;
    TimeZone m_zone;
};

} // namespace vp
