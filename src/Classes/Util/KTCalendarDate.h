// A date kept as Gregorian calendar fields and a time zone, which is also an
// absolute time (seconds from 2001-01-01 00:00:00 GMT), so it can be stored,
// compared and formatted like any other date. Dates of the platform are
// QDateTime values; the CalendarExtra functions below work on any of them.
#pragma once

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/TimeZone.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

class KTCalendarDate {
public:
    // Now: the local fields and zone.
    KTCalendarDate();
    // The given fields and zone, kept as they are (not validated); the weekday
    // is computed. An invalid zone counts as offset 0.
    KTCalendarDate(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                   const vp::TimeZone &zone);

    static KTCalendarDate date() { return KTCalendarDate(); }
    static KTCalendarDate calendarDate() { return KTCalendarDate(); }
    // The instant so many seconds after the reference date: local fields and zone.
    static KTCalendarDate dateWithTimeIntervalSinceReferenceDate(double seconds);
    // Any platform date: local fields and zone.
    static KTCalendarDate dateWithDate(const QDateTime &date);
    // The year is taken as signed, the other five as unsigned 64-bit values;
    // the low 32 bits of each are kept.
    static KTCalendarDate dateWithYearMonthDayHourMinuteSecondTimeZone(int64_t year, uint64_t month, uint64_t day,
                                                                       uint64_t hour, uint64_t minute,
                                                                       uint64_t second, const vp::TimeZone &zone);
    // The text that description() writes ("yyyy-MM-dd HH:mm:ss Z", en_US_POSIX);
    // nothing for a text of another form.
    static std::optional<KTCalendarDate> dateWithString(const QString &text);

    int32_t yearOfCommonEra() const { return m_year; }
    int32_t monthOfYear() const { return m_month; }
    int32_t dayOfMonth() const { return m_day; }
    // 0 = Sunday to 6 = Saturday.
    int32_t dayOfWeek() const { return m_week; }
    int32_t hourOfDay() const { return m_hour; }
    int32_t minuteOfHour() const { return m_minute; }
    int32_t secondOfMinute() const { return m_second; }
    const vp::TimeZone &timeZone() const { return m_zone; }

    // The absolute time: the instant at which the zone's clock shows the
    // fields (with the zone's offset at that time).
    QDateTime selfdate() const;
    QDateTime toDateTime() const { return selfdate(); }
    double timeIntervalSinceReferenceDate() const;
    double timeIntervalSince1970() const;

    // "2024-01-05 09:03:00 +0900": year without leading zeros, the other fields
    // with two digits, then the zone's offset at that time in whole minutes.
    QString description() const;
    // "%Y.%m.%d", "%Y-%m-%d", "%Y/%m/%d", "%m.%d"; any other format gives the
    // year, month and day run together.
    QString ktDescriptionWithCalendarFormat(const QString &format) const;

    // The Gregorian difference from another calendar date (its fields read as
    // local time) to this one; negative when the other is later.
    struct Difference {
        int64_t years = 0, months = 0, days = 0, hours = 0, minutes = 0, seconds = 0;
        bool operator==(const Difference &o) const = default;
    };
    Difference differenceSinceDate(const KTCalendarDate &other) const;
    void yearsMonthsDaysHoursMinutesSecondsSinceDate(int64_t *years, int64_t *months, int64_t *days,
                                                      int64_t *hours, int64_t *minutes, int64_t *seconds,
                                                      const KTCalendarDate &other) const;

    // Comparison as absolute times.
    bool operator==(const KTCalendarDate &o) const;
    bool operator<(const KTCalendarDate &o) const;

private:
    void instanceoutput(const QDateTime &date);

    int32_t m_year = 0;
    int32_t m_month = 0;
    int32_t m_day = 0;
    int32_t m_week = 0;
    int32_t m_hour = 0;
    int32_t m_minute = 0;
    int32_t m_second = 0;
    vp::TimeZone m_zone;
};

// Extensions of every date: strftime-style formats and calendar fields.
namespace KTCalendarExtra {
// "%Y-%m-%d" -> "yyyy-MM-dd" (%Y %m %d %H %M %S %z; other codes pass unchanged).
QString formatstring(const QString &format);
// The date cut to the precision of the format in the local zone, as a calendar
// date whose fields are read in the given zone (which may be invalid).
KTCalendarDate ktDateWithCalendarFormat(const QDateTime &date, const QString &format, const vp::TimeZone &zone);
// The date written with the format (en_US_POSIX, local zone).
QString ktDescriptionWithCalendarFormat(const QDateTime &date, const QString &format);
// The local calendar fields; weekday 1 = Sunday to 7 = Saturday.
vp::DateComponents components(const QDateTime &date);
} // namespace KTCalendarExtra
