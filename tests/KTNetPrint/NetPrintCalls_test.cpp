// The login, authentication and order upload against a loopback HTTPS
// print service: what goes on the wire, what each answer comes to, and the
// safety rules (https on the configured host only, bounded waits, bodies
// streamed from the private folder).
#include "KTNetPrint/KTNetPrintAccountCheck.h"
#include "KTNetPrint/KTNetPrintAuth.h"
#include "KTNetPrint/KTNetPrintCertKeyStore.h"
#include "TestSupport/CertKeyNow.h"
#include "KTNetPrint/KTNetPrintConfig.h"
#include "KTNetPrint/KTNetPrintOrder.h"
#include "KTNetPrint/KTNetPrintOrderBody.h"
#include "KTNetPrint/KTRuvaskLogin.h"
#include "KTNetPrint/MockPrintService.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using mock_print::MockPrintService;
using mock_print::Reply;
using mock_print::Request;
using mock_print::waitUntil;
using mock_print::xmlAnswer;

namespace {

// Expected messages are read from the same string table as the program's, so a change of wording
// doesn't break these tests.
QString text(const char *key)
{
    return vp::localizedString(QString::fromLatin1(key), QStringLiteral("KTNetPrint"));
}

// Fills in the code the way the user sees it; for example "SERVER_E999" takes the place of %@ in
// the text for KTLoginApiOtherError.
QString format(const char *key, const QString &argument)
{
    return text(key).replace(QLatin1String("%@"), argument);
}

// Writes to the process-wide preferences, so a value set here outlives the test unless TearDown
// removes its key.
void setDefault(const char *key, const QVariant &value)
{
    vp::UserDefaults::standard().setObject(value, QString::fromLatin1(key));
}

// One listener serves all three kinds of call, because each ends in either a success or an error.
// The helpers wait on answers(), which counts both, so an unexpected outcome shows up at once and
// not as a timeout.
struct Heard : KTRuvaskLoginDelegate, KTNetPrintAuthDelegate, KTNetPrintOrderDelegate {
    QStringList successes, errors;
    // Adds up what each progress callback reports, which therefore has to be the bytes of that
    // step and not a running total: steps of 100 and 150 make 250, but totals of 100 and 250 would
    // make 350.
    qint64 sent = 0;
    int answers() const { return int(successes.size() + errors.size()); }
    void successCallLoginApiProc(const QString &key) override { successes << key; }
    void errorCallLoginApiProc(const QString &message) override { errors << message; }
    void successCallNetPrintAuthApi(const QString &url) override { successes << url; }
    void errorCallNetPrintAuthApi(const QString &message) override { errors << message; }
    void successCallNetPrintOrderApi(const QString &url) override { successes << url; }
    void errorCallNetPrintOrderApi(const QString &message) override { errors << message; }
    void didSendBodyDataWith(qint64 bytes) override { sent += bytes; }
};

class NetPrintService : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.isListening());
        // This address ends in a slash and its call names have none, while the convenience address
        // below does the reverse. Both must join with exactly one slash, as in /api/login and
        // /cvs/cauth.
        setDefault(KTNetPrintConfig::APIDomainKey, service.baseURL() + "/api/");
        setDefault(KTNetPrintConfig::LoginCheckApiKey, "login");
        setDefault(KTNetPrintConfig::AuthApiKey, "auth");
        setDefault(KTNetPrintConfig::ConvenienceAPIDomainKey, service.baseURL() + "/cvs");
        setDefault(KTNetPrintConfig::ConvenienceAuthApiKey, "/cauth");
        setDefault(KTNetPrintConfig::RequestTimeoutKey, 5.0);
    }
    // Besides the framework, some tests call this directly to bring the shipped settings back into
    // force, so it must cope with keys that are already gone.
    void TearDown() override
    {
        for (const char *key : {KTNetPrintConfig::APIDomainKey, KTNetPrintConfig::LoginCheckApiKey,
                                KTNetPrintConfig::AuthApiKey, KTNetPrintConfig::ConvenienceAPIDomainKey,
                                KTNetPrintConfig::ConvenienceAuthApiKey, KTNetPrintConfig::RequestTimeoutKey})
            vp::UserDefaults::standard().removeObjectForKey(QString::fromLatin1(key));
    }
    // Runs one login to its end and folds the outcome into a single string. The prefix keeps an
    // error text from passing for a key. If no answer comes, the wait records a failure and the
    // result is a bare "error:".
    QString login(const QString &id, const QString &password, const QString &key = {})
    {
        Heard heard;
        KTRuvaskLogin client;
        client.delegate = &heard;
        client.callLoginApiWithLoginIdPasswordCertKey(id, password, key);
        // Both the client and its listener are locals, so the call has to be over before this
        // function returns.
        EXPECT_TRUE(waitUntil([&] { return heard.answers() == 1; }));
        return heard.successes.isEmpty() ? "error:" + heard.errors.value(0) : "key:" + heard.successes.value(0);
    }
    // The flag selects both the application id and the address: PELLIK with the print service,
    // VARNO with the convenience store.
    QString authenticate(bool isNetPrint = true)
    {
        Heard heard;
        KTNetPrintAuth auth;
        auth.delegate = &heard;
        auth.callApiWithCertkeyAppidVersionIsNetPrint("CK", isNetPrint ? "PELLIK" : "VARNO", "3", isNetPrint);
        EXPECT_TRUE(waitUntil([&] { return heard.answers() == 1; }));
        return heard.successes.isEmpty() ? "error:" + heard.errors.value(0) : "url:" + heard.successes.value(0);
    }
    // The framework builds a new fixture for each test, so each one starts with its own service
    // and an empty request list.
    MockPrintService service;
};

} // namespace

