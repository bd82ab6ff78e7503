/*
 * Checks that date formatting and parsing depend on the formatter's own pattern, locale, calendar
 * and zone, and on the process defaults only for a zone left unset. The fixture replaces ICU's
 * default locale, the user's locale identifier and the default zone before each test and restores
 * them after it. Tables of patterns are then written, read back, and refused where the text
 * doesn't fit; the last test covers the translation of percent-style formats into patterns.
 */
#include "Platform/Foundation/DateFormatter.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <unicode/locid.h>

// The tables name only the date fields a case sets; gcc warns about every
// field a designated initializer leaves out, which is what they mean.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

using vp::Calendar;
using vp::DateFormatter;
using vp::TimeZone;

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << qUtf8Printable(s) << '"'; }
inline void PrintTo(const QDateTime &t, std::ostream *os) { *os << qUtf8Printable(t.toString(Qt::ISODateWithMs)); }
QT_END_NAMESPACE

namespace {

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

// Wall time in Tokyo, the default zone under the fixture, so it is also what a formatter without a
// zone should write or read.
QDateTime tokyo(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone("Asia/Tokyo"));
}

// Runs each test with a non-Western default locale for ICU and the user, so a
// formatter that fell back to the defaults would show it.
class DateFormatterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before the default is replaced, or TearDown would restore the Thai locale.
        saved = icu::Locale::getDefault();
        UErrorCode status = U_ZERO_ERROR;
        // Under this locale 2024 would be written as 2567 in Thai digits, so a fallback to ICU's
        // default can't pass unnoticed.
        icu::Locale::setDefault(icu::Locale("th_TH@calendar=buddhist;numbers=thai"), status);
        Calendar::setCurrentLocaleIdentifier("ja_JP@calendar=japanese");
        TimeZone::setDefault(TimeZone::japan());
    }
    // Runs after a failed assertion too, so the unusual defaults don't reach later tests,
    // including those that change the default zone themselves.
    void TearDown() override
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(saved, status);
        Calendar::resetCurrentLocaleIdentifier();
        TimeZone::resetDefault();
    }
    icu::Locale saved;
};

// One date written with one pattern, locale and zone; the expected text is UTF-8.
struct FormatCase {
    const char *pattern;
    const char *locale;
    const char *zone; // nullptr: the default zone (Asia/Tokyo here)
    QDateTime date;
    const char *text;
};

TEST_F(DateFormatterTest, WritesFixedFormsWhateverTheDefaultLocale)
{
    // The first three rows write one instant in three zones: 09:03 in Tokyo is 00:03 UTC and, at
    // -05:30, 18:33 on the day before. In the era rows a first year is "01" in the numeric form
    // but 元 in the form with 年.
    const FormatCase cases[] = {
        {"yyyy-MM-dd HH:mm:ss Z", "en_US_POSIX", "JST", tokyo(2024, 1, 5, 9, 3), "2024-01-05 09:03:00 +0900"},
        {"yyyy-MM-dd HH:mm:ss Z", "en_US_POSIX", "GMT-0530", tokyo(2024, 1, 5, 9, 3), "2024-01-04 18:33:00 -0530"},
        {"yyyy-MM-dd HH:mm:ss Z", "en_US_POSIX", "UTC", tokyo(2024, 1, 5, 9, 3), "2024-01-05 00:03:00 +0000"},
        {"yyyy/MM/dd HH:mm:ss", "en_US_POSIX", "JST", utc(2022, 9, 3, 5, 5, 9), "2022/09/03 14:05:09"},
        {"yyyy/MM/dd HH:mm:ss", "en_US_POSIX", "America/Los_Angeles", utc(2022, 9, 3, 5, 5, 9), "2022/09/02 22:05:09"},
        {"yyyyMMddHHmmssSSS", "en_US_POSIX", "JST", utc(2022, 9, 3, 5, 5, 9).addMSecs(42), "20220903140509042"},
        {"yyyy/MM/dd", "", nullptr, tokyo(2024, 3, 5), "2024/03/05"},
        {"yyyy-MM-dd HHmmss", "ja_JP", nullptr, tokyo(2024, 3, 5, 7, 8, 9), "2024-03-05 070809"},
        {"EEE MMM d yyyy", "en_US_POSIX", nullptr, tokyo(2024, 3, 5), "Tue Mar 5 2024"},
        {"yyyy/MM/dd z", "en_US_POSIX", "America/Los_Angeles", utc(2024, 7, 1, 12), "2024/07/01 PDT"},
        // The era forms of the user's calendar.
        {"GGGGGyy/MM/dd", "ja_JP@calendar=japanese", nullptr, tokyo(2019, 4, 30), "H31/04/30"},
        {"GGGGGyy/MM/dd", "ja_JP@calendar=japanese", nullptr, tokyo(2019, 5, 1), "R01/05/01"},
        {"GGGGGyy/MM/dd", "ja_JP@calendar=japanese", nullptr, tokyo(1989, 1, 7), "S64/01/07"},
        {"GGGGGyy/MM/dd", "ja_JP@calendar=japanese", "UTC", tokyo(1989, 1, 8, 8), "S64/01/07"},
        {"Gy年M月d日", "ja_JP@calendar=japanese", nullptr, tokyo(1989, 1, 8), "平成元年1月8日"},
        {"Gy年", "ja_JP@calendar=japanese", nullptr, tokyo(2024, 1, 1), "令和6年"},
    };
    for (const FormatCase &c : cases) {
        // An unset TimeZone stands for the default zone, so a null zone in the table tests that
        // path.
        DateFormatter f(c.pattern, c.locale, c.zone ? TimeZone::named(c.zone) : TimeZone());
        EXPECT_EQ(f.stringFromDate(c.date), QString::fromUtf8(c.text)) << c.pattern << " " << c.locale;
    }
}

