// Japanese date display forms across the era boundaries and in several zones.
#include "Classes/Util/KTDateFormatter.h"
#include "KTCommon/KTDateManager.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The parts are read as wall-clock time in the local zone at the moment of the call, so the same
// numbers name another instant once the zone has been changed. Noon as the default hour keeps a
// date well away from both midnights.
QDateTime localDate(int y, int m, int d, int h = 12)
{
    return KTCalendarDate(y, m, d, h, 0, 0, vp::TimeZone::local()).selfdate();
}

// The flag changes the numerals and leaves the form alone: type 1 of 5 March 2024 reads 令和6年3月5日
// without it and 令和六年三月五日 with it.
QString format(const QDateTime &date, qint64 type, bool kanji = false)
{
    return KTDateFormatter(date, type).formattedDateWithIsKanji(kanji);
}

// Changes the default zone for one block. The destructor also runs when an ASSERT returns early,
// so a failed test does not hand its zone on. It goes back to the program's default and not to the
// zone set before, so scopes cannot be nested.
class ZoneScope {
public:
    // The first moment of the new era is kept per run in the zone of the time;
    // a test that changes the zone makes it again.
    explicit ZoneScope(const char *name)
    {
        // The zone has to be set first, since the setup call below works with the zone in force at
        // that moment.
        vp::TimeZone::setDefault(vp::TimeZone::named(QString::fromLatin1(name)));
        KTDateManager::setupNewEraDate20190501();
    }
    ~ZoneScope()
    {
        // The same order on the way out: later tests get an era moment that belongs to the default
        // zone again.
        vp::TimeZone::resetDefault();
        KTDateManager::setupNewEraDate20190501();
    }
};

} // namespace

TEST(KTDateFormatter, EraBoundaries)
{
    // One expected text serves all three zones because localDate builds the day in the zone under
    // test. 1 May 2019 begins at 15:00 UTC of the day before in Tokyo and at 07:00 UTC in Los
    // Angeles, yet is 令和元年5月1日 in both.
    for (const char *zone : {"Asia/Tokyo", "UTC", "America/Los_Angeles"}) {
        ZoneScope scope(zone);
        // The first year of an era is written 元年 and not 1年; later ones are counted from it, so
        // 2020 is 令和2年 and 1900 is 明治33年 (1900 - 1867).
        struct Case {
            int y, m, d;
            const char *expected;
        } cases[] = {
            {2019, 4, 30, "平成31年4月30日"}, {2019, 5, 1, "令和元年5月1日"}, {1989, 1, 7, "昭和64年1月7日"},
            {1989, 1, 8, "平成元年1月8日"},   {2020, 1, 1, "令和2年1月1日"},  {1926, 12, 25, "昭和元年12月25日"},
            {1912, 7, 30, "大正元年7月30日"}, {1900, 1, 1, "明治33年1月1日"},
        };
        for (const Case &c : cases) {
            // Both the first and the last moment of the day.
            for (int hour : {0, 23})
                EXPECT_EQ(format(localDate(c.y, c.m, c.d, hour), 1), QString::fromUtf8(c.expected))
                    << zone << " " << c.y << "-" << c.m << "-" << c.d << " " << hour;
        }
    }
}

