// Calendar dates, date utilities and the date-entry formatters, in several time zones.
#include "Classes/Util/KTCMDateFormater.h"
#include "Classes/Util/KTCalendarDate.h"
#include "Classes/Util/KTDateUtil.h"
#include "Classes/Util/KTDateUtilAlert.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/DateFormatter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

vp::TimeZone zone(const char *name)
{
    return vp::TimeZone::named(QString::fromLatin1(name));
}

// Sets the program's default zone for one test.
class ZoneScope {
public:
    explicit ZoneScope(const char *name) { vp::TimeZone::setDefault(zone(name)); }
    ~ZoneScope() { vp::TimeZone::resetDefault(); }
};

QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
}

} // namespace

TEST(KTCalendarDate, FieldsAreKeptAndTheTextFormCarriesTheZoneOffset)
{
    struct Case {
        const char *zone;
        const char *text;
    } cases[] = {
        {"Asia/Tokyo", "2024-01-05 09:03:00 +0900"},
        {"UTC", "2024-01-05 09:03:00 +0000"},
        {"GMT-05:30", "2024-01-05 09:03:00 -0530"},
        {"America/New_York", "2024-01-05 09:03:00 -0500"},
    };
    for (const Case &c : cases) {
        const KTCalendarDate d(2024, 1, 5, 9, 3, 0, zone(c.zone));
        EXPECT_EQ(d.description(), QString::fromUtf8(c.text)) << c.zone;
        EXPECT_EQ(d.yearOfCommonEra(), 2024);
        EXPECT_EQ(d.monthOfYear(), 1);
        EXPECT_EQ(d.dayOfMonth(), 5);
        EXPECT_EQ(d.hourOfDay(), 9);
        EXPECT_EQ(d.minuteOfHour(), 3);
    }
    // Without a zone the fields count as offset 0.
    const KTCalendarDate noZone(2024, 1, 5, 9, 3, 0, vp::TimeZone());
    EXPECT_EQ(noZone.description(), QStringLiteral("2024-01-05 09:03:00 +0000"));
    EXPECT_EQ(noZone.selfdate(), utc(2024, 1, 5, 9, 3, 0));
}

TEST(KTCalendarDate, AbsoluteTimeFollowsTheZonesOffset)
{
    const KTCalendarDate tokyo(2024, 1, 5, 9, 0, 0, zone("JST"));
    EXPECT_EQ(tokyo.selfdate(), utc(2024, 1, 5, 0, 0, 0));
    EXPECT_DOUBLE_EQ(tokyo.timeIntervalSince1970(), double(utc(2024, 1, 5).toSecsSinceEpoch()));
    EXPECT_DOUBLE_EQ(tokyo.timeIntervalSinceReferenceDate(),
                     double(utc(2024, 1, 5).toSecsSinceEpoch() - 978307200LL));
    // The same fields in another zone are another instant.
    const KTCalendarDate utcDate(2024, 1, 5, 9, 0, 0, vp::TimeZone::utc());
    EXPECT_TRUE(tokyo < utcDate);
    EXPECT_FALSE(tokyo == utcDate);
}

TEST(KTCalendarDate, MadeFromAnInstantHoldsTheLocalFieldsInEveryZone)
{
    const QDateTime instant = utc(2019, 4, 30, 20, 30, 15);
    struct Case {
        const char *zone;
        int day, hour;
    } cases[] = {{"Asia/Tokyo", 1, 5}, {"UTC", 30, 20}, {"GMT-05:30", 30, 15}, {"America/Los_Angeles", 30, 13}};
    for (const Case &c : cases) {
        ZoneScope scope(c.zone);
        const KTCalendarDate d = KTCalendarDate::dateWithDate(instant);
        EXPECT_EQ(d.dayOfMonth(), c.day) << c.zone;
        EXPECT_EQ(d.hourOfDay(), c.hour) << c.zone;
        EXPECT_EQ(d.secondOfMinute(), 15);
        EXPECT_EQ(d.timeZone(), vp::TimeZone::local());
        EXPECT_EQ(d.selfdate(), instant) << c.zone;
    }
}

