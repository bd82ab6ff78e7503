// Fixed date formats exchanged with files, servers and reports, and the
// Japanese era that began on 1 May 2019 for calendars that lack it.
#pragma once

#include "Platform/Foundation/TimeZone.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

extern const QString LocaleIdentifier_en_US_POSIX;       // "en_US_POSIX"
extern const QString yyyy_MM_ddFormatterStringSlashSplit; // "yyyy/MM/dd"

// One era start (Gregorian calendar).
class KTJapaneseEra {
public:
    KTJapaneseEra() = default;
    KTJapaneseEra(int year, int month, int day, const QString &name)
        : year(year), month(month), day(day), name(name)
    {
    }
    static KTJapaneseEra initWithYearMonthDayName(int year, int month, int day, const QString &name)
    {
        return KTJapaneseEra(year, month, day, name);
    }

    int year = 0;
    int month = 0;
    int day = 0;
    QString name;
};

// An era conversion: a null name and year 0 when no era applies.
class KTJapaneseEraNameAndYear {
public:
    QString name;
    int year = 0;
};

class KTDateManager {
public:
    // The date read with "yyyy-MM-dd HHmmss" (the user's locale, current zone).
    static std::optional<QDateTime> stringToyyyyMMddhhmmss(const QString &text);
    // "yyyy-MM-dd HH:mm:ss Z" in the zone ("+0900" for Japan time).
    static QString dateToyyyyMMddHHmmssZEnUsPosixFormatterStringTimeZone(const QDateTime &date,
                                                                         const vp::TimeZone &timeZone);
    // "yyyy/MM/dd" in the current zone.
    static QString dateToyyyyMMddEnUsPosixFormatterStringSlashSplit(const QDateTime &date);
    // "GGGGGyy/MM/dd" in the user's locale and calendar.
    static QString dateTogggggyyMMddFormatterStringSlashSplit(const QDateTime &date);
    // "yyyy/MM/dd HH:mm:ss" in Japan time, Western digits, Gregorian years.
    static QString dateToyyyyMMddHHmmssFormatterStringSlashSplit(const QDateTime &date);

    // The era table, in order of start: 2019-05-01 "令和".
    static const QList<KTJapaneseEra> &japaneseEraList();
    // The era of a Gregorian day; its year counts from 1 and changes on 1 January.
    static KTJapaneseEraNameAndYear japanseEraWithYearMonthDay(int year, int month, int day);
    // The day is on or after the era's start.
    static bool isAfterJapaneseEraYearMonthDay(const KTJapaneseEra &era, int year, int month, int day);
    // The moment is on or after 2019-05-01 00:00 in the current zone.
    static bool isAfter20190501(const QDateTime &date);

    // Make (or make again) the shared formatters and the new-era date.
    static void setupyyyyMMddhhmmssFormatter();
    static void setupyyyy_MM_dd_HHmmssZFormatter();
    static void setupyyyyMMddFormatterSlashSplit();
    static void setupgggggyyMMddFormatterSlashSplit();
    static void setupyyyyMMddHHmmssFormatterSlashSplit();
    static void setupNewEraDate20190501();
};

class KTCalendar {
public:
    // The user's current calendar is the Japanese calendar.
    static bool isCurrentCalendarJapanese();
    // The zodiac index of the current year, 0 (rat) to 11: (year - 4) mod 12.
    static int currentEtoIndex();
    // The same for a given Gregorian year.
    static int etoIndexForYear(int year);
};
