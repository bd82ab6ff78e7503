// Writing and reading dates with Unicode (UTS #35) date patterns, over ICU's
// SimpleDateFormat: a locale identifier (default "en_US_POSIX"; empty is the
// neutral root locale), a pattern, a time zone and a calendar. Reading is
// strict (not lenient) and must consume the whole text.
// One instance is not safe for use from two threads at once; copies are.
#pragma once

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/TimeZone.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace vp {

inline constexpr const char *LocaleIdentifierPOSIX = "en_US_POSIX";

class DateFormatter {
public:
    // Locale "en_US_POSIX", no pattern, the default zone, the locale's calendar.
    DateFormatter();
    explicit DateFormatter(const QString &pattern, const QString &localeIdentifier = QString::fromLatin1(LocaleIdentifierPOSIX),
                           const TimeZone &zone = TimeZone::local());
    DateFormatter(const DateFormatter &other);
    DateFormatter &operator=(const DateFormatter &other);
    ~DateFormatter();

    QString dateFormat() const;
    void setDateFormat(const QString &pattern);

    QString localeIdentifier() const;
    void setLocaleIdentifier(const QString &identifier);

    // An invalid zone means the default zone at each use.
    TimeZone timeZone() const;
    void setTimeZone(const TimeZone &zone);

    // The calendar follows the locale ("@calendar=japanese") unless set here.
    Calendar::Identifier calendar() const;
    void setCalendar(Calendar::Identifier identifier);

    bool isLenient() const;
    void setLenient(bool lenient);

    // The date that fields missing from a read text are taken from; unset, they
    // are 2000-01-01 00:00:00 in the formatter's zone (so "MM-dd" reads into 2000).
    std::optional<QDateTime> defaultDate() const;
    void setDefaultDate(const std::optional<QDateTime> &date);

    // The text of the date; a null string for an invalid date.
    QString stringFromDate(const QDateTime &date) const;
    // The date the whole text names, or nothing when it does not match the pattern.
    std::optional<QDateTime> dateFromString(const QString &text) const;

    QString format(const QDateTime &date) const { return stringFromDate(date); }
    std::optional<QDateTime> parse(const QString &text) const { return dateFromString(text); }

    // strftime-style codes to a pattern, in this order: %Y yyyy, %m MM, %d dd,
    // %H HH, %M mm, %S ss, %z Z; everything else passes unchanged.
    static QString patternFromCalendarFormat(const QString &calendarFormat);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vp