TEST(KTCalendarDate, SundayIsZeroAndComponentsCountFromOne)
{
    // The weekday is that of the instant in the local zone.
    const KTCalendarDate sunday(2024, 3, 3, 12, 0, 0, vp::TimeZone::local());
    EXPECT_EQ(sunday.dayOfWeek(), 0);
    const vp::DateComponents c = KTCalendarExtra::components(sunday.selfdate());
    EXPECT_EQ(c.weekday, 1);
    EXPECT_EQ(c.year, 2024);
    EXPECT_EQ(c.month, 3);
    EXPECT_EQ(c.day, 3);
    EXPECT_EQ(KTCalendarDate(2024, 3, 9, 12, 0, 0, vp::TimeZone::local()).dayOfWeek(), 6);
}

TEST(KTCalendarDate, SummerDatesKeepTheirDayInWinter)
{
    // The offset of the fields' own time counts, not today's: a winter
    // midnight made while summer time runs (and the other way) stays on its day.
    for (const QDateTime &now : {utc(2024, 7, 1), utc(2024, 12, 1)}) {
        vp::Clock::Override clock(now);
        ZoneScope scope("America/New_York");
        for (int month : {1, 7}) {
            const KTCalendarDate d(2024, month, 15, 0, 0, 0, vp::TimeZone::local());
            const KTCalendarDate back = KTCalendarDate::dateWithDate(d.selfdate());
            EXPECT_EQ(back.dayOfMonth(), 15) << month;
            EXPECT_EQ(back.hourOfDay(), 0) << month;
        }
        EXPECT_EQ(KTCalendarDate(2024, 7, 15, 0, 0, 0, vp::TimeZone::local()).description(),
                  QStringLiteral("2024-07-15 00:00:00 -0400"));
        EXPECT_EQ(KTCalendarDate(2024, 1, 15, 0, 0, 0, vp::TimeZone::local()).description(),
                  QStringLiteral("2024-01-15 00:00:00 -0500"));
    }
}

TEST(KTCalendarDate, YearOneKeepsItsYearAndReadsBack)
{
    ZoneScope scope("Asia/Tokyo");
    const KTCalendarDate d =
        KTCalendarDate::dateWithYearMonthDayHourMinuteSecondTimeZone(1, 1, 1, 0, 0, 0, zone("JST"));
    EXPECT_EQ(d.yearOfCommonEra(), 1);
    // Before 1888 Japan kept local mean time (+09:18:59); the text keeps whole minutes.
    EXPECT_EQ(d.description(), QStringLiteral("1-01-01 00:00:00 +0918"));
    const KTCalendarDate fixed(1, 1, 1, 0, 0, 0, zone("GMT+0900"));
    EXPECT_EQ(fixed.description(), QStringLiteral("1-01-01 00:00:00 +0900"));
    // The text reads back to the same instant.
    const auto instant = vp::DateFormatter(QStringLiteral("yyyy-MM-dd HH:mm:ss Z")).dateFromString(fixed.description());
    ASSERT_TRUE(instant.has_value());
    EXPECT_EQ(instant->toMSecsSinceEpoch(), fixed.selfdate().toMSecsSinceEpoch());
    const auto back = KTCalendarDate::dateWithString(d.description());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->yearOfCommonEra(), 1);
    EXPECT_EQ(back->dayOfMonth(), 1);
    EXPECT_EQ(back->hourOfDay(), 0);
}

TEST(KTCalendarDate, LowBitsOfWideArgumentsAreKept)
{
    const KTCalendarDate d = KTCalendarDate::dateWithYearMonthDayHourMinuteSecondTimeZone(
        2024, (quint64(1) << 32) | 5, 6, 7, 8, 9, zone("JST"));
    EXPECT_EQ(d.monthOfYear(), 5);
}

