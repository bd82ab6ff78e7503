// The web view with real pages: messages posted by pages reach their named
// handlers with the frame they came from, user scripts run in the frames
// asked for, scripts give back values and errors, navigation hooks decide,
// and the restriction drops messages from frames and origins not allowed.
#include "Platform/WebView/WebView.h"

#include "Platform/Net/LoopbackHttpServer.h"
#include "TestSupport/WaitUntil.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Platform;
using test_support::waitUntil;

namespace {

// Runs a real WebView against pages written to a temporary folder or served from local servers,
// and checks what comes back through its signals and callbacks. SetUp wires the view to counters
// and lists in the fixture: finished loads, load failures, and addresses handed to the browser;
// messages are added once a test calls record. The helpers start asynchronous work and wait for
// its result to show in that state, so a test reads as plain sequential steps. The lists fill up
// over a whole test, so a test with several rounds clears them before it starts the next.
class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        view = std::make_unique<WebView>();
        view->resize(640, 480);
        view->show();
        QObject::connect(view.get(), &WebView::loadSucceeded, [this](const QUrl &) { ++loads; });
        QObject::connect(view.get(), &WebView::loadFailedWith, [this](const WebLoadError &e) { failures.append(e); });
        // The opener is set on the class, not on this view. It notes the address and reports
        // success, so no real browser starts during a test.
        WebView::setBrowserOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }
    void TearDown() override
    {
        // The opener captures this fixture and would outlive it, so it is taken off before the
        // fixture goes.
        WebView::setBrowserOpener({});
        // Members are destroyed in reverse order, so without this the lists that the view's
        // callbacks append to would go before the view itself.
        view.reset();
    }

    // Writes a page and gives back its full path, in the test's own folder unless another is
    // named. A file of the same name is overwritten. The data is flushed when the QFile closes on
    // return, so the page can be loaded straight away. A failed open fails the test but still
    // returns the path.
    QString write(const QString &name, const QByteArray &html, const QString &folder = QString())
    {
        const QString base = folder.isEmpty() ? dir.path() : folder;
        QDir().mkpath(base);
        QFile file(base + QLatin1Char('/') + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html);
        return file.fileName();
    }

    // True when a load finished after this call, false on a failure or when the time runs out. The
    // failures list must be empty on entry, since an older entry ends the wait at once.
    bool loadAndWait(const QUrl &url)
    {
        const int before = loads;
        view->loadUrl(url);
        // The wait ends on success or failure; the second comparison tells them apart. With 2
        // loads before, a good load makes it 3 and gives true, while a failure leaves it at 2 and
        // gives false.
        return waitUntil([&] { return loads > before || !failures.isEmpty(); }) && loads > before;
    }

    // Turns the callback form into a plain call by waiting until the callback has run. The error
    // text is overwritten on success too, so a string used for several scripts holds the outcome
    // of the latest one.
    QVariant evaluate(const QString &script, QString *error = nullptr)
    {
        bool done = false;
        QVariant value;
        view->evaluateJavaScript(script, [&](const QVariant &v, const QString &e) {
            value = v;
            if (error)
                *error = e;
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return value;
    }

    // Messages of every recorded name go into the one list in order of arrival; a test with
    // several names tells them apart by the message's name.
    void record(const QString &name)
    {
        view->addScriptMessageHandler(name, [this](const WebScriptMessage &m) { messages.append(m); });
    }

    // Declared before the view so that it is destroyed after it; the folder and its pages are
    // deleted with it.
    QTemporaryDir dir;
    std::unique_ptr<WebView> view;
    int loads = 0;
    QList<WebLoadError> failures;
    QList<WebScriptMessage> messages;
    QList<QUrl> opened;
};

TEST_F(WebViewTest, PagePostsMessagesToNamedHandlers)
{
    record(QStringLiteral("Tap"));
    const QUrl page = QUrl::fromLocalFile(write(QStringLiteral("page.html"), "<html><body><p>x</p></body></html>"));
    ASSERT_TRUE(loadAndWait(page));

    EXPECT_EQ(evaluate(QStringLiteral("typeof window.webkit.messageHandlers.Tap.postMessage")).toString(),
              QStringLiteral("function"));
    // A name without a handler is absent from the object, so a page can check for a handler before
    // it posts.
    EXPECT_EQ(evaluate(QStringLiteral("typeof window.webkit.messageHandlers.Other")).toString(),
              QStringLiteral("undefined"));

    // The body is JavaScript source, pasted into the call as it stands, which is why undefined can
    // be a case beside the JSON-like values.
    struct Case {
        const char *body;
        QVariant expected;
    };
    // Numbers arrive as doubles, also inside lists, and both null and undefined arrive as an
    // invalid QVariant.
    const QList<Case> cases = {
        {"\"\"", QVariant(QString(""))},
        {"\"https://example.invalid/x?a=1\"", QVariant(QStringLiteral("https://example.invalid/x?a=1"))},
        {"\"日本語\"", QVariant(QStringLiteral("日本語"))},
        {"42", QVariant(42.0)},
        {"true", QVariant(true)},
        {"null", QVariant()},
        {"undefined", QVariant()},
        {"[1, \"two\"]", QVariant(QVariantList{1.0, QStringLiteral("two")})},
    };
    for (const Case &c : cases) {
        messages.clear();
        evaluate(QStringLiteral("window.webkit.messageHandlers.Tap.postMessage(%1)").arg(QString::fromUtf8(c.body)));
        // evaluate waits for the script's own result only; the message comes by a separate
        // callback and needs its own wait.
        ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); })) << c.body;
        const WebScriptMessage &m = messages.first();
        EXPECT_EQ(m.name, QStringLiteral("Tap"));
        EXPECT_EQ(m.body, c.expected) << c.body;
        // Validity is compared separately so that an empty string, which is a valid value, cannot
        // pass for null, which is not.
        EXPECT_EQ(m.body.isValid(), c.expected.isValid()) << c.body;
        EXPECT_TRUE(m.mainFrame);
        EXPECT_EQ(m.frameUrl, page);
        // The origin of a local page has no path, unlike frameUrl, which names the exact file.
        EXPECT_EQ(m.origin, QStringLiteral("file://"));
    }

    messages.clear();
    // An object arrives as a map. The value of param is a string that looks like JSON, and it has
    // to stay a string and not become a list.
    evaluate(QStringLiteral("window.webkit.messageHandlers.Tap.postMessage({bundleid: 'a.b', param: '[\"x\"]'})"));
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
    const QVariantMap map = messages.first().body.toMap();
    EXPECT_EQ(map.value(QStringLiteral("bundleid")).toString(), QStringLiteral("a.b"));
    EXPECT_EQ(map.value(QStringLiteral("param")).toString(), QStringLiteral("[\"x\"]"));
}

