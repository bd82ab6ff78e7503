// The settings window's account tab, opened from the application's command,
// asking a loopback HTTPS print service about the stored certificate key:
// what the tab shows for a valid key, a refused one and a service that does
// not answer, and what is left in the secret store.
#include "SettingWindowTestSupport.h"

#include "Classes/SettingWindow/KTCMSettingAccountTab.h"
#include "KTNetPrint/KTNetPrintConfig.h"
#include "KTNetPrint/MockPrintService.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/SecretStore.h"
#include "TestSupport/SecretsNow.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

using mock_print::MockPrintService;
using mock_print::Reply;
using mock_print::xmlAnswer;

namespace {

// Checks the account tab against a loopback service that plays the print service. One mock serves
// the whole suite, while the secrets, the service address and the recorded requests are set up
// again before each test. A test that needs an answer installs its handler and stores the key
// before it opens the tab, because opening the tab is what sends the request. After that it
// compares the view shown, the message and the key left in the store.
class AccountService : public settingtest::Fixture {
protected:
    static void SetUpTestSuite() { service = new MockPrintService; }
    static void TearDownTestSuite()
    {
        delete service;
        service = nullptr;
    }

    void SetUp() override
    {
        settingtest::Fixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a mock that could not
        // listen is reported here and not as a wrong message in the tab.
        ASSERT_TRUE(service->isListening());
        vp::SecretStore::setBackend(vp::SecretStore::Backend::Memory);
        vp::SecretStore::clearMemory();
        useService(service->baseURL());
        service->requests.clear();
    }

    // The base comes without a trailing slash. With "/api/" added here and "login" as the check's
    // name, the request target becomes "/api/login", which the first test compares. It has to run
    // before the tab is opened.
    static void useService(const QString &base)
    {
        vp::UserDefaults &defaults = vp::UserDefaults::standard();
        defaults.setObject(base + QStringLiteral("/api/"), QString::fromLatin1(KTNetPrintConfig::APIDomainKey));
        defaults.setObject(QStringLiteral("login"), QString::fromLatin1(KTNetPrintConfig::LoginCheckApiKey));
        defaults.setObject(5.0, QString::fromLatin1(KTNetPrintConfig::RequestTimeoutKey));
    }

    // The window as 環境設定… opens it, on the account tab, once the check
    // has ended (the progress indicator is hidden again).
    KTCMSettingWindowController *openAccountTab()
    {
        KTCMSettingWindowController *settings = open();
        QApplication::setActiveWindow(settings->window());
        QToolBar *bar = settings->toolbar();
        QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction *>(QStringLiteral("Account"))), Qt::LeftButton);
        EXPECT_EQ(settings->currentTab(), QStringLiteral("Account"));
        // The wait keeps the event loop running, so the answer can be handled meanwhile.
        // isHidden() looks at the indicator's own hidden state and does not become true just
        // because a parent is not shown. The check is not fatal, since a function that returns a
        // value cannot use ASSERT.
        EXPECT_TRUE(QTest::qWaitFor([settings] { return settings->accountTab()->accoutProgress()->isHidden(); }, 20000));
        return settings;
    }

    static QString message(KTCMSettingWindowController *settings)
    {
        return settings->accountTab()->messageTextField()->text();
    }

    static inline MockPrintService *service = nullptr;
    const QString key = KTCMSettingAccountTab::certKeyName;
};

