// The free bezier path: anchors, types, outline and bounds from the points,
// rotation and scaling, conversion from shapes, the property-list form, the
// pen tool and point editing.
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEBezierPathHitTest.h"
#include "Classes/DesignEditor/Items/KTDEBezierPathUtil.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/UndoManager.h"

#include "DesignTestSupport.h"
#include "Platform/Graphics/BezierPathHitTest.h"
#include "Platform/Graphics/BezierCubic.h"

#include <cmath>

namespace {

// Builds an event by hand, by default a plain single click. Tests pass the press directly to the
// item and put the drags and the release that follow it into view.queue.
KTDEEvent ev(KTDEEvent::Type t, QPointF p, int clicks = 1, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    KTDEEvent e;
    e.type = t;
    e.location = p;
    e.clickCount = clicks;
    e.modifiers = m;
    return e;
}

// Makes a path from its raw point list. An anchor i is the point 3 * i, with its entering handle
// just before it and its leaving handle just after; the first anchor has no entering and the last
// no leaving handle. So n anchors take 3n - 2 points: 4 for two, 7 for three. A closed path
// repeats its first anchor at the end. A handle equal to its anchor gives a straight side.
std::shared_ptr<KTDEBezierPath> pathOf(const QList<QPointF> &pts, bool closed = false, QList<qint64> types = {})
{
    auto b = std::make_shared<KTDEBezierPath>();
    // Starts from the representation of an empty path, so that the keys not replaced below keep
    // the values the class itself writes.
    QVariantMap p = b->propertyListRepresentation();
    QVariantList raw;
    for (const QPointF &q : pts)
        raw << KTDEObjectPlist::pointToString(q);
    p["BezierPoints"] = raw;
    p["BezierIsPathClosed"] = closed;
    QVariantList t;
    for (qint64 v : types)
        t << v;
    p["BezierPathAnchorPointTypes"] = t;
    b->loadPropertyListRepresentation(p);
    // The points were put in after the representation was taken, so the bounds have to be worked
    // out again from them.
    b->prv_refreshBounds();
    return b;
}

} // namespace

class KTDEBezierPathTest : public DesignFixture {};

TEST_F(KTDEBezierPathTest, AnchorCounts)
{
    EXPECT_EQ(pathOf({})->numberOfAnchorPoint(), 0);
    EXPECT_EQ(pathOf({{0, 0}})->numberOfAnchorPoint(), 1);
    EXPECT_EQ(pathOf({{0, 0}, {0, 0}, {5, 5}, {5, 5}})->numberOfAnchorPoint(), 2);
    // Ten points, and (10 + 2) / 3 = 4: three corners and the closing anchor, which repeats the
    // first and is counted as well.
    auto tri = pathOf({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 0}, {5, 8}, {5, 8}, {5, 8}, {0, 0}, {0, 0}}, true);
    EXPECT_EQ(tri->numberOfAnchorPoint(), 4);
    // -1 is what pointUnderPoint() returns when nothing is hit, so it must not pass for the index
    // of an anchor.
    EXPECT_FALSE(KTDEBezierPathPoints::isAnchorPoint(-1));
}

TEST_F(KTDEBezierPathTest, LineSegmentBoundsAngleAndKnobs)
{
    auto b = pathOf({{0, 0}, {0, 0}, {10, 0}, {10, 0}});
    ASSERT_TRUE(b->isLineSegment());
    // A horizontal segment has bounds of height 0, and these must come out as they are and not as
    // an empty rectangle.
    EXPECT_RECT_NEAR(b->bounds(), 0, 0, 10, 0, 1e-9);
    EXPECT_DOUBLE_EQ(b->angle(), 0);
    EXPECT_EQ(b->handles().knobMask(), 72);
    // The handles lie on their anchors, so the outline is two straight lines and the bounds are
    // just those of the anchors (0, 0), (10, 10) and (20, 0).
    auto g = pathOf({{0, 0}, {0, 0}, {10, 10}, {10, 10}, {10, 10}, {20, 0}, {20, 0}});
    EXPECT_RECT_NEAR(g->bounds(), 0, 0, 20, 10, 1e-9);
    EXPECT_EQ(g->handles().knobMask(), 510);
}

