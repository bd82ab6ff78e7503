/*
 * Exercises the kit's shared helpers against real files, settings suites and a loopback HTTPS
 * server: logging, scrambled data files, property list readers, request encoding, hand-off files
 * and blocking requests. An error whose isNull() is true means success, and a reader may succeed
 * while some of the values it holds are null. Settings and environment variables outlive a test,
 * so a test that changes one puts it back before it ends. main() prepares the environment before
 * the application object exists.
 */
#include "Common/KVCrypt.h"
#include "Common/KVMTCommon.h"
#include "Common/KVMTDATFile.h"
#include "Common/KVMTError.h"
#include "Common/KVMTHandOffFiles.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "Common/ProductInfoFile.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>

#include <gtest/gtest.h>

#include "Common/KitTestEnvironment.h"
#include "KTCommon/TestEnvironment.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

using kit_test::readFile;
using kit_test::writeFile;

// Gives the bytes of a property list with this map as its root, to be written as a plain file,
// scrambled through KVCrypt or passed straight to a loader.
QByteArray plist(const QVariantMap &map)
{
    return vp::PropertyList::write(map).value();
}

// The first setup of a process starts from WARN; later ones re-read the suite.
TEST(KVMTLogger, LevelComesFromTheKitSuiteAndStartsAtWarn)
{
    vp::UserDefaults suite(KVMTLogger::logLevelSuiteName());
    // A level left in the suite by an earlier run of the program would otherwise decide the first
    // setup.
    suite.removeObjectForKey(QStringLiteral("level"));
    KVMTLogger::setup();
    EXPECT_EQ(ddLogLevel, 3);
    // The rows depend on their order: the removed key after DEBUG still gives 15, because a setup
    // without a stored level keeps the one in force. The masks add one bit per level, 1, 3, 7, 15,
    // 31. Names are matched by exact case, so "debug" and "Info" give 0, and so does a stored
    // number, even 7, which is itself a valid mask.
    const struct {
        QVariant stored; // invalid: the key is removed
        int32_t mask;
    } cases[] = {
        {QStringLiteral("DEBUG"), 15}, {QVariant(), 15}, {QStringLiteral("INFO"), 7}, {QStringLiteral("OFF"), 0},
        {QStringLiteral("VERBOSE"), 31}, {QStringLiteral("debug"), 0}, {QStringLiteral("ERROR"), 1},
        {QStringLiteral("Info"), 0}, {QVariant(qint64(7)), 0},
    };
    for (const auto &c : cases) {
        if (c.stored.isValid())
            suite.setObject(c.stored, QStringLiteral("level"));
        else
            suite.removeObjectForKey(QStringLiteral("level"));
        KVMTLogger::setup();
        EXPECT_EQ(ddLogLevel, c.mask) << qPrintable(c.stored.toString());
    }
    // The suite is persistent, so the last level must not reach the tests that follow.
    suite.removeObjectForKey(QStringLiteral("level"));
}

TEST(KVMTLogger, LinesUseTheUsersLocaleAndNameOnlyTheFile)
{
    KVMTLogger::setup();
    EXPECT_EQ(LoggerFormatterClassName::dateLocaleIdentifier(), QLocale::system().name());
    const LoggerFormatterClassName formatter;
    KTLogMessage m;
    // The milliseconds are 6 so that the padding shows: they print as 006, after a colon and not a
    // point.
    m.timestamp = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6), QTimeZone("Asia/Tokyo"));
    // 3 has two bits set and so is no single level; the formatter prints UNKNOWN for it.
    m.flag = 3;
    m.queueLabel = QStringLiteral("main");
    m.file = QStringLiteral("/src/kit/KVMTService.cpp");
    m.line = 42;
    m.function = QStringLiteral("checkAndUpdate");
    m.message = QStringLiteral("START");
    EXPECT_EQ(formatter.formatLogMessage(m),
              QStringLiteral("2026/01/02 03:04:05:006 [UNKNOWN] [main] [KVMTService.cpp:42 checkAndUpdate] START"));
}