TEST_F(DateFormatterTest, ReadsBackWhatItWrites)
{
    // The pattern writes the offset, so the text alone fixes the instant and the comparison holds
    // whatever zone the date was built in.
    DateFormatter f("yyyy-MM-dd HH:mm:ss Z");
    for (const QDateTime &t : {tokyo(2024, 1, 5, 9, 3), utc(1989, 1, 7, 23, 59, 59), tokyo(1, 1, 1)}) {
        const QString text = f.stringFromDate(t);
        EXPECT_EQ(f.dateFromString(text), t) << qPrintable(text);
    }
    // The zone as an offset (the calendar date's text form) read with "z".
    DateFormatter z("yyyy-MM-dd HH:mm:ss z", "en_US_POSIX", TimeZone::utc());
    // The offset in the text wins over the formatter's own zone, which is UTC here.
    EXPECT_EQ(z.dateFromString("2024-01-05 09:03:00 +0900"), tokyo(2024, 1, 5, 9, 3));
    // Year 1 as the calendars count it (Julian before 1582, like the platform).
    const auto yearOne = Calendar::gregorian(TimeZone::forSecondsFromGMT(9 * 3600))
                             .dateFromComponents({.year = 1, .month = 1, .day = 1});
    // A year of one digit is accepted for "yyyy" when reading.
    EXPECT_EQ(z.dateFromString("1-01-01 00:00:00 +0900"), yearOne);
    // 09:03 at five and a half hours behind UTC is 14:33 UTC.
    EXPECT_EQ(z.dateFromString("2024-01-05 09:03:00 -0530"), utc(2024, 1, 5, 14, 33));

    DateFormatter era("GGGGGyy/MM/dd", "ja_JP@calendar=japanese", TimeZone::japan());
    EXPECT_EQ(era.dateFromString("R01/05/01"), tokyo(2019, 5, 1));
    EXPECT_EQ(era.dateFromString("H31/04/30"), tokyo(2019, 4, 30));
}

