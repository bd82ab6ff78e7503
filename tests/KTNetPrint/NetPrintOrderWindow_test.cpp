// The print-order window reached through the real design window's commands
// (the menu command, the toolbar's print menu, the print control), driven
// with clicks, against a loopback print service: whole orders in both
// modes, the login sheet, Retry only on the Retry button, interruption, and
// nothing sent with the shipped settings.
#include "KTNetPrint/MockPrintService.h"
#include "TestSupport/UsageReportServer.h"

#include "AddressBookFixture.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Layout/KTDEAutoName.h"
#include "Classes/DesignEditor/Window/KTDEBookContactListSource.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowBinding.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEJpegCreatorForNetPrint.h"
#include "Classes/DesignEditor/Window/KTDENetPrintOutput.h"
#include "Classes/DesignEditor/Window/KTDEPrintCoordinator.h"
#include "Classes/DesignEditor/Window/KTDEToolBarController.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "ContactXMLItem.h"
#include "KTCommon/KTAlert.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTNetPrint/KTCreateNetPrintEstimateViewController.h"
#include "KTNetPrint/KTLoginViewController.h"
#include "KTNetPrint/KTNPPlainStepViews.h"
#include "KTNetPrint/KTNPSheet.h"
#include "KTNetPrint/KTNPWindowController.h"
#include "KTNetPrint/KTNetPrintCertKeyStore.h"
#include "TestSupport/CertKeyNow.h"
#include "KTNetPrint/KTNetPrintConfig.h"
#include "KTNetPrint/KTNetPrintDesignPreviewViewController.h"
#include "KTNetPrintDescriptionWindow/KTNPDescriptionViewController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QComboBox>
#include <QLabel>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using mock_print::MockPrintService;
using mock_print::Reply;
using mock_print::Request;
using mock_print::waitUntil;
using mock_print::xmlAnswer;

namespace {
// The order window of the design window's command, once the command has run.
KTNPWindowController *orderOf(const KTDEDesignWindowController &window)
{
    auto *output = dynamic_cast<KTDENetPrintOutput *>(window.netPrintOutput());
    return output ? output->ktnpWindowController() : nullptr;
}
} // namespace

