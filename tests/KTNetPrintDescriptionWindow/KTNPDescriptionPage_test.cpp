// The print-order description page as the program ships it, clicked with the
// mouse on a real display: each button reaches the delegate with its code,
// each explanatory link goes to the browser only, the page shows only once
// its colours are set, and it follows a switch between light and dark.
#include "KTNetPrintDescriptionWindow/CustomWkWebView.h"
#include "KTNetPrintDescriptionWindow/KTNPDescriptionViewController.h"

#include "Platform/Foundation/UserDefaults.h"
#include "TestSupport/RealDisplayTest.h"
#include "TestSupport/WaitUntil.h"
#include "TestSupport/WebPageClicks.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

using test_support::waitUntil;

namespace {

// Stores each code as it comes and leaves the page alone, so a test can go on clicking after Back.
class Recorder : public KTNPDescriptionViewControllerDelegate {
public:
    void selectButtonOfDescriptionView(int64_t code) override { codes.append(code); }
    QList<int64_t> codes;
};

// Holds a controller that shows the page from the program's resources, with a recorder as delegate
// and a list in place of the browser.
class DescriptionPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Written before the controller is made. With a delay of 0 the tests do not have to sit
        // out the pause before the page is shown.
        vp::UserDefaults::standard().setDouble(0, QString::fromLatin1(KTNPDescriptionViewController::RevealDelayKey));
        Platform::WebView::setBrowserOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
        const QUrl page = KTNPDescriptionViewController::defaultPageURL();
        // A failure here ends SetUp before a controller exists. The test body is then skipped, but
        // TearDown still runs, where reset() on an empty pointer does nothing.
        ASSERT_TRUE(page.isLocalFile()) << "the page is missing from the resources";
        controller = std::make_unique<KTNPDescriptionViewController>(page);
        controller->setDelegate(&recorder);
        controller->resize(760, 560);
    }
    void TearDown() override
    {
        // The controller is destroyed before the opener and the palette change, so it neither sees
        // the palette switch nor outlives the recorder it was given.
        controller.reset();
        Platform::WebView::setBrowserOpener({});
        QApplication::setPalette(QPalette());
    }

    void showAndWaitForPage()
    {
        bool revealed = false;
        QObject::connect(controller.get(), &KTNPDescriptionViewController::pageRevealed, [&] { revealed = true; });
        controller->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller.get()));
        ASSERT_TRUE(waitUntil([&] { return revealed; }));
        // The web view's window is checked after the reveal, since the mouse clicks need it on the
        // display.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->wkWebView()->window()));
    }

    QVariant evaluate(const QString &script) { return evaluateInPage(controller->wkWebView(), script); }
    // A real click in the middle of the element (index-th of the class).
    void click(const QString &className, int index = 0)
    {
        clickElementOfClass(controller->wkWebView(), className, index);
    }

    // What the display shows of the controller, left in the build folder.
    void saveScreenshot(const QString &name)
    {
        // Lets the event loop run for a moment so that the latest colours and pictures are painted
        // before the grab.
        QTest::qWait(300);
        QDir().mkpath(QStringLiteral(VP_SCREENSHOT_DIR));
        QScreen *screen = controller->screen();
        const QPoint origin = controller->mapToGlobal(QPoint(0, 0));
        // Window 0 stands for the whole screen, so the controller's part is cut out by its global
        // corner and its size. No test compares anything with the saved picture.
        screen->grabWindow(0, origin.x(), origin.y(), controller->width(), controller->height())
            .save(QStringLiteral(VP_SCREENSHOT_DIR "/") + name);
    }

    // Takes a script expression that names one element, not a CSS selector, and appends the class
    // test to it.
    bool hasDarkmode(const QString &selectorScript)
    {
        return evaluate(selectorScript + QStringLiteral(".classList.contains('darkmode')")).toBool();
    }

    Recorder recorder;
    std::unique_ptr<KTNPDescriptionViewController> controller;
    QList<QUrl> opened;
};

using DescriptionPageOnDisplay = RealDisplayTest<DescriptionPage>;

