// The item base: construction values, undoable settings, lock, copying,
// knob resizing, typed sizes, handles and hit areas, and the property-list form.
#include "Classes/DesignEditor/Items/KTDECustomHandle.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDERoundedRectangle.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/UndoManager.h"

#include "DesignTestSupport.h"

#include <cmath>

// Exercises the behaviour that items inherit from KTDEObject, mostly through rectangles, since a
// plain KTDEObject lacks some abilities such as locking. Many tests add an item to the fixture's
// document and drive it with the fixture's view, which supplies scale, selection and default
// bounds. Undo checks depend on closing the current undo group, or emptying the stack, before the
// change under test. Resizing by a knob is bracketed by manipulateBounds(true) and
// manipulateBounds(false). The last tests turn items into property lists and back, including
// damaged lists.
class KTDEObjectTest : public DesignFixture {};

TEST_F(KTDEObjectTest, NewItemHasTheConstructionValues)
{
    KTDEObject o;
    EXPECT_EQ(o.bounds(), QRectF(0, 0, 1, 1));
    EXPECT_EQ(o.angle(), 0);
    EXPECT_FALSE(o.style().drawsFill());
    // The colour exists even though the fill is not drawn. The flag, not a missing colour, keeps
    // it off.
    EXPECT_EQ(*o.style().fillColor(), vp::Color::white());
    EXPECT_TRUE(o.style().drawsStroke());
    EXPECT_EQ(*o.style().strokeColor(), vp::Color::black());
    EXPECT_EQ(o.style().strokeLineWidth(), 1);
    EXPECT_FALSE(o.state().isLocked());
    EXPECT_EQ(o.state().rotationUnit(), 0);
    // Bits 1 to 8 are set, one for each knob number. Bit 0 stays clear because 0 means that no
    // knob was hit.
    EXPECT_EQ(o.handles().knobMask(), 0x1FE);
}

TEST_F(KTDEObjectTest, StrokeWidthRules)
{
    auto r = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    endUndoGroup();
    // A negative width is raised to 0 and also turns the stroke off. An exact 0, tried below on z,
    // leaves the stroke flag on.
    r->style().setStrokeLineWidth(-2);
    EXPECT_EQ(r->style().strokeLineWidth(), 0);
    EXPECT_FALSE(r->style().drawsStroke());
    auto z = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    z->style().setStrokeLineWidth(0);
    EXPECT_EQ(z->style().strokeLineWidth(), 0);
    EXPECT_TRUE(z->style().drawsStroke());
    endUndoGroup();
    EXPECT_TRUE(doc->undoManager()->canUndo());
    doc->undoManager()->removeAllActions();
    // The width is 0 already, so this must record nothing. The stack was emptied first to make
    // that visible.
    r->style().setStrokeLineWidth(0);
    endUndoGroup();
    EXPECT_FALSE(doc->undoManager()->canUndo());
}

TEST_F(KTDEObjectTest, ColourSettersSetTheDrawFlagsAndCompareByIdentity)
{
    auto r = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    // A null colour switches the drawing off, for the stroke here and for the fill through the
    // background colour below.
    r->style().setStrokeColor(nullptr);
    EXPECT_FALSE(r->style().drawsStroke());
    r->style().setBackgroundColor(nullptr);
    EXPECT_FALSE(r->style().drawsFill());
    const KTDEColorRef red = KTDEMakeColor(vp::Color::fromRGB(1, 0, 0));
    r->style().setStrokeColor(red);
    // Clears the flag while the colour stays, so that setting the same colour again has something
    // to change.
    r->style().setDrawsStroke(false);
    doc->undoManager()->removeAllActions();
    // Same object again: no undo step, but the draw flag follows.
    r->style().setStrokeColor(red);
    endUndoGroup();
    EXPECT_TRUE(r->style().drawsStroke());
    // Takes back the flag alone; the colour object was the same before and after.
    undo();
    EXPECT_FALSE(r->style().drawsStroke());
    EXPECT_EQ(r->style().strokeColor(), red);
    // An equal colour in another object is a change.
    r->style().setFillColor(KTDEMakeColor(vp::Color::fromRGB(1, 0, 0)));
    EXPECT_NE(r->style().fillColor(), red);
}