TEST_F(KTDEBezierPathTest, SmoothAnchorHandlesFromItsNeighbours)
{
    auto b = pathOf({{0, 0}, {0, 0}, {5, 5}, {5, 5}, {5, 5}, {10, 0}, {10, 0}}, false, {3, 3, 3});
    // The type is the first argument and the anchor's index the second: anchor 1 becomes type 2.
    b->anchors().changeTypeAt(2, 1);
    const auto rec = b->anchors().anchorAt(1);
    // The handles lie on a line parallel to the one between the neighbours (0, 0) and (10, 0),
    // hence y = 5. Their distance from the anchor is 1.4142136, a fifth of the 7.0710678 to each
    // neighbour: 5 - 1.4142136 = 3.5857864 and 5 + 1.4142136 = 6.4142136.
    EXPECT_NEAR(rec.entering.x(), 3.5857864, 1e-6);
    EXPECT_NEAR(rec.entering.y(), 5, 1e-6);
    EXPECT_NEAR(rec.leaving.x(), 6.4142136, 1e-6);
    EXPECT_NEAR(rec.leaving.y(), 5, 1e-6);
    // Toggling a smooth anchor pulls its handles back onto the anchor itself, and toggling again
    // makes it type 2 once more.
    b->anchors().toggleTypeAt(1);
    EXPECT_EQ(b->anchors().typeAt(1), 3);
    EXPECT_EQ(b->anchors().anchorAt(1).entering, QPointF(5, 5));
    b->anchors().toggleTypeAt(1);
    EXPECT_EQ(b->anchors().typeAt(1), 2);
}

TEST_F(KTDEBezierPathTest, RemovingAnchors)
{
    auto two = pathOf({{0, 0}, {0, 0}, {10, 0}, {10, 0}}, false, {3, 3});
    doc->insertGraphicAtIndex(two, 0);
    // One anchor would be left, which is no path any more, so the whole item leaves the document.
    two->points().removeAnchorPointAtIndex(0);
    EXPECT_TRUE(doc->graphics().isEmpty());
    auto tri = pathOf({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 0}, {5, 8}, {5, 8}, {5, 8}, {0, 0}, {0, 0}, {0, 0}},
                      true, {3, 3, 3, 3});
    // A closed triangle needs four anchors to lose one; use a quadrilateral.
    auto quad = pathOf({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 10}, {10, 10}, {0, 10}, {0, 10},
                        {0, 10}, {0, 0}, {0, 0}},
                       true, {3, 3, 3, 3, 3});
    doc->insertGraphicAtIndex(quad, 0);
    // Closes the group with the insertion, so that the undo below takes back the removal and
    // leaves the item in the document.
    endUndoGroup();
    const QList<QPointF> whole = quad->points().list();
    const QList<qint64> types = quad->anchors().types();
    // The argument is a point index, not the number of the anchor: 3 is the corner (10, 0). Five
    // anchors, the closing one included, become four and the path stays closed.
    quad->points().removeAnchorPointAtIndex(3);
    EXPECT_EQ(quad->numberOfAnchorPoint(), 4);
    EXPECT_TRUE(quad->points().isPathClosed());
    // One undo puts the anchor back with its control points and its type.
    undo();
    EXPECT_EQ(quad->points().list(), whole);
    EXPECT_EQ(quad->anchors().types(), types);
    (void)tri;
}