TEST(KVCrypt, ScramblesWithTheKeyRestartingEveryTenBytesAndUndoesItself)
{
    const QByteArray key = KVCrypt::key();
    ASSERT_EQ(key.size(), 10);
    // 23 bytes make two full blocks of ten and a rest of three, so both the restart of the key and
    // a short last block are covered. The values climb by 7 from 0x41 and pass 127 at index 9 (65
    // + 63 = 128), which brings in bytes with the high bit set.
    QByteArray input(23, '\0');
    for (int i = 0; i < input.size(); ++i)
        input[i] = char(0x41 + i * 7);
    const QByteArray once = KVCrypt::crypt(input);
    ASSERT_EQ(once.size(), 23);
    // Written out instead of computed as i % 10, so the expectation does not repeat the arithmetic
    // it checks: byte 10 uses key byte 0 again and byte 22 uses key byte 2.
    const int keyIndex[23] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2};
    for (int i = 0; i < 23; ++i)
        EXPECT_EQ(uchar(once.at(i)), uchar(input.at(i) ^ key.at(keyIndex[i]))) << i;
    // Exclusive or with the same key bytes cancels itself, so one function serves both directions.
    EXPECT_EQ(KVCrypt::crypt(once), input);

    // The key is a setting; a value that is not 10 bytes leaves the shipped one.
    vp::UserDefaults suite(KVCrypt::settingsSuiteName());
    // key() looks at the setting on each call, so the change takes effect at once. The variable
    // key still holds the value from before and is what the fallback is compared with.
    suite.setObject(QStringLiteral("ABCDEFGHIJ"), QStringLiteral("KVCryptKey"));
    EXPECT_EQ(KVCrypt::key(), QByteArray("ABCDEFGHIJ"));
    suite.setObject(QStringLiteral("short"), QStringLiteral("KVCryptKey"));
    EXPECT_EQ(KVCrypt::key(), key);
    suite.removeObjectForKey(QStringLiteral("KVCryptKey"));
}

TEST(KVMTDATFile, ChoosesThePlainFileThenTheScrambledOne)
{
    QTemporaryDir dir;
    const QString plainPath = dir.filePath(QStringLiteral("KVMTDAT.plist"));
    const QString datPath = dir.filePath(QStringLiteral("KVMT.DAT"));

    // Neither file exists yet. The steps below add first the scrambled and then the plain one, so
    // their order is part of the test.
    KVMTDATFile none;
    vp::Error error = none.selectFileAndLoad(plainPath, datPath);
    EXPECT_TRUE(error.is(QString::fromLatin1(vp::KVMTErrorDomain), 7));
    EXPECT_EQ(KVMTError::message(error), QStringLiteral("File not found."));

    ASSERT_TRUE(KVCrypt::cryptAndSaveFileWithData(
                    datPath, plist({{QStringLiteral("AppID"), QStringLiteral("scrambled")},
                                    {QStringLiteral("UpdateServerUrl"), QStringLiteral("https://u.example/")}}))
                    .isNull());
    // The stored bytes must not begin like an XML property list, which shows that the file really
    // was scrambled before it is read back.
    EXPECT_NE(readFile(datPath).left(5), QByteArray("<?xml"));
    KVMTDATFile scrambled;
    EXPECT_TRUE(scrambled.selectFileAndLoad(plainPath, datPath).isNull());
    EXPECT_EQ(scrambled.appId(), QStringLiteral("scrambled"));
    EXPECT_EQ(scrambled.updateServerUrl(), QStringLiteral("https://u.example/"));

    // Both files exist from here on, and the different addresses tell which one was read: the
    // plain file wins.
    ASSERT_TRUE(writeFile(plainPath, plist({{QStringLiteral("AppID"), QString(QLatin1String(""))},
                                            {QStringLiteral("UpdateServerUrl"), QStringLiteral("https://p.example/")}})));
    KVMTDATFile plain;
    EXPECT_TRUE(plain.selectFileAndLoad(plainPath, datPath).isNull());
    EXPECT_TRUE(plain.appId().isNull()); // empty text is invalid, the load still succeeds
    EXPECT_EQ(plain.updateServerUrl(), QStringLiteral("https://p.example/"));
}

TEST(KVMTDATFile, BrokenFilesAreErrorsNotCrashes)
{
    // Empty data and a well-formed list whose root is an array both give code 7; only bytes that
    // cannot be parsed pass on the property list reader's own error.
    const struct {
        QByteArray bytes;
        long code;
    } cases[] = {
        {QByteArray(), 7},
        {QByteArray("not a property list"), vp::PropertyListReadCorruptError},
        {vp::PropertyList::write(QVariantList{QStringLiteral("x")}).value(), 7},
    };
    for (const auto &c : cases) {
        KVMTDATFile file;
        EXPECT_EQ(file.loadProc(c.bytes).code(), c.code) << c.bytes.constData();
    }
    KVMTDATFile numbers;
    // A value of the wrong type is dropped, not converted: the number 12 leaves appId() null and
    // the load still succeeds.
    EXPECT_TRUE(numbers.loadProc(plist({{QStringLiteral("AppID"), 12}})).isNull());
    EXPECT_TRUE(numbers.appId().isNull());
}