// The era is the era of the day the text shows in the program's zone, which
// may change while the program runs: around each era change the same instant
// is the old era's last day in one zone and the new era's first in another.
TEST(KTDateFormatter, EraOfTheDayShownInEachZone)
{
    // Fixes an instant whatever the default zone is, unlike localDate, so a difference in the text
    // can come only from the zone of the display.
    auto utc = [](int y, int mo, int d, int h, int mi = 0, int s = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone::utc());
    };
    // Tokyo is 9 hours ahead of UTC; Los Angeles is 7 behind in late April and May and 8 behind in
    // winter. That is why its new day starts at 07:00 UTC in the 2019 rows and at 08:00 UTC in the
    // 1989 ones.
    const char *const zones[] = {"Asia/Tokyo", "UTC", "America/Los_Angeles"};
    // The moments sit on both sides of a midnight: 14:59:59 UTC on 30 April 2019 is still 23:59:59
    // of that day in Tokyo, and one second later it is 1 May there.
    struct Case {
        QDateTime moment;
        const char *expected[3]; // in the order of the zones
    } cases[] = {
        {utc(2019, 4, 29, 15), {"平成31年4月30日", "平成31年4月29日", "平成31年4月29日"}},
        {utc(2019, 4, 30, 14, 59, 59), {"平成31年4月30日", "平成31年4月30日", "平成31年4月30日"}},
        {utc(2019, 4, 30, 15), {"令和元年5月1日", "平成31年4月30日", "平成31年4月30日"}},
        {utc(2019, 4, 30, 23, 59, 59), {"令和元年5月1日", "平成31年4月30日", "平成31年4月30日"}},
        {utc(2019, 5, 1, 0), {"令和元年5月1日", "令和元年5月1日", "平成31年4月30日"}},
        {utc(2019, 5, 1, 6, 59, 59), {"令和元年5月1日", "令和元年5月1日", "平成31年4月30日"}},
        {utc(2019, 5, 1, 7), {"令和元年5月1日", "令和元年5月1日", "令和元年5月1日"}},
        {utc(1989, 1, 7, 14, 59, 59), {"昭和64年1月7日", "昭和64年1月7日", "昭和64年1月7日"}},
        {utc(1989, 1, 7, 15), {"平成元年1月8日", "昭和64年1月7日", "昭和64年1月7日"}},
        {utc(1989, 1, 8, 0), {"平成元年1月8日", "平成元年1月8日", "昭和64年1月7日"}},
        {utc(1989, 1, 8, 8), {"平成元年1月8日", "平成元年1月8日", "平成元年1月8日"}},
        {utc(1926, 12, 24, 15), {"昭和元年12月25日", "大正15年12月24日", "大正15年12月24日"}},
        {utc(1926, 12, 25, 8), {"昭和元年12月25日", "昭和元年12月25日", "昭和元年12月25日"}},
    };
    // Each zone in turn, then each again in another order, so that whatever
    // one zone worked out first never decides another zone's era.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3; ++i) {
            // Round 0 visits 0, 1, 2 and round 1 visits 2, 1, 0, so UTC is entered once from Tokyo
            // and once from Los Angeles.
            const int z = round == 0 ? i : 2 - i;
            // Unlike ZoneScope, this does not set up the era moment again: the text has to be
            // right after a bare change of zone.
            vp::TimeZone::setDefault(vp::TimeZone::named(QString::fromLatin1(zones[z])));
            for (const Case &c : cases)
                EXPECT_EQ(format(c.moment, 1).toStdString(), c.expected[z])
                    << zones[z] << " " << c.moment.toString(Qt::ISODate).toStdString();
        }
    }
    vp::TimeZone::resetDefault();
    // The weekday and the kanji numerals of the first day read the same day.
    vp::TimeZone::setDefault(vp::TimeZone::named(QStringLiteral("America/Los_Angeles")));
    // 06:00 UTC is 23:00 on Tuesday 30 April in Los Angeles; an hour later Wednesday 1 May begins,
    // and era, date and weekday change together.
    EXPECT_EQ(format(utc(2019, 5, 1, 6), 0, true).toStdString(), "平成三十一年四月三十日 火曜日");
    EXPECT_EQ(format(utc(2019, 5, 1, 7), 0, true).toStdString(), "令和元年五月一日 水曜日");
    vp::TimeZone::resetDefault();
}

