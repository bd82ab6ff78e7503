// The message window on a real display with its real page view: pages from a
// loopback HTTPS message server, their buttons pressed by the page itself,
// the result file, the start of allowed programs, downloads through the
// digest check, pages that get no buttons, and the command tool's hand-off.
#include "Common/KVMTHtmlViewOutputFile.h"
#include "KVMT/KVHtmlViewManager.h"
#include "KVMTHtmlView/AppDelegate.h"
#include "KVMTHtmlView/KVMTHtmlViewCommon.h"
#include "KVMTHtmlView/KVMTHtmlWebViewController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/WebView/WebView.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "../Platform/Net/LoopbackHttpServer.h"
#include "../TestSupport/RealDisplayTest.h"
#include "Common/KitTestEnvironment.h"

namespace {

using kit_test::kitDir;
using kit_test::readFile;
using kit_test::writeFile;
using test_support::waitUntil;

// Wraps a body in a minimal UTF-8 document. The default title is what the close test later expects
// as the window's title.
QByteArray page(const QByteArray &body, const QByteArray &title = "Message")
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body
        + "</body></html>";
}

// The tests share this one path with the window code, so a leftover file would look like an
// answer. SetUp and TearDown both remove it.
QString resultPath() { return KVMTHtmlViewOutputFile::filePath(); }

// The download's windows, answered without a person: the save place is a
// private folder and alerts are recorded.
class QuietDownloadWindows : public KVMTDownloadUserInterface {
public:
    // The alert list is borrowed, not owned: it has to outlive every alert that can still arrive.
    explicit QuietDownloadWindows(QString folder, std::vector<KVMTDownloadAlert> *alerts)
        : m_folder(std::move(folder)), m_alerts(alerts)
    {
    }
    // Answers with a path every time, so the cancelled choice, an empty optional, does not occur
    // here. For "good.deb" the path is the folder plus "/good.deb", which is where the test looks
    // for the file.
    std::optional<QString> chooseSavePath(const QString &name) override { return m_folder + QLatin1Char('/') + name; }
    void showDownloadingWindow(const QString &, const QString &) override {}
    void updateProgress(qint64, qint64) override {}
    void updateDownloadingMessage(const QString &) override {}
    void closeDownloadingWindow() override {}
    void showAlert(KVMTDownloadAlert alert) override { m_alerts->push_back(alert); }
    void openFolder(const QString &) override {}

private:
    QString m_folder;
    std::vector<KVMTDownloadAlert> *m_alerts;
};