TEST_F(AccountService, TabShowsWhatTheServiceSaysOfTheStoredKey)
{
    // Of the refusals, E003 alone costs the key its place in the store. E001, a 503 status and a
    // body that is not the expected XML share one message and leave the key for a later try.
    const struct {
        Reply reply;
        const char *messageKey; // null: logged in
        bool keyKept;
    } cases[] = {
        {Reply{200, xmlAnswer("LoginStatusResponse",
                              {{"result", "0"}, {"email", "taro@example.jp"}, {"l_name", "山田"}, {"f_name", "太郎"}})},
         nullptr, true},
        {Reply{200, xmlAnswer("LoginStatusResponse", {{"result", "1"}, {"error_code", "E003"}})}, "NotLoginKVAccount",
         false},
        {Reply{200, xmlAnswer("LoginStatusResponse", {{"result", "1"}, {"error_code", "E001"}})},
         "ErrorGetAcountInformation", true},
        {Reply{503, ""}, "ErrorGetAcountInformation", true},
        {Reply{200, "<html>not the answer"}, "ErrorGetAcountInformation", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.messageKey ? c.messageKey : "logged in");
        // Without this, the count of one below would include the requests of the cases before.
        service->requests.clear();
        service->handler = [&c](const mock_print::Request &) { return c.reply; };
        test_support::writeSecretNow(vp::SecretStore::shared(), key, QStringLiteral("cert-123"));

        KTCMSettingWindowController *settings = openAccountTab();
        KTCMSettingAccountTab *tab = settings->accountTab();
        ASSERT_EQ(service->requests.size(), 1);
        EXPECT_EQ(service->requests.at(0).target, "/api/login");
        // The stored key is sent alone, with login name and password empty. Its hyphen is
        // percent-encoded, so cert-123 travels as cert%2D123.
        EXPECT_EQ(service->requests.at(0).body, "login_id=&password=&certkey=cert%2D123");
        if (!c.messageKey) {
            EXPECT_TRUE(tab->loginView()->isVisible());
            EXPECT_FALSE(tab->logoutView()->isVisible());
            EXPECT_EQ(tab->idTextField()->text(), QStringLiteral("taro@example.jp"));
            // The family name (l_name) comes first, then a space, then the given name (f_name).
            EXPECT_EQ(tab->nameTextField()->text(), QStringLiteral("山田 太郎"));
        } else {
            EXPECT_FALSE(tab->loginView()->isVisible());
            EXPECT_TRUE(tab->logoutView()->isVisible());
            EXPECT_EQ(message(settings), vp::localizedString(QString::fromLatin1(c.messageKey)));
        }
        EXPECT_EQ(test_support::readSecretNow(vp::SecretStore::shared(), key).has_value(), c.keyKept);
        closeWindow(settings);
    }
}

TEST_F(AccountService, LogoutForgetsTheKeyWithoutAskingAgain)
{
    service->handler = [](const mock_print::Request &) {
        return Reply{200, xmlAnswer("LoginStatusResponse",
                                    {{"result", "0"}, {"email", "taro@example.jp"}, {"l_name", "山田"}, {"f_name", "太郎"}})};
    };
    test_support::writeSecretNow(vp::SecretStore::shared(), key, QStringLiteral("cert-123"));
    KTCMSettingWindowController *settings = openAccountTab();
    KTCMSettingAccountTab *tab = settings->accountTab();
    ASSERT_TRUE(tab->loginView()->isVisible());

    QTest::mouseClick(tab->logoutButton(), Qt::LeftButton);
    // No wait follows the click: the key must be gone and the view changed without a new answer
    // from the service.
    EXPECT_FALSE(test_support::readSecretNow(vp::SecretStore::shared(), key).has_value());
    EXPECT_TRUE(tab->logoutView()->isVisible());
    EXPECT_EQ(message(settings), vp::localizedString(QStringLiteral("NotLoginKVAccount")));
    EXPECT_EQ(service->requests.size(), 1); // without a key nothing is sent
}

TEST_F(AccountService, AServiceThatDoesNotAnswerKeepsTheKey)
{
    // A port nobody listens on: the connection is refused.
    QTcpServer closed;
    // Port 0 lets the system pick a free port. The number has to be read before close(), since a
    // closed server reports port 0.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    // Replaces the address SetUp stored, for this test alone, as the next SetUp writes the mock's
    // address again.
    useService(QStringLiteral("https://127.0.0.1:%1").arg(port));
    test_support::writeSecretNow(vp::SecretStore::shared(), key, QStringLiteral("cert-123"));

    KTCMSettingWindowController *settings = openAccountTab();
    EXPECT_FALSE(settings->accountTab()->loginView()->isVisible());
    // A refused connection has its own message, unlike the 503 answer, which counts as an error of
    // the service.
    EXPECT_EQ(message(settings), vp::localizedString(QStringLiteral("ErrorOfflineGetAccountInfo")));
    // Comparing with the value fails for a missing key as well as for a changed one.
    EXPECT_EQ(test_support::readSecretNow(vp::SecretStore::shared(), key), QStringLiteral("cert-123"));
}

} // namespace
