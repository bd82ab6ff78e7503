/*
 * Checks the text the formatter makes from a log message, without writing a log. The message()
 * helper builds one fixed sample, and the tests change a field or two and compare the whole line
 * or the part that matters. Time zone, locale and calendar are settings of the whole process, so
 * tests that change them restore them before they end.
 */
#include "KTLog/KTLogLevel.h"
#include "KTLog/LoggerFormatterClassName.h"

#include "Platform/Foundation/Calendar.h"
#include "Platform/Foundation/TimeZone.h"

#include <QLocale>
#include <QTimeZone>

#include <gtest/gtest.h>

#include "../KTCommon/TestEnvironment.h"

namespace {

// The file is a full path and the time is in UTC on purpose: the formatter has to shorten the one
// and convert the other.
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
    // Fixes the zone so that the expected text does not depend on the machine. The sample's 7
    // milliseconds must come out as three digits, "007".
    vp::TimeZone::setDefault(vp::TimeZone::japan());
    const LoggerFormatterClassName formatter;
    EXPECT_EQ(formatter.formatLogMessage(message(KTLogFlagError)),
              QStringLiteral("2022/09/03 14:05:09:007 [ERROR] [main] [KTHttpRequestUtil.cpp:44 "
                             "fetchPlistDictionaryTimeoutIntervalCompletionHandler] Request did not end with OK code:404"));
    // Reached even when the comparison fails, since EXPECT_EQ lets the test go on.
    vp::TimeZone::resetDefault();
}

TEST(LoggerFormatter, LevelWordFollowsTheFlag)
{
    // A message carries a single bit, not a level mask. 3 is the mask of WARN but two bits at
    // once, so it has no word, and neither do 0, an unused bit or a negative value.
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
    // The name is what follows the last slash, and an empty path leaves just the colon and the
    // number. 4294967295 is the largest 32-bit unsigned value; passed through a signed 32-bit type
    // it would print as -1.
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
    // QString::arg fills any markers it finds, so if the message went in before the other fields,
    // its own %1 and %2 would be replaced by them.
    m.message = QStringLiteral("%1 %2 %@ 100%");
    EXPECT_TRUE(formatter.formatLogMessage(m).endsWith(QStringLiteral("] %1 %2 %@ 100%")));
}

TEST(LoggerFormatter, TimestampIgnoresTheUsersLocaleAndCalendar)
{
    vp::TimeZone::setDefault(vp::TimeZone::japan());
    // By the Japanese calendar 2022 is year 4 of its era, and the locale set below may write
    // digits in Arabic script; the line must still begin with 2022 in plain digits.
    vp::Calendar::setCurrentLocaleIdentifier(QStringLiteral("ja_JP@calendar=japanese"));
    // A default-made QLocale copies the current default, so it has to be taken before the default
    // is changed.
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

// A file name with a line break cannot forge a second line, and lines for the
// system log lose the paths and names of the user's files.
TEST(LoggerFormatter, ControlCharactersAreEscapedAndSystemLogLinesNameNoFiles)
{
    KTLogMessage m = message(KTLogFlagError);
    // The line break must come out as a backslash and an "n", and the escape character as the four
    // characters \x1b. The text stays readable but remains on one line and can't steer a terminal.
    m.message = QStringLiteral("cannot open “a\n2022/09/03 14:05:09:007 [ERROR] [main] forged”\x1b[2J");
    const QString line = LoggerFormatterClassName().formatLogMessage(m);
    EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    EXPECT_FALSE(line.contains(QChar(0x1b)));
    EXPECT_TRUE(line.contains(QStringLiteral("“a\\n2022/09/03")));
    EXPECT_TRUE(line.contains(QStringLiteral("\\x1b[2J")));

    // A quoted name is replaced together with its quotes, blanks included. An unquoted path ends
    // at a blank, so "My Book.vrb29" gives two marks: one for the path up to "My", one for
    // "Book.vrb29". A slash inside a word or a dot inside a number is not enough, so "and/or 3.5"
    // stays.
    const struct {
        const char *in, *out;
    } cases[] = {
        {"The file “年賀状2027.vrb29” couldn't be opened.", "The file <file> couldn't be opened."},
        {"open /home/u/Documents/My Book.vrb29 failed", "open <file> <file> failed"},
        {"saved Friends.vrb29 in 3 ms", "saved <file> in 3 ms"},
        {"read ~/Desktop/list.csv", "read <file>"},
        {"wrote file:///tmp/x.pdf", "wrote <file>"},
        {"Request did not end with OK code:404", "Request did not end with OK code:404"},
        {"and/or 3.5 items", "and/or 3.5 items"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LoggerFormatterClassName::withoutFileNames(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;

    m.message = QStringLiteral("The file “Secret.vrb29” couldn't be opened.");
    // Names are taken out only when the formatter is made with true; the default one keeps them,
    // as the next check shows.
    EXPECT_TRUE(LoggerFormatterClassName(true).formatLogMessage(m).endsWith(QStringLiteral("The file <file> couldn't be opened.")));
    EXPECT_TRUE(LoggerFormatterClassName().formatLogMessage(m).contains(QStringLiteral("Secret.vrb29")));
}