namespace {

// Records the addresses the program opens in the browser.
class BrowserRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

const char *const kConfigKeys[] = {KTNetPrintConfig::APIDomainKey,           KTNetPrintConfig::LoginCheckApiKey,
                                   KTNetPrintConfig::AuthApiKey,             KTNetPrintConfig::ConvenienceAPIDomainKey,
                                   KTNetPrintConfig::ConvenienceAuthApiKey, KTNetPrintConfig::RequestTimeoutKey};

std::shared_ptr<vp::ManagedObjectContext> makeBook(int contacts)
{
    auto model = KTCMContactListMigrationManager::managedObjectModelForVersion(18);
    auto context = std::make_shared<vp::ManagedObjectContext>(model);
    AddressBookFixture::Options options;
    options.contacts = contacts;
    AddressBookFixture::fill(*context, options);
    return context;
}

// A 100 x 148 mm card with a text; with the addressee's name it is an
// address side, without it a picture side.
std::unique_ptr<KTDEDocument> makeCard(bool addressSide)
{
    auto d = std::make_unique<KTDEDocument>();
    d->setLayoutSize(QSizeF(100, 148));
    d->printSettings().setDocumentSize(QSizeF(283.46, 419.53));
    auto text = std::make_shared<KTDETextArea>();
    text->setDocument(d.get());
    text->setBounds(QRectF(40, 60, 160, 40));
    text->setContents(QStringLiteral("謹賀新年"));
    d->insertGraphicAtIndex(text, 0);
    if (addressSide) {
        auto name = std::make_shared<KTDEAutoName>();
        name->setDocument(d.get());
        name->setBounds(QRectF(100, 120, 60, 200));
        d->insertGraphicAtIndex(name, 0);
    }
    d->undoManager()->removeAllActions();
    return d;
}

int partsNamed(const QByteArray &body, const QByteArray &name)
{
    return int(body.count("name=\"" + name + "\""));
}

QByteArray partValue(const QByteArray &body, const QByteArray &name)
{
    const qsizetype at = body.indexOf("name=\"" + name + "\"\r\n\r\n");
    if (at < 0)
        return {};
    const qsizetype start = at + name.size() + 11;
    return body.mid(start, body.indexOf("\r\n", start) - start);
}

class OrderWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A temporary folder of this test's own: the checks for leftover
        // image and body folders must not see those of tests running beside.
        ASSERT_TRUE(privateTemp.isValid());
        savedTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(privateTemp.path()));
        ASSERT_TRUE(service.isListening());
        set(KTNetPrintConfig::APIDomainKey, service.baseURL() + "/api");
        set(KTNetPrintConfig::LoginCheckApiKey, "login");
        set(KTNetPrintConfig::AuthApiKey, "auth");
        set(KTNetPrintConfig::ConvenienceAPIDomainKey, service.baseURL() + "/cvs");
        set(KTNetPrintConfig::ConvenienceAuthApiKey, "auth");
        set(KTNetPrintConfig::RequestTimeoutKey, 20.0);
        test_support::certKeyWrite(QStringLiteral("STORED-KEY"));
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
        // No display here for a web page: the first page is a plain stand-in
        // and its buttons are pressed through the window's own handler.
        KTDENetPrintOutput::setDescriptionPageFactory([] {
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("descriptionStandIn"));
            return page;
        });
        // The paper page likewise: a button per message of the page, named
        // after it, that posts it to the step.
        KTNetPrintPaperSelectViewController::setPageFactory([](KTNetPrintPaperSelectViewController *step) {
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("paperStandIn"));
            auto *layout = new QHBoxLayout(page);
            for (const QString &name : KTNetPrintPaperSelectViewController::scriptMessageNames()) {
                auto *button = new QPushButton(name, page);
                button->setObjectName(name);
                QObject::connect(button, &QPushButton::clicked, step, [step, name] {
                    step->didReceiveScriptMessage(
                        name, name == QLatin1String(PaperSelectLinkID) ? QStringLiteral("https://example.test/guide") : QString());
                });
                layout->addWidget(button);
            }
            return page;
        });
        service.handler = [this](const Request &r) { return answer(r); };
    }
    void TearDown() override
    {
        if (order())
            order()->closeWindow();
        QCoreApplication::processEvents();
        window.reset();
        otherWindow.reset();
        source.reset();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        test_support::certKeyRemove();
        KTDENetPrintOutput::setOpenPanelRunner({});
        KTDENetPrintOutput::setDescriptionPageFactory({});
        KTNetPrintPaperSelectViewController::setPageFactory({});
        for (const char *key : kConfigKeys)
            vp::UserDefaults::standard().removeObjectForKey(QString::fromLatin1(key));
        QCoreApplication::processEvents();
        if (savedTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTemp);
    }
    static void set(const char *key, const QVariant &value)
    {
        vp::UserDefaults::standard().setObject(value, QString::fromLatin1(key));
    }

    // The service's answers: login, authentication and uploads succeed
    // unless a test says otherwise.
    Reply answer(const Request &r)
    {
        // The service hears a request once its whole body has come.
        if (r.body.size() < r.header("Content-Length").toLongLong())
            return {};
        if (r.target.endsWith("/login")) {
            ++logins;
            return loginReply;
        }
        if (r.target.endsWith("/auth")) {
            ++auths;
            return authReply ? *authReply
                             : Reply{200, xmlAnswer("response", {{"result", "OK"}, {"dataurl", (service.baseURL() + "/upload").toUtf8()}})};
        }
        if (r.target.endsWith("/upload")) {
            ++uploads;
            if (!uploadReplies.isEmpty())
                return uploadReplies.takeFirst();
            return {200, xmlAnswer("response", {{"result", "OK"}, {"orderurl", (service.baseURL() + "/order/" + QString::number(uploads)).toUtf8()}})};
        }
        return {404, {}};
    }

    void openWindow(bool addressSide, int contacts = 3)
    {
        book = makeBook(contacts);
        source = std::make_unique<KTDEBookContactListSource>(book, QStringLiteral("住所録"));
        design = makeCard(addressSide);
        window = std::make_unique<KTDEDesignWindowController>(design.get());
        window->printCoordinator().addressSelection().setSelectDialogRunner([this](KTPSDViewController &) {
            chosen = window->binding().contactListAccessor().arrangedObjects();
            window->printCoordinator().setPrintContactXMLItemList(chosen);
            return 1;
        });
        window->printCoordinator().setWriteBackRunner([this](const QList<ContactXMLItem *> &printed) {
            writtenBack = int(printed.size());
        });
    }
    KTNPWindowController *order() const { return window ? orderOf(*window) : nullptr; }

    // The sheet on the order window (or on its login sheet), once it shows.
    QMessageBox *alertOn(QWidget *on)
    {
        QMessageBox *box = nullptr;
        waitUntil([&] {
            box = qobject_cast<QMessageBox *>(KTNPAttachedSheet(on));
            return box != nullptr;
        });
        return box;
    }
    // Clicks the alert's button of that return code; 0 closes it with Escape.
    void answerAlert(QWidget *on, int code, QString *text = nullptr)
    {
        QMessageBox *box = alertOn(on);
        ASSERT_NE(box, nullptr) << "no alert on " << on->objectName().toStdString();
        if (text)
            *text = box->text();
        if (code == 0) {
            box->reject();
            return;
        }
        for (QAbstractButton *b : box->buttons())
            if (b->property(KTAlert::ReturnCodeProperty).toInt() == code) {
                QTest::mouseClick(b, Qt::LeftButton);
                return;
            }
        ADD_FAILURE() << "no button " << code;
    }
    template <typename Step>
    Step *waitForContent()
    {
        Step *step = nullptr;
        waitUntil([&] {
            step = order() ? qobject_cast<Step *>(order()->contentViewController()) : nullptr;
            return step != nullptr && step->isVisible();
        });
        return step;
    }
    void click(QWidget *step, const char *name)
    {
        auto *button = step ? step->findChild<QPushButton *>(QString::fromLatin1(name)) : nullptr;
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void choose(KTNetPrintDesignSelectViewController *step, int tag)
    {
        QComboBox *popup = step->designSelectPopupButton();
        for (int i = 0; i < popup->count(); ++i)
            if (popup->itemData(i, Qt::UserRole + 1).toInt() == tag && popup->itemData(i, Qt::UserRole + 1).isValid()) {
                popup->setCurrentIndex(i);
                emit popup->activated(i);
                return;
            }
        ADD_FAILURE() << "no item with tag " << tag;
    }
    // Address mode up to the paper step, without a back design.
    KTNetPrintPaperSelectViewController *toPaperStep()
    {
        window->commands().performCommand(QStringLiteral("netPrintDocument:"), nullptr);
        auto *designStep = waitForContent<KTNetPrintDesignSelectViewController>();
        EXPECT_NE(designStep, nullptr);
        if (!designStep)
            return nullptr;
        choose(designStep, KTNetPrintDesignSelectViewController::NotPrintBack);
        click(designStep, "nextButtonToNetPrint");
        return waitForContent<KTNetPrintPaperSelectViewController>();
    }
    bool orderWindowGone()
    {
        return waitUntil([this] { return order() == nullptr; });
    }
    // The order page opens on the next turn after the last upload.
    bool browserOpened()
    {
        return waitUntil([this] { return !browser.opened.isEmpty(); });
    }
    QStringList tempEntries(const QString &prefix) const
    {
        return QDir(QDir::tempPath()).entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QTemporaryDir privateTemp;
    QByteArray savedTemp;
    MockPrintService service;
    BrowserRecorder browser;
    Reply loginReply{200, xmlAnswer("LoginStatusResponse", {{"result", "0"}, {"certkey", "SERVICE-KEY"}})};
    std::optional<Reply> authReply;
    QList<Reply> uploadReplies;
    int logins = 0, auths = 0, uploads = 0;
    int writtenBack = -1;
    std::shared_ptr<vp::ManagedObjectContext> book;
    std::unique_ptr<KTDEBookContactListSource> source;
    std::unique_ptr<KTDEDocument> design, otherDesign;
    std::unique_ptr<KTDEDesignWindowController> window, otherWindow;
    QList<ContactXMLItem *> chosen;
};

} // namespace

