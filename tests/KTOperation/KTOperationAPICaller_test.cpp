/*
 * Runs the report caller against an HTTP server on the loopback address and checks the request
 * targets that arrive, the line logged at completion and the call that releases the quit. The
 * endpoint travels through an Info.plist that pointReportsAt() writes into a temporary resource
 * folder named in the environment by main. The caller is set up once per process with a fixed
 * start time, and the fixture renews only the endpoint, the timeouts and the quit handler. Clock
 * overrides hold the time still, so dates and durations can be compared as fixed texts.
 */
#include "KTOperation/KTOperationAPICaller.h"
#include "KTOperation/KTOperationAPIConstants.h"

#include "../Platform/Net/LoopbackHttpServer.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Net/PercentEncoding.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include "../KTCommon/TestEnvironment.h"

#include <atomic>

using testing_http::LoopbackHttpServer;
using testing_http::Reply;
using testing_http::waitUntil;

namespace {

// Points to a local of main, which sets it before the tests run and outlives them.
QTemporaryDir *gResources = nullptr;
// Guards gLogLines, since a message handler runs on whichever thread logs.
QMutex gLogMutex;
QStringList gLogLines;

// Takes the place of Qt's own handler, so messages of other categories are not printed at all
// during these tests.
void captureMessages(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    if (QByteArray(context.category) != "varno.operation")
        return;
    QMutexLocker lock(&gLogMutex);
    gLogLines << text;
}

// Replaces the whole file at each call. The endpoint goes into the XML as it is, so it must not
// contain an ampersand or an angle bracket.
void pointReportsAt(const QByteArray &endpoint)
{
    QFile f(gResources->filePath(QStringLiteral("Info.plist")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
            "<key>KTOperationAPIURL</key><string>" + endpoint + "</string></dict></plist>\n");
    f.close();
    // Comes after the file is closed, so that the bundle is read anew from the complete file and
    // not kept from an earlier endpoint.
    vp::Bundle::resetMainBundle();
}

// The query of a request target as an ordered list of raw key=value texts.
QList<QByteArray> pairsOf(const QByteArray &target)
{
    const qsizetype q = target.indexOf('?');
    // The texts stay escaped, so an ampersand inside a value, written %26, does not split it.
    // "/operation?a=1&b=" gives "a=1" and "b=", and a target without a question mark gives an
    // empty list.
    return q < 0 ? QList<QByteArray>() : target.mid(q + 1).split('&');
}

QByteArray valueOf(const QByteArray &target, const QByteArray &key)
{
    for (const QByteArray &pair : pairsOf(target)) {
        // The equals sign belongs to the comparison, so a key does not match a longer one that
        // begins the same way. An empty value such as "kvid=" gives an empty text, which differs
        // from the "<missing>" returned below.
        if (pair.startsWith(key + '='))
            return pair.mid(key.size() + 1);
    }
    return "<missing>";
}

const QDateTime kStart(QDate(2022, 9, 3), QTime(5, 0, 0), QTimeZone::utc());

// Every test may run in a process of its own, so each sets up the same way.
void ensureSetUp()
{
    // The fixed time holds only for this call, long enough for the caller to take kStart as its
    // start. In later tests of the same process the call changes nothing.
    vp::Clock::Override now(kStart);
    KTOperationAPICaller::setUpWithSerialNumberProductId(QStringLiteral("SERIAL-1"), QStringLiteral("VARNO29"));
}

// Gives each test a server of its own and points the shared caller at it before anything is sent.
class Reports : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureSetUp();
        pointReportsAt(server.baseURL() + "/operation");
        KTOperationAPICaller::setTimeouts(5, 20);
        // The handler and the timeouts belong to the class and not to one test. A handler left by
        // an earlier test refers to that test's locals, so it is cleared here.
        KTOperationAPICaller::setTerminationReplyHandler({});
    }
    QByteArray sendAndWait(const QString &function, const QString &action, const QString &o1 = QString(),
                           const QString &o2 = QString())
    {
        // Remembers the count so that only a new request ends the wait, and returns an empty text
        // if none comes. Options left out are null strings, which the query shows as "(null)".
        const qsizetype before = server.targets.size();
        KTOperationAPICaller::sharedInstance()->callOperationAPIWithFunctionIDActionIDOption1Option2(function, action, o1, o2);
        if (!waitUntil([&] { return server.targets.size() > before; }))
            return {};
        return server.targets.last();
    }
    LoopbackHttpServer server;
};

