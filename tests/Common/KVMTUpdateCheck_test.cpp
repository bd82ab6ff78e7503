/*
 * Drives the update check from the product property list to the started updater, with a loopback
 * HTTPS server as the update server and shell scripts as the two helper programs. A fixture test
 * queues replies, sets KIT_CHOICE and calls runCheck, which runs the service on a second thread
 * while the test thread answers its requests. What happened is then read from files in the runtime
 * folder: the window names, the address handed to the updater and the updater's marker. Other
 * tests call the query builder and the reply reader directly, or run the agent as a child process
 * and compare its exit code.
 */
#include "Common/KVMTCommon.h"
#include "Common/KVMTError.h"
#include "Common/KVMTHandOffFiles.h"
#include "Common/KVMTLog/KVMTLogger.h"
#include "Common/KVUpdateLib.h"
#include "KVMT/KVMTService.h"
#include "Platform/Foundation/PropertyList.h"

#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include "Common/KitTestEnvironment.h"
#include "KTCommon/TestEnvironment.h"

#include <deque>

namespace {

using kit_test::kitDir;
using kit_test::readFile;
using kit_test::runtimeDir;
using kit_test::writeFile;

// The inner text goes in unescaped, so a case can pass whole elements, but a value with an
// ampersand has to be escaped by the caller.
QByteArray xmlReply(const QByteArray &inner) { return "<?xml version=\"1.0\"?><root>" + inner + "</root>"; }

testing_https::Reply ok(const QByteArray &body)
{
    testing_https::Reply r;
    r.body = body;
    r.contentType = "text/xml";
    return r;
}

testing_https::Reply status(int code)
{
    testing_https::Reply r;
    r.status = code;
    r.body = "no";
    return r;
}

// The kit folder with the product information and stand-ins for the local
// update window (it records its window name and leaves the test's choice)
// and the updater (it records that it ran).
class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        KVMTLogger::setup();
        KVUpdateLib::setWindowSettleSeconds(0);
        ASSERT_TRUE(server.isListening());
        // The temporary home is one static directory for the whole process, and a test may delete
        // programs from the kit folder, so the folder is rebuilt for each test.
        QDir(kitDir()).removeRecursively();
        QDir().mkpath(kitDir());
        // These files lie outside the kit folder and outlive a test. A leftover updater-ran would
        // satisfy the wait for the updater before it had run.
        for (const QString &name : {QStringLiteral("kvmtview-out"), QStringLiteral("kvmtupdate-coms"),
                                    QStringLiteral("window-names"), QStringLiteral("updater-ran")})
            QFile::remove(runtimeDir() + QLatin1Char('/') + name);
        // The suite holds an ampersand, which separates fields in a query string, so the service
        // works with a value that needs encoding.
        ASSERT_TRUE(writeFile(kitDir() + QStringLiteral("/ProductInfo.plist"),
                              vp::PropertyList::write(QVariantMap{{QStringLiteral("Suite"), QStringLiteral("S&1")},
                                                                  {QStringLiteral("ProductCode"), QStringLiteral("AB-12")},
                                                                  {QStringLiteral("DisplayVersion"), QStringLiteral("1.0.2")}})
                                  .value()));
        installWindow();
        // The last argument sets the execute bit, without which the script could not be started.
        // The script finds the runtime folder through the variable set in applyEnvironment.
        ASSERT_TRUE(writeFile(kitDir() + QStringLiteral("/KVMTUpdate"),
                              "#!/bin/sh\ntouch \"$XDG_RUNTIME_DIR/updater-ran\"\n", true));
        // Replies go out in queue order whatever address is asked for, so a test must list them in
        // the order of the service's requests. A request beyond the queue gets 404 instead of
        // waiting for an answer.
        server.handler = [this](const QByteArray &) {
            if (replies.empty())
                return status(404);
            testing_https::Reply r = replies.front();
            replies.pop_front();
            return r;
        };
    }

    void installWindow()
    {
        // The name is appended, so two windows in one check would leave two lines. The choice is
        // written without a line end, and an empty KIT_CHOICE writes no file at all, which stands
        // for a window closed without a choice.
        ASSERT_TRUE(writeFile(kitDir() + QStringLiteral("/KVMTView"),
                              "#!/bin/sh\necho \"$1\" >> \"$XDG_RUNTIME_DIR/window-names\"\n"
                              "if [ -n \"$KIT_CHOICE\" ]; then printf '%s' \"$KIT_CHOICE\" > \"$XDG_RUNTIME_DIR/kvmtview-out\"; fi\n",
                              true));
    }

    vp::Error runCheck(bool *started)
    {
        // The check blocks until its replies arrive, and this thread has to deliver them; called
        // directly, it would wait for a server that never gets to run. The service is built inside
        // the call, so it lives on the thread that uses it. The flag can be read afterwards
        // because serving returns only once the call has ended.
        return kit_test::serving([&] {
            KVMTService service(server.baseURL() + QStringLiteral("/update"));
            return service.checkAndUpdate(started);
        });
    }

    // A missing file reads as empty, so an empty result means that no window was opened.
    QByteArray windowNames() const { return readFile(runtimeDir() + QStringLiteral("/window-names")); }

    testing_https::LoopbackHttpsServer server;
    std::deque<testing_https::Reply> replies;
};

