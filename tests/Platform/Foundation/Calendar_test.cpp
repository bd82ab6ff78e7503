/*
 * Checks time zone naming, the calendars' split of an instant into date fields and back, date
 * arithmetic, day bounds and the choice of the current calendar. Expected values are built as
 * QDateTime by two small helpers, and Qt compares those as instants, so a UTC value and a Tokyo
 * value match when they name the same moment. The default zone and the current locale identifier
 * are shared by the whole process, so a test that changes one resets it before it ends.
 */
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/TimeZone.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QTimeZone>

// The tables name only the date fields a case sets; gcc warns about every
// field a designated initializer leaves out, which is what they mean.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using vp::Calendar;
using vp::DateComponents;
using vp::TimeZone;

// GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must sit in the
// namespace of the Qt types. The macros open that namespace when Qt is built with one and expand
// to nothing otherwise.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << qUtf8Printable(s) << '"'; }
// Milliseconds are printed so that two instants within the same second don't look alike in a
// failure message.
inline void PrintTo(const QDateTime &t, std::ostream *os) { *os << qUtf8Printable(t.toString(Qt::ISODateWithMs)); }
QT_END_NAMESPACE

namespace {

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

// The fields are wall time in the zone: inZone("Asia/Tokyo", 1989, 1, 8) is the instant 1989-01-07
// 15:00 UTC.
QDateTime inZone(const char *zone, int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone(zone));
}

TEST(TimeZone, NamesAbbreviationsAndOffsets)
{
    // An abbreviation resolves to a region, not to a fixed offset, which is why a zone named "PST"
    // can still have summer time.
    EXPECT_EQ(TimeZone::named("JST").identifier(), "Asia/Tokyo");
    EXPECT_EQ(TimeZone::named("PST").identifier(), "America/Los_Angeles");
    EXPECT_EQ(TimeZone::named("Asia/Tokyo").identifier(), "Asia/Tokyo");
    // Different spellings of an offset come out as one normal form, sign and four digits, so
    // identifiers can be compared as text.
    EXPECT_EQ(TimeZone::named("GMT+09:00").identifier(), "GMT+0900");
    EXPECT_EQ(TimeZone::named("UTC+9").identifier(), "GMT+0900");
    // -19800 seconds is 5 hours 30 minutes west, hence "-0530"; an offset of zero gets no digits.
    EXPECT_EQ(TimeZone::forSecondsFromGMT(-19800).identifier(), "GMT-0530");
    EXPECT_EQ(TimeZone::forSecondsFromGMT(0).identifier(), "GMT");
    EXPECT_FALSE(TimeZone::named("Mars/Olympus_Mons").isValid());
    EXPECT_FALSE(TimeZone::named("GMT+25").isValid());
    EXPECT_FALSE(TimeZone::forSecondsFromGMT(19 * 3600).isValid());
    // The full identifier that named() accepts is refused here: this lookup takes abbreviations
    // only.
    EXPECT_FALSE(TimeZone::withAbbreviation("Asia/Tokyo").isValid());
    EXPECT_FALSE(TimeZone().isValid());

    // One instant on each side of the summer time change, since offset, abbreviation and the
    // daylight flag all depend on the date asked about.
    const QDateTime winter = utc(2024, 1, 15, 12), summer = utc(2024, 7, 15, 12);
    EXPECT_EQ(TimeZone::named("JST").secondsFromGMT(winter), 9 * 3600);
    EXPECT_EQ(TimeZone::named("GMT-0530").secondsFromGMT(winter), -19800);
    const TimeZone la = TimeZone::named("America/Los_Angeles");
    EXPECT_EQ(la.secondsFromGMT(winter), -8 * 3600);
    EXPECT_EQ(la.secondsFromGMT(summer), -7 * 3600);
    EXPECT_TRUE(la.isDaylightSavingTime(summer));
    EXPECT_FALSE(la.isDaylightSavingTime(winter));
    EXPECT_EQ(la.abbreviation(summer), "PDT");
    EXPECT_EQ(la.abbreviation(winter), "PST");
    // An invalid zone counts as offset zero instead of failing.
    EXPECT_EQ(TimeZone().secondsFromGMT(winter), 0);

    // The Qt zone must give the same offsets, both for a fixed offset and for a region in summer
    // time.
    EXPECT_EQ(TimeZone::named("GMT+0900").toQTimeZone().offsetFromUtc(winter), 9 * 3600);
    EXPECT_EQ(la.toQTimeZone().offsetFromUtc(summer), -7 * 3600);
    EXPECT_EQ(TimeZone::japan().toZone(winter).time(), QTime(21, 0));
}