// Runs before any set-up of this process (first in the file, or alone).
TEST(ReportsBeforeSetUp, GoNowhere)
{
    // Nothing in this program undoes a set-up, so this holds only while no fixture test has run in
    // the process, and a shuffled order would break it.
    EXPECT_EQ(KTOperationAPICaller::sharedInstance(), nullptr);
}

TEST_F(Reports, SetUpHappensOnce)
{
    KTOperationAPICaller *caller = KTOperationAPICaller::sharedInstance();
    ASSERT_NE(caller, nullptr);
    // The second call must neither replace the object nor change its values, which is why the
    // pointer and both texts are checked afterwards.
    KTOperationAPICaller::setUpWithSerialNumberProductId(QStringLiteral("OTHER"), QStringLiteral("OTHER"));
    EXPECT_EQ(KTOperationAPICaller::sharedInstance(), caller);
    EXPECT_EQ(caller->productID(), QStringLiteral("VARNO29"));
    EXPECT_EQ(caller->serialNumber(), QStringLiteral("SERIAL-1"));
    EXPECT_EQ(caller->startUpDate(), kStart);
    EXPECT_EQ(caller->KVID(), QStringLiteral(""));
    // Checked separately because Qt treats a null string and an empty one as equal. The value must
    // be empty, not null.
    EXPECT_FALSE(caller->KVID().isNull());
    EXPECT_FALSE(caller->UUID().isEmpty());
}

TEST_F(Reports, QueryHasEveryKeyInOrder)
{
    // Five minutes and nine seconds after kStart, which gives the active time 00:05:09. The action
    // date is nine hours ahead of UTC, so 05:05:09 becomes 14:05:09.
    vp::Clock::Override now(QDateTime(QDate(2022, 9, 3), QTime(5, 5, 9), QTimeZone::utc()));
    const QByteArray target = sendAndWait(kFileOpenFunctionNo, kClickActionID);
    ASSERT_FALSE(target.isEmpty());
    EXPECT_TRUE(target.startsWith("/operation?productid=VARNO29&functionid=M2-0002&actionid=0001&option1=(null)"
                                  "&option2=(null)&actiondate=2022/09/03%2014:05:09&activetime=00:05:09&uid="))
        << target.constData();
    // The uid before this part is not a fixed value, so the target is checked from both ends and
    // the uid itself is left out.
    EXPECT_TRUE(target.endsWith("&serialnumber=SERIAL-1&kvid=")) << target.constData();
    QList<QByteArray> keys;
    for (const QByteArray &pair : pairsOf(target))
        keys << pair.left(pair.indexOf('='));
    // Comparing the lists checks the order and also that no key is missing, added or repeated.
    EXPECT_EQ(keys, QList<QByteArray>({"productid", "functionid", "actionid", "option1", "option2", "actiondate",
                                       "activetime", "uid", "serialnumber", "kvid"}));
}

TEST_F(Reports, OptionsAreEscapedOneByOne)
{
    // The second option holds characters that mean something in a query. Unescaped, its "&kvid="
    // would start a pair of its own, and the hash sign would cut off the rest.
    const QByteArray target = sendAndWait(kTemplateSelectorFunctionNo, kClickActionID,
                                          kTemplateSelectorWhitePaperOption1, QStringLiteral("a&kvid=x+y #z"));
    EXPECT_EQ(valueOf(target, "option1"), QByteArray("%E7%99%BD%E7%B4%99%E3%83%87%E3%82%B6%E3%82%A4%E3%83%B3"));
    EXPECT_EQ(valueOf(target, "option2"), QByteArray("a%26kvid%3Dx%2By%20%23z"));
    // Still ten pairs, one for each key, so the ampersand in the option has not made an eleventh.
    EXPECT_EQ(pairsOf(target).size(), 10);
    EXPECT_EQ(vp::percentDecode(valueOf(target, "option2")), QStringLiteral("a&kvid=x+y #z"));
}

TEST_F(Reports, CrashReportCarriesTheCrashDateAndNoActiveTime)
{
    // Nine hours ahead of UTC this moment falls on the next day and in the next year: 2021/12/31
    // 23:59:58 becomes 2022/01/01 08:59:58.
    KTOperationAPICaller::sharedInstance()->setCrashActionDate(
        QDateTime(QDate(2021, 12, 31), QTime(23, 59, 58), QTimeZone::utc()));
    // The clock stands more than six days after the start, so a report that used the present time
    // would show another date and an active time other than zero.
    vp::Clock::Override now(QDateTime(QDate(2022, 9, 9), QTime(9, 0, 0), QTimeZone::utc()));
    const QByteArray target = sendAndWait(kErrorCrashFunctionNo, kErrorActionID);
    EXPECT_EQ(valueOf(target, "actiondate"), QByteArray("2022/01/01%2008:59:58"));
    EXPECT_EQ(valueOf(target, "activetime"), QByteArray("00:00:00"));
    EXPECT_EQ(valueOf(target, "functionid"), QByteArray("EX-0003"));
}

