// The print preview on a real X display: the rendered page and the detail
// controls are drawn by the display server, and the window's screenshot is
// kept in the build folder (test-screenshots/listprint-preview.png).
#include "PreviewTestSupport.h"
#include "RealDisplayTest.h"

#include <QDir>
#include <QPdfView>
#include <QScreen>

using PreviewScreenshot = RealDisplayTest<PreviewWindowTest>;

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