TEST(KTCalendarDate, TextFormReadsBackAndBadTextGivesNothing)
{
    const KTCalendarDate d(2024, 1, 5, 9, 3, 0, zone("JST"));
    const auto back = KTCalendarDate::dateWithString(d.description());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->selfdate(), d.selfdate());
    EXPECT_FALSE(KTCalendarDate::dateWithString(QStringLiteral("2024/01/05")).has_value());
    EXPECT_FALSE(KTCalendarDate::dateWithString(QString()).has_value());
}

TEST(KTCalendarDate, FixedTextForms)
{
    const KTCalendarDate d(2024, 1, 5, 0, 0, 0, zone("JST"));
    EXPECT_EQ(d.ktDescriptionWithCalendarFormat(QStringLiteral("%Y.%m.%d")), QStringLiteral("2024.01.05"));
    EXPECT_EQ(d.ktDescriptionWithCalendarFormat(QStringLiteral("%Y-%m-%d")), QStringLiteral("2024-01-05"));
    EXPECT_EQ(d.ktDescriptionWithCalendarFormat(QStringLiteral("%Y/%m/%d")), QStringLiteral("2024/01/05"));
    EXPECT_EQ(d.ktDescriptionWithCalendarFormat(QStringLiteral("%m.%d")), QStringLiteral("01.05"));
    EXPECT_EQ(d.ktDescriptionWithCalendarFormat(QStringLiteral("whatever")), QStringLiteral("20240105"));
    const KTCalendarDate y800(800, 1, 5, 0, 0, 0, zone("JST"));
    EXPECT_EQ(y800.ktDescriptionWithCalendarFormat(QStringLiteral("%Y/%m/%d")), QStringLiteral("800/01/05"));
}

TEST(KTCalendarDate, DifferenceDependsOnTheJapaneseCalendarLocale)
{
    const KTCalendarDate from(2023, 1, 5, 0, 0, 0, vp::TimeZone::local());
    const KTCalendarDate to(2024, 1, 4, 23, 59, 59, vp::TimeZone::local());
    vp::Calendar::setCurrentLocaleIdentifier(QStringLiteral("ja_JP@calendar=japanese"));
    EXPECT_EQ(to.differenceSinceDate(from), (KTCalendarDate::Difference{1, 0, 0, 0, 0, 0}));
    vp::Calendar::setCurrentLocaleIdentifier(QStringLiteral("ja_JP"));
    EXPECT_EQ(to.differenceSinceDate(from), (KTCalendarDate::Difference{0, 11, 30, 23, 59, 59}));
    vp::Calendar::setCurrentLocaleIdentifier(QStringLiteral("en_US"));
    int64_t y = 9, mo = 9, d = 9, h = 9, mi = 9, s = 9;
    from.yearsMonthsDaysHoursMinutesSecondsSinceDate(&y, &mo, &d, &h, &mi, &s, to);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(mo, -11);
    EXPECT_EQ(s, -59);
    vp::Calendar::resetCurrentLocaleIdentifier();
}

TEST(CalendarExtra, FormatConversion)
{
    ZoneScope scope("Asia/Tokyo");
    EXPECT_EQ(KTCalendarExtra::formatstring(QStringLiteral("%Y-%m-%d 00:00:00 %z")),
              QStringLiteral("yyyy-MM-dd 00:00:00 Z"));
    EXPECT_EQ(KTCalendarExtra::formatstring(QStringLiteral("%y/%m")), QStringLiteral("%y/MM"));
    EXPECT_EQ(KTCalendarExtra::ktDescriptionWithCalendarFormat(utc(2024, 1, 5, 16, 0, 0), QStringLiteral("%Y%m%d")),
              QStringLiteral("20240106"));
}