TEST_F(KTDEObjectTest, UndoOfAFillColourRestoresTheObjectAndNotifies)
{
    auto r = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    const KTDEColorRef before = r->style().fillColor();
    endUndoGroup();
    r->style().setFillColor(KTDEMakeColor(vp::Color::fromRGB(0, 1, 0)));
    // Created after the colour change, so it counts nothing but the notification that the undo
    // sends.
    NotificationCounter changes(QStringLiteral("KTDEObjectDidChange"), r.get());
    undo();
    // Compares the object, not the colour value: undo has to put back the very same colour
    // reference.
    EXPECT_EQ(r->style().fillColor(), before);
    EXPECT_EQ(changes.count, 1);
}

TEST_F(KTDEObjectTest, LockingDisablesTheLockDependentCapabilities)
{
    auto r = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    r->setLocked(true);
    EXPECT_TRUE(r->state().isLocked());
    EXPECT_FALSE(r->capabilities().movable);
    EXPECT_FALSE(r->capabilities().resizable);
    EXPECT_FALSE(r->capabilities().deletable);
    EXPECT_FALSE(r->capabilities().copyable);
    EXPECT_FALSE(r->capabilities().cuttable);
    EXPECT_FALSE(r->capabilities().flippable);
    EXPECT_FALSE(r->capabilities().rotatable);
    // A kind that cannot be locked is never locked.
    KTDEObject plain;
    plain.setLocked(true);
    EXPECT_FALSE(plain.state().isLocked());
    EXPECT_TRUE(plain.capabilities().movable);
}

TEST_F(KTDEObjectTest, LockingAnItemBeingEditedEndsTheEditing)
{
    auto r = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    r->editing().startEditingWithEvent(nullptr, &view);
    // Tells the view which item is being edited, so that locking can end the editing through the
    // view, as the call counter checks.
    view.setEditingGraphic(r.get(), nullptr);
    ASSERT_TRUE(r->state().isEditing());
    r->setLocked(true);
    EXPECT_FALSE(r->state().isEditing());
    EXPECT_EQ(view.endEditingCalls, 1);
}

TEST_F(KTDEObjectTest, LockedItemsIgnoreAnglesAndMovesExceptWhilePrinting)
{
    auto r = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    // Two full turns are removed: 725 - 720 = 5.
    r->setAngle(725);
    EXPECT_DOUBLE_EQ(r->angle(), 5);
    r->setLocked(true);
    r->setAngle(30);
    EXPECT_DOUBLE_EQ(r->angle(), 5);
    r->moveBy(QPointF(5, 5));
    EXPECT_EQ(r->bounds().topLeft(), QPointF(0, 0));
    // Printing lifts the lock for moves. Of the two moves of (5, 5) only this second one applies,
    // so the corner ends at (5, 5), not (10, 10).
    r->state().setPrinting(true);
    r->moveBy(QPointF(5, 5));
    r->state().setPrinting(false);
    EXPECT_EQ(r->bounds().topLeft(), QPointF(5, 5));
    KTDERectangle u;
    u.state().setRotationUnit(15);
    // 22.5 lies exactly between 15 and 30 and goes down, while 23 is past the middle and goes up.
    u.setAngle(22.5);
    EXPECT_DOUBLE_EQ(u.angle(), 15);
    u.setAngle(23);
    EXPECT_DOUBLE_EQ(u.angle(), 30);
}