TEST_F(Reports, CompletionLogsTheStatusButNoIdentifiers)
{
    // An error status still counts as a completed report and has to appear in the log line with
    // its number.
    server.handler = [](const QByteArray &) {
        Reply r;
        r.status = 503;
        return r;
    };
    {
        // Drops lines of earlier reports. The block ends the lock before the wait, because the
        // message handler needs the same mutex to add a line.
        QMutexLocker lock(&gLogMutex);
        gLogLines.clear();
    }
    sendAndWait(kFileNewFunctionNo, kClickActionID, QStringLiteral("opt"));
    // Locks anew at each look and lets go in between, so the handler can get in.
    ASSERT_TRUE(waitUntil([] {
        QMutexLocker lock(&gLogMutex);
        return !gLogLines.isEmpty();
    }));
    QMutexLocker lock(&gLogMutex);
    const QString line = gLogLines.first();
    EXPECT_TRUE(line.startsWith(QStringLiteral("OperationAPI executed."))) << qPrintable(line);
    for (const char *label : {"ProductID:VARNO29", "FunctionID:M2-0001", "ActionID:0001", "Option1:opt",
                              "Option2:(null)", "ActionDate:", "ActiveTime:", "StatusCode:503"})
        EXPECT_TRUE(line.contains(QLatin1String(label))) << label << " in " << qPrintable(line);
    // Both identifiers are part of the query sent to the server, but they must not reach the log.
    EXPECT_FALSE(line.contains(QStringLiteral("SERIAL-1")));
    EXPECT_FALSE(line.contains(KTOperationAPICaller::sharedInstance()->UUID()));
}

TEST_F(Reports, OnlyTheApplicationsFinishReportReleasesTheQuit)
{
    std::atomic<int> released{0};
    QThread *releasedOn = nullptr;
    KTOperationAPICaller::setTerminationReplyHandler([&] {
        // The thread is stored before the counter goes up, so whoever sees the new count also sees
        // the thread that belongs to it.
        releasedOn = QThread::currentThread();
        ++released;
    });
    // Short limits let the silent case end by timeout within the wait below.
    KTOperationAPICaller::setTimeouts(0.2, 0.5);

    quint16 closedPort = 0;
    {
        LoopbackHttpServer closed;
        // The port is read while this server lives. The server is gone at the end of the block,
        // which leaves an address where connections are refused.
        closedPort = closed.port();
    }
    const struct {
        const char *what;
        int status; // 0: never answers
        bool unreachable;
    } cases[] = {{"answer", 200, false}, {"error status", 500, false}, {"silent", 0, false}, {"unreachable", 200, true}};
    // Each case ends the report in another way, and each of them must release the quit exactly
    // once.
    for (const auto &c : cases) {
        server.handler = [&c](const QByteArray &) {
            Reply r;
            // A status of 0 is only the table's mark for silence, so the reply gets 200 and is
            // held back by neverAnswer.
            r.status = c.status ? c.status : 200;
            r.neverAnswer = c.status == 0;
            return r;
        };
        // The new endpoint stays in force for the rest of the loop, so the unreachable case has to
        // remain last in the table.
        if (c.unreachable)
            pointReportsAt("http://127.0.0.1:" + QByteArray::number(closedPort) + "/operation");
        const int before = released;
        // These two go out first with the same action id, so only the function id can tell them
        // from the application's own report.
        for (const QString &other : {kFinishAddressBookFunctionNo, kFinishPrintFunctionNo})
            KTOperationAPICaller::sharedInstance()->callOperationAPIWithFunctionIDActionIDOption1Option2(
                other, kFinishActionID, QString(), QString());
        KTOperationAPICaller::sharedInstance()->callOperationAPIWithFunctionIDActionIDOption1Option2(
            kFinishVarnoFunctionNo, kFinishActionID, QString(), QString());
        EXPECT_TRUE(waitUntil([&] { return released > before; })) << c.what;
        waitUntil([] { return false; }, 700); // the other two finish too, releasing nothing
        // Three finish reports were sent, yet the count may rise by only one.
        EXPECT_EQ(released, before + 1) << c.what;
        // The handler must run on the thread that sent the reports, not on one of the network's.
        EXPECT_EQ(releasedOn, QThread::currentThread()) << c.what;
    }
}

