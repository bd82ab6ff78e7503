// Mouse tracking on the canvas, driven by QTest events: selection, the
// 2-point move threshold, Shift toggles, rubber bands, knob resizes, the
// rotation knob, and snapping among items and guides.
#include "CanvasTestSupport.h"

#include "Classes/DesignEditor/Canvas/KTDECanvasCursors.h"
#include "Classes/DesignEditor/Canvas/KTDERulerMarkers.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/Util/KTToolTip.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <QScrollBar>

namespace {

// Sends press, move and release events in canvas points to two squares and reads back bounds,
// selection, undo names and snap lines. Tests usually select an item, press on it or on a knob,
// move, and check either during the drag or after the release. Control arrives as Qt's
// MetaModifier; held during a move it switches snapping off, so bounds follow the mouse exactly.
// The knob hit test and the cursor tables need no canvas and run outside the fixture.
class MouseTest : public CanvasFixture {
protected:
    // The coordinates in the tests depend on these squares: a spans 20 to 60 on both axes, b spans
    // 150 to 190 across and 20 to 60 down.
    std::shared_ptr<KTDERectangle> a, b;
    void SetUp() override
    {
        CanvasFixture::SetUp();
        a = add<KTDERectangle>(QRectF(20, 20, 40, 40));
        b = add<KTDERectangle>(QRectF(150, 20, 40, 40));
        a->style().setDrawsFill(true);
        b->style().setDrawsFill(true);
        // Ends the undo group that holds the setup, so that an undo in a test takes back the
        // test's own change and not the adding of the items.
        endUndoGroup();
    }
};

TEST_F(MouseTest, ClickSelectsAndEmptyClickClears)
{
    press(QPointF(40, 40));
    release(QPointF(40, 40));
    EXPECT_EQ(controller()->selectedGraphics(), (QList<KTDEObject *>{a.get()}));
    press(QPointF(100, 200));
    release(QPointF(100, 200));
    EXPECT_TRUE(controller()->selectedGraphics().isEmpty());
}

TEST_F(MouseTest, MoveStartsOnlyAtTwoPoints)
{
    controller()->selectGraphic(a.get());
    endUndoGroup();
    // A marker name: if a drag below the threshold registered anything, the name would no longer
    // be "before".
    undoManager()->setActionName("before");
    int moves = 0;
    QObject::connect(canvas, &KTDEDesignView::graphicsDidMove, [&] { ++moves; });
    // 1.5 points on both axes: below the threshold.
    press(QPointF(40, 40));
    // The straight distance here is about 2.12 points, more than 2, so the test also shows that
    // the threshold counts for each axis separately.
    moveTo(QPointF(41.5, 41.5));
    release(QPointF(41.5, 41.5));
    EXPECT_EQ(a->bounds(), QRectF(20, 20, 40, 40));
    EXPECT_EQ(undoManager()->undoActionName(), "before");
    // 2 points on one axis starts the move; the selection follows the mouse
    // (Control keeps the other item's edges from attracting it).
    press(QPointF(40, 40));
    moveTo(QPointF(42, 40), Qt::MetaModifier);
    moveTo(QPointF(52, 45), Qt::MetaModifier);
    release(QPointF(52, 45));
    // The offset counts from the press point, not from where the move began: 20 + (52 - 40) = 32
    // and 20 + (45 - 40) = 25. Counting from (42, 40) would give 30 across.
    EXPECT_NEAR(a->bounds().x(), 32, 0.01);
    EXPECT_NEAR(a->bounds().y(), 25, 0.01);
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("Move"));
    EXPECT_GT(moves, 0);
    // Both move events belong to one action, so a single undo restores the starting place.
    undo();
    EXPECT_EQ(a->bounds(), QRectF(20, 20, 40, 40));
}