TEST_F(KTDEObjectTest, CopyKeepsBoundsColoursAndHandleButNotTheAngle)
{
    auto r = std::make_shared<KTDERoundedRectangle>();
    r->setBounds(QRectF(10, 20, 30, 40));
    r->setAngle(45);
    r->style().setStrokeLineWidth(3);
    auto c = r->copy();
    EXPECT_EQ(c->className(), QStringLiteral("KTDERoundedRectangle"));
    EXPECT_EQ(c->bounds(), r->bounds());
    // The angle is the exception among the copied values. The original's 45 is checked as well,
    // since making the copy must not change it.
    EXPECT_EQ(c->angle(), 0);
    EXPECT_EQ(r->angle(), 45);
    EXPECT_EQ(c->style().strokeLineWidth(), 3);
    // Colours are shared between the original and the copy: the references are equal, not just the
    // colours behind them.
    EXPECT_EQ(c->style().fillColor(), r->style().fillColor());
    // The copy has a handle of its own, in the same place.
    ASSERT_TRUE(c->handles().customHandle() && r->handles().customHandle());
    EXPECT_NE(c->handles().customHandle(), r->handles().customHandle());
    EXPECT_EQ(c->handles().customHandle()->className(), r->handles().customHandle()->className());
    // Moving the copy's handle leaves the original's where it was.
    const QPointF before = r->handles().customHandlePoint();
    c->handles().moveCustomHandleWithPoint(c->bounds().center());
    EXPECT_EQ(r->handles().customHandlePoint(), before);
}

TEST_F(KTDEObjectTest, AGroupCopyOwnsCopiesOfItsChildren)
{
    auto child = std::make_shared<KTDERoundedRectangle>();
    child->setBounds(QRectF(10, 20, 30, 40));
    auto group = std::make_shared<KTDEGroup>();
    group->setGroupItems({child});
    auto c = std::static_pointer_cast<KTDEGroup>(group->copy());
    ASSERT_EQ(c->groupItems().size(), 1);
    EXPECT_NE(c->groupItems().first(), child);
    EXPECT_EQ(c->groupItems().first()->bounds(), child->bounds());
    // Moves the copied child to show that the copy does not share its members with the original
    // group.
    c->groupItems().first()->moveBy(QPointF(5, 5));
    EXPECT_EQ(child->bounds(), QRectF(10, 20, 30, 40));
}

// One knob drag and its outcome. Of the knobs used here, 1 is the upper left corner, 4 and 5 are
// the left and right middles, 7 is the bottom middle and 8 is the lower right corner.
struct KnobCase {
    const char *name;
    QRectF start;
    qint64 knob;
    QPointF to;
    bool fixed;
    QRectF expected;
    // The knob with which the drag goes on. It differs from the starting knob once the pointer has
    // crossed the opposite edge.
    qint64 expectedKnob;
};

TEST_F(KTDEObjectTest, KnobDragsFreeAndWithFixedRatio)
{
    const double m = 1.1338582846123404;
    // In the fixed ratio corner case the pointer asks for 300 x 60; the height limits it, giving
    // 120 x 60. From the bottom middle, height 100 needs width 200, spread evenly about x = 50, so
    // x becomes -50. When the left knob passes the right edge at 100, that edge becomes the left
    // one and the width is 130 - 100 = 30. A pointer at 0.5 stops at the minimum m, and the
    // unknown knob 9 changes nothing.
    const KnobCase cases[] = {
        {"lower right", {0, 0, 100, 50}, 8, {150, 80}, false, {0, 0, 150, 80}, 8},
        {"right crossing the left edge", {0, 0, 100, 50}, 5, {-10, 25}, false, {-110, 0, 110, 50}, 4},
        {"left crossing the right edge", {0, 0, 100, 50}, 4, {130, 25}, false, {100, 0, 30, 50}, 5},
        {"fixed ratio corner", {0, 0, 100, 50}, 8, {300, 60}, true, {0, 0, 120, 60}, 8},
        {"fixed ratio bottom middle", {0, 0, 100, 50}, 7, {50, 100}, true, {-50, 0, 200, 100}, 7},
        {"too narrow", {0, 0, 100, 50}, 5, {0.5, 25}, false, {0, 0, m, 50}, 5},
        {"no knob", {0, 0, 100, 50}, 9, {300, 300}, false, {0, 0, 100, 50}, 9},
    };
    for (const KnobCase &c : cases) {
        KTDERectangle r;
        r.setBounds(c.start);
        r.manipulateBounds(true);
        // The caller has to carry on with the returned knob. Keeping the old number after a
        // crossing would move the wrong side.
        const qint64 k = r.resizeByMovingKnob(c.knob, c.to, c.fixed);
        r.manipulateBounds(false);
        EXPECT_EQ(k, c.expectedKnob) << c.name;
        EXPECT_RECT_NEAR(r.bounds(), c.expected.x(), c.expected.y(), c.expected.width(), c.expected.height(), 1e-9);
    }
}