TEST(TimeZone, DefaultZoneCanBeSetAndReset)
{
    EXPECT_TRUE(TimeZone::system().isValid());
    // From here until the reset every default-zone lookup in the process sees Los Angeles. The
    // checks between are EXPECT, not ASSERT, so a failure can't skip the reset.
    TimeZone::setDefault(TimeZone::named("America/Los_Angeles"));
    EXPECT_EQ(TimeZone::local().identifier(), "America/Los_Angeles");
    // A calendar made without a zone takes the default one.
    EXPECT_EQ(Calendar::gregorian().timeZone().identifier(), "America/Los_Angeles");
    TimeZone::resetDefault();
    EXPECT_EQ(TimeZone::local(), TimeZone::system());
}

// One instant, the zone it is read in, and the era and date fields expected there.
struct EraCase {
    QDateTime instant;
    const char *zone;
    int era, year, month, day;
};

TEST(Calendar, JapaneseErasAcrossTheirBoundariesInSeveralZones)
{
    // An era starts at midnight in the calendar's own zone, not at one instant for the world.
    // Reiwa in Los Angeles starts at 2019-05-01 07:00 UTC, which is 00:00 there at seven hours
    // behind; 06:00 UTC is still 23:00 on 30 April, Heisei 31.
    const EraCase cases[] = {
        // The last day of Shōwa and the first of Heisei, Japan time.
        {inZone("Asia/Tokyo", 1989, 1, 7, 23, 59, 59), "Asia/Tokyo", Calendar::EraShowa, 64, 1, 7},
        {inZone("Asia/Tokyo", 1989, 1, 8), "Asia/Tokyo", Calendar::EraHeisei, 1, 1, 8},
        // 1989-01-07 20:00 UTC is already 01-08 in Tokyo, not yet anywhere west.
        {utc(1989, 1, 7, 20), "Asia/Tokyo", Calendar::EraHeisei, 1, 1, 8},
        {utc(1989, 1, 7, 20), "UTC", Calendar::EraShowa, 64, 1, 7},
        {utc(1989, 1, 7, 20), "America/Los_Angeles", Calendar::EraShowa, 64, 1, 7},
        {utc(1989, 1, 8, 9), "America/Los_Angeles", Calendar::EraHeisei, 1, 1, 8},
        // Heisei to Reiwa.
        {inZone("Asia/Tokyo", 2019, 4, 30, 23, 59, 59), "Asia/Tokyo", Calendar::EraHeisei, 31, 4, 30},
        {inZone("Asia/Tokyo", 2019, 5, 1), "Asia/Tokyo", Calendar::EraReiwa, 1, 5, 1},
        {utc(2019, 4, 30, 16), "Asia/Tokyo", Calendar::EraReiwa, 1, 5, 1},
        {utc(2019, 4, 30, 16), "UTC", Calendar::EraHeisei, 31, 4, 30},
        {utc(2019, 5, 1, 6), "America/Los_Angeles", Calendar::EraHeisei, 31, 4, 30},
        {utc(2019, 5, 1, 7), "America/Los_Angeles", Calendar::EraReiwa, 1, 5, 1},
        // Reiwa years count from 1 January.
        {inZone("Asia/Tokyo", 2019, 12, 31), "Asia/Tokyo", Calendar::EraReiwa, 1, 12, 31},
        {inZone("Asia/Tokyo", 2020, 1, 1), "Asia/Tokyo", Calendar::EraReiwa, 2, 1, 1},
        {inZone("Asia/Tokyo", 1926, 12, 25), "Asia/Tokyo", Calendar::EraShowa, 1, 12, 25},
        {inZone("Asia/Tokyo", 1912, 7, 30), "Asia/Tokyo", Calendar::EraTaisho, 1, 7, 30},
        {inZone("Asia/Tokyo", 1912, 7, 29), "Asia/Tokyo", Calendar::EraMeiji, 45, 7, 29},
    };
    for (const EraCase &c : cases) {
        const DateComponents got = Calendar::japanese(TimeZone::named(c.zone)).components(c.instant);
        // All rows share the same checks, so the message has to name the instant and zone to tell
        // which row failed.
        const QString what = c.instant.toString(Qt::ISODate) + " in " + c.zone;
        EXPECT_EQ(got.era, c.era) << qPrintable(what);
        EXPECT_EQ(got.year, c.year) << qPrintable(what);
        EXPECT_EQ(got.month, c.month) << qPrintable(what);
        EXPECT_EQ(got.day, c.day) << qPrintable(what);
    }
}