TEST_F(DateFormatterTest, ReadingIsStrictAndWhole)
{
    // An expected value of nullopt means the text must be refused.
    struct ParseCase {
        const char *pattern;
        const char *text;
        std::optional<QDateTime> expected;
    };
    // Strict reading refuses wrong separators, values out of range such as 30 February, and
    // anything left after the pattern, even one space. Missing leading zeros are still accepted,
    // so "2024.1.5" reads as 5 January.
    const ParseCase cases[] = {
        {"yyyy-MM-dd HHmmss", "2022-09-03 140509", tokyo(2022, 9, 3, 14, 5, 9)},
        {"yyyy-MM-dd HHmmss", "2022/09/03 14:05:09", std::nullopt},
        {"yyyy/MM/dd", "2024/02/30", std::nullopt},
        {"yyyy/MM/dd", "2024/02/29", tokyo(2024, 2, 29)},
        {"yyyy/MM/dd", "2024/02/03 ", std::nullopt},
        {"yyyy/MM/dd", "2024/02/03x", std::nullopt},
        {"yyyy/MM/dd", "", std::nullopt},
        {"yyyy/MM/dd", "1604/3/4", tokyo(1604, 3, 4)},
        {"yyyy/MM/dd HH:mm", "2024/01/05 25:00", std::nullopt},
        {"yyyy.MM.dd", "2024.1.5", tokyo(2024, 1, 5)},
        {"yyyy/MM/dd", "2024/01/5", tokyo(2024, 1, 5)},
        {"yyyy/MM/dd", "2024-01-05", std::nullopt},
        {"yyyy/MM/dd", "2024/13/05", std::nullopt},
        {"yyyy/MM/dd", "2024/00/05", std::nullopt},
        {"yyyy/MM/dd", "2024/01/05 12:00", std::nullopt},
        {"yyyy/MM/dd", "abc", std::nullopt},
        {"yyyy年M月d日", "2024年3月5日", tokyo(2024, 3, 5)},
        // Fields the text lacks come from 2000-01-01 00:00:00 in the zone.
        {"MM-dd", "03-05", tokyo(2000, 3, 5)},
        {"HH:mm", "07:30", tokyo(2000, 1, 1, 7, 30)},
    };
    for (const ParseCase &c : cases) {
        // Only the pattern is given, so the text is read in the default zone, Tokyo.
        DateFormatter f(c.pattern);
        EXPECT_EQ(f.dateFromString(QString::fromUtf8(c.text)), c.expected) << c.pattern << " / " << c.text;
    }

    DateFormatter lenient("yyyy/MM/dd");
    // Lenient reading rolls over: February 2024 has 29 days, so the 30th becomes 1 March.
    lenient.setLenient(true);
    EXPECT_EQ(lenient.dateFromString("2024/02/30"), tokyo(2024, 3, 1));

    DateFormatter withDefault("MM-dd");
    // The default date supplies the fields the pattern lacks, here the year; without it the same
    // text falls in 2000, as in the table.
    withDefault.setDefaultDate(tokyo(1604, 1, 1));
    EXPECT_EQ(withDefault.dateFromString("03-05"), tokyo(1604, 3, 5));
}

TEST_F(DateFormatterTest, SettingsAndTheDefaultZone)
{
    DateFormatter f;
    EXPECT_EQ(f.localeIdentifier(), "en_US_POSIX");
    EXPECT_FALSE(f.isLenient());
    EXPECT_EQ(f.calendar(), Calendar::Identifier::Gregorian);
    f.setDateFormat("yyyy-MM-dd HH:mm");
    EXPECT_EQ(f.stringFromDate(utc(2024, 1, 1)), "2024-01-01 09:00");
    // The formatter has already been used with Tokyo as the default, so a zone remembered from
    // that first use would show here.
    TimeZone::setDefault(TimeZone::named("America/Los_Angeles"));
    EXPECT_EQ(f.stringFromDate(utc(2024, 1, 1)), "2023-12-31 16:00") << "an unset zone follows the default at each use";
    // Once set, the formatter's own zone takes over from the default, which is still Los Angeles.
    f.setTimeZone(TimeZone::utc());
    EXPECT_EQ(f.stringFromDate(utc(2024, 1, 1)), "2024-01-01 00:00");

    f.setDateFormat("Gy");
    f.setCalendar(Calendar::Identifier::Japanese);
    // Set after the calendar and without a calendar keyword: the change of locale must leave the
    // Japanese calendar in place.
    f.setLocaleIdentifier("ja_JP");
    EXPECT_EQ(f.calendar(), Calendar::Identifier::Japanese);
    EXPECT_EQ(f.stringFromDate(utc(2024, 1, 1)), "令和6");

    // The copy keeps the pattern it was made with when the first formatter changes.
    DateFormatter copy = f;
    f.setDateFormat("yyyy");
    EXPECT_EQ(copy.stringFromDate(utc(2024, 1, 1)), "令和6");
    EXPECT_EQ(f.stringFromDate(QDateTime()), QString());
    // The equality above would also accept an empty string, so null is checked on its own.
    EXPECT_TRUE(f.stringFromDate(QDateTime()).isNull());
}

TEST(DateFormatterPattern, FromCalendarFormat)
{
    // Text outside the directives, such as the zeros of a fixed midnight, is kept as it is. The
    // last row shows a format that isn't translated: it comes back whole, not half converted.
    const std::pair<const char *, const char *> cases[] = {
        {"%Y-%m-%d", "yyyy-MM-dd"},
        {"%Y/%m/%d", "yyyy/MM/dd"},
        {"%Y%m%d", "yyyyMMdd"},
        {"%Y-%m-%d %H:%M:%S %z", "yyyy-MM-dd HH:mm:ss Z"},
        {"%Y-%m-%d 00:00:00 %z", "yyyy-MM-dd 00:00:00 Z"},
        {"%y.%e", "%y.%e"},
    };
    for (const auto &[format, pattern] : cases)
        EXPECT_EQ(DateFormatter::patternFromCalendarFormat(format), pattern) << format;
}

} // namespace