TEST_F(KTDEObjectTest, RotatedItemGrowsAwayFromItsFixedKnob)
{
    KTDERectangle r;
    r.setBounds(QRectF(0, 0, 100, 50));
    r.setAngle(90);
    // Knob 1 lies opposite knob 8 and has to stay put on screen. Rotation is about the centre, and
    // the centre moves with the size, so the bounds must be shifted to compensate.
    const QPointF anchor = r.handles().rotatedKnobCenter(1);
    r.manipulateBounds(true);
    r.resizeByMovingKnob(8, r.handles().rotatedKnobCenter(8) + QPointF(20, -30), false);
    r.manipulateBounds(false);
    const QPointF after = r.handles().rotatedKnobCenter(1);
    EXPECT_NEAR(after.x(), anchor.x(), 1e-9);
    EXPECT_NEAR(after.y(), anchor.y(), 1e-9);
}

TEST_F(KTDEObjectTest, ADragIsOneUndoStepAndAnUnchangedDragNone)
{
    auto r = add<KTDERectangle>(QRectF(0, 0, 100, 50));
    doc->undoManager()->removeAllActions();
    r->manipulateBounds(true);
    r->resizeByMovingKnob(8, QPointF(130, 70), false);
    // Returns to the starting corner within the same drag. Start and end are compared, not the
    // steps between, so nothing is recorded.
    r->resizeByMovingKnob(8, QPointF(100, 50), false);
    r->manipulateBounds(false);
    endUndoGroup();
    EXPECT_FALSE(doc->undoManager()->canUndo());
    r->manipulateBounds(true);
    r->resizeByMovingKnob(8, QPointF(130, 70), false);
    r->resizeByMovingKnob(8, QPointF(150, 80), false);
    r->manipulateBounds(false);
    // One undo passes over both intermediate sizes and returns to the bounds from before the drag.
    undo();
    EXPECT_EQ(r->bounds(), QRectF(0, 0, 100, 50));
}

TEST_F(KTDEObjectTest, TypedWidthKeepsTheMinimumRatioAndOuterCorner)
{
    KTDERectangle r;
    r.setBounds(QRectF(0, 0, 100, 50));
    // 0.1 mm is below the minimum, so the width stops there instead of being refused.
    r.setValueInMM(KTDEMMField::Width, 0.1);
    EXPECT_DOUBLE_EQ(r.bounds().width(), 1.1338582846123404);
    r.setBounds(QRectF(0, 0, 100, 50));
    r.setFixedRatio(true);
    // convertMm(200) is 200 points expressed in millimetres. The width doubles, so the fixed ratio
    // doubles the height to 100.
    r.setValueInMM(KTDEMMField::Width, KTDEUtil::convertMm(200));
    EXPECT_NEAR(r.bounds().height(), 100, 1e-9);
    r.setFixedRatio(false);
    r.setBounds(QRectF(0, 0, 100, 50));
    r.setAngle(30);
    // With a rotated item the corner that must hold is that of the outer box. The corner of the
    // unrotated bounds may move.
    const QPointF corner = r.outerBounds().topLeft();
    r.setValueInMM(KTDEMMField::Width, KTDEUtil::convertMm(150));
    EXPECT_NEAR(r.outerBounds().x(), corner.x(), 1e-9);
    EXPECT_NEAR(r.outerBounds().y(), corner.y(), 1e-9);
}