TEST(CalendarExtra, DateCutToTheFormatKeepsLocalFieldsInTheGivenZone)
{
    ZoneScope scope("Asia/Tokyo");
    const QDateTime instant = utc(2024, 1, 5, 16, 30, 0); // 2024-01-06 01:30 in Tokyo
    const KTCalendarDate day = KTCalendarExtra::ktDateWithCalendarFormat(instant, QStringLiteral("%Y-%m-%d"), zone("JST"));
    EXPECT_EQ(day.description(), QStringLiteral("2024-01-06 00:00:00 +0900"));
    // Without a zone the local fields stay, read at offset 0.
    const KTCalendarDate bare = KTCalendarExtra::ktDateWithCalendarFormat(instant, QStringLiteral("%Y-%m-%d"), vp::TimeZone());
    EXPECT_EQ(bare.dayOfMonth(), 6);
    EXPECT_EQ(bare.selfdate(), utc(2024, 1, 6, 0, 0, 0));
}

TEST(KTDateUtil, AgeCountsWholeYears)
{
    ZoneScope scope("Asia/Tokyo");
    const QDateTime born = KTCalendarDate(2000, 3, 5, 12, 0, 0, zone("JST")).selfdate();
    {
        vp::Clock::Override now(KTCalendarDate(2024, 3, 4, 23, 0, 0, zone("JST")).selfdate());
        EXPECT_EQ(KTDateUtil::getAge(born), 23);
    }
    {
        vp::Clock::Override now(KTCalendarDate(2024, 3, 5, 0, 0, 0, zone("JST")).selfdate());
        EXPECT_EQ(KTDateUtil::getAge(born), 24);
        EXPECT_EQ(KTDateUtil::getAge(KTCalendarDate(2024, 6, 1, 0, 0, 0, zone("JST")).selfdate()), 0);
        EXPECT_EQ(KTDateUtil::getAge(KTCalendarDate(2026, 6, 1, 0, 0, 0, zone("JST")).selfdate()), -2);
        EXPECT_EQ(KTDateUtil::nowYear(), 2024);
    }
    EXPECT_FALSE(KTDateUtil::getAge(std::nullopt).has_value());
    EXPECT_FALSE(KTDateUtil::yearValue(std::nullopt).has_value());
}

TEST(KTDateUtil, ZodiacAnimals)
{
    EXPECT_EQ(KTDateUtil::getEtoString(2016), QStringLiteral("申"));
    EXPECT_EQ(KTDateUtil::getEtoString(2020), QStringLiteral("子"));
    EXPECT_EQ(KTDateUtil::getEtoString(2024), QStringLiteral("辰"));
    EXPECT_EQ(KTDateUtil::getEtoString(-4).size(), 1);
}

TEST(KTDateUtil, DayBoundsInSeveralZones)
{
    for (const char *z : {"Asia/Tokyo", "UTC", "America/New_York"}) {
        ZoneScope scope(z);
        const QDateTime t = KTCalendarDate(2024, 3, 10, 15, 20, 0, vp::TimeZone::local()).selfdate();
        const QDateTime begin = KTDateUtil::beginningOfDay(t);
        const QDateTime end = KTDateUtil::endOfDay(t);
        EXPECT_EQ(KTCalendarDate::dateWithDate(begin).description().mid(0, 19), QStringLiteral("2024-03-10 00:00:00")) << z;
        EXPECT_EQ(KTCalendarDate::dateWithDate(end).description().mid(0, 19), QStringLiteral("2024-03-10 23:59:59")) << z;
        EXPECT_TRUE(KTDateUtil::isSameDay(begin, end));
        EXPECT_FALSE(KTDateUtil::isSameDay(begin, end.addSecs(1)));
        // A time of 23:59:59.5 lies after the end of the day.
        EXPECT_GT(end.addMSecs(500), end);
        EXPECT_TRUE(KTDateUtil::isSameDay(end.addMSecs(500), end));
    }
}

TEST(KTDateUtil, PastDatesAreExactMultiplesOfADayAcrossSummerTime)
{
    ZoneScope scope("America/New_York");
    // 2024-03-10 is the day summer time starts there.
    vp::Clock::Override now(utc(2024, 3, 12, 15, 0, 0));
    const QDateTime today = KTDateUtil::todayWithoutTime();
    EXPECT_EQ(KTDateUtil::pastDateFromToday(0), today);
    EXPECT_EQ(today.secsTo(KTDateUtil::pastDateFromToday(7)), -604800);
}