TEST(KVUpdateLib, QueryEncodesEachValueOnce)
{
    // Even the hyphen and the dot are escaped, as %2D and %2E. A second encoding would show as
    // %252D. The arguments come as product, version, suite, but the query puts the suite before
    // the version.
    EXPECT_EQ(KVUpdateLib::createQuery(QStringLiteral("AB-12"), QStringLiteral("1.0.2"), QStringLiteral("S1"), 1),
              QStringLiteral("ProductCode=AB%2D12&Suite=S1&DisplayVersion=1%2E0%2E2&ScanMode=1"));
    // A suite with separators cannot add fields to the query.
    EXPECT_EQ(KVUpdateLib::createQuery(QStringLiteral("P"), QStringLiteral("1"), QStringLiteral("S&ScanMode=2"), 0),
              QStringLiteral("ProductCode=P&Suite=S%26ScanMode%3D2&DisplayVersion=1&ScanMode=0"));
    EXPECT_EQ(KVUpdateLib::getUpdateInfoUrl(QStringLiteral("https://u.example/q"), QStringLiteral("P"),
                                            QStringLiteral("1"), QStringLiteral("S")),
              QStringLiteral("https://u.example/q?ProductCode=P&Suite=S&DisplayVersion=1&ScanMode=0"));
}

TEST(KVUpdateLib, RepliesAreReadWithoutDtdOrEntities)
{
    // A well-formed reply without the wanted element is no error, only not found. The element must
    // be a direct child of the root, and the first of several wins: 0 followed by 1 reads as 0. A
    // document type or a missing end tag is an error.
    const struct {
        QByteArray xml;
        bool error;
        bool found;
        QString value;
    } cases[] = {
        {xmlReply("<Boolean>1</Boolean>"), false, true, QStringLiteral("1")},
        {xmlReply("<Other/><Boolean>0</Boolean><Boolean>1</Boolean>"), false, true, QStringLiteral("0")},
        {xmlReply("<x><Boolean>1</Boolean></x>"), false, false, QString()},
        {"<other><Boolean>1</Boolean></other>", false, false, QString()},
        {"<?xml version=\"1.0\"?><!DOCTYPE root [<!ENTITY e \"1\">]><root><Boolean>&e;</Boolean></root>", true, false, QString()},
        {"<root><Boolean>1</Boolean>", true, false, QString()},
    };
    for (const auto &c : cases) {
        QString value;
        bool found = false;
        const vp::Error error = KVUpdateLib::valueAtPath(c.xml, QStringLiteral("root"), QStringLiteral("Boolean"), &value, &found);
        EXPECT_EQ(!error.isNull(), c.error) << c.xml.constData();
        EXPECT_EQ(found, c.found) << c.xml.constData();
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.xml.constData();
        }
    }
}