TEST_F(KTDEBezierPathTest, MovingASelectedAnchorTakesItsHandles)
{
    auto b = pathOf({{0, 0}, {1, 1}, {4, 4}, {5, 5}, {6, 6}, {9, 9}, {10, 10}}, false, {2, 2, 2});
    doc->insertGraphicAtIndex(b, 0);
    // The selection holds point indices. 3 is the middle anchor (5, 5), whose handles are the
    // points 2 and 4.
    b->selection().stored() = QSet<qsizetype>{3};
    endUndoGroup();
    const QList<QPointF> before = b->points().list();
    // Only the anchor is selected, but its handles get the same offset: (4, 4) becomes (5, 6), (5,
    // 5) becomes (6, 7) and (6, 6) becomes (7, 8). The first anchor stays where it was.
    b->points().moveSelectedPointByPoint(QPointF(1, 2));
    EXPECT_EQ(b->points().pointAtIndex(2), QPointF(5, 6));
    EXPECT_EQ(b->points().pointAtIndex(3), QPointF(6, 7));
    EXPECT_EQ(b->points().pointAtIndex(4), QPointF(7, 8));
    EXPECT_EQ(b->points().pointAtIndex(0), QPointF(0, 0));
    const QList<QPointF> moved = b->points().list();
    undo();
    EXPECT_EQ(b->points().list(), before);
    doc->undoManager()->redo();
    EXPECT_EQ(b->points().list(), moved);
}

TEST_F(KTDEBezierPathTest, RotatingAndScalingTurnThePointsWithTheItem)
{
    auto b = pathOf({{0, 0}, {0, 0}, {10, 10}, {10, 10}, {10, 10}, {20, 0}, {20, 0}});
    b->setExtendingPath(false);
    const QPointF p = b->points().pointAtIndex(6);
    const QPointF expected = b->geometry().rotatePoint(QPointF(20, 0)); // angle 0: same
    EXPECT_EQ(p, expected);
    b->setAngle(90);
    // The points are stored already turned, unlike the bounds, which stay unrotated next to an
    // angle. So the last anchor must be found where the rotation about the item's centre takes
    // (20, 0).
    const QPointF turned = KTDEGeometry::affineForRotationByAngleCenter(90, b->geometry().center()).map(QPointF(20, 0));
    EXPECT_NEAR(b->points().pointAtIndex(6).x(), turned.x(), 1e-9);
    EXPECT_NEAR(b->points().pointAtIndex(6).y(), turned.y(), 1e-9);
    // Doubling the width of a rotated path scales along the item's own axes.
    auto r = pathOf({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 0}, {10, 10}, {10, 10}});
    r->setAngle(30);
    const double w0 = r->valueInMM(KTDEMMField::Width);
    const QPointF c = r->geometry().center();
    r->setValueInMM(KTDEMMField::Width, 2 * w0);
    // Turns the points back by 30 degrees, so that width and height can be read along the item's
    // own axes. The anchors span 10 x 10 before the change and 20 x 10 after it. Scaling along the
    // page's axes instead would alter the height as well.
    const QTransform back = KTDEGeometry::affineForRotationByAngleCenter(30, r->geometry().center()).inverted();
    const QPointF a0 = back.map(r->points().pointAtIndex(0)), a2 = back.map(r->points().pointAtIndex(6));
    EXPECT_NEAR(std::fabs(a2.x() - a0.x()), 20, 1e-6);
    EXPECT_NEAR(std::fabs(a2.y() - a0.y()), 10, 1e-6);
    (void)c;
}

TEST_F(KTDEBezierPathTest, ConvertingARotatedRectangle)
{
    KTDERectangle rect;
    rect.setBounds(QRectF(0, 0, 100, 50));
    rect.setAngle(30);
    auto b = KTDEBezierPath::initWithKTDEPath(rect);
    // Four sides of three points each and the starting point make 13. There are four types for the
    // five anchors, because the closing anchor is the first one again.
    EXPECT_EQ(b->points().list().size(), 13);
    EXPECT_TRUE(b->points().isPathClosed());
    EXPECT_EQ(b->anchors().types().size(), 4);
    EXPECT_FALSE(b->isExtendingPath());
    // The rectangle's corner before rotation is (0, 0); the path must start where the rotation has
    // taken it.
    const QPointF corner = rect.geometry().rotatePoint(QPointF(0, 0));
    EXPECT_NEAR(b->points().pointAtIndex(0).x(), corner.x(), 1e-9);
    EXPECT_NEAR(b->points().pointAtIndex(0).y(), corner.y(), 1e-9);
    EXPECT_EQ(b->points().pointAtIndex(12), b->points().pointAtIndex(0));
    // The path takes over the angle and the unrotated bounds, although its points are already
    // rotated. Without the angle the bounds would be the larger upright box around the turned
    // shape.
    EXPECT_NEAR(b->angle(), 30, 1e-9);
    EXPECT_RECT_NEAR(b->bounds(), 0, 0, 100, 50, 1e-6);
}