TEST_F(WebViewTest, PageCannotForgeTheFrameOrReplaceTheHandlers)
{
    record(QStringLiteral("Tap"));
    WebSecurityPolicy policy;
    policy.restrictToAllowedOrigins = true;
    // The page's own folder is allowed, so the restriction itself does not drop the message
    // expected below.
    policy.allowedFileFolders = {dir.path()};
    view->setSecurityPolicy(policy);
    ASSERT_TRUE(loadAndWait(QUrl::fromLocalFile(write(QStringLiteral("p.html"), "<html><body></body></html>"))));

    // Replacing the handler object, or reaching for the channel that only the
    // relay's world sees, changes nothing.
    evaluate(QStringLiteral("try { window.webkit.messageHandlers = {}; } catch (e) {}"
                            "try { window.webkit.messageHandlers.Tap.postMessage = function () {}; } catch (e) {}"));
    EXPECT_EQ(evaluate(QStringLiteral("typeof qt")).toString(), QStringLiteral("undefined"));
    // Had the page's empty function taken the place of postMessage, this text would be lost and
    // the wait below would run out.
    evaluate(QStringLiteral("window.webkit.messageHandlers.Tap.postMessage('still')"));
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages.first().body.toString(), QStringLiteral("still"));
}

TEST_F(WebViewTest, UserScriptsRunWhenTheDocumentIsParsedInTheFramesAskedFor)
{
    record(QStringLiteral("Main"));
    record(QStringLiteral("All"));
    // The text posted is the ready state and the number of elements of class late. That element
    // stands after both iframes, so a count of 1 means the parser got past them.
    view->addUserScript(QStringLiteral("window.webkit.messageHandlers.Main.postMessage(document.readyState + ' '"
                                       " + document.getElementsByClassName('late').length)"),
                        WebUserScriptFrames::MainFrameOnly);
    view->addUserScript(QStringLiteral("window.webkit.messageHandlers.All.postMessage(String(window.top === window))"),
                        WebUserScriptFrames::AllFrames);
    write(QStringLiteral("frame.html"), "<html><body>frame</body></html>");
    ASSERT_TRUE(loadAndWait(QUrl::fromLocalFile(write(
        QStringLiteral("page.html"),
        "<html><body><iframe src=\"frame.html\"></iframe><iframe srcdoc=\"<p>x</p>\"></iframe><p class=\"late\">end</p></body></html>"))));

    // Four messages are due: one from the main-frame script and three from the other, which runs
    // in the page, in the iframe with a file and in the one with inline content.
    ASSERT_TRUE(waitUntil([&] { return messages.size() >= 4; }));
    QStringList main, all;
    for (const WebScriptMessage &m : std::as_const(messages)) {
        if (m.name == QLatin1String("Main")) {
            main.append(m.body.toString());
            EXPECT_TRUE(m.mainFrame);
        } else {
            // Joins what the script itself saw (is it the top window?) with the view's mainFrame
            // flag, so a disagreement would show as "true sub" or "false main".
            all.append(m.body.toString() + (m.mainFrame ? QStringLiteral(" main") : QStringLiteral(" sub")));
        }
    }
    // The whole document was there (the element after the frame), and the
    // main-frame script ran once only.
    EXPECT_EQ(main, QStringList{QStringLiteral("interactive 1")});
    // Frames may report in any order, so the texts are sorted before they are compared.
    all.sort();
    EXPECT_EQ(all, (QStringList{QStringLiteral("false sub"), QStringLiteral("false sub"), QStringLiteral("true main")}));
}