TEST_F(NetPrintService, LoginPostsTheFormAndTakesTheKey)
{
    service.handler = [](const Request &) {
        return Reply{200, xmlAnswer("LoginStatusResponse", {{"result", "0"}, {"certkey", "CK-1"}})};
    };
    EXPECT_EQ(login("taro@example.jp", "p&ss"), "key:CK-1");
    // Fatal on purpose, since the next line takes the first request by index.
    ASSERT_EQ(service.requests.size(), 1);
    const Request &r = service.requests.at(0);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/api/login");
    // The ampersand in the password must travel as %26, or it would end the field early. With no
    // key given, certkey is still sent, but empty.
    EXPECT_EQ(r.body, "login_id=taro%40example%2Ejp&password=p%26ss&certkey=");
}

TEST_F(NetPrintService, LoginAnswersBecomeTheirMessages)
{
    // E001 and E003 share one message and E004 has its own; any other code is shown with the
    // prefix SERVER_, and a failed HTTP status with HTTP_. An empty answer differs from a wrong
    // document: the first is the unknown error, the second has no code to show and leaves a bare
    // "SERVER_".
    const struct {
        int status;
        QByteArray body;
        QString expected;
    } cases[] = {
        {200, xmlAnswer("LoginStatusResponse", {{"result", "1"}, {"error_code", "E001"}}),
         "error:" + text("KTLoginApiIllegalityEntered")},
        {200, xmlAnswer("LoginStatusResponse", {{"result", "1"}, {"error_code", "E003"}}),
         "error:" + text("KTLoginApiIllegalityEntered")},
        {200, xmlAnswer("LoginStatusResponse", {{"result", "1"}, {"error_code", "E004"}}),
         "error:" + text("KTLoginApiAccountLock")},
        {200, xmlAnswer("LoginStatusResponse", {{"result", "1"}, {"error_code", "E999"}}),
         "error:" + format("KTLoginApiOtherError", "SERVER_E999")},
        {200, "", "error:" + text("KTNetPrintUnknowError")},
        {200, "<html>not the answer</html>", "error:" + format("KTLoginApiOtherError", "SERVER_")},
        {503, "", "error:" + format("KTLoginApiOtherError", "HTTP_503")},
    };
    for (const auto &c : cases) {
        // Capturing the case by reference is fine because login() returns only after its wait,
        // within the same turn of the loop.
        service.handler = [&c](const Request &) { return Reply{c.status, c.body}; };
        EXPECT_EQ(login("id", "pw"), c.expected) << c.body.constData();
    }
    EXPECT_NE(text("KTLoginApiAccountLock"), "KTLoginApiAccountLock"); // the table is found
}

TEST_F(NetPrintService, NothingIsSentToAnAddressThatIsNotHttps)
{
    // Only the scheme differs from the working address, so the refusal can rest on nothing else.
    setDefault(KTNetPrintConfig::APIDomainKey, QString(service.baseURL()).replace("https:", "http:") + "/api");
    EXPECT_FALSE(KTNetPrintConfig::isServiceConfigured());
    // A refused address is reported with the same offline message as a service that doesn't
    // answer, so callers can't tell the two apart by the text.
    EXPECT_EQ(login("id", "pw"), "error:" + text("KTOffLineErrorString"));
    EXPECT_EQ(authenticate(), "error:" + text("KTAuthApiOfflineError"));
    EXPECT_TRUE(service.requests.isEmpty());
}