TEST_F(DescriptionPageOnDisplay, ButtonsReachTheDelegateWithTheirCodes)
{
    showAndWaitForPage();
    // SelfButton comes after BackButton on purpose or not, but it works only because the recorder
    // does not close the page on Back.
    const QList<std::pair<QString, int64_t>> cases = {
        {QStringLiteral("ConvenienceButton"), SELECT_CONVENIENCEBUTTON},
        {QStringLiteral("OrderButton"), SELECT_ORDERBUTTON},
        {QStringLiteral("BackButton"), SELECT_BACKBUTTON},
        {QStringLiteral("SelfButton"), SELECT_SELFBUTTON},
    };
    for (const auto &[name, code] : cases) {
        recorder.codes.clear();
        click(name);
        ASSERT_TRUE(waitUntil([&] { return !recorder.codes.isEmpty(); })) << name.toStdString();
        EXPECT_EQ(recorder.codes, QList<int64_t>{code}) << name.toStdString();
    }
    EXPECT_TRUE(opened.isEmpty());
    // A button may only send its message. Had one also followed a link, the address would no
    // longer be the one the controller was loaded with.
    EXPECT_EQ(controller->wkWebView()->url(), controller->webViewUrl());
}

TEST_F(DescriptionPageOnDisplay, LinksOpenInTheBrowserOnly)
{
    showAndWaitForPage();
    for (const QString &name : {QStringLiteral("Sending"), QStringLiteral("PrintFlow"), QStringLiteral("Notice"),
                                QStringLiteral("Term")}) {
        opened.clear();
        // The href property gives the full address as the engine resolved it. Reading it from the
        // page lets the shipped addresses change without a change here.
        const QUrl href(evaluate(QStringLiteral("document.getElementsByClassName('%1')[0].href").arg(name)).toString());
        // This also stops the test when the element or its link is missing, because an empty
        // address has no scheme.
        ASSERT_EQ(href.scheme(), QStringLiteral("https")) << name.toStdString();
        click(name);
        ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); })) << name.toStdString();
        // The list was cleared before the click, so one click must give exactly one opening, with
        // the address unchanged.
        EXPECT_EQ(opened, QList<QUrl>{href}) << name.toStdString();
    }
    // The page itself stayed, and no button code came.
    EXPECT_TRUE(recorder.codes.isEmpty());
    EXPECT_EQ(controller->wkWebView()->url(), controller->webViewUrl());
}

TEST_F(DescriptionPageOnDisplay, OnlyTheFirstElementOfAClassIsWired)
{
    showAndWaitForPage();
    // The new element is placed at the end of the content, after the page's own OrderButton, which
    // makes it index 1 of its class. The text and padding give the mouse an area to hit.
    evaluate(QStringLiteral("var extra = document.createElement('div'); extra.className = 'button OrderButton';"
                            "extra.textContent = 'extra'; extra.style.padding = '20px';"
                            "document.getElementsByClassName('content')[0].appendChild(extra); true"));
    click(QStringLiteral("OrderButton"), 1);
    // A click that is wired comes back: it shows the extra one was not.
    click(QStringLiteral("BackButton"));
    ASSERT_TRUE(waitUntil([&] { return !recorder.codes.isEmpty(); }));
    // An answer from the extra element would have come first and left two codes in the list, the
    // order code and then the back code.
    EXPECT_EQ(recorder.codes, QList<int64_t>{SELECT_BACKBUTTON});
}

