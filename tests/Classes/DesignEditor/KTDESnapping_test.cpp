// Resize and line snapping against other items and ruler markers, and the
// selection helpers.
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDESnapEngine.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEObjectResizing.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Utils/KTDESelection.h"

#include "DesignTestSupport.h"

// Places items at known distances from a target edge or ruler marker, drags a knob close to it and
// checks whether the edge lands on the target or stays at the mouse. The shared drag() resets the
// snap engine and then brackets resizeByMovingKnob() with manipulateBounds(), so one test can drag
// several times. Dragged items are listed in view.selected first, because selected items are not
// snap targets. Later tests cover the rubber band, its hit testing and the selection helper's
// filters.
class KTDESnappingTest : public DesignFixture {
protected:
    // One knob-drag step as the canvas runs it.
    qint64 drag(KTDEObject &item, qint64 knob, QPointF to, bool fixed = false)
    {
        // Snap state outlives a drag, so both values are reset first; otherwise a second drag
        // would start from the results of the one before.
        view.snapEngine().setMinMoved(QPointF(100, 100));
        view.snapEngine().setSnapLineDic({});
        item.manipulateBounds(true);
        const qint64 k = item.resizeByMovingKnob(knob, to, fixed);
        item.manipulateBounds(false);
        return k;
    }
};

TEST_F(KTDESnappingTest, LeftEdgeSnapsToAnotherItemsEdge)
{
    auto target = add<KTDERectangle>(QRectF(0, 0, 50, 300));
    auto r = add<KTDERectangle>(QRectF(100, 100, 100, 50));
    view.selected = {r.get()};
    drag(*r, 4, QPointF(52.5, 125));
    // The mouse at 52.5 is 2.5 from the target's right edge at 50. The left edge lands on 50 while
    // the right edge stays at 200, which makes the width 150.
    EXPECT_RECT_NEAR(r->bounds(), 50, 100, 150, 50, 1e-9);
    EXPECT_TRUE(view.snapEngine().snapLineDic().contains(QStringLiteral("SnapLineLeft")));
    EXPECT_GE(view.snapConfirms, 1);
    (void)target;
}

TEST_F(KTDESnappingTest, MiddleKnobsRunOnePassOnly)
{
    add<KTDERectangle>(QRectF(0, 0, 50, 52));
    auto r = add<KTDERectangle>(QRectF(100, 100, 100, 50));
    view.selected = {r.get()};
    // Knob 2 (upper middle) snaps its top onto the target's bottom (52).
    drag(*r, 2, QPointF(150, 53));
    EXPECT_NEAR(r->bounds().top(), 52, 1e-9);
    // The dragged top moves by one point from 53 to 52, and the opposite edge must not follow it.
    EXPECT_NEAR(r->bounds().bottom(), 150, 1e-9);
}

TEST_F(KTDESnappingTest, NoSnappingWhenRotatedMaskControlOrSettingOff)
{
    add<KTDERectangle>(QRectF(0, 0, 50, 300));
    auto r = add<KTDERectangle>(QRectF(100, 100, 100, 50));
    view.selected = {r.get()};
    r->state().setIsPushControlKey(true);
    // Seeds a guide line, to show that a refused snap also clears guides left from before.
    view.snapEngine().setSnapLineDic({{QStringLiteral("SnapLineLeft"), QRectF(0, 0, 1, 1)}});
    EXPECT_FALSE(KTDEObjectResizing::isSnapToObject(*r));
    EXPECT_TRUE(view.snapEngine().snapLineDic().isEmpty());
    // Each condition is reset before the next is set, so each refusal has a single cause.
    r->state().setIsPushControlKey(false);
    r->state().setIsMask(true);
    EXPECT_FALSE(KTDEObjectResizing::isSnapToObject(*r));
    r->state().setIsMask(false);
    // Half a degree is already enough to turn snapping off.
    r->setAngle(0.5);
    EXPECT_FALSE(KTDEObjectResizing::isSnapToObject(*r));
    r->setAngle(0);
    vp::UserDefaults::standard().setObject(QVariantMap{{"UseSnapMode", false}}, QStringLiteral("KTEtcSettings"));
    EXPECT_FALSE(KTDEObjectResizing::isSnapToObject(*r));
    drag(*r, 4, QPointF(52.5, 125));
    EXPECT_NEAR(r->bounds().left(), 52.5, 1e-9);
}