TEST_F(KTDEBezierPathTest, PropertyListRoundTripAndDamage)
{
    auto b = pathOf({{0, 0}, {3, -4}, {7, 4}, {10, 0}}, false, {2, 2});
    const QVariantMap p = b->propertyListRepresentation();
    EXPECT_EQ(p.value("Class").toString(), QStringLiteral("BezierPath"));
    EXPECT_EQ(p.value("BezierPoints").toList().value(1).toString(), QStringLiteral("{3, -4}"));
    // The "Class" entry checked above decides which item is built, so the static cast fits as long
    // as that entry is BezierPath.
    auto back = std::static_pointer_cast<KTDEBezierPath>(KTDEObjectPlist::itemFromPropertyList(p));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->points().list(), b->points().list());
    // Point 3 is the last anchor, and it is selected after loading.
    EXPECT_TRUE(back->selection().contains(3));
    QVariantMap bad = p;
    // Two points do not fit the 3n - 2 rule, which allows 1, 4, 7 and so on, so no item is made.
    bad["BezierPoints"] = QVariantList{"{0, 0}", "{1, 1}"};
    EXPECT_FALSE(KTDEObjectPlist::itemFromPropertyList(bad));
    // The count is right here, but one coordinate is not a number. That rejects the whole item and
    // not just the point.
    bad["BezierPoints"] = QVariantList{"{0, 0}", "{1, 1}", "{nan, 1}", "{3, 3}"};
    EXPECT_FALSE(KTDEObjectPlist::itemFromPropertyList(bad));
    // The types may be absent: with valid points the path still loads, and its list of types is
    // empty.
    bad.remove("BezierPathAnchorPointTypes");
    bad["BezierPoints"] = p.value("BezierPoints");
    auto noTypes = std::static_pointer_cast<KTDEBezierPath>(KTDEObjectPlist::itemFromPropertyList(bad));
    ASSERT_TRUE(noTypes);
    EXPECT_TRUE(noTypes->anchors().types().isEmpty());
}

TEST_F(KTDEBezierPathTest, PenToolClicksMakeAStraightSegment)
{
    auto b = std::make_shared<KTDEBezierPath>();
    doc->insertGraphicAtIndex(b, 0);
    // A drawing starts in this order: create the item from the press, put it into editing, then
    // append the first anchor with that same press. Later presses go through editWithEvent().
    ASSERT_TRUE(b->editing().createWithEvent(ev(KTDEEvent::LeftMouseDown, {10, 10}), &view));
    b->editing().startEditingWithEvent(nullptr, &view);
    // The queue has to be filled before the call, because a press, its drags and its release are
    // all handled within the one call.
    view.queue = {ev(KTDEEvent::LeftMouseUp, {10, 10})};
    b->pen().appendAnchorPointWithEvent(ev(KTDEEvent::LeftMouseDown, {10, 10}), &view, true);
    view.queue = {ev(KTDEEvent::LeftMouseUp, {50, 10})};
    EXPECT_TRUE(b->editing().editWithEvent(ev(KTDEEvent::LeftMouseDown, {50, 10}), &view));
    // A click on the current end adds nothing.
    EXPECT_FALSE(b->pen().appendAnchorPointWithEvent(ev(KTDEEvent::LeftMouseDown, {50, 10}), &view, true));
    b->setExtendingPath(false);
    view.endEditing();
    EXPECT_TRUE(b->isLineSegment());
    EXPECT_RECT_NEAR(b->bounds(), 10, 10, 40, 0, 1e-9);
    EXPECT_DOUBLE_EQ(b->angle(), 0);
    // A click without a drag makes an anchor of type 3, with its handles on the anchor.
    EXPECT_EQ(b->anchors().types(), (QList<qint64>{3, 3}));
}