// Runs the window's AppDelegate inside the test process against a loopback HTTPS server. A test
// fills the pages map, calls show, presses buttons through click and waits with windowGone. After
// that the exit status, the result file, the alerts and the recorder's file tell what happened.
class MessageWindowBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isListening());
        QFile::remove(resultPath());
        QDir(kitDir()).removeRecursively();
        QDir().mkpath(kitDir());
        started = kitDir() + QStringLiteral("/started");
        // The recorder puts a bar after each argument, so the boundaries stay visible: --show and
        // "a b" become "--show|a b|". The final rename makes the file appear complete.
        ASSERT_TRUE(writeFile(kitDir() + QStringLiteral("/Recorder"),
                              "#!/bin/sh\nprintf '%s|' \"$@\" > \"" + started.toUtf8() + ".part\"\nmv \"" + started.toUtf8()
                                  + ".part\" \"" + started.toUtf8() + "\"\n",
                              true));
        // A single identifier is allowed. The AppID is also the name under which the last window
        // test looks up the stored message state, so the two have to stay equal.
        ASSERT_TRUE(writeFile(kitDir() + QStringLiteral("/KVMTDAT.plist"),
                              vp::PropertyList::write(QVariantMap{
                                  {QStringLiteral("AppID"), QStringLiteral("display.test")},
                                  {QStringLiteral("AllowedApplications"),
                                   QVariantMap{{QStringLiteral("jp.example.recorder"), QStringLiteral("Recorder")}}}})
                                  .value()));
        alerts.clear();
        // Alerts are collected instead of shown, so that no dialog waits for a person. The
        // function holds this fixture's address, which is why TearDown has to replace it.
        KVMTHtmlViewCommon::setAlertPresenter([this](const QString &message) { alerts << message; });
        server.handler = [this](const QByteArray &target) {
            testing_https::Reply reply;
            // The window adds its identifier as a query, so the lookup uses the part before the
            // question mark: "/close.html?id=m%201" finds "/close.html". Without a question mark
            // indexOf gives -1 and the whole target is used.
            const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
            // A path that was not registered, such as an icon the browser asks for by itself, gets
            // a 404. Without this check value() would turn it into an empty page with a success
            // status.
            if (!pages.contains(path)) {
                reply.status = 404;
                return reply;
            }
            reply.body = pages.value(path);
            // Only .html paths are sent as pages. Packages and the checksum list go out as plain
            // bytes.
            reply.contentType = path.endsWith(".html") ? "text/html; charset=utf-8" : "application/octet-stream";
            return reply;
        };
    }

    void TearDown() override
    {
        KVMTHtmlViewCommon::setAlertPresenter({});
        Platform::WebView::setBrowserOpener({});
        // The window goes before the result file is removed, and while the server, a member of the
        // fixture, is still there.
        delegate.reset();
        QFile::remove(resultPath());
    }

    // Starts the window on the page; true once the page has loaded.
    bool show(const QString &source, const char *placement = "center", const char *animation = "none",
              const char *title = "1")
    {
        // Assigning a new delegate destroys the previous one, so a test can show a second message.
        // Window, controller and view pointers taken before this call are no longer valid
        // afterwards.
        delegate = std::make_unique<AppDelegate>();
        // Connected before the launch, so that a finish signalled during the launch is recorded as
        // well.
        QObject::connect(delegate.get(), &AppDelegate::finished, [this](int status) { finishedWith = status; });
        // Set back after the previous delegate is gone and before the new one starts, so a status
        // from the first window cannot pass for the second one's.
        finishedWith = -1;
        // The identifier contains a space on purpose, so that its encoding shows up in the
        // requested address. The sizes are passed as texts, as on a command line.
        if (!delegate->applicationDidFinishLaunching({QStringLiteral("m 1"), source, QString::fromLatin1(placement),
                                                      QString::fromLatin1(animation), QStringLiteral("480"),
                                                      QStringLiteral("360"), QString::fromLatin1(title)}))
            return false;
        // The view exists only once the launch has succeeded, so the spy cannot be attached
        // earlier. If no load succeeds within 60 seconds, show returns false.
        QSignalSpy loaded(controller()->wkWebView(), &Platform::WebView::loadSucceeded);
        return loaded.count() > 0 || waitUntil([&] { return loaded.count() > 0; }, 60000);
    }

    // Valid only after show has made a delegate. Fetch it again after each show instead of keeping
    // the pointer.
    KVMTHtmlWebViewController *controller() const { return delegate->windowController()->contentViewController(); }

    // Runs a script in the page and waits for it to finish.
    void run(const QString &script)
    {
        // The script's answer arrives through a callback, so the wait turns the call into a
        // blocking one. A failed assertion here ends run alone, and the test that called it
        // continues.
        bool done = false;
        controller()->wkWebView()->evaluateJavaScript(script, [&](const QVariant &, const QString &) { done = true; });
        ASSERT_TRUE(waitUntil([&] { return done; }, 30000));
    }

    void click(const char *className, int index = 0)
    {
        // The index counts the elements with this class in document order from 0, so
        // click("CloseButton", 1) presses the second close button.
        run(QStringLiteral("document.getElementsByClassName('%1')[%2].click()").arg(QLatin1String(className)).arg(index));
    }

    QString url(const char *path) const { return server.baseURL() + QLatin1String(path); }

    // Any status of 0 or more means that finished was signalled, since show sets the value to -1.
    bool windowGone() { return waitUntil([&] { return finishedWith >= 0; }, 30000); }

    // Declared before the delegate and therefore destroyed after it, so a window that still exists
    // never outlives its server.
    testing_https::LoopbackHttpsServer server;
    QMap<QByteArray, QByteArray> pages;
    std::unique_ptr<AppDelegate> delegate;
    // Stays -1 while the window runs. The tests use that value to show that nothing has ended the
    // program.
    int finishedWith = -1;
    QStringList alerts;
    QString started;
};