TEST(KTDateFormatter, EveryTypeOfATuesday)
{
    // Month and day have one digit each, which makes the padded forms differ from the plain ones.
    const QDateTime date = localDate(2024, 3, 5);
    // Types 5, 7 and 9 pad with zeros in Arabic numerals only; in kanji they read like 4, 6 and 8.
    // A Western year is spelled digit by digit (二〇二四). Type 55 stands for a type the formatter
    // does not know and gives an empty text.
    struct Case {
        qint64 type;
        const char *arabic;
        const char *kanji;
    } cases[] = {
        {0, "令和6年3月5日 火曜日", "令和六年三月五日 火曜日"},
        {1, "令和6年3月5日", "令和六年三月五日"},
        {2, "2024年3月5日 火曜日", "二〇二四年三月五日 火曜日"},
        {3, "2024年3月5日", "二〇二四年三月五日"},
        {4, "2024.3.5", "二〇二四.三.五"},
        {5, "2024.03.05", "二〇二四.三.五"},
        {6, "2024/3/5", "二〇二四/三/五"},
        {7, "2024/03/05", "二〇二四/三/五"},
        {8, "3/5/2024", "三/五/二〇二四"},
        {9, "03/05/2024", "三/五/二〇二四"},
        {100, "Tuesday, March 5, 2024", nullptr},
        {101, "March 5, 2024", nullptr},
        {102, "Mar. 5, 2024", nullptr},
        {3, "2024年3月5日", nullptr},
        {55, "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(format(date, c.type), QString::fromUtf8(c.arabic)) << c.type;
        // A null entry means the kanji form is not checked, whereas the empty string of type 55 is
        // a real expectation.
        if (c.kanji) {
            EXPECT_EQ(format(date, c.type, true), QString::fromUtf8(c.kanji)) << c.type;
        }
    }
    // The dot follows the month even for May, whose three letters are the whole name.
    EXPECT_EQ(format(localDate(2024, 5, 5), 102), QStringLiteral("May. 5, 2024"));
    // Months and days are counted in tens and not spelled by digit: 31 becomes 三十一, not 三一.
    EXPECT_EQ(format(localDate(2024, 12, 31), 1, true), QStringLiteral("令和六年十二月三十一日"));
    EXPECT_EQ(format(localDate(2019, 5, 1), 1, true), QStringLiteral("令和元年五月一日"));
}

TEST(KTDateFormatter, TypeListsAndAlternatives)
{
    // The kanji list is shorter by six, as many as the types found below to have no kanji form: 13
    // - 6 = 7.
    EXPECT_EQ(KTDateFormatter::createDateFormatArrayWithKanjiType(true, localDate(2024, 1, 1)).size(), 7);
    const auto all = KTDateFormatter::createDateFormatArrayWithKanjiType(false, localDate(2024, 1, 1));
    ASSERT_EQ(all.size(), 13);
    // Types 0 to 9 take the first ten places, so index 10 holds type 100.
    EXPECT_EQ(all.at(10).formatType(), 100);
    for (qint64 t : {5, 7, 9, 100, 101, 102})
        EXPECT_TRUE(KTDateFormatter::formatTypeIsNotKanji(t)) << t;
    EXPECT_FALSE(KTDateFormatter::formatTypeIsNotKanji(4));
    // With kanji asked for, a padded type falls back to its plain neighbour (5 to 4, 9 to 8) and
    // the English 101 to type 0. A type that has kanji stays, and without kanji nothing is
    // replaced.
    EXPECT_EQ(KTDateFormatter::alternativeFormatForIsKanji(5, true), 4);
    EXPECT_EQ(KTDateFormatter::alternativeFormatForIsKanji(9, true), 8);
    EXPECT_EQ(KTDateFormatter::alternativeFormatForIsKanji(101, true), 0);
    EXPECT_EQ(KTDateFormatter::alternativeFormatForIsKanji(101, false), 101);
    EXPECT_EQ(KTDateFormatter::alternativeFormatForIsKanji(3, true), 3);
    EXPECT_EQ(KTDateFormatter().formatType(), 4);
    EXPECT_TRUE(KTDateFormatter(localDate(2024, 1, 1), 6).description().endsWith(QStringLiteral(" 6")));
}

TEST(KTDateFormatter, ConstellationSigns)
{
    const vp::TimeZone z = vp::TimeZone::local();
    // The days lie on the edges of the signs: 20 March is still うお座 and 21 March おひつじ座. やぎ座 runs
    // over the turn of the year, so 22 December and 19 January share it. A month of 13 matches no
    // sign.
    struct Case {
        int m, d;
        const char *sign;
    } cases[] = {{2, 29, "うお座"}, {3, 21, "おひつじ座"}, {3, 20, "うお座"}, {12, 22, "やぎ座"},
                 {1, 19, "やぎ座"}, {1, 20, "みずがめ座"}, {8, 23, "おとめ座"}, {13, 1, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(KTDateFormatter::constellationString(KTCalendarDate(2024, c.m, c.d, 0, 0, 0, z)),
                  QString::fromUtf8(c.sign))
            << c.m << "-" << c.d;
    // QString compares a null text equal to an empty one, so this accepts either.
    EXPECT_EQ(KTDateFormatter::constellationString(std::nullopt), QString());
}

TEST(KTDateFormatter, EraNamesBeforeMeijiComeFromTheFile)
{
    // The name table and its provider are static and outlive a test, so both are cleared before
    // the first check and again at the end.
    KTDateFormatter::resetEraNameTable();
    KTDateFormatter::setEraNameFileProvider({});
    // The placeholder year of year-omitted dates lies before 明治.
    const QDateTime omitted = localDate(1604, 3, 5);
    // With no file to read, the place of the era name is filled with two ideographic spaces, while
    // numbers such as 235 still find a name.
    EXPECT_TRUE(format(omitted, 1).startsWith(QStringLiteral("\u3000\u3000")));
    EXPECT_EQ(KTDateFormatter::gengo(235), QStringLiteral("平成"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nengo.plist"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file leaves out 233 on purpose: whether that number has a name tells which table is in
    // use.
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
            "<key>235</key><string>平成</string><key>234</key><string>昭和</string></dict></plist>");
    f.close();
    // An unreadable file is tried again with the next formatter.
    KTDateFormatter::setEraNameFileProvider([] { return QStringLiteral("/nonexistent/nengo.plist"); });
    // Creating the formatter is what starts the read; the object itself is not needed.
    KTDateFormatter(omitted, 1);
    EXPECT_EQ(KTDateFormatter::gengo(233), QStringLiteral("大正"));
    KTDateFormatter::setEraNameFileProvider([path] { return path; });
    KTDateFormatter(omitted, 1);
    // A file that was read replaces the names as a whole and is not merged with them, so 233,
    // known a moment ago, is now empty.
    EXPECT_EQ(KTDateFormatter::gengo(233), QString());
    EXPECT_EQ(KTDateFormatter::gengo(235), QStringLiteral("平成"));
    EXPECT_FALSE(format(omitted, 1).startsWith(QStringLiteral("\u3000")));
    // The provider goes first, since it names a file in a temporary folder that is deleted when
    // the test ends.
    KTDateFormatter::setEraNameFileProvider({});
    KTDateFormatter::resetEraNameTable();
}

TEST(KTDateFormatter, InvalidDateGivesAnEmptyText)
{
    // An invalid date gives no placeholder text, neither in the era form nor in the English one.
    EXPECT_EQ(KTDateFormatter(QDateTime(), 1).formattedDateWithIsKanji(false), QString());
    EXPECT_EQ(KTDateFormatter(QDateTime(), 100).formattedDateWithIsKanji(true), QString());
}