TEST_F(KTDEObjectTest, TypedHeightAndPositionMoveTheRightSide)
{
    KTDERectangle r;
    r.setBounds(QRectF(0, 0, 100, 50));
    r.setValueInMM(KTDEMMField::Height, 0.1);
    EXPECT_DOUBLE_EQ(r.bounds().height(), 1.1338582846123404);
    // The ratio is not fixed yet, so the width stays at 100 while the height drops to its minimum.
    EXPECT_EQ(r.bounds().width(), 100);
    r.setBounds(QRectF(0, 0, 100, 50));
    r.setFixedRatio(true);
    r.setValueInMM(KTDEMMField::Height, KTDEUtil::convertMm(100));
    EXPECT_NEAR(r.bounds().width(), 200, 1e-9);
    EXPECT_NEAR(r.valueInMM(KTDEMMField::Height), KTDEUtil::convertMm(100), 1e-9);
    r.setValueInMM(KTDEMMField::XPosition, 10);
    r.setValueInMM(KTDEMMField::YPosition, 20);
    EXPECT_NEAR(r.valueInMM(KTDEMMField::XPosition), 10, 1e-9);
    EXPECT_NEAR(r.valueInMM(KTDEMMField::YPosition), 20, 1e-9);
    // Typing a position moves the item and must leave its size alone.
    EXPECT_NEAR(r.bounds().width(), 200, 1e-9);
}

TEST_F(KTDEObjectTest, KnobHitAreasAndDrawingBoundsFollowTheZoom)
{
    auto r = add<KTDERectangle>(QRectF(100, 100, 50, 50));
    view.scale = 2;
    // At scale 2 the knob's hit area reaches 3.5 units from its centre: 103.5 hits and 103.6
    // misses. Back at scale 1, a distance of 4 still hits.
    EXPECT_EQ(r->handles().knobUnderPoint(QPointF(103.5, 100)), 1);
    EXPECT_EQ(r->handles().knobUnderPoint(QPointF(103.6, 100)), 0);
    view.scale = 1;
    EXPECT_EQ(r->handles().knobUnderPoint(QPointF(104, 100)), 1);
    // The point lies outside the item but within a knob's area, so it counts only when knobs are
    // included.
    EXPECT_FALSE(r->hitTest(QPointF(96.5, 96.5), false));
    EXPECT_TRUE(r->hitTest(QPointF(96.5, 96.5), true));
    // Two overlapping knob squares: the lower number wins.
    auto tiny = add<KTDERectangle>(QRectF(0, 0, 2, 2));
    // The point is the exact centre of the top middle knob, yet knob 1 wins because its square
    // covers it too.
    EXPECT_EQ(tiny->handles().knobUnderPoint(QPointF(1, 0)), 1);
    r->style().setStrokeLineWidth(10);
    // The drawn area extends 120 beyond the bounds with this stroke, and 55 once the stroke is
    // off. Redrawing less would leave traces behind.
    EXPECT_RECT_NEAR(r->drawingBounds(), 100 - 120, 100 - 120, 50 + 240, 50 + 240, 1e-9);
    r->style().setDrawsStroke(false);
    EXPECT_RECT_NEAR(r->drawingBounds(), 100 - 55, 100 - 55, 50 + 110, 50 + 110, 1e-9);
}

TEST_F(KTDEObjectTest, RotatedKnobsAreHitAtTheirRotatedCentres)
{
    auto r = add<KTDERectangle>(QRectF(0, 0, 100, 100));
    r->setAngle(45);
    // The small offset avoids relying on an exact match with the knob's centre.
    const QPointF c = r->handles().rotatedKnobCenter(3);
    EXPECT_EQ(r->handles().knobUnderPoint(c + QPointF(1, 1)), 3);
}

TEST_F(KTDEObjectTest, CreationUsesTheCanvasDefaultBounds)
{
    KTDERectangle r;
    view.newBounds = QRectF(0, 0, 0, 0);
    // Default bounds without any size make the creation fail, so callers have to check the result.
    EXPECT_FALSE(r.editing().createWithEvent(KTDEEvent(), &view));
    view.newBounds = QRectF(10, 20, 45, 45);
    EXPECT_TRUE(r.editing().createWithEvent(KTDEEvent(), &view));
    EXPECT_NEAR(r.bounds().width(), KTDEUtil::convertPoint(45), 1e-9);
    // The start point goes through convertPoint just as the size does, so it is in the same unit
    // as the item's bounds.
    EXPECT_EQ(r.state().startPoint(), QPointF(KTDEUtil::convertPoint(10), KTDEUtil::convertPoint(20)));
}

