// The paper step on a real display with its page served by the loopback
// HTTPS print service: a mouse click on each paper button and on Back gives
// the delegate its code, the link goes to the browser only when it is a web
// address, the page follows a switch to dark, and a page of another origin
// gets no answer at all.
#include "KTNetPrint/KTNPSheet.h"
#include "KTNetPrint/KTNetPrintConfig.h"
#include "KTNetPrint/KTNetPrintStrings.h"
#include "KTNetPrint/KTNetPrintPaperSelectViewController.h"
#include "KTNetPrint/MockPrintService.h"
#include "KTNetPrintDescriptionWindow/CustomWkWebView.h"

#include "Platform/Foundation/UserDefaults.h"
#include "TestSupport/RealDisplayTest.h"
#include "TestSupport/WaitUntil.h"
#include "TestSupport/WebPageClicks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTcpServer>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

using mock_print::MockPrintService;
using mock_print::Reply;
using mock_print::Request;
using test_support::waitUntil;

namespace {

// The page as the service must provide it: one element of each class, the
// paper buttons with their picture first.
QByteArray paperPage(const QString &guide)
{
    // The only place marker in this raw text is %1 in the link's href, so arg() fills that one
    // spot with the guide address. A percent sign followed by a digit, added for instance in the
    // styles, could be taken for a marker too.
    return QStringLiteral(R"(<!DOCTYPE html><html><head><meta charset="utf-8"><style>
.button { display: block; width: 200px; height: 60px; margin: 8px; }
.darkmode { background: #222; color: #eee; }
</style></head><body>
<div class="button PhotoNewYearsCardButton"><img src="720X482L.png" width="60" height="40">写真用年賀はがき</div>
<div class="button NewYearsCardButton"><img src="720X482C.png" width="60" height="40">年賀はがき</div>
<div class="button NomalPostcardButton"><img src="720X482R.png" width="60" height="40">通常はがき</div>
<a class="Link" href="%1" style="display: block; margin: 8px;">用紙について</a>
<div class="button BackButton">戻る</div>
<div class="footer">footer</div>
</body></html>)")
        .arg(guide)
        .toUtf8();
}

// Keeps the codes in order of arrival, repeats included, so a test can compare the whole list and
// see a click that was answered twice.
class Recorder : public KTNetPrintPaperSelectViewControllerDelegate {
public:
    // Only notes the code. The step stays open after each click, Back included, and one showing
    // can serve several clicks.
    void selectButtonOfPaperSelectView(qint64 code) override { codes.append(code); }
    void cancelReloadForPaperSelectView() override { ++cancels; }
    QList<qint64> codes;
    int cancels = 0;
};

// Holds the paper step between two print services: the first serves the page the step is told to
// load, the second plays the foreign origin. Browser openings and delegate calls end up in lists
// that the tests read.
class PaperPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.isListening());
        ASSERT_TRUE(other.isListening());
        // Both services run the same serve(), but each passes its own address, so the guide link
        // in a page leads back to the service that sent it.
        service.handler = [this](const Request &r) { return serve(r, service.baseURL()); };
        other.handler = [this](const Request &r) { return serve(r, other.baseURL()); };
        set(KTNetPrintPaperSelectViewController::RevealDelayKey, 0.0);
        set(KTNetPrintConfig::PaperSelectPageKey, service.baseURL() + QStringLiteral("/paper/index.html"));
        set(KTNetPrintConfig::PaperSelectDarkImageBaseKey, service.baseURL() + QStringLiteral("/dark"));
        // Catches the addresses in a list instead of starting a browser. The function captures
        // this fixture, which is why TearDown replaces it.
        Platform::WebView::setBrowserOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
        // The step is made after the preferences are written. A test that needs another page
        // address writes the key and then makes a new step.
        step = std::make_unique<KTNetPrintPaperSelectViewController>();
        step->delegate = &recorder;
        step->resize(700, 520);
    }
    void TearDown() override
    {
        // The step goes first, while the recorder it points to and the opener still exist. The
        // palette and the preferences are shared by the whole process and are put back so that the
        // next test starts light and with no keys left over.
        step.reset();
        Platform::WebView::setBrowserOpener({});
        QApplication::setPalette(QPalette());
        for (const char *key : {KTNetPrintPaperSelectViewController::RevealDelayKey, KTNetPrintConfig::PaperSelectPageKey,
                                KTNetPrintConfig::PaperSelectDarkImageBaseKey})
            vp::UserDefaults::standard().removeObjectForKey(QString::fromLatin1(key));
    }
    static void set(const char *key, const QVariant &value)
    {
        vp::UserDefaults::standard().setObject(value, QString::fromLatin1(key));
    }

    // "/paper/index.html" is the page; "/moved" sends the view to the other
    // service's page; anything else is a picture-less 404.
    Reply serve(const Request &r, const QString &base)
    {
        Reply reply;
        reply.contentType = "text/html; charset=utf-8";
        if (r.target == "/paper/index.html") {
            reply.body = paperPage(base + QStringLiteral("/guide"));
        } else if (r.target == "/moved") {
            // Both services share a scheme, but the port is part of an origin, so this jump
            // changes the origin. The target is the second service whichever of the two answers.
            reply.body = "<script>location.replace('" + other.baseURL().toUtf8() + "/paper/index.html')</script>";
        } else {
            // The page's pictures end here too: 720X482R.png is asked for as /paper/720X482R.png
            // and gets the 404. The tests read only the src attribute, so no picture has to load.
            reply.status = 404;
            reply.body = "none";
        }
        return reply;
    }

    void showAndWaitForPage()
    {
        bool revealed = false;
        QObject::connect(step.get(), &KTNetPrintPaperSelectViewController::pageRevealed, [&] { revealed = true; });
        step->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(step.get()));
        ASSERT_TRUE(waitUntil([&] { return revealed; }));
        // Exposure is checked again after the reveal, now for the window that holds the web view,
        // because the clicks that follow are aimed at that view.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(step->wkWebView()->window()));
    }

    QVariant evaluate(const QString &script) { return evaluateInPage(step->wkWebView(), script); }
    void click(const QString &className) { clickElementOfClass(step->wkWebView(), className); }

    // Clicks Back and waits for its code: every earlier message has been
    // handled by then.
    void clickBackAndWait()
    {
        // Counting first keeps older codes from ending the wait: with two codes already there,
        // only a third one does. The assertion also guarantees that last() has an element to
        // return.
        const qsizetype before = recorder.codes.size();
        click(QStringLiteral("BackButton"));
        ASSERT_TRUE(waitUntil([&] { return recorder.codes.size() > before; }));
        EXPECT_EQ(recorder.codes.last(), PAPERSELECT_CLICK_BACK);
    }

    bool hasDarkmode(const QString &element)
    {
        // The argument is a script expression for one element, to which the class test is
        // appended: "document.body" becomes "document.body.classList.contains('darkmode')".
        return evaluate(element + QStringLiteral(".classList.contains('darkmode')")).toBool();
    }

    MockPrintService service;
    MockPrintService other;
    Recorder recorder;
    // Some tests replace this step with a new one after changing the page address, and have to set
    // its delegate and size again.
    std::unique_ptr<KTNetPrintPaperSelectViewController> step;
    QList<QUrl> opened;
};

