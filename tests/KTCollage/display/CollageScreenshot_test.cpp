// The collage window on a real X display: two photos in a centre layout
// with shadows and rounded corners; the screenshot of the window shows the
// photos' colours inside the white paper and is kept in the build folder
// (test-screenshots/collage-window.png, and the finished picture as
// collage-picture.png) for a look.
#include "KTCollageWindowTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

class CollageScreenshot : public collagetest::CollageWindowTest {};

TEST_F(CollageScreenshot, TheEditAreaShowsThePhotosOnTheDisplay)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "no X display (run under xvfb-run)";
    auto &arrangement = controller->inspectorViewController()->arrangementTabViewController();
    QComboBox *layout = arrangement.layoutSettingPopupButton();
    layout->setCurrentIndex(2);
    emit layout->activated(2);
    ASSERT_EQ(controller->collageFrameVisibleCount(), 5u);
    addWithButton({photo(QStringLiteral("red.png"), QColor(220, 30, 30), QSize(800, 600)),
                   photo(QStringLiteral("blue.png"), QColor(30, 60, 220), QSize(600, 800))});
    for (const auto &f : controller->collageFrames()) {
        KTCollageUndoGroup group;
        f->setRound(0.2);
        f->collageFrameShadow().setShadowValue(120);
    }
    dialog->repaint(); // the whole window, so the screen holds no part of an earlier layout
    QTest::qWait(200);
    const QImage shot = dialog->screen()->grabWindow(dialog->winId()).toImage();
    ASSERT_FALSE(shot.isNull());
    QDir().mkpath(QStringLiteral(VP_SCREENSHOT_DIR));
    shot.save(QStringLiteral(VP_SCREENSHOT_DIR "/collage-window.png"));
    controller->createCollageImage().save(QStringLiteral(VP_SCREENSHOT_DIR "/collage-picture.png"));
    // The frames of the two photos show their colours on screen.
    const qreal dpr = shot.devicePixelRatio();
    for (int i = 0; i < 2; ++i) {
        const QColor expected = controller->collageFrames()[i]->collageFrameImage().frameImage().pixelColor(10, 10);
        const QPoint at = editView()->mapTo(dialog, pointIn(i)) * dpr;
        const QColor seen = shot.pixelColor(at);
        EXPECT_NEAR(seen.red(), expected.red(), 12) << i;
        EXPECT_NEAR(seen.blue(), expected.blue(), 12) << i;
    }
}

} // namespace