using MessageWindow = RealDisplayTest<MessageWindowBase>;

TEST_F(MessageWindow, CloseAndAbortWriteTheResultWithTheCheckBoxAndEndTheProgram)
{
    // There are two close buttons and the test presses the second, which shows that the handler is
    // not attached to the first match alone.
    pages["/close.html"] = page("<input type=checkbox class=NoReviewCheck checked>"
                                "<button class=CloseButton>a</button><button class=CloseButton>b</button>");
    pages["/abort.html"] = page("<button class=AbortButton>x</button>");
    ASSERT_TRUE(show(url("/close.html")));
    // The page address carries the message identifier, encoded.
    EXPECT_EQ(server.targets().value(0), QByteArray("/close.html?id=m%201"));
    EXPECT_EQ(delegate->htmlWindow()->windowTitle(), QStringLiteral("Message"));
    // Quitting before the page answered is refused.
    delegate->requestTerminate();
    EXPECT_TRUE(delegate->htmlWindow()->isVisible());
    EXPECT_EQ(finishedWith, -1);
    // Now the page answers, and the end that was refused a moment ago goes through.
    click("CloseButton", 1);
    ASSERT_TRUE(windowGone());
    EXPECT_EQ(finishedWith, 0);
    EXPECT_FALSE(delegate->htmlWindow()->isVisible());
    // The user's own file: read and write for the owner, nothing for others.
    EXPECT_EQ(QFileInfo(resultPath()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    // Reading also deletes the file, so the text read after the second page can come only from
    // that page.
    KVMTHtmlViewResult result = KVMTHtmlViewOutputFile::loadHtmlViewResultFileAndDelete(true);
    EXPECT_EQ(result.resultCode, 0);
    EXPECT_TRUE(result.noReviewCheck);

    ASSERT_TRUE(show(url("/abort.html")));
    click("AbortButton");
    ASSERT_TRUE(windowGone());
    // Read as raw text to pin down the written form: both values are quoted strings, not numbers.
    // Aborting gives code 1, and a page without a check box gives "0" for it.
    const QByteArray text = readFile(resultPath());
    EXPECT_TRUE(text.contains("\"KVMTHtmlViewResultCode\": \"1\"")) << text.constData();
    EXPECT_TRUE(text.contains("\"NoReviewCheck\": \"0\"")) << text.constData();
}

TEST_F(MessageWindow, AnAppButtonStartsOnlyAnAllowedProgramWithItsArgumentList)
{
    // The buttons are pressed by position: 0 is valid, 1 has a JSON list that is not closed, 2
    // gives a program path in place of an identifier, and 3 has no identifier. The refused ones
    // ask to close and the valid one to abort, so the result code shows which button took effect.
    pages["/app.html"] = page(
        "<button class=AppButton bundleid='jp.example.recorder' param='[\"--show\", \"a b\"]' endBehavior='abort'>ok</button>"
        "<button class=AppButton bundleid='jp.example.recorder' param='[\"x\"' endBehavior='close'>bad json</button>"
        "<button class=AppButton bundleid='/bin/sh' param='[\"-c\", \"touch /tmp/x\"]' endBehavior='close'>not allowed</button>"
        "<button class=AppButton param='[]' endBehavior='close'>no id</button>");
    ASSERT_TRUE(show(url("/app.html")));
    for (int refused : {1, 2, 3}) {
        click("AppButton", refused);
        // The loop value is both the button's index and the expected number of alerts, so each
        // refused press has to add exactly one.
        ASSERT_TRUE(waitUntil([&] { return alerts.size() == refused; }, 30000)) << refused;
        EXPECT_EQ(alerts.last(), vp::localizedString(QStringLiteral("KVMTStartupAppError")));
    }
    // The end behaviour applies only after a successful start: three refused presses have neither
    // closed the window nor written a result.
    EXPECT_TRUE(delegate->htmlWindow()->isVisible());
    EXPECT_FALSE(QFile::exists(resultPath()));
    EXPECT_FALSE(QFile::exists(started));

    click("AppButton", 0);
    ASSERT_TRUE(windowGone());
    // The started program is a process of its own and may write its file after the window has
    // already ended.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(started); }, 20000));
    EXPECT_EQ(readFile(started), QByteArray("--show|a b|"));
    EXPECT_EQ(KVMTHtmlViewOutputFile::loadHtmlViewResultFileAndDelete(true).resultCode, 1);
}

TEST_F(MessageWindow, PagesOfAnotherOriginOrPlainHttpGetNoButtons)
{
    const QByteArray buttons = page("<button class=CloseButton>x</button>");
    // Host name and port belong to an origin. This link keeps the server and the port but uses the
    // name localhost, so the page behind it has a different origin from the one the window was
    // started with.
    pages["/start.html"] = page("<a id=away href='" + QByteArray("https://localhost:") + QByteArray::number(server.port())
                                + "/away.html'>away</a>");
    pages["/away.html"] = buttons;
    ASSERT_TRUE(show(url("/start.html")));
    {
        // A link in the page leads to another host of the same server: it
        // shows, but its buttons post to no one.
        QSignalSpy loaded(controller()->wkWebView(), &Platform::WebView::loadSucceeded);
        run(QStringLiteral("document.getElementById('away').click()"));
        ASSERT_TRUE(waitUntil([&] { return loaded.count() > 0; }, 60000));
        EXPECT_EQ(controller()->wkWebView()->url().host(), QStringLiteral("localhost"));
        // The spy is attached before the click, so that the dropped message cannot be missed.
        QSignalSpy dropped(controller()->wkWebView(), &Platform::WebView::scriptMessageDropped);
        click("CloseButton");
        // Waiting for the drop proves that the click was handled. Checking at once that nothing
        // had ended could succeed merely because the click was still on its way.
        ASSERT_TRUE(waitUntil([&] { return dropped.count() > 0; }, 30000));
        EXPECT_EQ(finishedWith, -1);
        EXPECT_FALSE(QFile::exists(resultPath()));
    }
    // Plain http: no buttons at all.
    testing_http::LoopbackHttpServer plain;
    // Answers every path with the page that has a close button, so the identifier added to the
    // address needs no handling here.
    plain.handler = [&](const QByteArray &) {
        testing_http::Reply reply;
        reply.body = buttons;
        reply.contentType = "text/html";
        return reply;
    };
    // This makes a new window whose own start page is plain http. The earlier case started on
    // https and navigated away.
    ASSERT_TRUE(show(QString::fromLatin1(plain.baseURL() + "/plain.html")));
    // A second spy is needed, because show has replaced the view the first one was watching.
    QSignalSpy dropped(controller()->wkWebView(), &Platform::WebView::scriptMessageDropped);
    click("CloseButton");
    ASSERT_TRUE(waitUntil([&] { return dropped.count() > 0; }, 30000));
    EXPECT_EQ(finishedWith, -1);
    EXPECT_FALSE(QFile::exists(resultPath()));
}

// Links that ask for a new window, and links inside an embedded frame, go to
// the user's browser; the message window keeps its page.
TEST_F(MessageWindow, NewWindowAndFrameLinksOpenInTheBrowser)
{
    QList<QUrl> opened;
    // Stands in for the user's browser: it records the address and reports it as opened, so
    // nothing is started on the desktop.
    Platform::WebView::setBrowserOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    // The frame comes from the same origin as the page, which is what allows the script further
    // down to reach into its document.
    pages["/links.html"] = page("<a id=blank target=_blank href='https://example.invalid/new'>new</a>"
                                "<iframe id=frame src='/frame.html'></iframe>");
    pages["/frame.html"] = page("<a id=inner href='https://example.invalid/inner'>inner</a>");
    ASSERT_TRUE(show(url("/links.html")));
    // A request shows that the frame was asked for, not that its document is ready, so the link
    // inside is polled for separately.
    ASSERT_TRUE(waitUntil([&] { return server.requestCount("/frame.html") > 0; }, 30000));
    run(QStringLiteral("document.getElementById('blank').click()"));
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }, 30000));
    EXPECT_EQ(opened.value(0), QUrl(QStringLiteral("https://example.invalid/new")));
    // The frame's document has loaded once its link is there.
    ASSERT_TRUE(waitUntil([&] {
        // Each round runs the script once. It clicks only when the link exists, and the true it
        // returns then ends the polling, so the link is not clicked a second time.
        bool found = false, done = false;
        controller()->wkWebView()->evaluateJavaScript(
            QStringLiteral("(function(){var d=document.getElementById('frame').contentDocument;"
                           "var a=d&&d.getElementById('inner');if(a){a.click();return true;}return false;})()"),
            [&](const QVariant &value, const QString &) {
                found = value.toBool();
                done = true;
            });
        // The script answers later through its callback, so this inner wait lets the answer arrive
        // before found is returned.
        waitUntil([&] { return done; }, 10000);
        return found;
    }, 30000));
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 2; }, 30000));
    EXPECT_EQ(opened.value(1), QUrl(QStringLiteral("https://example.invalid/inner")));
    EXPECT_EQ(controller()->wkWebView()->url().path(), QStringLiteral("/links.html"));
    EXPECT_TRUE(delegate->htmlWindow()->isVisible());
}