TEST(ProductInfoFile, ReadsTheThreeValuesAndReportsMissingFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ProductInfo.plist"));
    ProductInfoFile missing;
    vp::Error error = missing.loadProc(path);
    EXPECT_EQ(error.code(), 7);
    EXPECT_EQ(KVMTError::message(error), QStringLiteral("Error not found"));

    // An empty file is told apart from an absent one by its message, so the file has to exist
    // here.
    ASSERT_TRUE(writeFile(path, QByteArray()));
    EXPECT_EQ(KVMTError::message(ProductInfoFile().loadProc(path)), QStringLiteral("Error empty data"));

    ASSERT_TRUE(writeFile(path, plist({{QStringLiteral("Suite"), QStringLiteral("S1")},
                                       {QStringLiteral("ProductCode"), QStringLiteral("AB-12")}})));
    ProductInfoFile info;
    EXPECT_TRUE(info.loadProc(path).isNull());
    EXPECT_EQ(info.suite(), QStringLiteral("S1"));
    EXPECT_EQ(info.productCode(), QStringLiteral("AB-12"));
    // The list has no display version. That is no error, so a caller has to check each value and
    // not just the result of the load.
    EXPECT_TRUE(info.displayVersion().isNull());
}

TEST(KVMTCommon, FormBodiesAndQueriesEncodeEverythingButLettersAndDigitsOnce)
{
    // A space becomes %20 and not the plus sign common in form bodies.
    EXPECT_EQ(KVMTCommon::formatRequestParamsToData({{QStringLiteral("a"), QStringLiteral("x y&z")}}),
              QByteArray("a=x%20y%26z"));
    // The percent sign in the value becomes %25 once and is not encoded again. Kanji count as
    // letters here, so they go out as raw UTF-8 bytes without percent signs.
    EXPECT_EQ(KVMTCommon::formatRequestParamsToData({{QStringLiteral("k"), QStringLiteral("1/2+=%")},
                                                     {QStringLiteral("n"), QStringLiteral("年賀")}}),
              QByteArray("k=1%2F2%2B%3D%25&n=") + QStringLiteral("年賀").toUtf8());
}

TEST(KVMTCommon, SmallHelpers)
{
    // An invalid variant, one holding a null pointer and an empty string all count as empty. A
    // single space does not, since nothing is trimmed.
    EXPECT_TRUE(KVMTCommon::isNilOrEmptyString(QVariant()));
    EXPECT_TRUE(KVMTCommon::isNilOrEmptyString(QVariant::fromValue(nullptr)));
    EXPECT_TRUE(KVMTCommon::isNilOrEmptyString(QString(QLatin1String(""))));
    EXPECT_FALSE(KVMTCommon::isNilOrEmptyString(QStringLiteral(" ")));

    const QDateTime fixed(QDate(2026, 12, 31), QTime(20, 0), Qt::UTC);
    // The override lasts as long as this object, so both time helpers see the same fixed moment.
    vp::Clock::Override clock(fixed);
    EXPECT_EQ(KVMTCommon::getCurrentTimeGMT(), fixed);
    // QDateTime compares moments, not clock faces. The Japanese time is therefore a value nine
    // hours later, 05:00 on 1 January for 20:00 on 31 December, and not the same moment in another
    // zone.
    EXPECT_EQ(KVMTCommon::getCurrentTimeInJPN(), fixed.addSecs(9 * 3600));

    const vp::Error http = KVMTError::initHTTPError(404, QStringLiteral("HTTP Response is not OK"));
    EXPECT_EQ(http.domain(), QStringLiteral("KVMTHTTPErrorDomain"));
    EXPECT_EQ(http.code(), 404);
    EXPECT_EQ(http.userInfo(), (QVariantMap{{QStringLiteral("Message"), QStringLiteral("HTTP Response is not OK")}}));

    // Starting with old text shows that the output is overwritten even when nothing can be
    // composed. A QDateTime is no JSON value here: the text comes back empty while the error stays
    // null, so a caller has to look at the text as well.
    QString json = QStringLiteral("stale");
    EXPECT_TRUE(KVMTCommon::composeJson(&json, QVariantMap{{QStringLiteral("d"), QDateTime::currentDateTimeUtc()}}).isNull());
    EXPECT_TRUE(json.isEmpty());
    EXPECT_TRUE(KVMTCommon::composeJson(&json, QVariantMap{{QStringLiteral("a"), 1}}).isNull());
    EXPECT_TRUE(json.contains(QStringLiteral("\"a\": 1")));
}