TEST_F(WebViewTest, EvaluatedScriptsGiveValuesAndErrors)
{
    ASSERT_TRUE(loadAndWait(QUrl::fromLocalFile(write(QStringLiteral("p.html"), "<html><body id=\"b\"></body></html>"))));
    QString error;
    EXPECT_EQ(evaluate(QStringLiteral("1 + 2"), &error).toInt(), 3);
    EXPECT_TRUE(error.isEmpty());
    // Declarations land in the page's global scope, as in a page script.
    evaluate(QStringLiteral("var kept = 'v'; function twice(x) { return x * 2; }"));
    // Uses both declarations of the script before: twice(4) is 8, and joined to the text 'v' it
    // gives "v8".
    EXPECT_EQ(evaluate(QStringLiteral("kept + twice(4)")).toString(), QStringLiteral("v8"));
    EXPECT_EQ(evaluate(QStringLiteral("document.body.id")).toString(), QStringLiteral("b"));

    // getElementById gives null for a missing id, so reading classList throws. The value must then
    // be invalid and the error must begin with the exception's type.
    const QVariant failed = evaluate(QStringLiteral("document.getElementById('missing').classList.add('x')"), &error);
    EXPECT_FALSE(failed.isValid());
    EXPECT_TRUE(error.startsWith(QLatin1String("TypeError"))) << error.toStdString();
    evaluate(QStringLiteral("throw new Error('boom')"), &error);
    EXPECT_TRUE(error.contains(QLatin1String("boom"))) << error.toStdString();
}