TEST_F(MessageWindow, ADownloadButtonEndsOnlyAfterAFileThatPassedTheDigestCheck)
{
    // Both packages have the same contents. Only their lines in the checksum list differ, so the
    // digest is what separates the two outcomes.
    const QByteArray file = "package contents";
    pages["/files/good.deb"] = file;
    pages["/files/bad.deb"] = file;
    // Each line holds a digest in hex, two spaces and the file name, as sha256sum writes it. The
    // 64 letters have the length of a SHA-256 digest but do not match the contents.
    pages["/files/SHA256SUMS"] = QCryptographicHash::hash(file, QCryptographicHash::Sha256).toHex() + "  good.deb\n"
        + QByteArray(64, 'a') + "  bad.deb\n";
    pages["/download.html"] = page("<button class=DownloadAppButton reqUrl='" + url("/files/bad.deb").toUtf8()
                                   + "' endBehavior='close'>bad</button><button class=DownloadAppButton reqUrl='"
                                   + url("/files/good.deb").toUtf8() + "' endBehavior='close'>good</button>");
    QTemporaryDir saved;
    std::vector<KVMTDownloadAlert> downloadAlerts;
    ASSERT_TRUE(show(url("/download.html")));
    // The controller exists only after show, and the replacement has to be in place before the
    // first click, so it is set here.
    controller()->setDownloadUserInterface(std::make_unique<QuietDownloadWindows>(saved.path(), &downloadAlerts));

    click("DownloadAppButton", 0);
    // The page takes no clicks while the download runs.
    ASSERT_TRUE(waitUntil([&] { return !controller()->view()->isEnabled(); }, 30000));
    // The two waits follow the view from disabled back to enabled. Waiting for enabled alone would
    // succeed at once, before the download had begun.
    ASSERT_TRUE(waitUntil([&] { return controller()->view()->isEnabled(); }, 30000));
    EXPECT_EQ(downloadAlerts, std::vector<KVMTDownloadAlert>{KVMTDownloadAlert::ChecksumMismatch});
    // The refused file does not stay at the chosen path, and the button's request to close has no
    // effect.
    EXPECT_FALSE(QFile::exists(saved.filePath(QStringLiteral("bad.deb"))));
    EXPECT_EQ(finishedWith, -1);
    EXPECT_FALSE(QFile::exists(resultPath()));

    // The same window is used again, so a failed download leaves the page working. This time the
    // digest matches, and closing with code 0 follows.
    click("DownloadAppButton", 1);
    ASSERT_TRUE(windowGone());
    EXPECT_EQ(readFile(saved.filePath(QStringLiteral("good.deb"))), file);
    EXPECT_EQ(KVMTHtmlViewOutputFile::loadHtmlViewResultFileAndDelete(true).resultCode, 0);
}

