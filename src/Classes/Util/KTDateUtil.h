// Date helpers shared by the address book, its history, list printing, import,
// export and sync: ages, the Chinese-zodiac sign, year-omitted dates (stored in
// a placeholder year), the fixed formatters and the bounds of a day.
#pragma once

#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/TimeZone.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class KTDateUtil {
public:
    KTDateUtil() = delete;

    // Age in whole years today; nothing for no date.
    static std::optional<qint64> getAge(const std::optional<QDateTime> &birthDate);
    // The zodiac animal of the year: "申酉戌亥子丑寅卯辰巳午未"[year mod 12].
    static QString getEtoString(qint64 year);
    // The local Gregorian year; nothing for no date.
    static std::optional<qint64> yearValue(const std::optional<QDateTime> &date);
    static qint64 nowYear();

    // Year-omitted dates: the placeholder years are the information property
    // list's "OmitYears" ([1604] when absent), read once per run.
    static bool hasOmitYear(const std::optional<QDateTime> &date);
    static QList<qint64> omitYears();
    // The first placeholder year (1604 when the list is empty).
    static qint64 omitYearValue();
    // Reads "OmitYears" again at the next use (tests that change the resources).
    static void reloadOmitYears();

    // New formatters; the caller may change them.
    static vp::DateFormatter dateFormatter_yyyyMMdd();        // "yyyy/MM/dd", neutral locale
    static vp::DateFormatter dateTimeFormatter();             // "yyyy/MM/dd HH:mm:ss", neutral locale
    static vp::DateFormatter dateTimeFormatter_z();           // "yyyy/MM/dd HH:mm:ss z", en_US_POSIX
    static vp::DateFormatter dateTimeFormatter_back();        // "yyyy-MM-dd HHmmss", en_US_POSIX
    static vp::DateFormatter dateTimeFormatter_XML_yyyyMMdd(); // "yyyy-MM-dd", en_US_POSIX
    static vp::DateFormatter dateTimeFormatter_XML_MMdd();    // "MM-dd", en_US_POSIX
    static vp::DateFormatter dateTimeFormatter_pdf();         // "yyyyMMddHHmmssSSS", en_US_POSIX, JST

    // 00:00:00 of today, local (or in the zone given: the days of an
    // address book are days in vp::TimeZone::japan()).
    static QDateTime todayWithoutTime(const vp::TimeZone &zone = vp::TimeZone::local());
    // todayWithoutTime minus exactly days x 86,400 seconds.
    static QDateTime pastDateFromToday(qint64 days, const vp::TimeZone &zone = vp::TimeZone::local());
    static QDateTime beginningOfDay(const QDateTime &date, const vp::TimeZone &zone = vp::TimeZone::local());
    // 23:59:59 (whole seconds) of the date's local day.
    static QDateTime endOfDay(const QDateTime &date, const vp::TimeZone &zone = vp::TimeZone::local());
    static bool isSameDay(const QDateTime &a, const QDateTime &b);
    // The calendar day of a date stored without a time (a birthday), which
    // the book keeps as the midnight where it was typed: the local day when
    // the date is a local midnight (typed or imported here), else the day
    // beginning at that instant in the zone whose midnight it is (east of
    // UTC+12 before west of UTC-10 where both could be), else the day in
    // Japan; so the day typed reads the same under any time zone. Invalid
    // for none.
    static QDate dayOf(const QDateTime &date);
};
