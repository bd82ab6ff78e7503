// Point editing and the pen tool are canvas trackers: the press returns at
// once, the drag events drive the path as they arrive, and a path that goes
// away during its drag is left alone.
#include "CanvasTestSupport.h"

#include "Classes/DesignEditor/Canvas/KTDEHUDPanelController.h"
#include "Classes/DesignEditor/Canvas/KTDEHUDPanelPresenter.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/Util/KTCMFloatingPalette.h"

namespace {

using PenTrackingTest = CanvasFixture;

std::shared_ptr<KTDEBezierPath> corner()
{
    vp::BezierPath outline;
    outline.moveTo(QPointF(20, 20));
    outline.lineTo(QPointF(120, 20));
    outline.lineTo(QPointF(120, 120));
    return KTDEBezierPath::initWithPath(outline);
}

TEST_F(PenTrackingTest, PointDragFollowsEachEventWithoutHoldingThePress)
{
    std::shared_ptr<KTDEBezierPath> path = corner();
    ASSERT_TRUE(path);
    doc->insertGraphicAtIndex(path, 0);
    canvas->editing().startEditingGraphicWithEvent(path.get(), nullptr);
    press(QPointF(120, 120));
    // The press has returned and the canvas tracks the drag.
    EXPECT_TRUE(canvas->mouse().isTracking());
    moveTo(QPointF(120, 140));
    EXPECT_NEAR(path->bounds().bottom(), 140, 1.0);
    moveTo(QPointF(120, 160));
    EXPECT_NEAR(path->bounds().bottom(), 160, 1.0);
    release(QPointF(120, 160));
    EXPECT_FALSE(canvas->mouse().isTracking());
}

TEST_F(PenTrackingTest, APathRemovedDuringItsDragIsLeftAlone)
{
    std::shared_ptr<KTDEBezierPath> path = corner();
    doc->insertGraphicAtIndex(path, 0);
    canvas->editing().startEditingGraphicWithEvent(path.get(), nullptr);
    press(QPointF(120, 120));
    moveTo(QPointF(120, 140));
    ASSERT_TRUE(canvas->mouse().isTracking());
    // The path leaves the design and is freed while the button is down.
    canvas->editing().endEditing();
    doc->removeGraphic(path.get());
    undoManager()->removeAllActions();
    std::weak_ptr<KTDEBezierPath> gone = path;
    path.reset();
    ASSERT_TRUE(gone.expired());
    moveTo(QPointF(120, 180));
    release(QPointF(120, 180));
    EXPECT_FALSE(canvas->mouse().isTracking());
    EXPECT_TRUE(doc->graphics().isEmpty());
}

TEST_F(PenTrackingTest, PenDragPullsTheControlHandlesOfTheNewPoint)
{
    canvas->tools().addGraphicOfClass("KTDEBezierPath");
    click(QPointF(20, 20));
    ASSERT_EQ(doc->graphics().size(), 1);
    auto *path = dynamic_cast<KTDEBezierPath *>(doc->graphics().first().get());
    ASSERT_TRUE(path);
    press(QPointF(100, 20));
    EXPECT_TRUE(canvas->mouse().isTracking());
    moveTo(QPointF(130, 50));
    release(QPointF(130, 50));
    EXPECT_FALSE(canvas->mouse().isTracking());
    EXPECT_EQ(path->numberOfAnchorPoint(), 2);
    // The drag pulled the new point's handle to where the button went up.
    EXPECT_EQ(path->pen().lastControlPoint, QPointF(130, 50));
    EXPECT_TRUE(canvas->tools().isPenToolMode());
}

TEST_F(PenTrackingTest, PenCursorTellsWhatAClickDoes)
{
    canvas->tools().addGraphicOfClass("KTDEBezierPath");
    send(QEvent::MouseMove, QPointF(50, 50), Qt::NoButton, Qt::NoModifier);
    const QCursor add = canvas->cursor();
    EXPECT_NE(add.shape(), Qt::ArrowCursor);
    click(QPointF(20, 20));
    click(QPointF(80, 20));
    click(QPointF(80, 80));
    // Over the first point the click closes the path: another picture.
    send(QEvent::MouseMove, QPointF(20, 20), Qt::NoButton, Qt::NoModifier);
    const QImage closing = canvas->cursor().pixmap().toImage();
    send(QEvent::MouseMove, QPointF(150, 150), Qt::NoButton, Qt::NoModifier);
    const QImage adding = canvas->cursor().pixmap().toImage();
    EXPECT_FALSE(closing.isNull());
    EXPECT_NE(closing, adding);
}

TEST_F(PenTrackingTest, PenPanelShowsWhileANewPathIsDrawn)
{
    KTDEBezierPathHUDPanelController::resetClosedByUser();
    canvas->tools().addGraphicOfClass("KTDEBezierPath");
    KTCMFloatingPalette *pen = canvas->hudPanelPresenter()->factory().bezierPathHUDController()->window();
    ASSERT_TRUE(pen);
    EXPECT_TRUE(pen->isVisible());
    QTest::keyClick(canvas, Qt::Key_Escape);
    EXPECT_FALSE(canvas->tools().isPenToolMode());
    EXPECT_FALSE(pen->isVisible());
}

} // namespace