TEST(KTDateUtil, FixedFormattersUseNeutralDigitsAndTheirZones)
{
    ZoneScope scope("UTC");
    const QDateTime t = utc(2022, 9, 3, 5, 5, 9).addMSecs(42);
    EXPECT_EQ(KTDateUtil::dateFormatter_yyyyMMdd().stringFromDate(t), QStringLiteral("2022/09/03"));
    EXPECT_EQ(KTDateUtil::dateTimeFormatter().stringFromDate(t), QStringLiteral("2022/09/03 05:05:09"));
    EXPECT_EQ(KTDateUtil::dateTimeFormatter_back().stringFromDate(t), QStringLiteral("2022-09-03 050509"));
    EXPECT_EQ(KTDateUtil::dateTimeFormatter_XML_yyyyMMdd().stringFromDate(t), QStringLiteral("2022-09-03"));
    EXPECT_EQ(KTDateUtil::dateTimeFormatter_XML_MMdd().stringFromDate(t), QStringLiteral("09-03"));
    EXPECT_EQ(KTDateUtil::dateTimeFormatter_pdf().stringFromDate(t), QStringLiteral("20220903140509042"));
}

class OmitYears : public ::testing::Test {
protected:
    void useInfo(const QString &omitYearsXml)
    {
        ASSERT_TRUE(dir.isValid());
        QFile f(dir.filePath(QStringLiteral("Info.plist")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                               "<key>CFBundleShortVersionString</key><string>29.1.0</string>%1</dict></plist>")
                    .arg(omitYearsXml)
                    .toUtf8());
        f.close();
        saved = qgetenv("VARNO_RESOURCES");
        qputenv("VARNO_RESOURCES", dir.path().toUtf8());
        vp::Bundle::resetMainBundle();
        KTDateUtil::reloadOmitYears();
    }
    void TearDown() override
    {
        qputenv("VARNO_RESOURCES", saved);
        vp::Bundle::resetMainBundle();
        KTDateUtil::reloadOmitYears();
    }
    QTemporaryDir dir;
    QByteArray saved;
};

TEST_F(OmitYears, AbsentKeyGives1604)
{
    useInfo(QString());
    EXPECT_EQ(KTDateUtil::omitYears(), QList<qint64>{1604});
    EXPECT_EQ(KTDateUtil::omitYearValue(), 1604);
    EXPECT_TRUE(KTDateUtil::hasOmitYear(KTCalendarDate(1604, 3, 5, 0, 0, 0, vp::TimeZone::local()).selfdate()));
    EXPECT_FALSE(KTDateUtil::hasOmitYear(KTCalendarDate(1980, 3, 5, 0, 0, 0, vp::TimeZone::local()).selfdate()));
    EXPECT_FALSE(KTDateUtil::hasOmitYear(std::nullopt));
}

TEST_F(OmitYears, SeveralPlaceholderYears)
{
    useInfo(QStringLiteral("<key>OmitYears</key><array><integer>1900</integer><integer>1604</integer></array>"));
    EXPECT_EQ(KTDateUtil::omitYearValue(), 1900);
    EXPECT_TRUE(KTDateUtil::hasOmitYear(KTCalendarDate(1900, 1, 2, 0, 0, 0, vp::TimeZone::local()).selfdate()));
    EXPECT_TRUE(KTDateUtil::hasOmitYear(KTCalendarDate(1604, 1, 2, 0, 0, 0, vp::TimeZone::local()).selfdate()));
}

TEST_F(OmitYears, EmptyListStillWrites1604)
{
    useInfo(QStringLiteral("<key>OmitYears</key><array/>"));
    EXPECT_TRUE(KTDateUtil::omitYears().isEmpty());
    EXPECT_EQ(KTDateUtil::omitYearValue(), 1604);
}

