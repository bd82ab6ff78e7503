/*
 * Checks the logger by what it really writes: a test stores a level in the logging suite, calls
 * setup() to apply it, writes lines, flushes, and reads what the log file gained since its size
 * was noted. The level mask, the log file and the added console logger belong to the whole
 * process, so one test's settings carry over to the next. Tests therefore store the level they
 * need before they write, and the one that checks the starting mask has to come before the others
 * that call setup(). The main function first points the state and config folders into a temporary
 * directory, which keeps the run out of the user's own log.
 */
#include "KTLog/KTLogger.h"

#include "Platform/Foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "../KTCommon/TestEnvironment.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Owned by main's stack frame and set before the tests start; it holds the log, the settings and
// the captured console output.
QTemporaryDir *gHome = nullptr;

// Returns everything from the offset to the end of the file. A file that can't be opened gives an
// empty array, the same as a file that has not grown.
QByteArray readFrom(const QString &path, qint64 offset)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    f.seek(offset);
    return f.readAll();
}

// Writes one line of each kind the way the frameworks do.
void writeAllKinds(const QString &tag)
{
    KTLogError(QStringLiteral("error %1").arg(tag));
    KTLogWarn(QStringLiteral("warn %1").arg(tag));
    KTLogInfo(QStringLiteral("info %1").arg(tag));
    KTLogDebug(QStringLiteral("debug %1").arg(tag));
    KTLogVerbose(QStringLiteral("verbose %1").arg(tag));
    // Callers read the file as soon as this returns, so the lines have to be written out by then.
    KTLogger::flush();
}

// Lists the kinds found for a tag, in the fixed order below and not in the order of the log. The
// "] " ties the match to the end of the line's header, and the line break ends the tag, so "case1"
// would not be found in a "case10" line.
QStringList kindsWritten(const QByteArray &log, const QString &tag)
{
    QStringList kinds;
    for (const char *kind : {"error", "warn", "info", "debug", "verbose"}) {
        if (log.contains(QStringLiteral("] %1 %2\n").arg(QLatin1String(kind), tag).toUtf8()))
            kinds << QLatin1String(kind);
    }
    return kinds;
}

TEST(KTLogger, LevelMapHoldsExactlySixWords)
{
    const auto &map = KTLogger::logLevelMap();
    // The same address twice shows that the map is one lasting object and not built for each call.
    EXPECT_EQ(&map, &KTLogger::logLevelMap());
    EXPECT_EQ(map.size(), 6);
    // Each level's mask holds its own bit and those of the more severe levels: DEBUG is 1 + 2 + 4
    // + 8 = 15. Words match only in capitals and only as strings; anything else gives 0, which is
    // also the mask of OFF.
    const struct {
        QVariant value;
        int32_t mask;
    } cases[] = {
        {QStringLiteral("ERROR"), 1},  {QStringLiteral("WARN"), 3},     {QStringLiteral("INFO"), 7},
        {QStringLiteral("DEBUG"), 15}, {QStringLiteral("VERBOSE"), 31}, {QStringLiteral("OFF"), 0},
        {QStringLiteral("debug"), 0},  {QStringLiteral("Error"), 0},    {QStringLiteral("WARNING"), 0},
        {QVariant(15), 0},             {QVariant(QByteArray("ERROR")), 0}, {QVariant(QDateTime::currentDateTimeUtc()), 0},
        {QVariant(), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KTLogger::formatLogLevelToInt(c.value), c.mask) << qPrintable(c.value.toString());
}

// setup() is meant to run once; running it again only re-reads the level, which
// lets one process walk through the stored values in order.
TEST(KTLogger, SetupReadsTheLevelFromTheSuiteAndFiltersLines)
{
    // Holds only while no earlier test has applied another level, so this test must stay ahead of
    // those that do.
    ASSERT_EQ(ddLogLevel, KTLogLevelInfo);
    vp::UserDefaults suite(KTLogger::loggingSuiteName());
    suite.removeObjectForKey(QStringLiteral("level"));
    KTLogger::setup();
    const QString path = KTLogger::logFilePath();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.startsWith(gHome->path()));
    EXPECT_EQ(ddLogLevel, KTLogLevelInfo);

    // The order of the rows matters. The two rows without a key expect different lines because
    // each inherits the mask before it: INFO at the start, ERROR after the "ERROR" row. A stored
    // value that is not a known word is different from a missing key: "debug" and the number 31
    // both silence the log.
    const struct {
        QVariant stored; // invalid: no key
        QStringList kinds;
    } cases[] = {
        {QVariant(), {"error", "warn", "info"}},
        {QStringLiteral("VERBOSE"), {"error", "warn", "info", "debug", "verbose"}},
        {QStringLiteral("ERROR"), {"error"}},
        {QVariant(), {"error"}}, // a missing key keeps the mask in force
        {QStringLiteral("OFF"), {}},
        {QStringLiteral("DEBUG"), {"error", "warn", "info", "debug"}},
        {QStringLiteral("debug"), {}},
        {QVariant(31), {}},
    };
    int i = 0;
    for (const auto &c : cases) {
        if (c.stored.isValid())
            suite.setObject(c.stored, QStringLiteral("level"));
        else
            suite.removeObjectForKey(QStringLiteral("level"));
        KTLogger::setup();
        // Taken after setup() and before writing, so only this row's lines are read back.
        const qint64 before = QFileInfo(path).size();
        const QString tag = QStringLiteral("case%1").arg(i++);
        writeAllKinds(tag);
        EXPECT_EQ(kindsWritten(readFrom(path, before), tag), c.kinds) << qPrintable(tag);
    }
}