TEST_F(WebViewTest, NavigationHookAllowsCancelsOrHandsLinksToTheBrowser)
{
    const QUrl second = QUrl::fromLocalFile(write(QStringLiteral("second.html"), "<html><body>2</body></html>"));
    const QUrl first = QUrl::fromLocalFile(write(
        QStringLiteral("first.html"),
        "<html><body><a id=\"local\" href=\"second.html\">s</a>"
        "<a id=\"web\" href=\"https://example.invalid/info?x=1\">w</a></body></html>"));

    // expectedPage is where the view stands after the click, and expectedOpened is what the
    // browser opener was given by then.
    struct Case {
        const char *link;
        WebNavigationPolicy policy;
        QUrl expectedPage;
        QList<QUrl> expectedOpened;
    };
    const QList<Case> cases = {
        {"local", WebNavigationPolicy::Allow, second, {}},
        {"local", WebNavigationPolicy::Cancel, first, {}},
        {"web", WebNavigationPolicy::OpenInBrowser, first, {QUrl(QStringLiteral("https://example.invalid/info?x=1"))}},
        // Only web addresses go to the browser.
        {"local", WebNavigationPolicy::OpenInBrowser, first, {}},
    };
    for (const Case &c : cases) {
        QList<WebNavigationAction> actions;
        // Needed before the reload: the decider of the round before refers to that round's actions
        // list, which is gone by now, and its policy might cancel this load.
        view->setNavigationDecider([](const WebNavigationAction &) { return WebNavigationPolicy::Allow; });
        ASSERT_TRUE(loadAndWait(first));
        opened.clear();
        view->setNavigationDecider([&](const WebNavigationAction &a) {
            actions.append(a);
            return c.policy;
        });
        // Taken after the first page has loaded, so that a higher count means the click itself led
        // to a page.
        const int before = loads;
        evaluate(QStringLiteral("document.getElementById('%1').click()").arg(QLatin1String(c.link)));
        ASSERT_TRUE(waitUntil([&] { return !actions.isEmpty(); })) << c.link;
        // Just the allowed link leads to a new load to wait for. In the other rounds the view must
        // still be on the first page once the decider has been asked.
        if (c.expectedPage == second) {
            ASSERT_TRUE(waitUntil([&] { return loads > before; }));
        }
        EXPECT_EQ(view->url(), c.expectedPage) << c.link << int(c.policy);
        EXPECT_EQ(opened, c.expectedOpened) << c.link << int(c.policy);
        EXPECT_EQ(actions.first().type, WebNavigationType::LinkActivated);
        EXPECT_TRUE(actions.first().mainFrame);
    }
}

TEST_F(WebViewTest, NewWindowRequestsGoWhereTheHandlerSays)
{
    ASSERT_TRUE(loadAndWait(QUrl::fromLocalFile(write(QStringLiteral("p.html"), "<html><body></body></html>"))));
    // No handler: nothing opens anywhere.
    evaluate(QStringLiteral("window.open('https://example.invalid/a')"));
    QList<QUrl> asked;
    view->setNewWindowHandler([&](const QUrl &url) {
        asked.append(url);
        return WebNavigationPolicy::OpenInBrowser;
    });
    evaluate(QStringLiteral("window.open('https://example.invalid/b')"));
    ASSERT_TRUE(waitUntil([&] { return !asked.isEmpty(); }));
    // Both lists hold address b alone, which also shows that a, requested before there was a
    // handler, was neither opened nor kept for later.
    EXPECT_EQ(asked, QList<QUrl>{QUrl(QStringLiteral("https://example.invalid/b"))});
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.invalid/b"))});
}

// Needs no view or page because openInBrowser is called on the class, so the test sets and removes
// an opener of its own.
TEST(WebViewBrowser, OnlyWebAddressesAreHandedToTheBrowser)
{
    QList<QUrl> opened;
    WebView::setBrowserOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    // QUrl lowers the case of the scheme, so HTTPS counts as https. An address without a host is
    // refused even when its scheme is a web one.
    const QList<std::pair<const char *, bool>> cases = {
        {"https://example.invalid/page", true},
        {"http://example.invalid/page", true},
        {"HTTPS://example.invalid/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@example.invalid", false},
        {"ftp://example.invalid/x", false},
        {"https:///nohost", false},
        {"", false},
    };
    for (const auto &[text, expected] : cases) {
        opened.clear();
        EXPECT_EQ(WebView::openInBrowser(QUrl(QString::fromLatin1(text))), expected) << text;
        // The return value alone would not show whether the opener ran; the count shows one call
        // for an accepted address and none for a refused one.
        EXPECT_EQ(opened.size(), expected ? 1 : 0) << text;
    }
    // The opener refers to the local list, so it must be removed before the list goes out of
    // scope.
    WebView::setBrowserOpener({});
}