TEST_F(MessageWindow, TheWindowHasTheGivenSizePlaceTitleAndFade)
{
    pages["/m.html"] = page("<p>hello</p>");
    // Title flag "0" asks for a window without a frame, which is checked below through the
    // frameless hint.
    ASSERT_TRUE(show(url("/m.html"), "rightTop", "fadeIn", "0"));
    QWidget *window = delegate->htmlWindow();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window->frameGeometry().size(), QSize(480, 360));
    // Qt counts y from the top, so the upper edge is 0 here, unlike the bottom-up placement in the
    // launch arguments. On a screen 1920 wide the left edge is 1920 - 480 = 1440.
    EXPECT_EQ(window->frameGeometry().topLeft(), QPoint(screen.width() - 480, 0));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    // The animation is found as a child of the window by its object name, so renaming that object
    // would break this check and empty the later one that expects none.
    EXPECT_NE(window->findChild<QPropertyAnimation *>(QStringLiteral("fadeIn")), nullptr);
    // Closed by the user without an answer: the program ends without a result.
    window->close();
    ASSERT_TRUE(windowGone());
    // Status 1 marks an end without an answer, whereas a pressed close or abort button ends with
    // 0.
    EXPECT_EQ(finishedWith, 1);

    // "FadeIn" is not the exact word, so no animation is made and the window is fully opaque from
    // the start. "YES" counts as true and keeps the title bar.
    ASSERT_TRUE(show(url("/m.html"), "leftBottom", "FadeIn", "YES"));
    window = delegate->htmlWindow();
    // The bottom of a QRect is its top plus its height minus 1, so a window touching the lower
    // edge of a screen 1080 high has its bottom at 1079.
    EXPECT_EQ(window->frameGeometry().bottomLeft(), QPoint(0, screen.height() - 1));
    EXPECT_FALSE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window->findChild<QPropertyAnimation *>(QStringLiteral("fadeIn")), nullptr);
    EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0);
}