TEST_F(MouseTest, ShiftClickOnSelectedItemDeselectsWithoutMoving)
{
    controller()->selectGraphics({a.get(), b.get()});
    press(QPointF(40, 40), Qt::ShiftModifier);
    // A move of 50 points is far past the threshold; the Shift press has already used up the
    // click, so no drag may follow from it.
    moveTo(QPointF(90, 90), Qt::ShiftModifier);
    release(QPointF(90, 90), Qt::ShiftModifier);
    EXPECT_EQ(controller()->selectedGraphics(), (QList<KTDEObject *>{b.get()}));
    EXPECT_EQ(a->bounds(), QRectF(20, 20, 40, 40));
}

TEST_F(MouseTest, RubberBandSelectsAndShiftBandToggles)
{
    drag(QPointF(5, 5), QPointF(250, 100));
    EXPECT_EQ(controller()->selectedGraphics().size(), 2);
    // A drag of no length on empty canvas acts as a plain click and clears the selection, so the
    // next step starts with a alone.
    drag(QPointF(100, 200), QPointF(100, 200));
    EXPECT_TRUE(controller()->selectedGraphics().isEmpty());
    controller()->selectGraphic(a.get());
    // The band covers both squares and flips each: a was selected and drops out, b was not and
    // comes in.
    drag(QPointF(5, 5), QPointF(250, 100), Qt::ShiftModifier);
    EXPECT_EQ(controller()->selectedGraphics(), (QList<KTDEObject *>{b.get()}));
}

TEST_F(MouseTest, KnobDragResizesAndAlwaysNamesResize)
{
    controller()->selectGraphic(a.get());
    endUndoGroup();
    // This is the bottom right corner of a, where a resize knob sits. Even a press without
    // movement has to register the resize name.
    press(QPointF(60, 60));
    release(QPointF(60, 60));
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("Resize"));
    endUndoGroup();
    press(QPointF(60, 60));
    moveTo(QPointF(80, 70), Qt::MetaModifier); // Control: no snapping
    ASSERT_TRUE(KTToolTip::shared());
    // Read before the release, while the drag is still on. The corner moved by (20, 10), so the 40
    // point square is now 60 by 50, shown in millimetres with one decimal.
    EXPECT_EQ(KTToolTip::shared()->textField()->text(),
              QString::asprintf("幅 : %.1lf mm  高さ : %.1lf mm", mm(60), mm(50)));
    release(QPointF(80, 70), Qt::MetaModifier);
    EXPECT_NEAR(a->bounds().width(), 60, 0.01);
    EXPECT_NEAR(a->bounds().height(), 50, 0.01);
    EXPECT_EQ(undoManager()->undoActionName(), KTDEDesignItemController::undoString("Resize"));
}

TEST_F(MouseTest, ControlClickIsARightClick)
{
    KTDEObject *menuItem = nullptr;
    int menus = 0;
    QObject::connect(canvas, &KTDEDesignView::contextMenuRequested, [&](KTDEObject *g, QPoint) {
        menuItem = g;
        ++menus;
    });
    press(QPointF(40, 40), Qt::MetaModifier);
    // The release comes without Control, yet the click as a whole must still count as one menu
    // request.
    release(QPointF(40, 40));
    EXPECT_EQ(menus, 1);
    EXPECT_EQ(menuItem, a.get());
    EXPECT_EQ(controller()->selectedGraphics(), (QList<KTDEObject *>{a.get()}));
    // On a selected item's knob it drags the knob and shows no menu.
    press(QPointF(60, 60), Qt::MetaModifier);
    moveTo(QPointF(70, 70), Qt::MetaModifier);
    release(QPointF(70, 70), Qt::MetaModifier);
    EXPECT_EQ(menus, 1);
    EXPECT_NEAR(a->bounds().width(), 50, 0.01);
}