TEST_F(NetPrintService, ShippedAddressesAreUnconfiguredPlaceholders)
{
    // Removing the fixture's settings uncovers the shipped ones. Names under .invalid are reserved
    // and never resolve, so an unconfigured program has no real host to reach.
    TearDown();
    EXPECT_FALSE(KTNetPrintConfig::isServiceConfigured());
    EXPECT_TRUE(KTNetPrintConfig::loginURL().host().endsWith(".invalid"));
    EXPECT_TRUE(KTNetPrintConfig::authURL(false).host().endsWith(".invalid"));
    EXPECT_EQ(login("id", "pw"), "error:" + text("KTOffLineErrorString"));
    // Putting the settings back shows that the earlier false came from the shipped values and not
    // from the check itself.
    SetUp();
    EXPECT_TRUE(KTNetPrintConfig::isServiceConfigured());
}

TEST_F(NetPrintService, ASilentServiceTimesOut)
{
    // Overrides the fixture's 5.0, as both calls below have to run into the timeout.
    setDefault(KTNetPrintConfig::RequestTimeoutKey, 0.3);
    service.handler = [](const Request &) {
        Reply r;
        r.neverAnswer = true;
        return r;
    };
    EXPECT_EQ(login("id", "pw"), "error:" + text("KTOffLineErrorString"));
    EXPECT_EQ(authenticate(), "error:" + text("KTAuthApiOfflineError"));
}

TEST_F(NetPrintService, AuthenticationTakesOnlyAnUploadAddressOnTheServiceHost)
{
    const QString good = service.baseURL() + "/upload/123";
    // The refused addresses differ from the good one in scheme, host or port. For the port, a 1 is
    // put in front of the digits: 5000 becomes 15000, while 40000 becomes 140000, which is no
    // valid port; either way the address must be refused. An empty answer gives the offline
    // message here, unlike the login's unknown error.
    const struct {
        QByteArray body;
        int status;
        QString expected;
    } cases[] = {
        {xmlAnswer("response", {{"result", "OK"}, {"dataurl", good.toUtf8()}}), 200, "url:" + good},
        {xmlAnswer("response", {{"result", "OK"}, {"dataurl", QString(good).replace("https:", "http:").toUtf8()}}), 200,
         "error:" + format("KTAuthApiError", "SERVER_DATAURL")},
        {xmlAnswer("response", {{"result", "OK"}, {"dataurl", "https://elsewhere.example/upload"}}), 200,
         "error:" + format("KTAuthApiError", "SERVER_DATAURL")},
        {xmlAnswer("response", {{"result", "OK"}, {"dataurl", QString(good).replace("127.0.0.1:", "127.0.0.1:1").toUtf8()}}),
         200, "error:" + format("KTAuthApiError", "SERVER_DATAURL")},
        {xmlAnswer("response", {{"result", "ok"}, {"errorcode", "A12"}}), 200, "error:" + format("KTAuthApiError", "SERVER_A12")},
        {xmlAnswer("response", {{"result", "NG"}}), 200, "error:" + format("KTAuthApiError", "SERVER_")},
        {"", 200, "error:" + text("KTAuthApiOfflineError")},
        {"", 500, "error:" + format("KTAuthApiError", "HTTP_500")},
    };
    for (const auto &c : cases) {
        // Emptied for each case, so the count and the first request below belong to this case
        // alone.
        service.requests.clear();
        service.handler = [&c](const Request &) { return Reply{c.status, c.body}; };
        EXPECT_EQ(authenticate(), c.expected) << c.body.constData();
        // Exactly one request also means that a refused upload address is never contacted by the
        // authentication step.
        ASSERT_EQ(service.requests.size(), 1);
        EXPECT_EQ(service.requests.at(0).target, "/api/auth");
        EXPECT_EQ(service.requests.at(0).header("Content-Type"), "multipart/form-data; boundary=a6bftk613vl79csay");
        EXPECT_TRUE(service.requests.at(0).body.contains("name=\"appid\"\r\n\r\nPELLIK\r\n"));
    }
}

