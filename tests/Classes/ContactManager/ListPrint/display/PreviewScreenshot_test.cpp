// The print preview on a real X display: the rendered page and the detail
// controls are drawn by the display server, and the window's screenshot is
// kept in the build folder (test-screenshots/listprint-preview.png).
#include "PreviewTestSupport.h"

#include <QDir>
#include <QGuiApplication>
#include <QPdfView>
#include <QScreen>
#include <QSet>

namespace {

// Colours in a region of the screenshot: a drawn page or form holds many.
int coloursIn(const QImage &image, const QRect &region)
{
    QSet<QRgb> colours;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

class PreviewScreenshot : public PreviewWindowTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        PreviewWindowTest::SetUp();
    }
};

} // namespace

TEST_F(PreviewScreenshot, ThePageAndTheDetailsAreDrawnOnTheDisplay)
{
    KTCMMainWindow *doc = open(40);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(choosePrintContactList(doc));
    preview->resize(1100, 800);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    ASSERT_TRUE(waitForRenders());
    auto *view = preview->findChild<QPdfView *>(QStringLiteral("pdfView"));
    const QRect page(view->mapTo(preview, QPoint(0, 0)), view->size());
    // The display server draws the exposed window in its own time.
    QImage shot;
    const bool drawn = QTest::qWaitFor([&] {
        shot = preview->screen()->grabWindow(preview->winId()).toImage();
        return !shot.isNull() && coloursIn(shot, page) > 8;
    }, 10000);
    EXPECT_TRUE(drawn) << "the window was not drawn in time";
    ASSERT_FALSE(shot.isNull());
    QDir().mkpath(QStringLiteral(VP_SCREENSHOT_DIR));
    shot.save(QStringLiteral(VP_SCREENSHOT_DIR "/listprint-preview.png"));
    EXPECT_GT(coloursIn(shot, page), 8) << "the page is not drawn";
    QWidget *details = preview->findChild<QWidget *>(QStringLiteral("detailArea"));
    const QRect form(details->mapTo(preview, QPoint(0, 0)), details->size());
    EXPECT_GT(coloursIn(shot, form), 8) << "the detail controls are not drawn";
}