TEST_F(OmitYears, DateEntryShowsAndReadsYearOmittedDates)
{
    useInfo(QString());
    KTCMDateFormater f(QStringLiteral("yyyy/MM/dd"), QStringLiteral("en_US_POSIX"));
    const QDateTime omitted = KTCalendarDate(1604, 3, 5, 0, 0, 0, vp::TimeZone::local()).selfdate();
    const QDateTime full = KTCalendarDate(1980, 3, 5, 0, 0, 0, vp::TimeZone::local()).selfdate();
    EXPECT_EQ(f.stringForObjectValue(omitted), QStringLiteral("03/05"));
    EXPECT_EQ(f.stringForObjectValue(full), QStringLiteral("1980/03/05"));
    EXPECT_EQ(f.stringForObjectValue(QVariant()), QString());

    // What the field shows for a year-omitted date reads back into the placeholder year.
    for (const char *text : {"03/05", "03/05日"}) {
        QVariant v;
        ASSERT_TRUE(f.getObjectValue(&v, QString::fromUtf8(text), nullptr)) << text;
        EXPECT_EQ(v.toDateTime(), omitted) << text;
        EXPECT_TRUE(KTDateUtil::hasOmitYear(v.toDateTime()));
        EXPECT_EQ(f.stringForObjectValue(v), QStringLiteral("03/05"));
    }
    QVariant v;
    ASSERT_TRUE(f.getObjectValue(&v, QStringLiteral("1980/03/05"), nullptr));
    EXPECT_EQ(v.toDateTime(), full);
    EXPECT_FALSE(f.getObjectValue(&v, QStringLiteral("not a date"), nullptr));
    EXPECT_FALSE(f.getObjectValue(&v, QStringLiteral("13/45"), nullptr));
}