TEST(Calendar, EraNamesAndStartDates)
{
    const Calendar jp = Calendar::japanese(TimeZone::japan());
    const std::pair<int, const char *> names[] = {
        {Calendar::EraMeiji, "明治"}, {Calendar::EraTaisho, "大正"}, {Calendar::EraShowa, "昭和"},
        {Calendar::EraHeisei, "平成"}, {Calendar::EraReiwa, "令和"},
    };
    for (const auto &[era, name] : names)
        EXPECT_EQ(jp.eraName(era), QString::fromUtf8(name)) << era;
    EXPECT_EQ(jp.eraName(Calendar::EraHeisei, Calendar::EraStyle::Narrow), "H");
    EXPECT_EQ(jp.eraName(Calendar::EraReiwa, Calendar::EraStyle::Narrow), "R");
    // Numbers that are no era give an empty name. Qt treats null and empty strings as equal, so
    // this check accepts either.
    EXPECT_EQ(jp.eraName(999), QString());
    EXPECT_EQ(jp.eraName(-1), QString());

    // The boundaries of the CLDR Japanese calendar.
    const std::pair<int, QDate> starts[] = {
        {Calendar::EraMeiji, QDate(1868, 9, 8)},   {Calendar::EraTaisho, QDate(1912, 7, 30)},
        {Calendar::EraShowa, QDate(1926, 12, 25)}, {Calendar::EraHeisei, QDate(1989, 1, 8)},
        {Calendar::EraReiwa, QDate(2019, 5, 1)},
    };
    for (const auto &[era, day] : starts) {
        // The result is optional, so it is asserted before it is dereferenced below.
        const auto start = jp.eraStartDate(era);
        ASSERT_TRUE(start) << era;
        EXPECT_EQ(*start, QDateTime(day, QTime(0, 0), QTimeZone("Asia/Tokyo"))) << era;
    }
    EXPECT_FALSE(jp.eraStartDate(9999));

    // Dates before Meiji belong to older eras.
    const auto old = jp.components(inZone("Asia/Tokyo", 1604, 3, 5));
    // Era numbers grow with time, so an older era has a smaller number than Meiji.
    ASSERT_TRUE(old.era);
    EXPECT_LT(*old.era, Calendar::EraMeiji);
}