TEST(CanvasRotateKnob, HitSquareAboveTheTopEdge)
{
    KTDEGeometry geo;
    geo.setBounds(QRectF(0, 0, 100, 40));
    // The knob is centred 20 points above the middle of the top edge at zoom 1; 10 points further
    // up is already outside its square. The distance is fixed on screen, so in sheet points it
    // shrinks as the zoom grows: 20 / 2 = 10.
    EXPECT_TRUE(KTDEDesignViewHitTesting::isRotateHandleUnderPoint(QPointF(50, -20), QRectF(0, 0, 100, 40), geo, 1));
    EXPECT_FALSE(KTDEDesignViewHitTesting::isRotateHandleUnderPoint(QPointF(50, -30), QRectF(0, 0, 100, 40), geo, 1));
    // At zoom 2 the knob stands 10 sheet points above the edge.
    EXPECT_TRUE(KTDEDesignViewHitTesting::isRotateHandleUnderPoint(QPointF(50, -10), QRectF(0, 0, 100, 40), geo, 2));
}

TEST(CanvasCursors, OneCursorPerCompassSector)
{
    // Cursors are built from pixmaps, which need a running GUI application, and this test has no
    // fixture to start one.
    ensureWidgetApp();
    // Rotation pictures run clockwise from north-west; 0 counts as north.
    const int rotation[9] = {2, 2, 3, 4, 1, 8, 5, 6, 7};
    // Opposite directions share a picture, so four are enough: 0 for north and south, 1 for east
    // and west, 2 for north-east and south-west, 3 for north-west and south-east.
    const int resize[9] = {0, 0, 2, 1, 3, 1, 3, 0, 2};
    for (int o = 0; o <= 8; ++o) {
        EXPECT_EQ(KTDECanvasCursors::rotationCursorNumber(o), rotation[o]) << o;
        EXPECT_EQ(KTDECanvasCursors::resizeCursorIndex(o), resize[o]) << o;
        const auto c = KTDECanvasCursors::rotationCursorForOctadrant(o);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->hotSpot(), QPoint(7, 7));
        EXPECT_FALSE(c->pixmap().isNull());
    }
    // Numbers outside 0 to 8 give an empty result instead of some default cursor.
    EXPECT_FALSE(KTDECanvasCursors::rotationCursorForOctadrant(9));
    EXPECT_FALSE(KTDECanvasCursors::resizeCursorForOctadrant(-1));
    EXPECT_EQ(KTDECanvasCursors::resizeCursor(0).hotSpot(), QPoint(8, 8));
}

TEST_F(MouseTest, CursorShowsResizeOverAKnobAndRotateOverTheKnobAbove)
{
    controller()->selectGraphic(a.get());
    QMouseEvent over(QEvent::MouseMove, canvas->mapFromCanvas(QPointF(60, 60)), QPointF(), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &over);
    // Pixmap copies that share their data have the same cache key, so this checks for the very
    // same picture. Number 3 is the north-west to south-east one, as fits the bottom right corner.
    EXPECT_EQ(canvas->cursor().pixmap().cacheKey(), KTDECanvasCursors::resizeCursor(3).pixmap().cacheKey());
    QMouseEvent knob(QEvent::MouseMove, canvas->mapFromCanvas(QPointF(40, 0)), QPointF(), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &knob);
    // Rotation cursors have their hot spot at (7, 7) and resize cursors at (8, 8), which is enough
    // to tell them apart.
    EXPECT_EQ(canvas->cursor().hotSpot(), QPoint(7, 7));
}

TEST_F(MouseTest, DraggingTheRotationKnobTurnsTheItem)
{
    controller()->selectGraphic(a.get());
    // The knob of a (centre (40, 40)) is at (40, 0); drag it to the east.
    press(QPointF(40, 0));
    // From 40 points above the centre to 40 points right of it: a clockwise quarter turn. The
    // middle of the top edge, 20 above the centre, therefore ends 20 to its right, at (60, 40).
    moveTo(QPointF(80, 40));
    release(QPointF(80, 40));
    // The top edge's middle now faces the drag point.
    const QPointF top = a->geometry().rotatePoint(QPointF(40, 20));
    EXPECT_NEAR(top.x(), 60, 0.01);
    EXPECT_NEAR(top.y(), 40, 0.01);
    EXPECT_FALSE(canvas->mouse().isRotating());
}