TEST(KTLogger, LinesNameTheirThreadAndKeepTheirOrder)
{
    vp::UserDefaults suite(KTLogger::loggingSuiteName());
    suite.setObject(QStringLiteral("INFO"), QStringLiteral("level"));
    KTLogger::setup();
    const QString path = KTLogger::logFilePath();
    const qint64 before = QFileInfo(path).size();

    QThread *worker = QThread::create([] {
        for (int i = 0; i < 50; ++i)
            KTLogInfo(QStringLiteral("ordered %1").arg(i));
    });
    // The name appears in the header of the worker's lines, so it is given before the thread
    // starts.
    worker->setObjectName(QStringLiteral("download"));
    worker->start();
    // The thread must have ended before it is deleted, and by then all 50 lines have been handed
    // to the logger ahead of the flush.
    worker->wait();
    delete worker;
    KTAppLogInfo(QStringLiteral("from main"));
    KTLogger::flush();

    const QList<QByteArray> lines = readFrom(path, before).split('\n');
    // Serves as both the count and the next number due. A lost or swapped line breaks the match on
    // the line's ending, and the total of 50 shows that none is missing at the end.
    int expected = 0;
    bool sawMain = false;
    for (const QByteArray &line : lines) {
        if (line.contains("] ordered ")) {
            EXPECT_TRUE(line.contains(" [INFO] [download] [KTLogger_test.cpp:")) << line.constData();
            EXPECT_TRUE(line.endsWith("ordered " + QByteArray::number(expected))) << line.constData();
            ++expected;
        }
        if (line.endsWith("] from main")) {
            sawMain = true;
            EXPECT_TRUE(line.contains(" [INFO] [main] [KTLogger_test.cpp:")) << line.constData();
        }
    }
    EXPECT_EQ(expected, 50);
    EXPECT_TRUE(sawMain);
}

TEST(KTLogger, NothingReachesTheConsoleUntilItsLoggerIsAdded)
{
    vp::UserDefaults suite(KTLogger::loggingSuiteName());
    suite.setObject(QStringLiteral("INFO"), QStringLiteral("level"));
    KTLogger::setup();

    const QString capture = gHome->filePath(QStringLiteral("stderr.txt"));
    // Text already buffered goes to the real console before descriptor 2 is switched to the
    // capture file.
    fflush(stderr);
    // A second handle on the real console, needed to put it back afterwards.
    const int saved = dup(2);
    const int fd = ::open(QFile::encodeName(capture).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    dup2(fd, 2);
    KTLogError(QStringLiteral("before console"));
    // The first line must be fully dealt with before the console logger is added, or it could
    // still reach that logger and be captured.
    KTLogger::flush();
    KTLogger::setupConcoleLogger(KTLogLevelAll);
    KTLogError(QStringLiteral("after console"));
    KTLogger::flush();
    // Buffered text has to go out while descriptor 2 still leads to the capture file.
    fflush(stderr);
    dup2(saved, 2);
    ::close(fd);
    ::close(saved);

    const QByteArray console = readFrom(capture, 0);
    EXPECT_FALSE(console.contains("before console"));
    EXPECT_TRUE(console.contains("[ERROR] [main] [KTLogger_test.cpp:")) << console.constData();
    EXPECT_TRUE(console.contains("] after console\n"));
}

// The counter goes up when the argument is evaluated. With the mask at ERROR the debug and info
// lines leave it at 0, and the error line raises it to exactly 1. Text passed to these macros must
// therefore have no side effects the program relies on.
TEST(KTLogger, SuppressedLinesAreNotEvenFormatted)
{
    vp::UserDefaults suite(KTLogger::loggingSuiteName());
    suite.setObject(QStringLiteral("ERROR"), QStringLiteral("level"));
    KTLogger::setup();
    int evaluated = 0;
    auto text = [&evaluated] {
        ++evaluated;
        return QStringLiteral("x");
    };
    KTLogDebug(text());
    KTLogInfo(text());
    EXPECT_EQ(evaluated, 0);
    KTLogError(text());
    EXPECT_EQ(evaluated, 1);
}

} // namespace

int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    QTemporaryDir home;
    gHome = &home;
    // Both folders are set before the first setup() call, while no log file has been chosen yet.
    qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
    qputenv("VARNO_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KTLogTest"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Registered before main runs, although it stands below it, and it is the last test of the suite.
// Messages sent through Qt's own functions must land in the same file and obey the same mask: INFO
// is 7, which lacks the debug bit 8.
TEST(KTLogger, PlatformWarningsReachTheLogFile)
{
    vp::UserDefaults(KTLogger::loggingSuiteName()).setObject(QStringLiteral("INFO"), QStringLiteral("level"));
    KTLogger::setup();
    const QString path = KTLogger::logFilePath();
    ASSERT_FALSE(path.isEmpty());
    const qint64 before = QFileInfo(path).size();
    qWarning("user defaults: a platform warning %d", 42);
    qCritical("a critical platform message");
    qDebug("a debug message below the level");
    KTLogger::flush();
    const QByteArray log = readFrom(path, before);
    // The log and its folder are the user's alone.
    struct stat file {}, folder {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &file), 0);
    ASSERT_EQ(::stat(QFile::encodeName(KTLogger::logDirectory()).constData(), &folder), 0);
    EXPECT_EQ(file.st_mode & 0777, 0600u);
    // Only the bits for group and others are checked, so the owner's rights on the folder are left
    // open.
    EXPECT_EQ(folder.st_mode & 0077, 0u);
    EXPECT_TRUE(log.contains("user defaults: a platform warning 42")) << log.constData();
    EXPECT_TRUE(log.contains("a critical platform message"));
    EXPECT_FALSE(log.contains("a debug message below the level"));
}