TEST_F(DescriptionPageOnDisplay, ThePageShowsOnlyWithItsColoursSetAndFollowsTheAppearance)
{
    // Starts as true so that the check below also fails when the load signal never comes and
    // nothing sets it to false.
    bool revealedAtLoad = true;
    controller->loadViewIfNeeded();
    // Takes the state at the very moment the load succeeds, when the page must still be hidden
    // because its colours are not set yet.
    QObject::connect(controller->wkWebView(), &Platform::WebView::loadSucceeded,
                     [&] { revealedAtLoad = controller->isPageRevealed(); });
    showAndWaitForPage();
    EXPECT_FALSE(revealedAtLoad);
    EXPECT_TRUE(controller->wkWebView()->refusesDrops());

    const QString netPicture = QStringLiteral("document.getElementById('netPrintButton')");
    const QString conveniPicture = QStringLiteral("document.getElementById('conveniencePrintButton')");
    EXPECT_FALSE(hasDarkmode(QStringLiteral("document.body")));
    // The src property is a full address that depends on where the resources lie, so only its end
    // is compared.
    EXPECT_TRUE(evaluate(netPicture + QStringLiteral(".src")).toString().endsWith(QLatin1String("cont/SelectOrder/Netprint.png")));
    saveScreenshot(QStringLiteral("description-light.png"));

    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    QApplication::setPalette(dark);
    // The class on the body is the signal to go on. The other parts and both pictures are then
    // read without waiting, so they must not lag behind it.
    ASSERT_TRUE(waitUntil([&] { return hasDarkmode(QStringLiteral("document.body")); }));
    for (const QString &part :
         {QStringLiteral("document.getElementsByClassName('footer')[0]"),
          QStringLiteral("document.getElementsByClassName('OrderButton')[0]"),
          QStringLiteral("document.getElementsByClassName('ConvenienceButton')[0]"),
          QStringLiteral("document.getElementsByClassName('BackButton')[0]"),
          QStringLiteral("document.getElementsByClassName('SelfButton')[0]"),
          QStringLiteral("document.getElementsByClassName('Sending')[0]"),
          QStringLiteral("document.getElementsByClassName('Term')[0]")})
        EXPECT_TRUE(hasDarkmode(part)) << part.toStdString();
    const QString base = controller->imageBaseURL().toString();
    EXPECT_EQ(evaluate(netPicture + QStringLiteral(".src")).toString(), base + QStringLiteral("cont/SelectOrder/Netprint_Dark.png"));
    // The second picture is switched through srcset, and both entries need the full base: the
    // plain file for 1x and the @2x file for 2x. Changing only one would leave screens of the
    // other density with the light picture.
    EXPECT_EQ(evaluate(conveniPicture + QStringLiteral(".getAttribute('srcset')")).toString(),
              base + QStringLiteral("cont/SelectOrder/Conveniprint_Dark.png 1x, ") + base
                  + QStringLiteral("cont/SelectOrder/Conveniprint_Dark@2x.png 2x"));
    // The pictures exist beside the page.
    EXPECT_TRUE(waitUntil([&] { return evaluate(netPicture + QStringLiteral(".complete && ") + netPicture
                                                + QStringLiteral(".naturalWidth > 0")).toBool(); }));

    saveScreenshot(QStringLiteral("description-dark.png"));

    QApplication::setPalette(QPalette());
    ASSERT_TRUE(waitUntil([&] { return !hasDarkmode(QStringLiteral("document.body")); }));
    EXPECT_FALSE(hasDarkmode(QStringLiteral("document.getElementsByClassName('footer')[0]")));
    // After the switch back, the picture is compared with the full address, base included, and not
    // just by its end as at the start.
    EXPECT_EQ(evaluate(netPicture + QStringLiteral(".src")).toString(), base + QStringLiteral("cont/SelectOrder/Netprint.png"));
}

// Covers the order in which loading ends before the controller is shown: the finished load alone
// must not reveal the page, and showing it later must.
TEST_F(DescriptionPageOnDisplay, APageThatLoadedWhileHiddenShowsWhenTheControllerAppears)
{
    bool loaded = false;
    controller->loadViewIfNeeded();
    QObject::connect(controller->wkWebView(), &Platform::WebView::loadSucceeded, [&] { loaded = true; });
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    // Runs the events already pending, so that a reveal wrongly queued by the load would have
    // happened before the check.
    QTest::qWait(0);
    EXPECT_FALSE(controller->isPageRevealed());
    // Its reveal signal is connected only now, after the load is over, so the wait succeeds only
    // if showing the controller brings the reveal.
    showAndWaitForPage();
    EXPECT_TRUE(controller->isPageRevealed());
}

} // namespace