TEST_F(KTDEBezierPathTest, PenToolDragsPullHandlesAndClosingEndsEditing)
{
    auto b = std::make_shared<KTDEBezierPath>();
    doc->insertGraphicAtIndex(b, 0);
    b->editing().createWithEvent(ev(KTDEEvent::LeftMouseDown, {10, 10}), &view);
    b->editing().startEditingWithEvent(nullptr, &view);
    view.queue = {ev(KTDEEvent::LeftMouseDragged, {20, 10}), ev(KTDEEvent::LeftMouseUp, {20, 10})};
    b->pen().appendAnchorPointWithEvent(ev(KTDEEvent::LeftMouseDown, {10, 10}), &view, true);
    // Dragging while the button is down pulls a handle out of the new anchor, which makes it type
    // 2. The place of the release, (20, 10), is kept as the leaving handle for the next segment.
    EXPECT_EQ(b->anchors().typeAt(0), 2);
    EXPECT_EQ(b->pen().lastControlPoint, QPointF(20, 10));
    view.queue = {ev(KTDEEvent::LeftMouseDragged, {60, 20}), ev(KTDEEvent::LeftMouseUp, {60, 20})};
    b->editing().editWithEvent(ev(KTDEEvent::LeftMouseDown, {50, 10}), &view);
    // The handle kept from the first press becomes point 1 once there is a second anchor. Point 2,
    // the entering handle of (50, 10), mirrors the dragged (60, 20) through the anchor: 2 * 50 -
    // 60 = 40 and 2 * 10 - 20 = 0.
    EXPECT_EQ(b->points().pointAtIndex(1), QPointF(20, 10));
    EXPECT_EQ(b->points().pointAtIndex(2), QPointF(40, 0));
    EXPECT_EQ(b->pen().lastControlPoint, QPointF(60, 20));
    EXPECT_EQ(b->anchors().typeAt(1), 2);
    view.queue = {ev(KTDEEvent::LeftMouseUp, {30, 60})};
    b->editing().editWithEvent(ev(KTDEEvent::LeftMouseDown, {30, 60}), &view);
    // A click on the first anchor closes the path. It also ends both the extending and the
    // editing, with no call to endEditing().
    view.queue = {ev(KTDEEvent::LeftMouseUp, {10, 10})};
    b->editing().editWithEvent(ev(KTDEEvent::LeftMouseDown, {10, 10}), &view);
    EXPECT_TRUE(b->points().isPathClosed());
    EXPECT_EQ(b->points().list().last(), b->points().list().first());
    EXPECT_FALSE(b->isExtendingPath());
    EXPECT_FALSE(b->state().isEditing());
}

TEST_F(KTDEBezierPathTest, SingleAnchorPathDisappearsWithoutUndo)
{
    auto b = std::make_shared<KTDEBezierPath>();
    doc->insertGraphicAtIndex(b, 0);
    endUndoGroup();
    // Forgets the insertion, so that canUndo() at the end speaks only of what the abandoned
    // drawing has left.
    doc->undoManager()->removeAllActions();
    b->editing().createWithEvent(ev(KTDEEvent::LeftMouseDown, {10, 10}), &view);
    b->editing().startEditingWithEvent(nullptr, &view);
    doc->undoManager()->disableUndoRegistration();
    b->pen().appendAnchorPointWithEvent(ev(KTDEEvent::LeftMouseDown, {10, 10}), &view, true);
    doc->undoManager()->enableUndoRegistration();
    // Ending the edit with a single anchor removes the item. Undo registration is on again by now,
    // so a step for that removal would show up in the last check.
    view.endEditing();
    EXPECT_TRUE(doc->graphics().isEmpty());
    endUndoGroup();
    EXPECT_FALSE(doc->undoManager()->canUndo());
}

