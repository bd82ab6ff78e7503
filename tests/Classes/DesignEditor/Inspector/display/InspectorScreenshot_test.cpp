// The design window with a group and a rectangle selected, on a real X
// display: the format bar and the lock pane with its placement controls are
// drawn by the display server, and the window's screenshot is kept in the
// build folder (test-screenshots/inspectors.png) for a look.
#include "Classes/DesignEditor/Window/KTDEDesignWindowSettings.h"
#include "InspectorTestSupport.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Inspector/KTDEFormatViewController.h"
#include "Classes/DesignEditor/Inspector/KTDELockInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEPlacementInspectorController.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"

#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QSet>
#include <QTest>

namespace {

// How many colours a region of the screenshot holds: drawn controls hold
// many, an empty or unpainted region one or two.
int coloursIn(const QImage &image, const QRect &region)
{
    QSet<QRgb> colours;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

class InspectorScreenshot : public InspectorWindowTest {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        InspectorWindowTest::SetUp();
    }
};

} // namespace

TEST_F(InspectorScreenshot, TheFormatBarAndTheLockPaneAreDrawnOnTheDisplay)
{
    auto a = add<KTDERectangle>(QRectF(10, 10, 30, 20));
    auto b = add<KTDERectangle>(QRectF(50, 10, 30, 20));
    select({a.get(), b.get()});
    window->canvas()->commands().performAction(QStringLiteral("createGroupItem:"));
    QList<KTDEObject *> selection = window->canvas()->designItemController()->selectedGraphics();
    ASSERT_EQ(selection.size(), 1);
    auto rect = add<KTDERectangle>(QRectF(20, 120, 60, 60));
    selection.append(rect.get());
    auto *lock = qobject_cast<KTDELockInspectorController *>(select(selection));
    ASSERT_TRUE(lock);

    QMainWindow *w = window->window();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QCoreApplication::processEvents();
    const QImage shot = w->screen()->grabWindow(w->winId()).toImage();
    ASSERT_FALSE(shot.isNull());
    QDir().mkpath(QStringLiteral(VP_SCREENSHOT_DIR));
    EXPECT_TRUE(shot.save(QStringLiteral(VP_SCREENSHOT_DIR "/inspectors.png")));

    const double ratio = shot.width() / double(w->width());
    auto onShot = [&](QWidget *widget) {
        const QRect r(widget->mapTo(w, QPoint(0, 0)), widget->size());
        return QRect((r.topLeft() * ratio), r.size() * ratio);
    };
    QWidget *pane = lock->placementInspectorController()->inspectorView();
    EXPECT_TRUE(pane->isVisible());
    EXPECT_GT(coloursIn(shot, onShot(pane)), 8) << "the placement controls are not drawn";
    EXPECT_GT(coloursIn(shot, onShot(window->settingsArea().formatViewController()->view())), 4) << "the format bar is not drawn";
    // The widths differ: the bar's width field is empty, the height agrees.
    EXPECT_TRUE(window->settingsArea().formatViewController()->itemWidthField()->text().isEmpty());
    EXPECT_EQ(window->settingsArea().formatViewController()->itemHeightField()->text(),
              lock->placementInspectorController()->itemHeightField()->text());
}