TEST(Calendar, GregorianComponentsAndWeekday)
{
    const Calendar cal = Calendar::gregorian(TimeZone::japan());
    const DateComponents c = cal.components(inZone("Asia/Tokyo", 2024, 3, 5, 9, 3, 7));
    // In the Gregorian calendar era 1 is the common era.
    EXPECT_EQ(c.era, 1);
    EXPECT_EQ(c.year, 2024);
    EXPECT_EQ(c.month, 3);
    EXPECT_EQ(c.day, 5);
    EXPECT_EQ(c.hour, 9);
    EXPECT_EQ(c.minute, 3);
    EXPECT_EQ(c.second, 7);
    EXPECT_EQ(c.weekday, 3) << "a Tuesday; 1 is Sunday";
    // Two days before the Tuesday above is Sunday, the first weekday.
    EXPECT_EQ(cal.components(inZone("Asia/Tokyo", 2024, 3, 3)).weekday, 1);
    // An invalid date gives components with no field set, not zeros or an error.
    EXPECT_EQ(cal.components(QDateTime()), DateComponents());

    // The same instant read in another zone.
    const DateComponents la = Calendar::gregorian(TimeZone::named("America/Los_Angeles"))
                                  .components(inZone("Asia/Tokyo", 2024, 3, 5, 9));
    // 09:00 on the 5th in Tokyo is 00:00 UTC, and eight hours behind that is 16:00 on the 4th.
    EXPECT_EQ(la.day, 4);
    EXPECT_EQ(la.hour, 16);
}

TEST(Calendar, DatesFromComponents)
{
    const Calendar greg = Calendar::gregorian(TimeZone::japan());
    // The second is left out and counts as zero.
    EXPECT_EQ(greg.dateFromComponents({.year = 2024, .month = 1, .day = 5, .hour = 9, .minute = 3}),
              inZone("Asia/Tokyo", 2024, 1, 5, 9, 3));
    // Year 1 is checked by a round trip, not against inZone(): QDate extends the Gregorian rules
    // back without limit, while the calendars count Julian dates before 1582, so the same fields
    // would name different instants.
    const auto yearOne = greg.dateFromComponents({.year = 1, .month = 1, .day = 1});
    ASSERT_TRUE(yearOne);
    const DateComponents back = greg.components(*yearOne);
    EXPECT_EQ(back.era, 1);
    EXPECT_EQ(back.year, 1);
    EXPECT_EQ(back.month, 1);
    EXPECT_EQ(back.day, 1);
    EXPECT_EQ(back.hour, 0);
    EXPECT_EQ(greg.dateFromComponents({.year = 2023, .month = 13, .day = 1}), inZone("Asia/Tokyo", 2024, 1, 1))
        << "out-of-range fields roll over";

    const Calendar jp = Calendar::japanese(TimeZone::japan());
    // Years count from 1 within the era: Heisei 1 is 1989, and Reiwa 6 is 2019 + 6 - 1 = 2024.
    EXPECT_EQ(jp.dateFromComponents({.era = Calendar::EraHeisei, .year = 1, .month = 1, .day = 8}),
              inZone("Asia/Tokyo", 1989, 1, 8));
    EXPECT_EQ(jp.dateFromComponents({.era = Calendar::EraReiwa, .year = 6, .month = 3, .day = 5}),
              inZone("Asia/Tokyo", 2024, 3, 5));
    EXPECT_EQ(jp.dateFromComponents({.year = 2, .month = 1, .day = 1}), inZone("Asia/Tokyo", 2020, 1, 1))
        << "without an era the current one (Reiwa) is meant";
}