TEST_F(KTDEBezierPathTest, CursorsHitAreasAndCapabilitiesWhileEditing)
{
    auto b = pathOf({{0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 0}, {100, 100}, {100, 100}}, false, {3, 3, 3});
    doc->insertGraphicAtIndex(b, 0);
    b->editing().startEditingWithEvent(nullptr, &view);
    // The same place on the first side gives a different cursor with Option held, since a click
    // there would insert an anchor. Over the anchor itself the cursor differs again.
    EXPECT_EQ(KTDEBezierPathHitTest::cursorTypeWithEvent(*b, ev(KTDEEvent::MouseMoved, {50, 0}, 1, Qt::AltModifier)), 3);
    EXPECT_EQ(KTDEBezierPathHitTest::cursorTypeWithEvent(*b, ev(KTDEEvent::MouseMoved, {50, 0})), 0);
    EXPECT_EQ(KTDEBezierPathHitTest::cursorTypeWithEvent(*b, ev(KTDEEvent::MouseMoved, {100, 0})), 5);
    view.scale = 2;
    // At scale 2 a distance of 3 units from the anchor (100, 0) is still a hit and 3.6 is not. The
    // points 2, 3 and 4 all lie on that spot, and the index returned is the anchor's.
    EXPECT_EQ(KTDEBezierPathHitTest::pointUnderPoint(*b, QPointF(103, 0)), 3);
    EXPECT_EQ(KTDEBezierPathHitTest::pointUnderPoint(*b, QPointF(103.6, 0)), -1);
    view.scale = 1;
    auto pen = std::make_shared<KTDEBezierPath>();
    // A new path without points is still being drawn, and until that is done it can't be copied,
    // moved, reordered or deleted.
    EXPECT_FALSE(pen->capabilities().copyable);
    EXPECT_FALSE(pen->capabilities().movable);
    EXPECT_FALSE(pen->capabilities().bringable);
    EXPECT_FALSE(pen->capabilities().deletable);
    // An open path is hit on the chord from its last point back to its first.
    b->editing().endEditingInView(&view);
    // (50, 50) lies on neither side, but halfway between the last anchor (100, 100) and the first
    // (0, 0).
    EXPECT_TRUE(b->hitTest(QPointF(50, 50), false));
}

TEST_F(KTDEBezierPathTest, OptionClickInsertsAnAnchorAndDeleteRemovesOne)
{
    auto b = pathOf({{0, 0}, {0, 0}, {100, 0}, {100, 0}, {100, 0}, {100, 100}, {100, 100}, {100, 100}, {200, 100},
                     {200, 100}},
                    false, {3, 3, 3, 3});
    doc->insertGraphicAtIndex(b, 0);
    b->editing().startEditingWithEvent(nullptr, &view);
    view.queue = {ev(KTDEEvent::LeftMouseUp, {50, 0})};
    // Option and a click on the side from (0, 0) to (100, 0) split it at (50, 0). The new anchor
    // takes index 3 and the later points move up by three. It is of type 3 with its handle on the
    // anchor, and it is selected, so the delete below removes just this one.
    EXPECT_TRUE(b->editing().editWithEvent(ev(KTDEEvent::LeftMouseDown, {50, 0}, 1, Qt::AltModifier), &view));
    EXPECT_EQ(b->numberOfAnchorPoint(), 5);
    EXPECT_EQ(b->points().pointAtIndex(3), QPointF(50, 0));
    EXPECT_EQ(b->points().pointAtIndex(2), QPointF(50, 0));
    EXPECT_EQ(b->anchors().typeAt(1), 3);
    EXPECT_TRUE(b->selection().contains(3));
    b->editing().deleteForEditingInViewIsCut(&view, false);
    EXPECT_EQ(b->numberOfAnchorPoint(), 4);
    // The anchor (100, 0), pushed to index 6 by the insertion, is back at 3.
    EXPECT_EQ(b->points().pointAtIndex(3), QPointF(100, 0));
    // Everything selected: too few anchors would remain, nothing happens.
    b->selection().stored() = QSet<qsizetype>{0, 3, 6, 9};
    b->editing().deleteForEditingInViewIsCut(&view, false);
    EXPECT_EQ(b->numberOfAnchorPoint(), 4);
}