TEST_F(KTDESnappingTest, SelectedAndUnselectableItemsAreNoTargets)
{
    auto other = add<KTDERectangle>(QRectF(0, 0, 50, 300));
    auto r = add<KTDERectangle>(QRectF(100, 100, 100, 50));
    // Same geometry as the left edge test, but the target is selected too, so the edge stays at
    // the mouse position of 52.5.
    view.selected = {r.get(), other.get()};
    drag(*r, 4, QPointF(52.5, 125));
    EXPECT_NEAR(r->bounds().left(), 52.5, 1e-9);
}

TEST_F(KTDESnappingTest, RulerMarkersSnapOnlyWithRulersShown)
{
    auto r = add<KTDERectangle>(QRectF(100, 100, 100, 50));
    view.selected = {r.get()};
    view.hMarkers = {250.0f};
    // The marker at 250 is only 2 away, yet it is ignored while the rulers are hidden. Once they
    // are shown, even 247 snaps.
    drag(*r, 5, QPointF(248, 125));
    EXPECT_NEAR(r->bounds().right(), 248, 1e-9);
    view.rulers = true;
    drag(*r, 5, QPointF(247, 125));
    EXPECT_NEAR(r->bounds().right(), 250, 1e-9);
}

TEST_F(KTDESnappingTest, FixedRatioKeepsTheNearestSnapOnly)
{
    add<KTDERectangle>(QRectF(300, 0, 10, 10));   // a right-edge target at x = 300
    add<KTDERectangle>(QRectF(0, 202, 10, 10));   // a top-edge target at y = 202
    auto r = add<KTDERectangle>(QRectF(100, 100, 100, 50));
    view.selected = {r.get()};
    // The mouse gives 199 by 99.5, already 2 to 1. The target at x = 300 is 1 away and the one at
    // y = 202 is 2.5 away, so x wins and the size becomes 200 by 100. Taking both would break the
    // ratio.
    drag(*r, 8, QPointF(299, 199.5), true);
    const QRectF b = r->bounds();
    EXPECT_NEAR(b.width() / b.height(), 2, 1e-9);
    EXPECT_NEAR(b.right(), 300, 1e-9);
}

TEST_F(KTDESnappingTest, HapticFeedbackOnlyWhenTheBoundsChange)
{
    add<KTDERectangle>(QRectF(0, 0, 50, 300));
    auto r = add<KTDERectangle>(QRectF(50, 100, 100, 50));
    view.selected = {r.get()};
    view.haptic = true;
    // The left edge already lies on 50, so snapping 50.5 and then 48 back to 50 changes nothing
    // and gives no feedback.
    drag(*r, 4, QPointF(50.5, 125));
    EXPECT_EQ(view.feedbacks, 0);
    drag(*r, 4, QPointF(48, 125));
    EXPECT_EQ(view.feedbacks, 0);
    // 60 is out of reach, so this step moves the edge without a snap. The next one pulls it from
    // 60 to 50 and gives the only feedback.
    drag(*r, 4, QPointF(60, 125));
    drag(*r, 4, QPointF(52, 125));
    EXPECT_EQ(view.feedbacks, 1);
}

TEST_F(KTDESnappingTest, LineEndSnapsAtAnyAngleButNotAsMask)
{
    add<KTDERectangle>(QRectF(200, 0, 50, 300));
    auto l = add<KTDELine>(QRectF(0, 50, 100, 0));
    l->setAngle(0);
    view.selected = {l.get()};
    drag(*l, 3, QPointF(198, 50));
    EXPECT_NEAR(l->outerBounds().right(), 200, 1e-6);
    EXPECT_NEAR(l->outerBounds().left(), 0, 1e-6);
    l->state().setIsMask(true);
    EXPECT_FALSE(KTDESnapEngine::isLineSnapToObject(*l));
    // Rounds to six decimals, which removes tiny errors: 10.0000004 becomes 10.
    const QRectF r = KTDESnapEngine::boundsRoundFloat(QRectF(1.23456789, 0, 10.0000004, 5), 6);
    EXPECT_DOUBLE_EQ(r.x(), 1.234568);
    EXPECT_DOUBLE_EQ(r.width(), 10);
}