TEST(Calendar, AddingAndDifferences)
{
    const Calendar cal = Calendar::gregorian(TimeZone::japan());
    // February has no 31st, so the day is held to the month's last, the 29th in leap year 2024,
    // and doesn't spill into March.
    EXPECT_EQ(cal.dateByAdding({.month = 1}, inZone("Asia/Tokyo", 2024, 1, 31)), inZone("Asia/Tokyo", 2024, 2, 29));
    // One year back lands on 28 February 2023, as that year has no 29th, and the added day makes
    // it 1 March. Taking the day first gives the same date.
    EXPECT_EQ(cal.dateByAdding({.year = -1, .day = 1}, inZone("Asia/Tokyo", 2024, 2, 29)),
              inZone("Asia/Tokyo", 2023, 3, 1));
    // Without a valid starting date there is no result.
    EXPECT_FALSE(cal.dateByAdding({.day = 1}, QDateTime()));

    // The span is one second short of a year. Eleven months reach 5 December, 30 days reach 4
    // January, and 23:59:59 is left over.
    const QDateTime from = inZone("Asia/Tokyo", 2023, 1, 5);
    const QDateTime to = inZone("Asia/Tokyo", 2024, 1, 4, 23, 59, 59);
    const DateComponents diff = cal.difference(from, to);
    EXPECT_EQ(diff.year, 0);
    EXPECT_EQ(diff.month, 11);
    EXPECT_EQ(diff.day, 30);
    EXPECT_EQ(diff.hour, 23);
    EXPECT_EQ(diff.minute, 59);
    EXPECT_EQ(diff.second, 59);
    // The missing second completes the year, and the smaller fields fall back to zero.
    const DateComponents one = cal.difference(from, to.addSecs(1));
    EXPECT_EQ(one.year, 1);
    EXPECT_EQ(one.month, 0);
    EXPECT_EQ(one.second, 0);
    // With the dates swapped the fields turn negative.
    EXPECT_EQ(cal.difference(to, from).month, -11);

    // Across the era change the Japanese calendar still counts Gregorian years.
    EXPECT_EQ(Calendar::japanese(TimeZone::japan())
                  .difference(inZone("Asia/Tokyo", 2018, 6, 1), inZone("Asia/Tokyo", 2020, 6, 1))
                  .year,
              2);
}

TEST(Calendar, DayBoundsFollowTheZone)
{
    const Calendar la = Calendar::gregorian(TimeZone::named("America/Los_Angeles"));
    // The day summer time starts (02:00 is skipped) still starts at midnight PST.
    EXPECT_EQ(la.startOfDay(utc(2024, 3, 10, 20)), utc(2024, 3, 10, 8));
    // A day later the zone is seven hours behind instead of eight, so midnight is 07:00 UTC.
    EXPECT_EQ(la.startOfDay(utc(2024, 3, 11, 20)), utc(2024, 3, 11, 7));
    const Calendar tokyo = Calendar::gregorian(TimeZone::japan());
    // 20:00 UTC is already 05:00 on the 11th in Tokyo, and that day began at 15:00 UTC on the
    // 10th.
    EXPECT_EQ(tokyo.startOfDay(utc(2024, 3, 10, 20)), utc(2024, 3, 10, 15));
    // The first and the last second of 11 March in Tokyo, though their UTC dates differ.
    EXPECT_TRUE(tokyo.isSameDay(utc(2024, 3, 10, 15), utc(2024, 3, 11, 14, 59, 59)));
    // One second apart and on the same UTC date, but on either side of midnight in Tokyo.
    EXPECT_FALSE(tokyo.isSameDay(utc(2024, 3, 10, 14, 59, 59), utc(2024, 3, 10, 15)));
    // Invalid dates belong to no day, so even two of them are not on the same one.
    EXPECT_FALSE(tokyo.isSameDay(QDateTime(), QDateTime()));
}

TEST(Calendar, CurrentCalendarFollowsTheLocaleIdentifier)
{
    // Language and region alone leave the calendar Gregorian; only the calendar keyword in the
    // identifier selects the Japanese one.
    Calendar::setCurrentLocaleIdentifier("ja_JP");
    EXPECT_EQ(Calendar::currentLocaleIdentifier(), "ja_JP");
    EXPECT_EQ(Calendar::current().identifier(), Calendar::Identifier::Gregorian);
    Calendar::setCurrentLocaleIdentifier("ja_JP@calendar=japanese");
    EXPECT_EQ(Calendar::current().identifier(), Calendar::Identifier::Japanese);
    EXPECT_EQ(Calendar::current().identifierString(), "japanese");
    Calendar::resetCurrentLocaleIdentifier();
    EXPECT_EQ(Calendar::currentLocaleIdentifier(), QLocale::system().name());
}

} // namespace