TEST_F(WebViewTest, RestrictionDeliversOnlyMainFramesOfAllowedOrigins)
{
    testing_http::LoopbackHttpServer allowed, other;
    ASSERT_TRUE(allowed.isListening() && other.isListening());
    // This frame's address is absolute and belongs to the second server. The page's other iframe
    // has a relative address and so comes from whichever server sent the page.
    const QByteArray frame = other.baseURL() + "/frame.html";
    allowed.handler = [frame](const QByteArray &target) {
        testing_http::Reply reply;
        reply.contentType = "text/html";
        reply.body = target.startsWith("/frame")
                         ? "<html><body>own frame</body></html>"
                         : "<html><body><iframe src=\"" + frame + "\"></iframe><iframe src=\"/frame.html\"></iframe></body></html>";
        return reply;
    };
    // The second server gives the same pages, so the two main pages differ in origin and not in
    // content.
    other.handler = allowed.handler;

    record(QStringLiteral("Hello"));
    // Running in every frame, this makes a page send three messages per load: one from the main
    // frame and one from each of its two iframes.
    view->addUserScript(QStringLiteral("window.webkit.messageHandlers.Hello.postMessage(location.href)"),
                        WebUserScriptFrames::AllFrames);
    QList<WebScriptMessage> dropped;
    QObject::connect(view.get(), &WebView::scriptMessageDropped,
                     [&](const WebScriptMessage &m) { dropped.append(m); });
    WebSecurityPolicy policy;
    policy.restrictToAllowedOrigins = true;
    policy.allowedOrigins = {QString::fromLatin1(allowed.baseURL())};
    view->setSecurityPolicy(policy);

    // A page of the allowed origin: its main frame is heard; its frames, from
    // its own origin or another, are not.
    ASSERT_TRUE(loadAndWait(QUrl(QString::fromLatin1(allowed.baseURL() + "/index.html"))));
    // Heard and dropped messages are added up, so the wait lasts until all three frames are
    // accounted for, however they were sorted. One heard and two dropped is the expected split.
    ASSERT_TRUE(waitUntil([&] { return messages.size() + dropped.size() >= 3; }));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().mainFrame);
    EXPECT_EQ(messages.first().origin, QString::fromLatin1(allowed.baseURL()));
    ASSERT_EQ(dropped.size(), 2);
    for (const WebScriptMessage &m : std::as_const(dropped))
        EXPECT_FALSE(m.mainFrame);

    // The same page from an origin not on the list: nothing is heard.
    messages.clear();
    dropped.clear();
    ASSERT_TRUE(loadAndWait(QUrl(QString::fromLatin1(other.baseURL() + "/index.html"))));
    // This time the main frame is dropped as well, so all three messages must turn up here.
    ASSERT_TRUE(waitUntil([&] { return dropped.size() >= 3; }));
    EXPECT_TRUE(messages.isEmpty());

    // Without the restriction every frame is heard, each with its own address.
    view->setSecurityPolicy(WebSecurityPolicy());
    messages.clear();
    ASSERT_TRUE(loadAndWait(QUrl(QString::fromLatin1(other.baseURL() + "/index.html"))));
    ASSERT_TRUE(waitUntil([&] { return messages.size() >= 3; }));
    int subframes = 0;
    for (const WebScriptMessage &m : std::as_const(messages))
        subframes += m.mainFrame ? 0 : 1;
    EXPECT_EQ(subframes, 2);
}