TEST_F(KTDEBezierPathTest, DoubleClicksToggleInnerAnchorsAndExtendEnds)
{
    auto b = pathOf({{0, 0}, {0, 0}, {10, 0}, {10, 0}, {10, 0}, {20, 0}, {20, 10}}, false, {3, 3, 3});
    doc->insertGraphicAtIndex(b, 0);
    b->editing().startEditingWithEvent(nullptr, &view);
    view.queue = {ev(KTDEEvent::LeftMouseUp, {10, 0}, 2)};
    // The double click hits point 3, which is anchor 1, an inner one. Its type toggles from 3 to
    // 2.
    b->editing().editWithEvent(ev(KTDEEvent::LeftMouseDown, {10, 0}, 2), &view);
    EXPECT_EQ(b->anchors().typeAt(1), 2);
    view.queue = {ev(KTDEEvent::LeftMouseUp, {20, 10}, 2)};
    // On an end anchor the double click resumes the drawing instead of toggling. The pen notes
    // that it goes on from the end of the path, at point 6.
    b->editing().editWithEvent(ev(KTDEEvent::LeftMouseDown, {20, 10}, 2), &view);
    EXPECT_TRUE(b->isExtendingPath());
    EXPECT_TRUE(b->pen().fromEnd);
    EXPECT_EQ(b->pen().startedIndex, 6);
}

TEST_F(KTDEBezierPathTest, StraightPathResizesLikeALine)
{
    auto b = pathOf({{0, 0}, {0, 0}, {100, 0}, {100, 0}}, false, {3, 3});
    doc->insertGraphicAtIndex(b, 0);
    view.selected = {b.get()};
    // The resize runs between manipulateBounds(true) and manipulateBounds(false), and the results
    // are read after the second call.
    b->manipulateBounds(true);
    b->resizeByMovingKnob(3, QPointF(150, 0), false);
    b->manipulateBounds(false);
    ASSERT_TRUE(b->isLineSegment());
    // Moving the right end from 100 to 150 must stretch the points too. Both anchors, 0 and 3,
    // have to sit at the ends of the new bounds, and the path must still count as a line.
    const QRectF o = b->outerBounds();
    EXPECT_NEAR(o.width(), 150, 1e-6);
    EXPECT_NEAR(b->points().pointAtIndex(0).x(), o.left(), 1e-6);
    EXPECT_NEAR(b->points().pointAtIndex(3).x(), o.right(), 1e-6);
}

TEST_F(KTDEBezierPathTest, BreakingCurvesKeepsTheirShape)
{
    vp::BezierPath p;
    p.moveTo({0, 0});
    // The end point comes first here and the two control points after it. The array below lists
    // the same curve in drawing order, with the end last.
    p.curveTo({100, 0}, {0, 100}, {100, 100});
    const vp::BezierPath broken = KTDEBezierPathUtil::breakPathCount(p, 10);
    // Eleven elements: the moveTo and ten curves.
    ASSERT_EQ(broken.elementCount(), 11);
    const std::array<QPointF, 4> cubic{QPointF(0, 0), QPointF(0, 100), QPointF(100, 100), QPointF(100, 0)};
    for (int i = 1; i <= 10; ++i) {
        // The pieces are cut at equal steps of the curve parameter, not of length. The last of an
        // element's three points is its end, so piece i must end at the parameter i / 10.
        const QPointF expected = vp::BezierCubic::pointOnCubic(cubic, i / 10.0);
        EXPECT_NEAR(broken.elementAt(i).points[2].x(), expected.x(), 1e-9);
        EXPECT_NEAR(broken.elementAt(i).points[2].y(), expected.y(), 1e-9);
    }
    std::array<QPointF, 4> l, r;
    vp::BezierPath line;
    line.moveTo({0, 0});
    line.lineTo({10, 0});
    int k = 0;
    // (4, 1) is 1 away from the line, within the tolerance of 3, and the cut falls on the nearest
    // point of the line, (4, 0). The element index is 1 because the moveTo is element 0. A
    // straight line is returned as two cubics as well, with their ends at index 3.
    ASSERT_TRUE(KTDEBezierPathUtil::splitPathAt(line, {4, 1}, l, r, &k, 3));
    EXPECT_EQ(k, 1);
    EXPECT_EQ(l[3], QPointF(4, 0));
    EXPECT_EQ(r[3], QPointF(10, 0));
}