TEST(KVMTCommon, SavedFilesAreTheOwnersAloneAndLinksAreNeitherFollowedNorRead)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("victim"));
    ASSERT_TRUE(writeFile(victim, "keep"));
    const QString path = dir.filePath(QStringLiteral("out"));
    // The result path is a link to a file with known content, so reading or writing through it
    // would show.
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(path).constData()), 0);

    // A link at a result path is not read through.
    QString text = QStringLiteral("x");
    EXPECT_FALSE(KVMTCommon::loadFile(&text, path, false).isNull());
    EXPECT_TRUE(text.isEmpty());

    // Saving replaces the link with a file of its own, mode 0600.
    EXPECT_TRUE(KVMTCommon::saveFile(path, QStringLiteral("10")).isNull());
    EXPECT_EQ(readFile(victim), QByteArray("keep"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask strips the file type bits, leaving only the permissions to compare.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // With true as the last argument the file is removed once it has been read.
    EXPECT_TRUE(KVMTCommon::loadFile(&text, path, true).isNull());
    EXPECT_EQ(text, QStringLiteral("10"));
    EXPECT_FALSE(QFileInfo::exists(path));
    // A missing file is no error and gives empty text.
    EXPECT_TRUE(KVMTCommon::loadFile(&text, path, true).isNull());
    EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(KVMTCommon::deleteFile(path).isNull());
}

TEST(KVMTHandOff, FilesLiveInThePrivateRuntimeFolderAndAreReadOnce)
{
    EXPECT_EQ(KVMTUpdateCombinationFile::filePath(), kit_test::runtimeDir() + QStringLiteral("/kvmtupdate-coms"));
    EXPECT_EQ(KVMTViewOutputFile::outputFilePath(), kit_test::runtimeDir() + QStringLiteral("/kvmtview-out"));
    KVMTViewOutputFile::saveOutputFile(QStringLiteral("10"));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(KVMTViewOutputFile::outputFilePath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(KVMTViewOutputFile::loadOutputFile(), QStringLiteral("10"));
    // The first load removed the file, so the second finds nothing and gives empty text.
    EXPECT_EQ(KVMTViewOutputFile::loadOutputFile(), QStringLiteral(""));

    KVMTUpdateCombinationFile::saveFile(QStringLiteral("https://dl.example/a.deb\nextra"));
    // Only the first line is handed back; the text after the line break is dropped.
    EXPECT_EQ(KVMTUpdateCombinationFile::loadFile(), QStringLiteral("https://dl.example/a.deb"));

    // A runtime folder others can enter is not used: a private folder of our own is.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir open;
    QFile::setPermissions(open.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    qputenv("XDG_RUNTIME_DIR", open.path().toUtf8());
    // The folder is worked out from the environment at the time of the call. The variable is
    // restored right after it, before the checks, so that a failing ASSERT cannot leave the later
    // tests with the open folder.
    const QString folder = KVMTHandOff::directory();
    qputenv("XDG_RUNTIME_DIR", saved);
    EXPECT_FALSE(folder.startsWith(open.path()));
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
}

TEST(KVMTCommon, BlockingRequestsBringBackStatusesAndGiveUpAfterTheWait)
{
    testing_https::LoopbackHttpsServer server;
    ASSERT_TRUE(server.isListening());
    // One path is left unanswered to run into the wait; the others get status 500 with a body.
    server.handler = [](const QByteArray &target) {
        testing_https::Reply reply;
        if (target == "/stall")
            reply.neverAnswer = true;
        else {
            reply.status = 500;
            reply.body = "broken";
        }
        return reply;
    };
    vp::HttpRequest request;
    request.url = QUrl(server.baseURL() + QStringLiteral("/fail"));
    KVMTServerResponse answer = kit_test::serving([&] { return KVMTCommon::synchroServerRequestWithRequest(request); });
    // An HTTP failure status is not an error of the request: the 500 and its body are delivered,
    // and judging them is up to the caller.
    EXPECT_TRUE(answer.error.isNull());
    ASSERT_TRUE(answer.response.has_value());
    EXPECT_EQ(answer.response->statusCode, 500);
    EXPECT_EQ(answer.body.value_or(QByteArray()), QByteArray("broken"));

    KVMTCommon::setRequestWaitSeconds(0.3);
    request.url = QUrl(server.baseURL() + QStringLiteral("/stall"));
    answer = kit_test::serving([&] { return KVMTCommon::synchroServerRequestWithRequest(request); });
    KVMTCommon::setRequestWaitSeconds(10);
    // Running out of time gives no body, no response and no error either, so a null error alone
    // does not mean that an answer came.
    EXPECT_FALSE(answer.body.has_value());
    EXPECT_FALSE(answer.response.has_value());
    EXPECT_TRUE(answer.error.isNull());

    // The server listens on this port, so a request sent in spite of the plain scheme would be
    // counted. The count of 0 shows that it is refused before anything goes out.
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/plain").arg(server.port()));
    answer = KVMTCommon::synchroServerRequestWithRequest(request);
    EXPECT_EQ(answer.error.code(), vp::URLErrorUnsupportedURL);
    EXPECT_EQ(server.requestCount("/plain"), 0);
}

} // namespace

int main(int argc, char **argv)
{
    // These calls change the process environment and so come before the application object and the
    // tests that read it.
    testing_env::applyDefaults();
    testing_env::useJapanTime();
    kit_test::applyEnvironment();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