TEST_F(WebViewTest, RestrictionOpensOnlyWebAddressesAndTheProgramsOwnFiles)
{
    const QString own = dir.path() + QStringLiteral("/own");
    const QString elsewhere = dir.path() + QStringLiteral("/elsewhere");
    const QUrl outside = QUrl::fromLocalFile(write(QStringLiteral("x.html"), "<html><body>x</body></html>", elsewhere));
    const QUrl page = QUrl::fromLocalFile(write(
        QStringLiteral("index.html"),
        "<html><body><a id=\"out\" href=\"" + outside.toEncoded() + "\">o</a></body></html>", own));
    // allowedOrigins stays empty, yet web addresses are allowed below: that list decides whose
    // messages are heard, not which web pages may open.
    WebSecurityPolicy policy;
    policy.restrictToAllowedOrigins = true;
    policy.allowedFileFolders = {own};
    view->setSecurityPolicy(policy);

    // The address with /../ begins with the allowed folder's path but leads out of it, so
    // comparing the start of the text is not enough; the path has to be resolved first.
    const QList<std::pair<QUrl, bool>> cases = {
        {QUrl(QStringLiteral("https://example.invalid/")), true},
        {QUrl(QStringLiteral("http://127.0.0.1:8080/a")), true},
        {page, true},
        {outside, false},
        {QUrl::fromLocalFile(own + QStringLiteral("/../elsewhere/x.html")), false},
        {QUrl(QStringLiteral("javascript:alert(1)")), false},
        {QUrl(QStringLiteral("data:text/html,<p>x</p>")), false},
        {QUrl(QStringLiteral("ftp://example.invalid/")), false},
    };
    for (const auto &[url, expected] : cases)
        EXPECT_EQ(view->isAllowedPage(url), expected) << url.toString().toStdString();

    // A link of the program's page to a file outside its folder goes nowhere.
    record(QStringLiteral("Tap"));
    ASSERT_TRUE(loadAndWait(page));
    evaluate(QStringLiteral("document.getElementById('out').click()"));
    // Posted after the click: its arrival with the first page's address shows that this page is
    // still loaded and still heard.
    evaluate(QStringLiteral("window.webkit.messageHandlers.Tap.postMessage('after')"));
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(view->url(), page);
    EXPECT_EQ(messages.first().frameUrl, page);

    // With a default policy the restriction is off, and the same outside file is allowed.
    view->setSecurityPolicy(WebSecurityPolicy());
    EXPECT_TRUE(view->isAllowedPage(outside));
}

TEST_F(WebViewTest, DraggedFilesAreRefused)
{
    ASSERT_TRUE(loadAndWait(QUrl::fromLocalFile(write(QStringLiteral("p.html"), "<html><body></body></html>"))));
    ASSERT_TRUE(view->refusesDrops());
    // Input goes to the view's focus proxy when it has one, so the drop is tried there; otherwise
    // the view itself is used.
    QWidget *content = view->focusProxy() ? view->focusProxy() : view.get();
    EXPECT_FALSE(content->acceptDrops());
    QMimeData data;
    // The dragged file is the very page on show, which exists and could be loaded, so a refusal
    // cannot be due to a bad file.
    data.setUrls({QUrl::fromLocalFile(dir.path() + QStringLiteral("/p.html"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Starts the event as not accepted, so that an accepted state afterwards could only come from
    // a widget that took the drag.
    enter.setAccepted(false);
    QCoreApplication::sendEvent(content, &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(WebViewTest, LoadFailuresAreReported)
{
    view->loadUrl(QUrl::fromLocalFile(dir.path() + QStringLiteral("/missing.html")));
    ASSERT_TRUE(waitUntil([&] { return !failures.isEmpty(); }));
    EXPECT_TRUE(failures.first().provisional);
    // A failed load must not also be announced as a success.
    EXPECT_EQ(loads, 0);

    // A server that never answers: the load's own time-out ends it.
    testing_http::LoopbackHttpServer silent;
    silent.handler = [](const QByteArray &) {
        testing_http::Reply reply;
        reply.neverAnswer = true;
        return reply;
    };
    // Without this the failure from the missing file would end the next wait at once, and the
    // checks would look at the wrong entry.
    failures.clear();
    view->loadUrl(QUrl(QString::fromLatin1(silent.baseURL() + "/slow.html")), 300);
    ASSERT_TRUE(waitUntil([&] { return !failures.isEmpty(); }));
    EXPECT_EQ(failures.first().code, -1001);
    EXPECT_TRUE(failures.first().provisional);
}

} // namespace