TEST_F(Reports, MissingEndpointStillEndsTheReport)
{
    pointReportsAt("not a url");
    // A text that is no usable address gives an empty endpoint, so there is nowhere to send the
    // report. The quit must be released all the same, or the program would wait for an answer that
    // cannot come.
    EXPECT_TRUE(kOperationAPIURL().isEmpty());
    std::atomic<bool> released{false};
    KTOperationAPICaller::setTerminationReplyHandler([&] { released = true; });
    KTOperationAPICaller::sharedInstance()->callOperationAPIWithFunctionIDActionIDOption1Option2(
        kFinishVarnoFunctionNo, kFinishActionID, QString(), QString());
    EXPECT_TRUE(waitUntil([&] { return released.load(); }));
}

// While the endpoint is the shipped placeholder (a host under ".invalid")
// nothing is looked up or sent: with a proxy that would take any request
// (so no lookup is needed to send one) the proxy sees none, and the
// application's finish report still releases the quit.
TEST_F(Reports, PlaceholderEndpointSendsNothing)
{
    // Uses the test's own server as the proxy, so anything sent to either host would show up in
    // its list of targets.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), server.port()));
    // The second spelling has capitals and a closing dot, which name the same kind of host, so the
    // check must ignore both.
    for (const QByteArray endpoint : {"http://operation.tessaro.invalid/operation", "http://OPERATION.INVALID./operation"}) {
        pointReportsAt(endpoint);
        std::atomic<bool> released{false};
        KTOperationAPICaller::setTerminationReplyHandler([&] { released = true; });
        // An ordinary report goes first, so that both kinds are tried, the one that releases the
        // quit and the one that does not.
        KTOperationAPICaller::sharedInstance()->callOperationAPIWithFunctionIDActionIDOption1Option2(
            kLaunchStartPanelFunctionNo, kLaunchActionID, QString(), QString());
        KTOperationAPICaller::sharedInstance()->callOperationAPIWithFunctionIDActionIDOption1Option2(
            kFinishVarnoFunctionNo, kFinishActionID, QString(), QString());
        EXPECT_TRUE(waitUntil([&] { return released.load(); })) << endpoint.constData();
    }
    // Leaves time for a late request to arrive before the list is taken as empty.
    waitUntil([] { return false; }, 300);
    // The proxy setting holds for the whole process and would otherwise reach into later tests.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    EXPECT_TRUE(server.targets.isEmpty()) << server.targets.value(0).constData();
}

// Spells the values out as literals, so that changing a constant fails here instead of silently
// changing what is reported.
TEST(ReportVocabulary, FixedValues)
{
    EXPECT_EQ(kClickActionID, QStringLiteral("0001"));
    EXPECT_EQ(kLaunchActionID, QStringLiteral("1000"));
    EXPECT_EQ(kFinishActionID, QStringLiteral("1100"));
    EXPECT_EQ(kErrorActionID, QStringLiteral("9999"));
    EXPECT_EQ(kOperationAPIActiveWindowOther, QStringLiteral("003"));
    EXPECT_EQ(kOperationAPIActiveListView, QStringLiteral("002"));
    EXPECT_EQ(kFinishVarnoFunctionNo, QStringLiteral("EX-0002-30"));
    EXPECT_EQ(kDesignHandwritingPenFunctionNo, QStringLiteral("M6-0023"));
    // Two names share one value on purpose of the vocabulary, so reports sent under them cannot be
    // told apart by function id.
    EXPECT_EQ(kDesignWindowHandwritingPenFunctionNo, kDesignWindowMaskHUDPanelPhotoSelectFunctionNo);
    EXPECT_EQ(kDesignWindowMoveBackFunctionNo, QStringLiteral("II-0001"));
}

} // namespace

// Prepares the environment before the application object and the first test, because the tests
// read their resources and preferences through it.
int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    QTemporaryDir resources;
    gResources = &resources;
    QTemporaryDir config;
    qputenv("VARNO_CONFIG_HOME", config.path().toUtf8());
    // Puts the temporary folder ahead of the folders already listed, so the Info.plist written by
    // the tests comes first while the other resources stay listed.
    qputenv("VARNO_RESOURCES", (resources.path() + QLatin1Char(':') + qEnvironmentVariable("VARNO_RESOURCES")).toUtf8());
    qInstallMessageHandler(captureMessages);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The application object and both temporary folders are locals of main, so they last until the
    // final test has ended.
    return RUN_ALL_TESTS();
}