// An order with addresses from the menu command: the design step, the paper,
// the stored-key login, the rendering, one upload of every image; the order
// page opens, the print marks are offered and nothing is left behind.
TEST_F(OrderWindowTest, AnOrderWithAddressesGoesThroughEveryStep)
{
    openWindow(true, 3);
    const QStringList imagesBefore = tempEntries(QStringLiteral("varno-netprint-"));
    const QStringList bodiesBefore = tempEntries(QStringLiteral("netprint-"));
    EXPECT_EQ(window->commands().validateCommand(QStringLiteral("netPrintDocument:"), nullptr), vp::CommandResponse::Enabled);
    auto *paper = toPaperStep();
    ASSERT_NE(paper, nullptr);
    ASSERT_EQ(chosen.size(), 3);
    EXPECT_FALSE(order()->isPrintDesign());
    ASSERT_NE(order()->ktnpDescriptionViewController(), nullptr);
    EXPECT_FALSE(order()->ktnpDescriptionViewController()->isVisible()) << "address mode never shows the description page";
    EXPECT_EQ(order()->windowModality(), Qt::ApplicationModal);

    click(paper, "NomalPostcardButton");
    auto *estimate = waitForContent<KTCreateNetPrintEstimateViewController>();
    ASSERT_NE(estimate, nullptr);
    EXPECT_EQ(order()->certKey(), QStringLiteral("SERVICE-KEY"));
    EXPECT_EQ(estimate->printType(), 0);
    EXPECT_EQ(estimate->appId(), QStringLiteral("PELLIK"));
    ASSERT_TRUE(orderWindowGone());

    EXPECT_EQ(logins, 1);
    EXPECT_EQ(auths, 1);
    ASSERT_EQ(service.requests.size(), 3);
    EXPECT_EQ(service.requests.at(0).body, QByteArray("login_id=&password=&certkey=STORED%2DKEY"));
    const QByteArray &body = service.requests.at(2).body;
    EXPECT_EQ(partValue(body, "certkey"), QByteArray("SERVICE-KEY"));
    EXPECT_EQ(partValue(body, "printtype"), QByteArray("0"));
    EXPECT_EQ(partValue(body, "appid"), QByteArray("PELLIK"));
    // Three addressees, each with its block copy, thumbnail and preview.
    EXPECT_EQ(partsNamed(body, "file"), 9);
    ASSERT_TRUE(browserOpened());
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened.at(0).path(), QStringLiteral("/order/1"));
    EXPECT_TRUE(waitUntil([this] { return writtenBack == 3; })) << "the print marks are offered for the addressees";
    EXPECT_EQ(tempEntries(QStringLiteral("varno-netprint-")), imagesBefore) << "the images go with the window";
    EXPECT_EQ(tempEntries(QStringLiteral("netprint-")), bodiesBefore) << "the order bodies go with the step";
}