TEST_F(KTDEBezierPathTest, DraggingHandlesWithModifiers)
{
    // A smooth inner anchor at (100, 0) with handles (80, 0) and (120, 0).
    auto b = pathOf({{0, 0}, {0, 0}, {80, 0}, {100, 0}, {120, 0}, {200, 0}, {200, 0}}, false, {3, 2, 3});
    doc->insertGraphicAtIndex(b, 0);
    b->editing().startEditingWithEvent(nullptr, &view);
    // Selects the anchor whose handles, the points 2 and 4, are dragged below. The steps build on
    // each other: each press starts where the drag before has left the handle.
    b->selection().stored() = QSet<qsizetype>{3};
    // Option: the opposite handle mirrors the dragged one through the anchor.
    view.queue = {ev(KTDEEvent::LeftMouseDragged, {120, 20}, 1, Qt::AltModifier),
                  ev(KTDEEvent::LeftMouseUp, {120, 20}, 1, Qt::AltModifier)};
    EXPECT_TRUE(b->editing().editWithEvent(ev(KTDEEvent::LeftMouseDown, {120, 0}, 1, Qt::AltModifier), &view));
    EXPECT_EQ(b->points().pointAtIndex(4), QPointF(120, 20));
    // Mirrored through (100, 0): 2 * 100 - 120 = 80 and 0 - 20 = -20.
    EXPECT_NEAR(b->points().pointAtIndex(2).x(), 80, 1e-9);
    EXPECT_NEAR(b->points().pointAtIndex(2).y(), -20, 1e-9);
    // Command: the anchor becomes a corner and the opposite handle stays.
    view.queue = {ev(KTDEEvent::LeftMouseDragged, {120, 40}, 1, Qt::ControlModifier),
                  ev(KTDEEvent::LeftMouseUp, {120, 40}, 1, Qt::ControlModifier)};
    b->editing().editWithEvent(ev(KTDEEvent::LeftMouseDown, {120, 20}, 1, Qt::ControlModifier), &view);
    // Qt reports the Command key of macOS as ControlModifier. The opposite handle keeps the -20 of
    // the step before, although the dragged one has moved on to 40.
    EXPECT_EQ(b->anchors().typeAt(1), 1);
    EXPECT_NEAR(b->points().pointAtIndex(2).y(), -20, 1e-9);
    // Shift: the handle stays on a 45-degree direction at the mouse distance.
    view.queue = {ev(KTDEEvent::LeftMouseDragged, {131, 29}, 1, Qt::ShiftModifier),
                  ev(KTDEEvent::LeftMouseUp, {131, 29}, 1, Qt::ShiftModifier)};
    b->editing().editWithEvent(ev(KTDEEvent::LeftMouseDown, {120, 40}, 1, Qt::ShiftModifier), &view);
    // Seen from the anchor the mouse is at (31, 29), at a distance of about 42.45. The nearest
    // 45-degree direction is the diagonal, so both coordinates become about 30.02 and the distance
    // is kept.
    const QPointF h = b->points().pointAtIndex(4) - QPointF(100, 0);
    EXPECT_NEAR(h.x(), h.y(), 1e-9);
    EXPECT_NEAR(std::hypot(h.x(), h.y()), std::hypot(31, 29), 1e-9);
    // Small moves within 3 screen points of the press move nothing.
    const QPointF before = b->points().pointAtIndex(3);
    // (101, 1) is about 1.41 away from the press at (100, 0), and the view's scale is 1, so this
    // still counts as a click and the anchor stays.
    view.queue = {ev(KTDEEvent::LeftMouseDragged, {101, 1}), ev(KTDEEvent::LeftMouseUp, {101, 1})};
    b->editing().editWithEvent(ev(KTDEEvent::LeftMouseDown, {100, 0}), &view);
    EXPECT_EQ(b->points().pointAtIndex(3), before);
}
