#include "KTLog/KTLogLevel.h"
#include "KTLog/LoggerFormatterClassName.h"

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/TimeZone.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "../KTCommon/TestEnvironment.h"

namespace {

KTLogMessage message(int32_t flag)
{
    KTLogMessage m;
    // 2022-09-03 05:05:09.007 UTC is 14:05:09.007 in Japan.
    m.timestamp = QDateTime(QDate(2022, 9, 3), QTime(5, 5, 9, 7), QTimeZone::utc());
    m.flag = flag;
    m.queueLabel = QStringLiteral("main");
    m.file = QStringLiteral("/work/src/KTCommon/KTHttpRequestUtil.cpp");
    m.line = 44;
    m.function = QStringLiteral("fetchPlistDictionaryTimeoutIntervalCompletionHandler");
    m.message = QStringLiteral("Request did not end with OK code:404");
    return m;
}

TEST(LoggerFormatter, LineHasTheFixedLayout)
{
    vp::TimeZone::setDefault(vp::TimeZone::japan());
    const LoggerFormatterClassName formatter;
    EXPECT_EQ(formatter.formatLogMessage(message(KTLogFlagError)),
              QStringLiteral("2022/09/03 14:05:09:007 [ERROR] [main] [KTHttpRequestUtil.cpp:44 "
                             "fetchPlistDictionaryTimeoutIntervalCompletionHandler] Request did not end with OK code:404"));
    vp::TimeZone::resetDefault();
}

TEST(LoggerFormatter, LevelWordFollowsTheFlag)
{
    const struct {
        int32_t flag;
        const char *word;
    } cases[] = {{1, "ERROR"}, {2, "WARN"}, {4, "INFO"}, {8, "DEBUG"}, {16, "VERBOSE"},
                 {3, "UNKNOWN"}, {0, "UNKNOWN"}, {32, "UNKNOWN"}, {-1, "UNKNOWN"}};
    const LoggerFormatterClassName formatter;
    for (const auto &c : cases) {
        const QString line = formatter.formatLogMessage(message(c.flag));
        EXPECT_TRUE(line.contains(QStringLiteral(" [%1] ").arg(QLatin1String(c.word)))) << c.flag << " " << qPrintable(line);
    }
}

TEST(LoggerFormatter, FileNameLosesItsFoldersAndLineHasNoPadding)
{
    const LoggerFormatterClassName formatter;
    KTLogMessage m = message(KTLogFlagInfo);
    const struct {
        const char *file;
        unsigned long line;
        const char *expected;
    } cases[] = {{"a/b/c/File.cpp", 7, "[File.cpp:7 "}, {"File.cpp", 0, "[File.cpp:0 "},
                 {"/x/y.mm", 4294967295ul, "[y.mm:4294967295 "}, {"", 12, "[:12 "}};
    for (const auto &c : cases) {
        m.file = QString::fromLatin1(c.file);
        m.line = c.line;
        EXPECT_TRUE(formatter.formatLogMessage(m).contains(QLatin1String(c.expected))) << c.file;
    }
}

TEST(LoggerFormatter, MessageTextIsNotReadAsAPattern)
{
    const LoggerFormatterClassName formatter;
    KTLogMessage m = message(KTLogFlagInfo);
    m.message = QStringLiteral("%1 %2 %@ 100%");
    EXPECT_TRUE(formatter.formatLogMessage(m).endsWith(QStringLiteral("] %1 %2 %@ 100%")));
}

TEST(LoggerFormatter, TimestampIgnoresTheUsersLocaleAndCalendar)
{
    vp::TimeZone::setDefault(vp::TimeZone::japan());
    vp::Calendar::setCurrentLocaleIdentifier(QStringLiteral("ja_JP@calendar=japanese"));
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const LoggerFormatterClassName formatter;
    const QString line = formatter.formatLogMessage(message(KTLogFlagWarning));
    QLocale::setDefault(saved);
    vp::Calendar::resetCurrentLocaleIdentifier();
    vp::TimeZone::resetDefault();
    EXPECT_TRUE(line.startsWith(QStringLiteral("2022/09/03 14:05:09:007 [WARN]"))) << qPrintable(line);
}

} // namespace

int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