// A design-only order from the toolbar's print menu: the description page's
// order button, its confirmation, the photo paper, the preview (both
// new-year papers are rendered) and the estimate's own login.
TEST_F(OrderWindowTest, ADesignOnlyOrderLogsInAtTheEstimate)
{
    openWindow(false);
    window->toolbarController()->selectPrintToolbarMenu(3);
    ASSERT_NE(order(), nullptr);
    EXPECT_TRUE(order()->isPrintDesign());
    EXPECT_EQ(order()->isTransitionPrintButton(), 1);
    EXPECT_EQ(order()->contentViewController()->objectName(), QStringLiteral("descriptionStandIn"));
    order()->selectButtonOfDescriptionView(SELECT_ORDERBUTTON);
    answerAlert(order(), 1000);
    auto *paper = waitForContent<KTNetPrintPaperSelectViewController>();
    ASSERT_NE(paper, nullptr);
    click(paper, "PhotoNewYearsCardButton");
    auto *preview = waitForContent<KTNetPrintDesignPreviewViewController>();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(preview->designPreviewView()->image().isNull());
    EXPECT_EQ(logins, 0) << "the preview needs no login";
    click(preview, "nextButtonToNetPrint");
    ASSERT_TRUE(orderWindowGone());
    EXPECT_EQ(logins, 1);
    ASSERT_EQ(uploads, 1);
    const QByteArray &body = service.requests.last().body;
    EXPECT_EQ(partValue(body, "printtype"), QByteArray("5"));
    EXPECT_EQ(partValue(body, "certkey"), QByteArray("SERVICE-KEY"));
    // Photo and plain new-year papers, three images each.
    EXPECT_EQ(partsNamed(body, "file"), 6);
    EXPECT_TRUE(browserOpened());
    EXPECT_EQ(writtenBack, -1) << "a design-only order marks no addressee";
}

// The print control's order segment and the convenience-store path: no
// paper page, paper 4 (block copies only), the convenience store's service.
TEST_F(OrderWindowTest, TheConvenienceStorePathSkipsThePaperPage)
{
    openWindow(false);
    window->netPrintDocument(2);
    ASSERT_NE(order(), nullptr);
    EXPECT_EQ(order()->isTransitionPrintButton(), 2);
    order()->selectButtonOfDescriptionView(SELECT_CONVENIENCEBUTTON);
    auto *preview = waitForContent<KTNetPrintDesignPreviewViewController>();
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(order()->isNetPrint());
    EXPECT_EQ(order()->ktnpPaperSelectViewCotroller(), nullptr);
    click(preview, "nextButtonToNetPrint");
    ASSERT_TRUE(orderWindowGone());
    ASSERT_EQ(uploads, 1);
    EXPECT_TRUE(service.requests.at(1).target.startsWith("/cvs/auth"));
    const QByteArray &body = service.requests.last().body;
    EXPECT_EQ(partValue(body, "appid"), QByteArray("VARNO"));
    EXPECT_EQ(partValue(body, "printtype"), QByteArray("5"));
    EXPECT_EQ(partsNamed(body, "file"), 1);
}