TEST_F(KTDEObjectTest, RemoveSelfIsUndoneWithReselection)
{
    auto r = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    // Separates the insertion from the removal. Otherwise one undo would take back both and the
    // item would not return.
    endUndoGroup();
    r->link().removeSelf();
    EXPECT_EQ(doc->graphics().size(), 0);
    EXPECT_EQ(doc->indexOfGraphic(r.get()), -1);
    undo();
    ASSERT_EQ(doc->graphics().size(), 1);
    // Undo puts the item back and also hands it to the view for selection. value(0) gives null for
    // an empty list, so a failure shows up as a failed check.
    EXPECT_EQ(view.selectedByUndo.value(0), r.get());
}

TEST_F(KTDEObjectTest, BasePropertyListKeys)
{
    KTDERectangle r;
    r.style().setFillColor(KTDEMakeColor(vp::Color::white()));
    r.style().setDrawsFill(false);
    r.style().setStrokeLineWidth(1);
    r.setBounds(QRectF(0, 0, 1, 1));
    const QVariantMap p = r.propertyListRepresentation();
    // The class is written without its KTDE prefix.
    EXPECT_EQ(p.value("Class").toString(), QStringLiteral("Rectangle"));
    EXPECT_EQ(p.value("Bounds").toString(), QStringLiteral("{{0, 0}, {1, 1}}"));
    EXPECT_EQ(p.value("DrawsFill").toString(), QStringLiteral("NO"));
    EXPECT_EQ(p.value("DrawsStroke").toString(), QStringLiteral("YES"));
    // The width is stored as text with sixteen decimals, while the angle is read as a number and
    // the lock as a real boolean. A reader has to handle all of these forms.
    EXPECT_EQ(p.value("StrokeLineWidth").toString(), QStringLiteral("1.0000000000000000"));
    EXPECT_EQ(p.value("Angle").toDouble(), 0.0);
    EXPECT_EQ(p.value("LockStatus").typeId(), QMetaType::Bool);
    // The fill colour is written although the fill is switched off, so it is still there when the
    // fill is turned on again.
    EXPECT_TRUE(p.contains("FillColor"));
    EXPECT_TRUE(p.contains("StrokeColor"));
    EXPECT_FALSE(p.contains("CustomHandle"));
}

TEST_F(KTDEObjectTest, PropertyListRoundTripKeepsTheBaseValues)
{
    KTDERoundedRectangle r;
    // These fractions are exact in binary, as are the colour parts below, so the round trip can be
    // compared without a tolerance.
    r.setBounds(QRectF(1.5, 2.25, 100.125, 50));
    r.style().setFillColor(KTDEMakeColor(vp::Color::fromRGB(0.25, 0.5, 0.75, 0.5)));
    r.style().setStrokeLineWidth(2.5);
    r.setAngle(30);
    r.setLocked(true);
    r.handles().customHandle()->setDistanceX(12);
    vp::Error e;
    auto back = KTDEObjectPlist::itemFromPropertyList(r.propertyListRepresentation(), &e);
    ASSERT_TRUE(back) << qPrintable(e.localizedDescription());
    EXPECT_EQ(back->className(), QStringLiteral("KTDERoundedRectangle"));
    EXPECT_EQ(back->bounds(), r.bounds());
    EXPECT_EQ(*back->style().fillColor(), *r.style().fillColor());
    EXPECT_EQ(back->style().strokeLineWidth(), 2.5);
    // The angle is applied before the lock, so a locked item keeps it.
    EXPECT_DOUBLE_EQ(back->angle(), 30);
    EXPECT_TRUE(back->state().isLocked());
    ASSERT_TRUE(back->handles().customHandle());
    EXPECT_EQ(back->handles().customHandle()->distanceX(), 12);
}