TEST(KTCMDateFormater, RefusesDatesOutsideYearOneTo9999)
{
    KTCMDateFormater f(QStringLiteral("yyyy/MM/dd HH:mm"), QStringLiteral("en_US_POSIX"));
    f.dateFormatter().setTimeZone(vp::TimeZone::named(QStringLiteral("JST")));
    QVariant v;
    QString error;
    EXPECT_FALSE(f.getObjectValue(&v, QStringLiteral("9999/01/02 00:00"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_NE(error, QStringLiteral("Date string not valid"));
    error.clear();
    EXPECT_TRUE(f.getObjectValue(&v, QStringLiteral("9999/01/01 00:00"), &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(f.getObjectValue(&v, QStringLiteral("0001/01/01 00:00"), &error));
    EXPECT_FALSE(f.getObjectValue(&v, QStringLiteral("0000/12/31 23:59"), &error));
    EXPECT_DOUBLE_EQ(KTCMDateFormater::lowerBound(),
                     KTCalendarDate(1, 1, 1, 0, 0, 0, vp::TimeZone::named(QStringLiteral("JST"))).timeIntervalSince1970());
}

TEST(KTRangedDateFormatter, ClampsIntoItsRange)
{
    KTRangedDateFormatter f;
    f.dateFormatter().setDateFormat(QStringLiteral("yyyy-MM-dd"));
    const QDateTime min = *f.dateFormatter().dateFromString(QStringLiteral("2000-01-01"));
    const QDateTime max = *f.dateFormatter().dateFromString(QStringLiteral("2010-12-31"));
    f.setMinimumDate(min);
    f.setMaximumDate(max);
    struct Case {
        const char *text;
        bool ok;
        QDateTime expected;
    } cases[] = {
        {"1999-12-31", true, min},
        {"2011-01-01", true, max},
        {"2005-06-07", true, *f.dateFormatter().dateFromString(QStringLiteral("2005-06-07"))},
        {"garbage", false, {}},
    };
    for (const Case &c : cases) {
        QVariant v;
        EXPECT_EQ(f.getObjectValue(&v, QString::fromLatin1(c.text), nullptr), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v.toDateTime(), c.expected) << c.text;
        }
    }
    QVariant v = 5;
    EXPECT_TRUE(f.getObjectValue(&v, QString(), nullptr));
    EXPECT_FALSE(v.isValid());
}

TEST(KTDateUtil, FormattingErrorAlert)
{
    if (!qApp) {
        static int argc = 1;
        static char arg0[] = "test";
        static char *argv[] = {arg0, nullptr};
        new QApplication(argc, argv);
    }
    const auto alert = KTDateUtilAlert::alertWithFormattingErrorDescription(QStringLiteral("13/45 は日付ではありません"));
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(alert->informativeText(), QStringLiteral("13/45 は日付ではありません"));
    const QList<QAbstractButton *> buttons = alert->buttons();
    ASSERT_EQ(buttons.size(), 2);
    QStringList titles;
    for (QAbstractButton *b : buttons)
        titles << b->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("OK")));
    EXPECT_TRUE(titles.contains(QStringLiteral("入力を取り消す")));
}

TEST(KTCalendarDate, OutOfRangeFieldsAndInvalidDatesAnswerWithoutCrashing)
{
    const KTCalendarDate odd(2024, 13, 0, 25, 61, 61, zone("JST"));
    EXPECT_EQ(odd.monthOfYear(), 13);
    EXPECT_EQ(odd.dayOfMonth(), 0);
    EXPECT_EQ(odd.description(), QStringLiteral("2024-13-00 25:61:61 +0900"));
    EXPECT_TRUE(odd.selfdate().isValid());
    const KTCalendarDate fromNothing = KTCalendarDate::dateWithDate(QDateTime());
    (void)fromNothing.description();
    EXPECT_FALSE(KTDateUtil::getAge(QDateTime()).has_value());
    EXPECT_FALSE(KTDateUtil::hasOmitYear(QDateTime()));
    KTCMDateFormater f(QStringLiteral("yyyy/MM/dd"), QStringLiteral("en_US_POSIX"));
    EXPECT_EQ(f.stringForObjectValue(QDateTime()), QString());
    EXPECT_EQ(f.stringForObjectValue(QStringLiteral("text")), QString());
    QVariant v;
    for (const char *bad : {"", "日", "////", "99999/99/99", "2024/02/30"})
        EXPECT_FALSE(f.getObjectValue(&v, QString::fromUtf8(bad), nullptr)) << bad;
}

// A birthday is kept as the midnight of the zone it was typed in and reads
// back as the day typed in every zone it is read in: east of Japan (Sydney in
// summer and winter, Auckland, Kiritimati), at half hours (Adelaide, Kolkata,
// St. John's) and west of it. A stored time that is no midnight anywhere is
// the day in Japan.
TEST(KTDateUtil, ABirthdayIsTheDayTypedWhereverItIsRead)
{
    const char *typedIn[] = {"Asia/Tokyo",         "UTC",           "America/Los_Angeles", "Australia/Sydney",
                             "Pacific/Auckland",   "Pacific/Kiritimati", "Australia/Adelaide", "Asia/Kolkata",
                             "America/St_Johns",   "Europe/Berlin"};
    const char *readIn[] = {"Asia/Tokyo", "UTC", "Australia/Sydney", "Pacific/Kiritimati", "America/Los_Angeles"};
    for (const QDate day : {QDate(2013, 4, 28), QDate(2000, 1, 1), QDate(1999, 12, 31)}) {
        for (const char *typed : typedIn) {
            const QDateTime stored(day, QTime(0, 0), QTimeZone(QByteArray(typed)));
            ASSERT_TRUE(stored.isValid()) << typed;
            for (const char *read : readIn) {
                ZoneScope scope(read);
                EXPECT_EQ(KTDateUtil::dayOf(stored), day)
                    << day.toString(Qt::ISODate).toStdString() << " typed in " << typed << ", read in " << read;
            }
        }
    }
    ZoneScope scope("UTC");
    EXPECT_EQ(KTDateUtil::dayOf(utc(2013, 4, 28, 14, 59, 59)), QDate(2013, 4, 28));
    EXPECT_EQ(KTDateUtil::dayOf(utc(2013, 4, 28, 15, 0, 1)), QDate(2013, 4, 29));
    EXPECT_FALSE(KTDateUtil::dayOf(QDateTime()).isValid());
}