// The window's first page is the program's description page, whose buttons
// reach the window; an order with addresses never shows (or loads) it.
// As root with the page engine's sandbox on, the engine would end the whole
// program: the order window is refused with a message and the design stays.
TEST_F(OrderWindowTest, AsRootWithTheSandboxOnTheOrderWindowIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser is refused";
    openWindow(false);
    // The window's own page, which needs the engine (a stand-in page does not).
    KTDENetPrintOutput::setDescriptionPageFactory({});
    const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    QString message;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&message] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            message = box->text();
            box->accept();
        } else if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            dialog->reject(); // anything else: the test fails below rather than waits
        }
    });
    answer.start(10);
    window->netPrintDocument(2);
    answer.stop();
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);
    EXPECT_TRUE(message.contains(QStringLiteral("root"))) << message.toStdString();
    EXPECT_EQ(order(), nullptr);
    EXPECT_NE(window->designDocument(), nullptr) << "the design stays open";
}

TEST_F(OrderWindowTest, TheFirstPageIsTheDescriptionPage)
{
    KTDENetPrintOutput::setDescriptionPageFactory({});
    openWindow(true, 1);
    ASSERT_NE(toPaperStep(), nullptr);
    auto *page = qobject_cast<KTNPDescriptionViewController *>(order()->ktnpDescriptionViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->webViewUrl(), KTNPDescriptionViewController::defaultPageURL());
    EXPECT_EQ(page->parentDesignWindow(), order());
    ASSERT_NE(page->delegate(), nullptr);
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(page->wkWebView(), nullptr) << "never shown, never loaded";
    // Its back button is the window's back path.
    page->delegate()->selectButtonOfDescriptionView(SELECT_BACKBUTTON);
    EXPECT_FALSE(order() && order()->isClickCloseButton());
    window->printCoordinator().addressSelection().setSelectDialogRunner([](KTPSDViewController &) { return 0; });
    EXPECT_TRUE(orderWindowGone());
}

// The order and convenience-store buttons report their click in the normal
// edition, and only when the window was opened from the menu or toolbar.
TEST_F(OrderWindowTest, TheServiceButtonsReportOnlyFromTheMenuInTheNormalEdition)
{
    usage_reports::UsageReportServer reports;
    const struct {
        bool normalEdition;
        qint64 way;
        qint64 button;
        QStringList expected;
    } cases[] = {
        {true, 1, SELECT_ORDERBUTTON, {QStringLiteral("I4-0005 0001 (null)")}},
        {true, 1, SELECT_CONVENIENCEBUTTON, {QStringLiteral("I4-0004 0001 (null)")}},
        {true, 2, SELECT_ORDERBUTTON, {}},
        {false, 1, SELECT_CONVENIENCEBUTTON, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button * 10 + c.way);
        openWindow(false);
        KTCommonConfig::sharedKTCommonConfig()->setIsNormalEdition(c.normalEdition);
        window->netPrintDocument(c.way);
        ASSERT_NE(order(), nullptr);
        order()->selectButtonOfDescriptionView(c.button);
        EXPECT_EQ(reports.reportsAfterMarker(int(c.expected.size())), c.expected);
        order()->closeWindow();
        ASSERT_TRUE(orderWindowGone());
        window.reset();
    }
    KTCommonConfig::sharedKTCommonConfig()->setIsNormalEdition(false);
}

// The description page's other buttons: Cancel does nothing, back closes the
// window as a back path.
TEST_F(OrderWindowTest, TheDescriptionPagesBackAndCancel)
{
    openWindow(false);
    window->commands().performCommand(QStringLiteral("netPrintDocument:"), nullptr);
    ASSERT_NE(order(), nullptr);
    order()->selectButtonOfDescriptionView(SELECT_CANCELBUTTON);
    EXPECT_EQ(KTNPAttachedSheet(order()), nullptr);
    EXPECT_NE(order(), nullptr);
    order()->selectButtonOfDescriptionView(SELECT_BACKBUTTON);
    EXPECT_TRUE(orderWindowGone());
    EXPECT_EQ(service.requests.size(), 0);
}