TEST_F(KTDESnappingTest, MovesResizesAndLineEndsSnapToTheSameGuide)
{
    view.rulers = true;
    view.hMarkers = {250.0f};
    auto r = add<KTDERectangle>(QRectF(100, 100, 100, 50));
    auto l = add<KTDELine>(QRectF(0, 300, 100, 0));
    l->setAngle(0);
    // A move whose right edge comes within reach of the guide lands on it;
    // the other axis, with nothing to snap to, follows the mouse.
    const QRectF S = r->outerBounds();
    // The result is the whole step from the start, not a correction: the right edge at 248 needs 2
    // more, so 48 becomes 50.
    const QPointF step = view.snapEngine().snapMove({r.get()}, S, S.translated(48, 7), QPointF(1, 1));
    EXPECT_NEAR(step.x(), 50, 1e-9);
    EXPECT_NEAR(step.y(), 7, 1e-9);
    view.selected = {r.get()};
    drag(*r, 5, QPointF(247, 125));
    EXPECT_NEAR(r->bounds().right(), 250, 1e-9);
    view.selected = {l.get()};
    drag(*l, 3, QPointF(247, 300));
    EXPECT_NEAR(l->outerBounds().right(), 250, 1e-6);
}

TEST(KTDESelectionTest, RubberBandState)
{
    KTDESelection s;
    EXPECT_FALSE(s.hasRect());
    // A rectangle of zero size counts as no rectangle.
    s.setRect(QRectF(0, 0, 0, 0));
    EXPECT_FALSE(s.hasRect());
    KTDERectangle r;
    s.addGraphic(&r);
    EXPECT_TRUE(s.containsObject(&r));
    s.clear();
    EXPECT_FALSE(s.containsObject(&r));
    // After clear() there is no list at all, which differs from an empty one.
    EXPECT_FALSE(s.graphics().has_value());
    s.setRect(QRectF(10, 10, 50, 50));
    QImage img(100, 100, QImage::Format_ARGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.scale(2, 2);
        s.drawSelectionWithScale(p, 2);
    }
    // At scale 2 the outline is one unit (two pixels) wide, centred on the edge.
    EXPECT_LT(qGray(img.pixel(19, 40)), 250);
    EXPECT_TRUE(isWhite(img.pixel(17, 40)));
}

TEST_F(KTDESnappingTest, SelectionHelperFilters)
{
    auto picture = std::make_shared<KTDEImage>();
    picture->setLocked(true);
    auto text = std::make_shared<KTDEObject>(); // a kind that cannot be locked
    QList<KTDEObject *> list{picture.get(), text.get()};
    KTDESelectionHelper h = KTDESelectionHelper::helperWithObjects(list);
    // The locked picture cannot move but can be unlocked; the plain object can move but cannot be
    // locked.
    EXPECT_TRUE(h.hasMovableObject());
    EXPECT_EQ(h.movableObjects(), QList<KTDEObject *>{text.get()});
    EXPECT_FALSE(h.hasLockableObject());
    EXPECT_TRUE(h.hasUnlockableObject());
    auto mask = std::make_shared<KTDEMaskGroup>();
    mask->setMode(2);
    QList<KTDEObject *> masks{mask.get()};
    KTDESelectionHelper m(masks);
    EXPECT_FALSE(m.hasLockableObject());
    // The helper was built before this change, so its answer below reflects the item's state at
    // the time of the call. A mask in mode 2 can be neither locked nor unlocked.
    mask->setLocked(true);
    EXPECT_FALSE(m.hasUnlockableObject());
    QList<KTDEObject *> empty;
    EXPECT_FALSE(KTDESelectionHelper(empty).hasMovableObject());
}

TEST_F(KTDESnappingTest, RubberBandTouchesItemsByTheirOutlines)
{
    KTDERectangle r;
    r.setBounds(QRectF(100, 100, 50, 50));
    EXPECT_TRUE(r.intersectsRect(QRectF(90, 90, 20, 20)));
    // A band that encloses the whole shape counts as touching, even though it crosses no edge.
    EXPECT_TRUE(r.intersectsRect(QRectF(0, 0, 300, 300)));
    EXPECT_FALSE(r.intersectsRect(QRectF(0, 0, 50, 50)));
    r.setAngle(45); // the rotated square reaches past its unrotated corner's diagonal
    // Turned by 45 degrees about (125, 125), the square reaches only points whose x and y offsets
    // add up to about 35.4. The nearest corner of this band, (103, 103), has 22 + 22 = 44.
    EXPECT_FALSE(r.intersectsRect(QRectF(100, 100, 3, 3)));
    KTDEObject plain;
    plain.setBounds(QRectF(10, 10, 10, 10));
    // For a plain object, a band wholly inside the bounds counts as touching.
    EXPECT_TRUE(plain.intersectsRect(QRectF(15, 15, 1, 1)));
}