TEST_F(KTDEObjectTest, PropertyListFlagsAndClassNames)
{
    QVariantMap p = KTDERectangle().propertyListRepresentation();
    p["DrawsStroke"] = "NO";
    // Lower-case yes does not count as true.
    p["DrawsFill"] = "yes";
    auto r = KTDEObjectPlist::itemFromPropertyList(p);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->style().strokeColor());
    EXPECT_FALSE(r->style().drawsStroke());
    EXPECT_FALSE(r->style().drawsFill());
    // The full name is accepted as well as the short one that is written.
    p["Class"] = "KTDERectangle";
    EXPECT_TRUE(KTDEObjectPlist::itemFromPropertyList(p));
    // Neither a foreign class nor the KTDE prefix by itself is enough: the name has to be that of
    // an item kind.
    const char *refused[] = {"NSObject", "", "Document", "KTDEDocument"};
    for (const char *c : refused) {
        p["Class"] = c;
        vp::Error e;
        EXPECT_FALSE(KTDEObjectPlist::itemFromPropertyList(p, &e)) << c;
        EXPECT_FALSE(e.isNull()) << c;
    }
    p.remove("Class");
    EXPECT_FALSE(KTDEObjectPlist::itemFromPropertyList(p));
}

TEST_F(KTDEObjectTest, DamagedPropertyListsAreRefusedOrIgnored)
{
    QVariantMap p = KTDERectangle().propertyListRepresentation();
    // In order: not a number, far too large, a negative width, a missing size and no rectangle at
    // all. Bad bounds refuse the whole item.
    const char *badBounds[] = {"{{nan, 0}, {1, 1}}", "{{0, 0}, {1e300, 1}}", "{{0, 0}, {-5, 1}}", "{{0, 0}}", "x"};
    for (const char *b : badBounds) {
        p["Bounds"] = b;
        vp::Error e;
        EXPECT_FALSE(KTDEObjectPlist::itemFromPropertyList(p, &e)) << b;
        EXPECT_EQ(e.code(), 4864) << b;
    }
    // Puts the bounds right again, because they alone would cause a refusal. The damaged values
    // that follow are dropped one by one and the item still loads.
    p["Bounds"] = "{{0, 0}, {10, 10}}";
    p["FillColor"] = QByteArray("not an archive");
    p["StrokeLineWidth"] = "inf";
    // The length is given explicitly because the data starts with a zero byte, which would
    // otherwise end the string.
    p["CustomHandle"] = QByteArray("\x00\x01", 2);
    auto r = KTDEObjectPlist::itemFromPropertyList(p);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->style().fillColor());
    EXPECT_TRUE(std::isfinite(r->style().strokeLineWidth()));
}

TEST_F(KTDEObjectTest, KeyValueAccessToTheBaseFields)
{
    auto r = add<KTDERectangle>(QRectF(0, 0, 10, 10));
    // Written in millimetres and read back in points: 25.4 mm is one inch, or 72 points.
    EXPECT_TRUE(r->setValueForKey(25.4, QStringLiteral("widthInMM")));
    EXPECT_DOUBLE_EQ(r->valueForKey(QStringLiteral("width")).toDouble(), 72);
    EXPECT_TRUE(r->setValueForKey(true, QStringLiteral("isLocked")));
    EXPECT_TRUE(r->valueForKey(QStringLiteral("isLocked")).toBool());
    EXPECT_EQ(r->valueForKey(QStringLiteral("graphicType")).toString(), QStringLiteral("KTDERectangle"));
    EXPECT_FALSE(r->setValueForKey(1, QStringLiteral("noSuchKey")));
    // An unknown key gives an invalid value when read and false when written, and neither call
    // stops the program.
    EXPECT_FALSE(r->valueForKey(QStringLiteral("noSuchKey")).isValid());
    // Text that is not a number is refused for a numeric key instead of being stored as 0.
    EXPECT_FALSE(r->setValueForKey(QStringLiteral("abc"), QStringLiteral("width")));
}