// Without a stored key the login sheet comes at once; a refused login shows
// the service's message on the sheet and keeps the typed text; Cancel goes
// back to the paper step. A stored key the service cannot be reached with
// gives the offline alert and then the paper step.
TEST_F(OrderWindowTest, LoginFailuresGoBackToThePaperStep)
{
    openWindow(true, 1);
    test_support::certKeyRemove();
    loginReply = {200, xmlAnswer("LoginStatusResponse", {{"result", "1"}, {"error_code", "E001"}})};
    auto *paper = toPaperStep();
    ASSERT_NE(paper, nullptr);
    click(paper, "NomalPostcardButton");
    KTLoginViewController *login = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        login = qobject_cast<KTLoginViewController *>(KTNPAttachedSheet(order()));
        return login != nullptr;
    }));
    EXPECT_EQ(logins, 0) << "no stored key: nothing is sent before the user logs in";
    QTest::keyClicks(login->findChild<QLineEdit *>(QStringLiteral("loginIdField")), QStringLiteral("a@b.jp"));
    QTest::keyClicks(login->findChild<QLineEdit *>(QStringLiteral("passwordField")), QStringLiteral("secret"));
    click(login, "loginButton");
    QString message;
    answerAlert(login, 1000, &message);
    EXPECT_EQ(message, vp::localizedString(QStringLiteral("KTLoginApiIllegalityEntered"), QStringLiteral("KTNetPrint")));
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(service.requests.at(0).body, QByteArray("login_id=a%40b%2Ejp&password=secret&certkey="));
    EXPECT_FALSE(login->isWaiting());
    EXPECT_EQ(login->findChild<QLineEdit *>(QStringLiteral("loginIdField"))->text(), QStringLiteral("a@b.jp"));
    click(login, "cancelButton");
    EXPECT_EQ(waitForContent<KTNetPrintPaperSelectViewController>(), paper) << "the existing paper step";
    EXPECT_TRUE(test_support::certKeyRead().isEmpty());

    // A stored key, and the service out of reach.
    test_support::certKeyWrite(QStringLiteral("STORED-KEY"));
    set(KTNetPrintConfig::APIDomainKey, QStringLiteral("https://127.0.0.1:1/api"));
    click(paper, "NomalPostcardButton");
    QString offline;
    answerAlert(order(), 1000, &offline);
    EXPECT_EQ(offline, vp::localizedString(QStringLiteral("KTOffLineErrorString"), QStringLiteral("KTNetPrint")));
    EXPECT_EQ(waitForContent<KTNetPrintPaperSelectViewController>(), paper);
}

// A successful login through the sheet stores the service's key.
TEST_F(OrderWindowTest, ALoginThroughTheSheetStoresTheKey)
{
    openWindow(true, 1);
    test_support::certKeyRemove();
    auto *paper = toPaperStep();
    ASSERT_NE(paper, nullptr);
    click(paper, "NomalPostcardButton");
    KTLoginViewController *login = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        login = qobject_cast<KTLoginViewController *>(KTNPAttachedSheet(order()));
        return login != nullptr;
    }));
    QTest::keyClicks(login->findChild<QLineEdit *>(QStringLiteral("loginIdField")), QStringLiteral("user"));
    click(login, "loginButton");
    ASSERT_TRUE(orderWindowGone());
    EXPECT_EQ(test_support::certKeyRead(), QStringLiteral("SERVICE-KEY"));
    EXPECT_EQ(uploads, 1);
}