TEST_F(NetPrintService, ConvenienceOrdersAuthenticateAtTheirOwnAddress)
{
    // The upload address has to be built inside the handler from the running service, because it
    // must be on that host to be accepted.
    service.handler = [this](const Request &) {
        return Reply{200, xmlAnswer("response", {{"result", "OK"}, {"dataurl", (service.baseURL() + "/cvs/up").toUtf8()}})};
    };
    EXPECT_EQ(authenticate(false), "url:" + service.baseURL() + "/cvs/up");
    ASSERT_EQ(service.requests.size(), 1);
    EXPECT_EQ(service.requests.at(0).target, "/cvs/cauth");
    EXPECT_TRUE(service.requests.at(0).body.contains("name=\"appid\"\r\n\r\nVARNO\r\n"));
}

class NetPrintUpload : public NetPrintService {
protected:
    void SetUp() override
    {
        // The base settings come first; the images and the body file are then built on top of
        // them.
        NetPrintService::SetUp();
        // The images are 307200, 307201 and 307202 bytes long, each filled with its own letter, so
        // a lost, swapped or shortened piece changes the body.
        for (int i = 0; i < 3; ++i) {
            QFile f(images.filePath(QStringLiteral("card%1.jpg").arg(i)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(300 * 1024 + i, char('a' + i)));
            paths << f.fileName();
        }
        body = folder.writeOrderBody(paths, {"CK", 0, "3", "PELLIK"});
        ASSERT_FALSE(body.isEmpty());
    }
    // The listener comes from the caller, who can still read the byte count after the order object
    // is gone.
    QString upload(Heard &heard, const QString &address)
    {
        KTNetPrintOrder order;
        order.delegate = &heard;
        order.callApiWithStreamPathServerPath(body, address);
        EXPECT_TRUE(waitUntil([&] { return heard.answers() == 1; }));
        return heard.successes.isEmpty() ? "error:" + heard.errors.value(0) : "url:" + heard.successes.value(0);
    }
    // Reads the file again from disk, so the comparison is with what was really stored and not
    // with a rebuilt body.
    QByteArray bodyBytes() const
    {
        QFile f(body);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir images;
    QStringList paths;
    // Owns the file that body points to. It must stay alive while an upload runs, as its
    // destruction deletes the file.
    KTNetPrintOrderBodyFolder folder;
    QString body;
};

TEST_F(NetPrintUpload, TheBodyFileGoesWholeAndTheOrderPageComesBack)
{
    // The order page may lie on another host. Only the upload address is tied to the service,
    // because that is where the key goes.
    service.handler = [](const Request &) {
        return Reply{200, xmlAnswer("response", {{"result", "OK"}, {"orderurl", "https://shop.example/order/9"}})};
    };
    Heard heard;
    EXPECT_EQ(upload(heard, service.baseURL() + "/upload/1"), "url:https://shop.example/order/9");
    ASSERT_EQ(service.requests.size(), 1);
    const Request &r = service.requests.at(0);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/upload/1");
    EXPECT_EQ(r.header("Content-Type"), "multipart/form-data; boundary=a6bftk613vl79csay");
    // The length is announced in advance and must match the file exactly.
    EXPECT_EQ(r.header("Content-Length"), QByteArray::number(bodyBytes().size()));
    // Compared inside EXPECT_TRUE, so a mismatch doesn't print two bodies of more than 900 KB
    // each.
    EXPECT_TRUE(r.body == bodyBytes());
    // Every byte sent is counted once, however small the steps.
    EXPECT_EQ(heard.sent, bodyBytes().size());
}

TEST_F(NetPrintUpload, FailedUploadsReportTheirMessages)
{
    // An empty answer with status 200 is reported here as "SERVER_" without a code, whereas the
    // authentication call treats the same answer as offline.
    const struct {
        Reply reply;
        QString expected;
    } cases[] = {
        {Reply{500, ""}, "error:" + format("KTOrderApiSendDataError", "HTTP_500")},
        {Reply{200, ""}, "error:" + format("KTOrderApiSendDataError", "SERVER_")},
        {Reply{200, xmlAnswer("response", {{"result", "NG"}, {"errorcode", "O7"}})},
         "error:" + format("KTOrderApiSendDataError", "SERVER_O7")},
        {Reply{200, "", false, 0, 100 * 1024}, "error:" + text("KTNetPrintApiOffLineError")},
    };
    for (const auto &c : cases) {
        service.handler = [&c](const Request &) { return c.reply; };
        Heard heard;
        EXPECT_EQ(upload(heard, service.baseURL() + "/upload/1"), c.expected);
    }
}

TEST_F(NetPrintUpload, TheKeyNeverGoesToAnotherHostOrOverHttp)
{
    // The upload checks the address again by itself and doesn't rely on the authentication step
    // having done so. Plain http on the right host, a foreign host, no address and a local file
    // all end in the same message, with nothing sent.
    for (const QString &address : {QString(service.baseURL()).replace("https:", "http:") + "/upload",
                                   QStringLiteral("https://elsewhere.example/upload"), QString(), QStringLiteral("file:///tmp/x")}) {
        Heard heard;
        EXPECT_EQ(upload(heard, address), "error:" + text("KTNetPrintApiOffLineError")) << address.toStdString();
    }
    EXPECT_TRUE(service.requests.isEmpty());
}

TEST_F(NetPrintUpload, ACancelledUploadEndsAsOffline)
{
    service.handler = [](const Request &) {
        Reply r;
        r.neverAnswer = true;
        return r;
    };
    Heard heard;
    KTNetPrintOrder order;
    order.delegate = &heard;
    order.callApiWithStreamPathServerPath(body, service.baseURL() + "/upload/1");
    // Waits until the service has the request, so that the cancel hits an upload under way and not
    // one that hasn't started.
    ASSERT_TRUE(waitUntil([&] { return service.requests.size() == 1; }));
    order.cancelCallApi();
    // A cancelled call still reports its end, as an error. Code that waits for an answer can
    // depend on this, but must expect the offline message after its own cancel.
    ASSERT_TRUE(waitUntil([&] { return heard.answers() == 1; }));
    EXPECT_EQ(heard.errors.value(0), text("KTNetPrintApiOffLineError"));
}

TEST_F(NetPrintService, AccountCheckSendsTheStoredKeyAlone)
{
    using K = KTNetPrintAccountState;
    // Only E003 means that the stored key was rejected. E001 counts as a plain failure here,
    // although the login shows the same message for both.
    const struct {
        Reply reply;
        K::Kind kind;
    } cases[] = {
        {Reply{200, xmlAnswer("LoginStatusResponse", {{"result", "0"}, {"email", "t@example.jp"}, {"l_name", "山田"}, {"f_name", "太郎"}})},
         K::LoggedIn},
        {Reply{200, xmlAnswer("LoginStatusResponse", {{"result", "1"}, {"error_code", "E003"}})}, K::Rejected},
        {Reply{200, xmlAnswer("LoginStatusResponse", {{"result", "1"}, {"error_code", "E001"}})}, K::Failed},
        {Reply{500, ""}, K::Failed},
    };
    for (const auto &c : cases) {
        service.requests.clear();
        service.handler = [&c](const Request &) { return c.reply; };
        // Stays empty until the callback has run, which separates "no answer yet" from every real
        // state.
        std::optional<K> state;
        KTNetPrintCheckAccount("CK-9", [&state](const K &s) { state = s; });
        ASSERT_TRUE(waitUntil([&] { return state.has_value(); }));
        EXPECT_EQ(state->kind, c.kind);
        ASSERT_EQ(service.requests.size(), 1);
        // The hyphen isn't a letter or digit, so CK-9 travels as CK%2D9.
        EXPECT_EQ(service.requests.at(0).body, "login_id=&password=&certkey=CK%2D9");
        if (c.kind == K::LoggedIn) {
            EXPECT_EQ(state->email, "t@example.jp");
            EXPECT_EQ(state->lastName, "山田");
            EXPECT_EQ(state->firstName, "太郎");
        }
    }
    TearDown(); // the shipped placeholders: nothing is sent
    std::optional<K> state;
    KTNetPrintCheckAccount("CK-9", [&state](const K &s) { state = s; });
    // Checked without waiting: when no service is configured, the callback must run before the
    // call returns. The state is Unreachable, distinct from the Failed that an HTTP 500 gives.
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->kind, K::Unreachable);
}

TEST(NetPrintCertKey, KeyLivesInTheSecretStoreAndLeavesThePreferences)
{
    // Plants a key in the old place, the preferences. The steps that follow build on one another,
    // so their order matters.
    vp::UserDefaults::standard().setObject(QStringLiteral("OLD"), QStringLiteral("certKey"));
    EXPECT_EQ(test_support::certKeyRead(), "OLD");
    // Reading has a side effect: the first read hands over the old key and also takes it out of
    // the preferences.
    EXPECT_FALSE(vp::UserDefaults::standard().objectForKey(QStringLiteral("certKey")).isValid());
    EXPECT_TRUE(test_support::certKeyWrite("NEW"));
    EXPECT_EQ(test_support::certKeyRead(), "NEW");
    EXPECT_TRUE(test_support::certKeyRemove());
    // After removal the read gives null; the old preference must not bring "OLD" back.
    EXPECT_TRUE(test_support::certKeyRead().isNull());
}
