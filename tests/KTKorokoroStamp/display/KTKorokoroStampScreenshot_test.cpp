// The roller stamp on a real X display: the stamp panel with its grid of
// pictures fills the settings area, a stroke rolled over the design shows
// on the canvas, and the window's screenshot is kept in the build folder
// (test-screenshots/korokoro-stamp.png) for a look.
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Window/KTDETemporaryModeController.h"
#include "KTKorokoroStamp/KTKorokoroStampDesignTool.h"
#include "KTKorokoroStamp/KTKorokoroStampLayoutView.h"

#include <QDir>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSet>
#include <QTest>

namespace {

// Counts the different colours in a region, looking at every second pixel both ways, so 100 by 100
// pixels give 2500 samples. The region is first cut to the image, which keeps pixel() within its
// bounds; a region wholly outside gives 0.
int coloursIn(const QImage &image, const QRect &region)
{
    QSet<QRgb> colours;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

class StampScreenshot : public InspectorWindowTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        InspectorWindowTest::SetUp();
        KTKorokoroStampDesignTool::install();
    }
    // The factory is set through a static call and would outlast the fixture, so it is emptied
    // once the base class has finished its own clean-up.
    void TearDown() override
    {
        InspectorWindowTest::TearDown();
        KTDEStampTool::setFactory({});
    }
};

} // namespace

TEST_F(StampScreenshot, ThePanelAndARolledStrokeAreDrawnOnTheDisplay)
{
    QMainWindow *w = window->window();
    w->resize(1200, 900);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    ASSERT_TRUE(window->modes().startKorokoroStampMode());
    QWidget *panel = window->settingScrollView()->widget();
    ASSERT_TRUE(panel);
    auto *overlay = window->scrollView()->viewport()->findChild<KTKorokoroStampLayoutView *>();
    ASSERT_TRUE(overlay);
    // The stroke is laid out in canvas coordinates, but the overlay receives the mouse events.
    // Each end goes through global coordinates into the overlay's own, so the canvas's place on
    // the screen is accounted for.
    const QPoint from = overlay->mapFromGlobal(window->canvas()->mapToGlobal(window->canvas()->mapFromCanvas({40, 60}))).toPoint();
    const QPoint to = overlay->mapFromGlobal(window->canvas()->mapToGlobal(window->canvas()->mapFromCanvas({200, 60}))).toPoint();
    QTest::mousePress(overlay, Qt::LeftButton, {}, from);
    for (int i = 0; i <= 30; ++i) {
        // Multiplying before dividing keeps the steps even: i = 15 gives the middle of the stroke,
        // and i = 30 lands exactly on its end.
        const QPoint p = from + (to - from) * i / 30;
        // A drag's move names no button as its cause but shows the left one as held, so the event
        // is built with both values.
        QMouseEvent move(QEvent::MouseMove, QPointF(p), overlay->mapToGlobal(QPointF(p)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(overlay, &move);
    }
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, to);
    // Lets the repaint reach the display, since the picture is taken from the screen and not from
    // the widgets.
    QTest::qWait(50);
    QCoreApplication::processEvents();

    const QImage shot = w->screen()->grabWindow(w->winId()).toImage();
    ASSERT_FALSE(shot.isNull());
    QDir().mkpath(QStringLiteral(VP_SCREENSHOT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(VP_SCREENSHOT_DIR "/korokoro-stamp.png")));
    // Screenshot pixels per widget unit. If the shot is 2400 wide for a 1200 wide window, the
    // ratio is 2, and a 300 by 400 rectangle at (100, 50) becomes 600 by 800 at (200, 100).
    const double ratio = shot.width() / double(w->width());
    auto onShot = [&](QWidget *widget, QRect r) {
        r.moveTopLeft(widget->mapTo(w, r.topLeft()));
        return QRect(r.topLeft() * ratio, r.size() * ratio);
    };
    EXPECT_GT(coloursIn(shot, onShot(panel, panel->rect())), 40) << "the stamp pictures are not drawn";
    // A level stroke gives a rectangle only one pixel high. Growing it by 30 above and below makes
    // it 61 high, enough to take in stamps drawn around the line.
    const QRect stroke = QRect(from, to).normalized().adjusted(-10, -30, 10, 30);
    EXPECT_GT(coloursIn(shot, onShot(overlay, stroke)), 20) << "the rolled stamps are not drawn";
}