// A failed upload is retried only on the Retry button (1000): Cancel, or an
// alert closed without a button, returns to the paper step with no further
// upload. After Retry the same order is sent again and the order completes.
TEST_F(OrderWindowTest, OnlyTheRetryButtonRetries)
{
    const struct {
        int answer;
        bool retried;
    } cases[] = {{1000, true}, {1001, false}, {0, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        openWindow(true, 2);
        uploads = 0;
        browser.opened.clear();
        uploadReplies = {Reply{500, {}}};
        auto *paper = toPaperStep();
        ASSERT_NE(paper, nullptr);
        click(paper, "NomalPostcardButton");
        auto *estimate = waitForContent<KTCreateNetPrintEstimateViewController>();
        ASSERT_NE(estimate, nullptr);
        QString message;
        answerAlert(order(), c.answer, &message);
        EXPECT_EQ(message, vp::localizedString(QStringLiteral("KTOrderApiSendDataError"), QStringLiteral("KTNetPrint"))
                               .replace(QLatin1String("%@"), QLatin1String("HTTP_500")));
        if (c.retried) {
            ASSERT_TRUE(orderWindowGone());
            EXPECT_EQ(uploads, 2);
            EXPECT_TRUE(browserOpened());
        } else {
            EXPECT_EQ(waitForContent<KTNetPrintPaperSelectViewController>(), paper);
            QTest::qWait(0);
            EXPECT_EQ(uploads, 1);
            EXPECT_TRUE(browser.opened.isEmpty());
            EXPECT_TRUE(estimate->bodyFolderPath().isEmpty()) << "the bodies go with the step";
            order()->closeWindow();
            ASSERT_TRUE(orderWindowGone());
        }
        window.reset();
    }
}

// An authentication that names an upload address on another host is
// refused: the key is not sent there, and the user is asked to retry.
TEST_F(OrderWindowTest, AnUploadAddressElsewhereIsRefused)
{
    openWindow(true, 1);
    authReply = Reply{200, xmlAnswer("response", {{"result", "OK"}, {"dataurl", "https://elsewhere.invalid/upload"}})};
    auto *paper = toPaperStep();
    ASSERT_NE(paper, nullptr);
    click(paper, "NomalPostcardButton");
    answerAlert(order(), 1001);
    EXPECT_EQ(waitForContent<KTNetPrintPaperSelectViewController>(), paper);
    EXPECT_EQ(uploads, 0);
}

// Interrupting while an upload runs: the interruption alert, then the
// upload stops, no error alert follows and the window closes; the order
// bodies (a private folder of owner-only files) and the images are gone.
TEST_F(OrderWindowTest, InterruptingAnUploadClosesTheWindowAndLeavesNothing)
{
    openWindow(true, 2);
    uploadReplies = {Reply{200, {}, true}}; // the upload never answers
    const QStringList imagesBefore = tempEntries(QStringLiteral("varno-netprint-"));
    auto *paper = toPaperStep();
    ASSERT_NE(paper, nullptr);
    click(paper, "NomalPostcardButton");
    auto *estimate = waitForContent<KTCreateNetPrintEstimateViewController>();
    ASSERT_NE(estimate, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !estimate->bodyFolderPath().isEmpty(); }));
    const QString bodies = estimate->bodyFolderPath();
    EXPECT_EQ(QFileInfo(bodies).permissions() & 0x0077, 0) << "private folder";
    for (const QFileInfo &f : QDir(bodies).entryInfoList(QDir::Files))
        EXPECT_EQ(f.permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    // The close button asks first while an upload runs.
    order()->close();
    ASSERT_NE(order(), nullptr);
    answerAlert(order(), 1001); // don't interrupt
    EXPECT_NE(order(), nullptr);
    click(estimate, "cancelToNetPrint");
    answerAlert(order(), 1000);
    ASSERT_TRUE(orderWindowGone());
    EXPECT_TRUE(browser.opened.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(bodies));
    EXPECT_EQ(tempEntries(QStringLiteral("varno-netprint-")), imagesBefore);
}

// Interrupting the rendering stops it before its next page and closes the
// window; nothing is uploaded.
TEST_F(OrderWindowTest, InterruptingTheRenderingClosesTheWindow)
{
    openWindow(true, 12);
    auto *paper = toPaperStep();
    ASSERT_NE(paper, nullptr);
    click(paper, "NomalPostcardButton");
    auto *output = waitForContent<KTNPDesignOutputViewController>();
    ASSERT_NE(output, nullptr);
    // The pages are drawn one per turn of the event loop; the user
    // interrupts after the first one.
    qint64 total = -1, drawnWhenAsked = -1;
    QObject::connect(output->progressIndicator(), &QProgressBar::valueChanged, output, [&, output](int) {
        if (drawnWhenAsked >= 0)
            return;
        total = output->totalOutputCount();
        drawnWhenAsked = output->outputCount();
        click(output, "cancelToNetPrint");
        answerAlert(order(), 1000);
    });
    ASSERT_TRUE(orderWindowGone());
    EXPECT_EQ(total, 12);
    EXPECT_EQ(drawnWhenAsked, 1);
    EXPECT_EQ(auths, 0);
    EXPECT_EQ(uploads, 0);
}