TEST_F(MouseTest, DraggingPastTheEdgeScrolls)
{
    scroll->setScaleFactor(4);
    controller()->selectGraphic(a.get());
    scroll->scrollRectToVisible(a->bounds());
    QScrollBar *v = scroll->verticalScrollBar();
    // Read only after the item has been scrolled into view, since that step may move the bar too.
    const int before = v->value();
    press(a->bounds().center());
    // Taken 40 pixels below the canvas's lower edge in widget coordinates, then converted, because
    // the move helper expects canvas points.
    const QPointF below = canvas->mapToCanvas(QPointF(canvas->width() / 2.0, canvas->height() + 40));
    moveTo(below, Qt::MetaModifier);
    release(below);
    EXPECT_GT(v->value(), before);
}

TEST_F(MouseTest, SnapTieGoesToTheItemFurtherBack)
{
    // Two targets far below, left edges 3 points either side of where the
    // dragged left edge lands (100).
    auto front = add<KTDERectangle>(QRectF(103, 300, 150, 20), 0);
    auto back = add<KTDERectangle>(QRectF(97, 340, 150, 20));
    controller()->selectGraphic(a.get());
    // Pressing at (30, 30) and moving by 80 takes the left edge from 20 to 100, with 103 and 97
    // equally far. The targets' width keeps their centres and right edges away from the dragged
    // ones at 120 and 140, so only left edges compete.
    press(QPointF(30, 30));
    moveTo(QPointF(110, 30));
    EXPECT_NEAR(a->bounds().left(), 97, 1e-6);
    // The line exists only while the button is down; the release must clear it.
    EXPECT_TRUE(canvas->itemHost().snapEngine().snapLineDic().contains("SnapLineLeft"));
    release(QPointF(110, 30));
    EXPECT_TRUE(canvas->itemHost().snapEngine().snapLineDic().isEmpty());
    (void)front;
    (void)back;
}

TEST_F(MouseTest, ControlSuspendsSnapping)
{
    add<KTDERectangle>(QRectF(103, 300, 150, 20));
    controller()->selectGraphic(a.get());
    press(QPointF(30, 30));
    moveTo(QPointF(110, 30), Qt::MetaModifier);
    // The edge at 103 is as near as in the tie test, where it would attract; with Control held the
    // item stays at the plain 20 + 80 = 100.
    EXPECT_NEAR(a->bounds().left(), 100, 1e-6);
    EXPECT_TRUE(canvas->itemHost().snapEngine().snapLineDic().isEmpty());
    release(QPointF(110, 30));
}

TEST_F(MouseTest, GuidesAttractOnlyWithRulersShown)
{
    canvas->rulerMarkers()->addHorizMarker(104);
    controller()->selectGraphic(a.get());
    drag(QPointF(30, 30), QPointF(110, 30));
    EXPECT_NEAR(a->bounds().left(), 100, 1e-6);
    // Put back so that the second drag runs the same path and the rulers are the only difference:
    // 100 without them, the guide's 104 with them.
    a->setBounds(QRectF(20, 20, 40, 40));
    scroll->setRulersVisible(true);
    drag(QPointF(30, 30), QPointF(110, 30));
    EXPECT_NEAR(a->bounds().left(), 104, 1e-4);
    EXPECT_FALSE(canvas->itemHost().snapEngine().snapLineDic().contains("SnapLineLeft"));
}

TEST_F(MouseTest, LayoutChangeMovesGuidesByHalfTheDifference)
{
    canvas->rulerMarkers()->addHorizMarker(50);
    // The canvas follows the document's layout notification by itself.
    doc->setLayoutSize(QSizeF(148, 148));
    // The expected value rests on a layout 100 wide before the change: 148 - 100 = 48, converted
    // to points, of which the guide moves by half.
    EXPECT_NEAR(canvas->rulerMarkers()->horizMarkers().first(), 50 + pt(48) / 2, 1e-3);
}

} // namespace
