/*
 * Checks KTDateManager's era lookup, its date formats and its reading of dates, and the calendar
 * questions answered by KTCalendar. Moments are built in UTC and the expected texts are in Japan
 * time, nine hours ahead, so a wrong zone shows up as a wrong hour or day. The default time zone
 * and the current locale are shared by the whole process: main sets the zone before the tests run,
 * and a test that changes either one resets it before it ends.
 */
#include "KTCommon/KTDateManager.h"

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Clock.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include "TestEnvironment.h"

namespace {

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

TEST(KTDateManager, EraTableHoldsOneEra)
{
    // Held by reference so that the last check can compare addresses: both calls must hand out the
    // same list object, not equal copies.
    const auto &list = KTDateManager::japaneseEraList();
    // This one is an ASSERT because first() must not be called on an empty list.
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first().year, 2019);
    EXPECT_EQ(list.first().month, 5);
    EXPECT_EQ(list.first().day, 1);
    EXPECT_EQ(list.first().name, QStringLiteral("令和"));
    EXPECT_EQ(&list, &KTDateManager::japaneseEraList());
}

TEST(KTDateManager, EraYearsCountGregorianYears)
{
    // The era year changes on 1 January, not on the anniversary of the start: it is the year minus
    // 2019 plus 1, so 2019-12-31 is still 1, the next day is 2, and 2031 gives 13. Dates before
    // the start answer a null name and the year 0.
    const struct {
        int y, m, d;
        const char *name;
        int year;
    } cases[] = {{2019, 5, 1, "令和", 1},   {2019, 12, 31, "令和", 1}, {2020, 1, 1, "令和", 2},
                 {2019, 4, 30, nullptr, 0}, {2031, 2, 28, "令和", 13}, {2018, 6, 1, nullptr, 0},
                 {2019, 5, 2, "令和", 1}};
    for (const auto &c : cases) {
        const KTJapaneseEraNameAndYear era = KTDateManager::japanseEraWithYearMonthDay(c.y, c.m, c.d);
        if (c.name)
            EXPECT_EQ(era.name, QString::fromUtf8(c.name)) << c.y << "-" << c.m << "-" << c.d;
        else
            EXPECT_TRUE(era.name.isNull()) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(era.year, c.year) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(KTDateManager, EraStartComparesYearThenMonthThenDay)
{
    const KTJapaneseEra era(2019, 5, 1, QStringLiteral("令和"));
    // The start day itself counts as after. The year decides first, so 2020-01-01 passes though
    // its month is below 5. The parts are compared as plain numbers, so even 2019-04-31, which no
    // calendar has, gets an answer: month 4 is before 5.
    const struct {
        int y, m, d;
        bool after;
    } cases[] = {{2020, 1, 1, true}, {2018, 12, 31, false}, {2019, 6, 1, true}, {2019, 4, 30, false},
                 {2019, 5, 2, true}, {2019, 5, 1, true},    {2019, 4, 31, false}};
    for (const auto &c : cases)
        EXPECT_EQ(KTDateManager::isAfterJapaneseEraYearMonthDay(era, c.y, c.m, c.d), c.after) << c.y << c.m << c.d;
}

TEST(KTDateManager, NewEraBeginsAtLocalMidnight)
{
    // The zone is Asia/Tokyo: 2019-05-01 00:00 JST is 2019-04-30 15:00 UTC.
    EXPECT_FALSE(KTDateManager::isAfter20190501(utc(2019, 4, 30, 14, 59, 59)));
    EXPECT_TRUE(KTDateManager::isAfter20190501(utc(2019, 4, 30, 15, 0, 0)));
    EXPECT_TRUE(KTDateManager::isAfter20190501(utc(2024, 1, 1)));
    // An invalid date counts as not after the start.
    EXPECT_FALSE(KTDateManager::isAfter20190501(QDateTime()));
}

TEST(KTDateManager, ReportDatesKeepWesternDigitsAndJapanTime)
{
    // Zone, digits and calendar are all set to something foreign, and the report text must ignore
    // them: 05:05:09 UTC still becomes 14:05:09, in Western digits, with the year 2022 instead of
    // an era year.
    vp::TimeZone::setDefault(vp::TimeZone::named(QStringLiteral("America/New_York")));
    vp::Calendar::setCurrentLocaleIdentifier(QStringLiteral("ar_EG@calendar=japanese"));
    EXPECT_EQ(KTDateManager::dateToyyyyMMddHHmmssFormatterStringSlashSplit(utc(2022, 9, 3, 5, 5, 9)),
              QStringLiteral("2022/09/03 14:05:09"));
    vp::Calendar::resetCurrentLocaleIdentifier();
    vp::TimeZone::resetDefault();
    EXPECT_TRUE(KTDateManager::dateToyyyyMMddHHmmssFormatterStringSlashSplit(QDateTime()).isNull());
}

TEST(KTDateManager, FixedFormats)
{
    const QDateTime moment = utc(2022, 9, 3, 5, 5, 9);
    EXPECT_EQ(KTDateManager::dateToyyyyMMddHHmmssZEnUsPosixFormatterStringTimeZone(moment, vp::TimeZone::japan()),
              QStringLiteral("2022-09-03 14:05:09 +0900"));
    EXPECT_EQ(KTDateManager::dateToyyyyMMddHHmmssZEnUsPosixFormatterStringTimeZone(moment, vp::TimeZone::utc()),
              QStringLiteral("2022-09-03 05:05:09 +0000"));
    // 20:00 UTC is already 05:00 on the following day in Japan, so the date moves on to the 4th.
    EXPECT_EQ(KTDateManager::dateToyyyyMMddEnUsPosixFormatterStringSlashSplit(utc(2022, 9, 3, 20, 0, 0)),
              QStringLiteral("2022/09/04"));
    EXPECT_EQ(LocaleIdentifier_en_US_POSIX, QStringLiteral("en_US_POSIX"));
    EXPECT_EQ(yyyy_MM_ddFormatterStringSlashSplit, QStringLiteral("yyyy/MM/dd"));
}

TEST(KTDateManager, ReadingNeedsTheExactPattern)
{
    const auto date = KTDateManager::stringToyyyyMMddhhmmss(QStringLiteral("2022-09-03 140509"));
    // An ASSERT, because the next check dereferences the optional.
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->toUTC(), utc(2022, 9, 3, 5, 5, 9));
    EXPECT_FALSE(KTDateManager::stringToyyyyMMddhhmmss(QStringLiteral("2022/09/03 14:05:09")).has_value());
    EXPECT_FALSE(KTDateManager::stringToyyyyMMddhhmmss(QString()).has_value());
}

TEST(KTDateManager, EraFormFollowsTheUsersCalendar)
{
    vp::Calendar::setCurrentLocaleIdentifier(QStringLiteral("ja_JP@calendar=japanese"));
    // The setup call follows each change of locale and comes before the formatting. The same
    // moment then reads R04 with the Japanese calendar, as 2022 - 2019 + 1 = 4, and AD22 with the
    // default one.
    KTDateManager::setupgggggyyMMddFormatterSlashSplit();
    EXPECT_TRUE(KTCalendar::isCurrentCalendarJapanese());
    EXPECT_EQ(KTDateManager::dateTogggggyyMMddFormatterStringSlashSplit(utc(2022, 9, 3, 5)), QStringLiteral("R04/09/03"));
    vp::Calendar::setCurrentLocaleIdentifier(QStringLiteral("ja_JP"));
    KTDateManager::setupgggggyyMMddFormatterSlashSplit();
    EXPECT_FALSE(KTCalendar::isCurrentCalendarJapanese());
    EXPECT_EQ(KTDateManager::dateTogggggyyMMddFormatterStringSlashSplit(utc(2022, 9, 3, 5)), QStringLiteral("AD22/09/03"));
    vp::Calendar::resetCurrentLocaleIdentifier();
}

TEST(KTCalendar, ZodiacIndexOfTheYear)
{
    // The index is the remainder of the year minus 4 by 12: 2024 gives 2020 mod 12 = 4, and 2032
    // starts again at 0. Year 3 must give 11, so the remainder may not turn negative.
    const struct {
        int year, index;
    } cases[] = {{2020, 0}, {2021, 1}, {2023, 3}, {2024, 4}, {2031, 11}, {2032, 0}, {4, 0}, {3, 11}};
    for (const auto &c : cases)
        EXPECT_EQ(KTCalendar::etoIndexForYear(c.year), c.index) << c.year;
    // Fixes the current time in 2024, so that the answer is 4 in whatever year the test runs.
    vp::Clock::Override fixed(utc(2024, 6, 1));
    EXPECT_EQ(KTCalendar::currentEtoIndex(), 4);
}

} // namespace

int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    testing_env::useJapanTime();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