TEST_F(UpdateCheck, ChosenUpdateLeavesTheAddressForTheUpdaterAndStartsIt)
{
    qputenv("KIT_CHOICE", "10");
    // The replies answer, in order, whether there is a newer build, the information page and the
    // installer address. The 500 for the page does not end the check; it only changes which window
    // opens.
    replies = {ok(xmlReply("<Boolean>1</Boolean>")), status(500),
               ok(xmlReply("<String>https://dl.example/varno_2.0_amd64.deb</String>"))};
    bool started = false;
    const vp::Error error = runCheck(&started);
    EXPECT_TRUE(error.isNull()) << qPrintable(KVMTError::message(error));
    EXPECT_TRUE(started);
    // No information page: the simple window.
    EXPECT_EQ(windowNames(), QByteArray("SimpleLocalUpdateWindow\n"));
    // The updater is a process of its own and may still be starting when the check returns, so its
    // marker is waited for.
    EXPECT_TRUE(testing_https::waitUntil([] { return QFileInfo::exists(runtimeDir() + QStringLiteral("/updater-ran")); }));
    EXPECT_EQ(readFile(KVMTUpdateCombinationFile::filePath()), QByteArray("https://dl.example/varno_2.0_amd64.deb"));
    // Qt reports the rights of the current user beside those of the owner, so a file of mode 0600
    // shows both pairs.
    EXPECT_EQ(QFileInfo(KVMTUpdateCombinationFile::filePath()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
}

TEST_F(UpdateCheck, NoNewerBuildOrNoChoiceAsksForNoInstaller)
{
    // Only the exact text 1 counts as a newer build; a leading space or the word true stops the
    // check after one request. With 1 the page is fetched as well, and the window's outcome then
    // ends the check at two requests.
    const struct {
        QByteArray boolean;
        QByteArray choice;
        int requests;
        QByteArray windows;
    } cases[] = {
        {"0", "10", 1, ""},
        {" 1", "10", 1, ""},
        {"true", "10", 1, ""},
        {"1", "", 2, "LocalUpdateWindow\n"},  // closed without a choice
        {"1", "2", 2, "LocalUpdateWindow\n"}, // cancelled
    };
    for (const auto &c : cases) {
        QFile::remove(runtimeDir() + QStringLiteral("/window-names"));
        qputenv("KIT_CHOICE", c.choice);
        // The server's list of targets grows across the cases, so each case counts from where the
        // last one stopped.
        const int before = int(server.targets().size());
        replies = {ok(xmlReply("<Boolean>" + c.boolean + "</Boolean>")), ok("<html>info</html>"),
                   ok(xmlReply("<String>https://dl.example/x.deb</String>"))};
        bool started = false;
        EXPECT_TRUE(runCheck(&started).isNull());
        EXPECT_FALSE(started);
        EXPECT_EQ(int(server.targets().size()) - before, c.requests) << c.boolean.constData();
        EXPECT_EQ(windowNames(), c.windows) << c.boolean.constData();
        EXPECT_FALSE(QFileInfo::exists(KVMTUpdateCombinationFile::filePath()));
    }
}

TEST_F(UpdateCheck, BadAnswersEndTheCheckWithAnErrorAndNoHandOff)
{
    qputenv("KIT_CHOICE", "10");
    testing_https::Reply stall;
    stall.neverAnswer = true;
    // A refused status is reported with its own number, a time-out with 0 in the same domain, and
    // unusable content with code 7 in the other domain.
    const struct {
        const char *name;
        std::deque<testing_https::Reply> replies;
        QString domain;
        long code;
    } cases[] = {
        {"status", {status(503)}, QStringLiteral("KVMTHTTPErrorDomain"), 503},
        {"stall", {stall}, QStringLiteral("KVMTHTTPErrorDomain"), 0},
        {"empty", {ok("")}, QStringLiteral("KVMTErrorDomain"), 7},
        {"no Boolean", {ok(xmlReply("<Bool>1</Bool>"))}, QStringLiteral("KVMTErrorDomain"), 7},
        {"entity in the address", {ok(xmlReply("<Boolean>1</Boolean>")), ok("i"),
          ok("<!DOCTYPE root [<!ENTITY u \"https://evil.example/\">]><root><String>&u;</String></root>")},
         QStringLiteral("KVMTErrorDomain"), 7},
        {"plain http installer", {ok(xmlReply("<Boolean>1</Boolean>")), ok("i"), ok(xmlReply("<String>http://dl.example/x.deb</String>"))},
         QStringLiteral("KVMTErrorDomain"), 7},
    };
    for (const auto &c : cases) {
        // Only the stalled answer should meet the wait; a loaded machine must
        // not turn the other answers into time-outs.
        KVMTCommon::setRequestWaitSeconds(c.replies.front().neverAnswer ? 0.3 : 10);
        replies = c.replies;
        bool started = false;
        const vp::Error error = runCheck(&started);
        EXPECT_EQ(error.domain(), c.domain) << c.name;
        EXPECT_EQ(error.code(), c.code) << c.name;
        EXPECT_FALSE(QFileInfo::exists(KVMTUpdateCombinationFile::filePath())) << c.name;
        EXPECT_FALSE(QFileInfo::exists(runtimeDir() + QStringLiteral("/updater-ran"))) << c.name;
    }
    KVMTCommon::setRequestWaitSeconds(10);
}

TEST_F(UpdateCheck, MissingProgramsAreReportedAsModuleNotFound)
{
    qputenv("KIT_CHOICE", "10");
    QFile::remove(kitDir() + QStringLiteral("/KVMTUpdate"));
    replies = {ok(xmlReply("<Boolean>1</Boolean>")), ok("i"), ok(xmlReply("<String>https://dl.example/x.deb</String>"))};
    bool started = false;
    vp::Error error = runCheck(&started);
    // The flag is set although the updater could not be launched, so callers have to look at the
    // error too. The address was already written by then.
    EXPECT_TRUE(started);
    EXPECT_EQ(error.code(), 7);
    EXPECT_EQ(KVMTError::message(error), QStringLiteral("Module not found"));
    EXPECT_EQ(readFile(KVMTUpdateCombinationFile::filePath()), QByteArray("https://dl.example/x.deb"));

    QFile::remove(kitDir() + QStringLiteral("/KVMTView"));
    // Two replies are enough, because the check ends at the window that cannot be opened.
    replies = {ok(xmlReply("<Boolean>1</Boolean>")), ok("i")};
    started = false;
    error = runCheck(&started);
    EXPECT_FALSE(started);
    EXPECT_EQ(KVMTError::message(error), QStringLiteral("Module not found"));

    QFile::remove(kitDir() + QStringLiteral("/ProductInfo.plist"));
    error = runCheck(&started);
    EXPECT_EQ(KVMTError::message(error), QStringLiteral("Error not found"));
}

TEST(KVMTAgent, EndsAtOnceWithoutAUsableConfiguration)
{
    const QString folder = kitDir() + QStringLiteral("/agent");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    // Exit code 0 is for help, 2 for missing or unknown arguments, and 1 for a check without a
    // configuration or with a plain http address.
    const struct {
        QStringList arguments;
        QByteArray configuration; // empty: none
        int code;
    } cases[] = {
        {{QStringLiteral("--help")}, {}, 0},
        {{}, {}, 2},
        {{QStringLiteral("--bogus")}, {}, 2},
        {{QStringLiteral("--check")}, {}, 1},
        {{QStringLiteral("--check")},
         vp::PropertyList::write(QVariantMap{{QStringLiteral("UpdateServerUrl"), QStringLiteral("http://127.0.0.1:9/u")}}).value(), 1},
    };
    for (const auto &c : cases) {
        // The folder is shared by all cases, so the configuration of an earlier one must not
        // remain.
        QFile::remove(folder + QStringLiteral("/KVMTDAT.plist"));
        if (!c.configuration.isEmpty())
            writeFile(folder + QStringLiteral("/KVMTDAT.plist"), c.configuration);
        QProcess agent;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Only the child sees this folder; the variable in the test process keeps its value.
        environment.insert(QStringLiteral("VARNO_KIT_DIR"), folder);
        agent.setProcessEnvironment(environment);
        agent.start(QStringLiteral(VP_KVMTAGENT), c.arguments);
        // This also fails if the agent could not be started, so no exit code is read from a
        // process that never ran.
        ASSERT_TRUE(agent.waitForFinished(30000));
        EXPECT_EQ(agent.exitCode(), c.code) << qPrintable(c.arguments.join(u' '));
    }
}

} // namespace

int main(int argc, char **argv)
{
    testing_env::applyDefaults();
    // The first use creates the temporary home, and the window script, the updater script and the
    // agent inherit the variables set here.
    kit_test::applyEnvironment();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
