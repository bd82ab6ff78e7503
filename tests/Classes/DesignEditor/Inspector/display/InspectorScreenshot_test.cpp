// The design window with a group and a rectangle selected, on a real X
// display: the format bar and the lock pane with its placement controls are
// drawn by the display server, and the window's screenshot is kept in the
// build folder (test-screenshots/inspectors.png) for a look.
#include "Classes/DesignEditor/Window/KTDEDesignWindowSettings.h"
#include "InspectorTestSupport.h"
#include "RealDisplayTest.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Inspector/KTDEFormatViewController.h"
#include "Classes/DesignEditor/Inspector/KTDELockInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEPlacementInspectorController.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"

#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QTest>

using InspectorScreenshot = RealDisplayTest<InspectorWindowTest>;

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