// Interrupting while the stored-key login is still out: nothing would
// report an end, so the window closes at once.
TEST_F(OrderWindowTest, InterruptingTheLoginClosesTheWindow)
{
    openWindow(true, 1);
    loginReply = Reply{200, {}, true}; // the login never answers
    auto *paper = toPaperStep();
    ASSERT_NE(paper, nullptr);
    click(paper, "NomalPostcardButton");
    ASSERT_NE(waitForContent<KTNPDesignOutputViewController>(), nullptr);
    ASSERT_TRUE(waitUntil([this] { return logins == 1; }));
    order()->close();
    answerAlert(order(), 1000);
    EXPECT_TRUE(orderWindowGone());
    EXPECT_EQ(auths, 0);
}

// With the shipped settings nothing is sent: the login finds no service and
// the offline alert leads back to the paper step.
TEST_F(OrderWindowTest, TheShippedSettingsSendNothing)
{
    openWindow(true, 1);
    for (const char *key : kConfigKeys)
        vp::UserDefaults::standard().removeObjectForKey(QString::fromLatin1(key));
    ASSERT_FALSE(KTNetPrintConfig::isServiceConfigured());
    auto *paper = toPaperStep();
    ASSERT_NE(paper, nullptr);
    click(paper, "NomalPostcardButton");
    QString offline;
    answerAlert(order(), 1000, &offline);
    EXPECT_EQ(offline, vp::localizedString(QStringLiteral("KTOffLineErrorString"), QStringLiteral("KTNetPrint")));
    EXPECT_EQ(waitForContent<KTNetPrintPaperSelectViewController>(), paper);
    EXPECT_EQ(service.requests.size(), 0);
}

// Another open postcard design can be the back side: it is listed, its
// quick look shows, and the order holds one design image per order plus
// the addresses.
TEST_F(OrderWindowTest, AnOpenDesignPrintsOnTheBack)
{
    otherDesign = makeCard(false);
    otherWindow = std::make_unique<KTDEDesignWindowController>(otherDesign.get());
    openWindow(true, 2);
    window->commands().performCommand(QStringLiteral("netPrintDocument:"), nullptr);
    auto *designStep = waitForContent<KTNetPrintDesignSelectViewController>();
    ASSERT_NE(designStep, nullptr);
    EXPECT_EQ(designStep->selectDesignWindoContoller(), otherWindow.get()) << "the open design is chosen at once";
    ASSERT_TRUE(waitUntil([&] { return !designStep->quickLookImage()->pixmap().isNull(); }));
    click(designStep, "nextButtonToNetPrint");
    auto *paper = waitForContent<KTNetPrintPaperSelectViewController>();
    ASSERT_NE(paper, nullptr);
    click(paper, "NomalPostcardButton");
    auto *output = waitForContent<KTNPDesignOutputViewController>();
    ASSERT_NE(output, nullptr);
    qint64 total = -1;
    QObject::connect(output->progressIndicator(), &QProgressBar::valueChanged, output,
                     [&total, output](int) { total = output->totalOutputCount(); });
    ASSERT_TRUE(orderWindowGone());
    EXPECT_EQ(total, 3) << "one design side for both addressees, two address sides";
    EXPECT_TRUE(order() == nullptr);
    ASSERT_EQ(uploads, 1);
    EXPECT_EQ(partsNamed(service.requests.last().body, "file"), 9);
}

// The paper step's back button returns to the existing design step, and
// the design step's Cancel closes the window as a back path.
TEST_F(OrderWindowTest, BackFromThePaperStepAndCancelFromTheDesignStep)
{
    openWindow(true, 1);
    auto *paper = toPaperStep();
    ASSERT_NE(paper, nullptr);
    KTNetPrintDesignSelectViewController *designStep = order()->ktnpDesignSelectViewController();
    click(paper, "BackButton");
    EXPECT_EQ(waitForContent<KTNetPrintDesignSelectViewController>(), designStep);
    EXPECT_EQ(designStep->lastTimeSelectItemTag(), KTNetPrintDesignSelectViewController::NotPrintBack);
    EXPECT_TRUE(order()->isClickCloseButton());
    click(designStep, "cancelToNetPrint");
    // The address selection opens again (and is cancelled here).
    window->printCoordinator().addressSelection().setSelectDialogRunner([](KTPSDViewController &) { return 0; });
    EXPECT_TRUE(orderWindowGone());
}

#include "NetPrintOrderWindow_test.moc"