TEST(MessageAddress, CarriesTheEncodedIdentifier)
{
    // The slash in the identifier is encoded as well as the space, so neither can be taken for a
    // part of the address.
    EXPECT_EQ(AppDelegate::addMessageIdToSource(QStringLiteral("a b/c"), QStringLiteral("https://h/p")),
              QStringLiteral("https://h/p?id=a%20b%2Fc"));
    // An address that already has a query is extended with an ampersand; a second question mark
    // would become part of the lang value.
    EXPECT_EQ(AppDelegate::addMessageIdToSource(QStringLiteral("x"), QStringLiteral("https://h/p?lang=ja")),
              QStringLiteral("https://h/p?lang=ja&id=x"));
    // Letters outside ASCII stay readable in the returned text.
    EXPECT_EQ(AppDelegate::addMessageIdToSource(QStringLiteral("お知らせ1"), QStringLiteral("https://h/p")),
              QStringLiteral("https://h/p?id=お知らせ1"));
}

// The command tool shows a due message in the real window program and reads
// its answer back: the page presses its own close button with the box ticked.
TEST_F(MessageWindow, TheCommandToolShowsADueMessageAndKeepsItsAnswer)
{
    // The window runs in another process here, so the test cannot press its buttons. The page does
    // it itself once it has loaded.
    pages["/pages/due.html"] = page("<input type=checkbox class=NoReviewCheck checked><button class=CloseButton>x</button>"
                                    "<script>window.addEventListener('load', function() {"
                                    "document.getElementsByClassName('CloseButton')[0].click(); });</script>");
    QTemporaryDir archives;
    // Both messages cover the present date, so the dates do not hold either of them back. The
    // second page has the same path on the same port but under the name localhost.
    const QByteArray messages = "<?xml version=\"1.0\"?><pvqData><message id=\"due\" startDateTime=\"2000-01-01T00:00:00\" "
                                "endDateTime=\"2999-01-01T00:00:00\" repeatCount=\"3\" repeatSpan=\"0:0:0:0\" source=\""
        + url("/pages/due.html").toUtf8() + "\" placement=\"center\" animation=\"none\" width=\"400\" height=\"300\" "
                                            "hasWindowTitle=\"1\"/><message id=\"elsewhere\" startDateTime=\"2000-01-01T00:00:00\" "
                                            "endDateTime=\"2999-01-01T00:00:00\" source=\"https://localhost:"
        + QByteArray::number(server.port()) + "/pages/due.html\"/></pvqData>";
    // The file is named like an archive but holds the XML itself, because the replacement tool
    // below copies it without unpacking.
    ASSERT_TRUE(writeFile(archives.filePath(QStringLiteral("list.zip")), messages));
    // The download tool is a stand-in here (it has tests of its own); the window is the real program.
    ASSERT_TRUE(writeFile(kitDir() + QStringLiteral("/PVQDownload"),
                          "#!/bin/sh\ncp \"" + archives.path().toUtf8() + "/${1##*/}\" \"${2}pvqdata.xml\"\n", true));
    ASSERT_TRUE(QFile::link(QStringLiteral(VP_KVMTHTMLVIEW), kitDir() + QStringLiteral("/KVMTHtmlView")));
    // Under the address sanitizer the window program's page view needs what
    // this program's test main gives its own (see WebEngineTestMain.cpp).
    const QByteArray asan = qgetenv("ASAN_OPTIONS");
    // Options already set are kept, with a colon between them and the new one. Processes started
    // from here on inherit the result.
    qputenv("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "new_delete_type_mismatch=0");
    vp::UserDefaults state(KVHtmlViewManager::stateSuiteName(QStringLiteral("display.test")));
    // The count and the wish not to see a message again are stored outside the kit folder that
    // SetUp empties. An entry left by an earlier run would change what is shown and counted.
    state.removeObjectForKey(QStringLiteral("due"));
    state.synchronize();

    // Starts as true, so that the false expected below must have been set by the call.
    bool abort = true;
    const vp::Error error = kit_test::serving([&] {
        return KVHtmlViewManager::showPVQViewProc({{QStringLiteral("message"), url("/list.zip")}}, &abort);
    });
    EXPECT_FALSE(abort);
    // The second message's page is on another server: it is not shown, and that is reported.
    EXPECT_EQ(error.code(), 7);
    // The message allows three repeats, but one run of the tool shows it once.
    EXPECT_EQ(server.requestCount("/pages/due.html?id=due"), 1);
    EXPECT_EQ(server.requestCount("/pages/due.html?id=elsewhere"), 0);
    // A new object reads what was stored, since the one made before the call might still hold its
    // older values.
    vp::UserDefaults reread(KVHtmlViewManager::stateSuiteName(QStringLiteral("display.test")));
    const QVariantMap shown = reread.dictionaryForKey(QStringLiteral("due"));
    EXPECT_EQ(shown.value(QStringLiteral("count")).toInt(), 1);
    // The ticked box travelled from the page through the result file into the stored state.
    EXPECT_TRUE(shown.value(QStringLiteral("noMore")).toBool());
    // The tool has consumed the answer, so the next run cannot mistake it for a new one.
    EXPECT_FALSE(QFile::exists(resultPath()));
}

// The kit's private folders, and the loopback server's own certificate
// accepted by the page views (the window programs started here inherit it).
// The page views read their flags when the first page is made, after this.
class KitEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        kit_test::applyEnvironment();
        // The flag is added to those already set. It stands in the environment, so it reaches the
        // window processes started by the tool as well as the views in this program.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --ignore-certificate-errors");
    }
};

// Initialising this constant registers the environment before main runs, which is early enough for
// the first test. GoogleTest takes ownership of the object, so it must not be deleted here.
const ::testing::Environment *const kitEnvironment = ::testing::AddGlobalTestEnvironment(new KitEnvironment);

} // namespace