using PaperPageOnDisplay = RealDisplayTest<PaperPage>;

TEST_F(PaperPageOnDisplay, EachPaperButtonAndBackGiveTheirCodes)
{
    showAndWaitForPage();
    EXPECT_EQ(step->wkWebView()->url().path(), QStringLiteral("/paper/index.html"));
    // Pairs each class name in the page with the code the delegate must receive for it.
    const QList<std::pair<QString, qint64>> cases = {
        {QStringLiteral("PhotoNewYearsCardButton"), PAPERSELECT_CLICK_PHOTONEWYEARSCARD},
        {QStringLiteral("NewYearsCardButton"), PAPERSELECT_CLICK_NEWYEARSCARD},
        {QStringLiteral("NomalPostcardButton"), PAPERSELECT_CLICK_NOMALPOSTCARD},
        {QStringLiteral("BackButton"), PAPERSELECT_CLICK_BACK},
    };
    for (const auto &[name, code] : cases) {
        recorder.codes.clear();
        click(name);
        ASSERT_TRUE(waitUntil([&] { return !recorder.codes.isEmpty(); })) << name.toStdString();
        // Comparing with a list of one element checks the number of codes as well as the value.
        EXPECT_EQ(recorder.codes, QList<qint64>{code}) << name.toStdString();
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(PaperPageOnDisplay, TheLinkOpensInTheBrowserOnlyWhenItIsAWebAddress)
{
    showAndWaitForPage();
    click(QStringLiteral("Link"));
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    // The guide address comes from serve(), so the expected value is the first service's base
    // followed by /guide, opened once.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(service.baseURL() + QStringLiteral("/guide"))});
    EXPECT_TRUE(recorder.codes.isEmpty());
    // The step stays on its page.
    EXPECT_EQ(step->wkWebView()->url().path(), QStringLiteral("/paper/index.html"));

    for (const QString &href : {QStringLiteral("file:///etc/passwd"), QStringLiteral("javascript:void(0)"),
                                QStringLiteral("mailto:someone@example.test")}) {
        opened.clear();
        // The href is put between single quotes in the script and must not contain one itself. The
        // closing "true" gives the script a plain result, since setAttribute returns nothing.
        evaluate(QStringLiteral("document.getElementsByClassName('Link')[0].setAttribute('href', '%1'); true").arg(href));
        click(QStringLiteral("Link"));
        // That nothing opens cannot be waited for directly. The Back click is sent after the link
        // click, so once its code is in, the link has had its turn.
        clickBackAndWait();
        EXPECT_TRUE(opened.isEmpty()) << href.toStdString();
    }
}

TEST_F(PaperPageOnDisplay, ThePageTurnsDarkAndLightWithTheAppearance)
{
    showAndWaitForPage();
    // This relies on the picture being the first child of its button in paperPage(); text or
    // markup placed differently there would make the expression name another element.
    const QString picture = QStringLiteral("document.getElementsByClassName('NomalPostcardButton')[0].firstElementChild");
    EXPECT_FALSE(hasDarkmode(QStringLiteral("document.body")));
    // getAttribute gives the text as written in the page, while the src property would give the
    // full address under /paper/.
    EXPECT_EQ(evaluate(picture + QStringLiteral(".getAttribute('src')")).toString(), QStringLiteral("720X482R.png"));

    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    QApplication::setPalette(dark);
    // Only the body is waited for. The parts and the picture are then read once, so they have to
    // change no later than the body does.
    ASSERT_TRUE(waitUntil([&] { return hasDarkmode(QStringLiteral("document.body")); }));
    for (const char *part : {"footer", "BackButton", "Link", "PhotoNewYearsCardButton"})
        EXPECT_TRUE(hasDarkmode(QStringLiteral("document.getElementsByClassName('%1')[0]").arg(QLatin1String(part)))) << part;
    // The dark picture is named by a full address built from the image base preference, here the
    // service's base plus /dark, and not relative to the page.
    EXPECT_EQ(evaluate(picture + QStringLiteral(".getAttribute('src')")).toString(),
              service.baseURL() + QStringLiteral("/dark/DK_NOMAL.png"));

    QApplication::setPalette(QPalette());
    ASSERT_TRUE(waitUntil([&] { return !hasDarkmode(QStringLiteral("document.body")); }));
    // Going back to light must restore the page's own relative text, not a full address for the
    // same picture.
    EXPECT_EQ(evaluate(picture + QStringLiteral(".getAttribute('src')")).toString(), QStringLiteral("720X482R.png"));
}

TEST_F(PaperPageOnDisplay, APageOfAnotherOriginGetsNoAnswer)
{
    set(KTNetPrintConfig::PaperSelectPageKey, service.baseURL() + QStringLiteral("/moved"));
    // Replaces the step from SetUp, which was made while the key still named the ordinary page.
    step = std::make_unique<KTNetPrintPaperSelectViewController>();
    step->delegate = &recorder;
    step->resize(700, 520);
    // Loads the view without showing it, so that the web view can be connected to before the page
    // has been shown or clicked.
    step->loadViewIfNeeded();
    QList<Platform::WebScriptMessage> dropped;
    QObject::connect(step->wkWebView(), &Platform::WebView::scriptMessageDropped,
                     [&](const Platform::WebScriptMessage &m) { dropped.append(m); });
    showAndWaitForPage();
    ASSERT_TRUE(waitUntil([&] { return step->wkWebView()->url().port() == other.baseURL().section(QLatin1Char(':'), -1).toInt(); }));
    // The address can change before the new document is read in, and the clicks need its elements.
    ASSERT_TRUE(waitUntil([&] { return evaluate(QStringLiteral("document.readyState")) == QStringLiteral("complete"); }));
    for (const QString &name : {QStringLiteral("NomalPostcardButton"), QStringLiteral("Link"), QStringLiteral("BackButton")}) {
        const qsizetype before = dropped.size();
        click(name);
        // A dropped message proves that the click reached the page and that the page sent its
        // name. Without this, the empty lists below could also mean that the clicks had missed.
        ASSERT_TRUE(waitUntil([&] { return dropped.size() > before; })) << name.toStdString();
        EXPECT_EQ(dropped.last().name, name);
    }
    EXPECT_TRUE(recorder.codes.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// A page that cannot be reached offers a retry: Retry loads it again (and
// fails again here), Cancel hands the step back to the window.
TEST_F(PaperPageOnDisplay, AFailedLoadOffersARetryAndCancelGoesBack)
{
    // A port that was free a moment ago: the connection is refused.
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        // The port has to be read while the probe listens, since a closed server reports port 0.
        // The probe closes at the end of this block and leaves nobody listening there.
        port = probe.serverPort();
    }
    set(KTNetPrintConfig::PaperSelectPageKey, QStringLiteral("https://127.0.0.1:%1/paper/index.html").arg(port));
    step = std::make_unique<KTNetPrintPaperSelectViewController>();
    step->delegate = &recorder;
    step->resize(700, 520);
    // Waits until the sheet attached to the step is a message box. The cast gives null both for no
    // sheet and for a sheet of another kind, and after a timeout the caller gets null and must
    // check it.
    auto alert = [&] {
        QMessageBox *box = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (box = qobject_cast<QMessageBox *>(KTNPAttachedSheet(step.get()))) != nullptr; }));
        return box;
    };
    // Finds the button by its translated title, which must match the whole text. A box without
    // such a button is recorded as a failure instead of passing unnoticed.
    auto press = [](QMessageBox *box, const char *title) {
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *button : box->buttons())
            if (button->text() == KTNetPrintText(title)) {
                button->click();
                return;
            }
        ADD_FAILURE() << "no button " << title;
    };
    step->loadViewIfNeeded();
    int loads = 0;
    QObject::connect(step->wkWebView(), &Platform::WebView::loadStartedAt, [&] { ++loads; });
    step->show();
    QMessageBox *first = alert();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), KTNetPrintText("KTErrorLoadWebView"));
    // Only loads started after this point count, so it does not matter how many came before: with
    // one so far, Retry has to bring the count to two.
    const int loadsBefore = loads;
    press(first, "KTNetPrintRetryButtonName");
    ASSERT_TRUE(waitUntil([&] { return loads > loadsBefore; }));
    QMessageBox *second = alert();
    // Neither the failed load nor Retry may count as a cancel; only the button pressed next does.
    EXPECT_EQ(recorder.cancels, 0);
    press(second, "KTNetPrintCancelButtonName");
    ASSERT_TRUE(waitUntil([&] { return recorder.cancels == 1; }));
    EXPECT_FALSE(step->isPageRevealed());
    EXPECT_TRUE(recorder.codes.isEmpty());
}

} // namespace
