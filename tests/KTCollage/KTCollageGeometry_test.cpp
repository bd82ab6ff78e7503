// Lines, paper areas, rotation and the collage undo manager's empty groups.
#include "KTCollage/Common/KTCollageEditArea.h"
#include "KTCollage/Common/KTCollageLinearFunction.h"
#include "KTCollage/Common/KTCollageUndoManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Infinity stands for a slope or an intercept that does not exist. It compares equal to itself, so
// plain EXPECT_EQ works on it.
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(CollageLinearFunction, VerticalAndHorizontalForms)
{
    const KTCollageLinearFunction v(QPointF(0, 0), QPointF(0, 10));
    EXPECT_TRUE(v.isYAxisParallel());
    EXPECT_EQ(v.slope(), kInf);
    // The line runs along the y axis, yet its y-intercept is infinite like that of a vertical line
    // elsewhere. Code that reads intercepts has to ask for the line's form first.
    EXPECT_EQ(v.YIntercept(), kInf);
    EXPECT_EQ(v.XIntercept(), 0);
    const KTCollageLinearFunction h(QPointF(0, 5), QPointF(10, 5));
    EXPECT_TRUE(h.isXAxisParallel());
    EXPECT_EQ(h.slope(), 0);
    EXPECT_EQ(h.YIntercept(), 5);
    EXPECT_EQ(h.XIntercept(), kInf);
}

TEST(CollageLinearFunction, ShiftTowardAPoint)
{
    struct Case {
        QPointF a, b, toward;
        // The distance is signed: positive moves the line toward the point, negative away from it.
        // With the line y = 5 and the point (3, 9), 2 gives 7 and -2 gives 3.
        double d;
        bool vertical;
        // For the 45-degree line a perpendicular shift of 1 raises the y-intercept by sqrt(1 + 1)
        // = 1.41421. The root is taken in float because EXPECT_DOUBLE_EQ allows only 4 units in
        // the last place, and the float and double roots differ by far more.
        double expected; // x of a vertical line, else the y-intercept
    } cases[] = {
        {{0, 5}, {10, 5}, {3, 9}, 2, false, 7},
        {{0, 5}, {10, 5}, {3, 1}, 2, false, 3},
        {{0, 5}, {10, 5}, {3, 9}, -2, false, 3},
        {{4, 0}, {4, 10}, {4, 0}, 1, true, 3}, // a point on the line takes the minus side
        {{4, 0}, {4, 10}, {9, 0}, 1, true, 5},
        {{0, 0}, {10, 10}, {0, 10}, 1, false, double(std::sqrt(2.0f))},
    };
    for (const Case &c : cases) {
        const KTCollageLinearFunction moved =
            KTCollageLinearFunction(c.a, c.b).parallelFunctionApproachToPointDistance(c.toward, c.d);
        EXPECT_DOUBLE_EQ(c.vertical ? moved.XIntercept() : moved.YIntercept(), c.expected)
            << c.a.x() << "," << c.a.y() << " toward " << c.toward.x() << "," << c.toward.y();
    }
}

TEST(CollageLinearFunction, IntersectionsOfEveryForm)
{
    const KTCollageLinearFunction h(QPointF(0, 5), QPointF(10, 5));
    const KTCollageLinearFunction v(QPointF(3, 0), QPointF(3, 10));
    const KTCollageLinearFunction d(QPointF(0, 0), QPointF(10, 10));
    const KTCollageLinearFunction e(QPointF(0, 10), QPointF(10, 0));
    // Pairs of different forms are asked in both orders, so the answer may not depend on which
    // line is the receiver.
    EXPECT_EQ(h.intersectionWithLinearFunction(v), QPointF(3, 5));
    EXPECT_EQ(v.intersectionWithLinearFunction(h), QPointF(3, 5));
    EXPECT_EQ(h.intersectionWithLinearFunction(d), QPointF(5, 5));
    EXPECT_EQ(d.intersectionWithLinearFunction(h), QPointF(5, 5));
    EXPECT_EQ(v.intersectionWithLinearFunction(d), QPointF(3, 3));
    EXPECT_EQ(d.intersectionWithLinearFunction(v), QPointF(3, 3));
    EXPECT_EQ(d.intersectionWithLinearFunction(e), QPointF(5, 5));
    // A line met with itself, and y = x met with the parallel y = x + 1, have no single crossing.
    // The check goes through isEqualPointNull, so the test does not depend on how that result is
    // encoded.
    EXPECT_TRUE(KTCollageLinearFunction::isEqualPointNull(h.intersectionWithLinearFunction(h)));
    EXPECT_TRUE(KTCollageLinearFunction::isEqualPointNull(
        d.intersectionWithLinearFunction(KTCollageLinearFunction(QPointF(0, 1), QPointF(10, 11)))));
}

TEST(CollageEditArea, WhitePaperAreaInsideTheMargin)
{
    // A margin of 20 is kept on each side, and the longer paper side equals the shorter free side.
    // A 540 by 440 view leaves 500 by 400, so 3:2 paper is 400 by 266.67, centred at x = (540 -
    // 400) / 2 = 70.
    struct Case {
        QRectF view;
        QSizeF ratio;
        QRectF expected;
    } cases[] = {
        {{0, 0, 540, 440}, {3, 2}, {70, 86.666666, 400, 266.666666}},
        {{0, 0, 540, 440}, {2, 3}, {136.666666, 20, 266.666666, 400}},
        {{0, 0, 540, 440}, {1, 1}, {70, 20, 400, 400}},
        {{0, 0, 340, 440}, {3, 2}, {20, 120, 300, 200}},
    };
    for (const Case &c : cases) {
        const QRectF r = KTCollageCollageEditViewArea::whitePaperAreaWithViewBoundsRatio(
            c.view, KTCollageCollageEditAreaRatio(c.ratio));
        EXPECT_NEAR(r.x(), c.expected.x(), 1e-4);
        EXPECT_NEAR(r.y(), c.expected.y(), 1e-4);
        EXPECT_NEAR(r.width(), c.expected.width(), 1e-4);
        EXPECT_NEAR(r.height(), c.expected.height(), 1e-4);
    }
    // Orientation is ignored here: 4:3 and 3:4 count as the same ratio.
    EXPECT_TRUE(KTCollageCollageEditAreaRatio::isEqualToAspectRatioAspcetRatio2({4, 3}, {3, 4}));
    EXPECT_FALSE(KTCollageCollageEditAreaRatio(QSizeF(-1, 2)).canCalcRatio());
    EXPECT_FALSE(KTCollageCollageEditAreaRatio(QSizeF(0, 0)).canCalcRatio());
    // A ratio that cannot be calculated must give an empty area. QRectF::isEmpty is false when the
    // sides are NaN, so a 0/0 carried into the size would fail here too.
    EXPECT_TRUE(KTCollageCollageEditViewArea::whitePaperAreaWithViewBoundsRatio(
                    {0, 0, 500, 500}, KTCollageCollageEditAreaRatio(QSizeF(0, 0)))
                    .isEmpty());
}

TEST(CollageEditArea, RotationTurnsClockwiseOnTheFlippedView)
{
    const QTransform t = KTCollageEditAreaCollageFrameGeometry::rotateAtCenterAffineTransformAngle({10, 10}, 90);
    const QPointF p = t.map(QPointF(20, 10)); // right of the centre goes below it
    EXPECT_NEAR(p.x(), 10, 1e-9);
    EXPECT_NEAR(p.y(), 20, 1e-9);
    const QList<int> list{0, 1, 2, 3};
    // An index past the end wraps round: with four entries 5 gives entry 1 and 4 gives entry 0.
    EXPECT_EQ(objectAtCorrectionIndex(list, 5), 1);
    EXPECT_EQ(objectAtCorrectionIndex(list, 4), 0);
}

TEST(CollageUndoManager, EmptyGroupsLeaveNothingAndNestedStepsCount)
{
    KTCollageUndoManager undo;
    int value = 0;
    // Each change registers its own inverse before it assigns. The inverse calls set again, so
    // running it during an undo registers the step that redo needs. The function is captured by
    // reference because it calls itself.
    std::function<void(int)> set = [&](int v) {
        const int old = value;
        undo.registerUndo([&set, old] { set(old); });
        value = v;
    };
    undo.beginUndoGrouping();
    set(1);
    undo.endUndoGrouping();
    // A group where only registration-off steps ran is gone at once.
    undo.beginUndoGrouping();
    // With registration off the value becomes 2 but nothing is recorded, so this group closes
    // empty.
    undo.disableUndoRegistration();
    set(2);
    undo.enableUndoRegistration();
    undo.endUndoGrouping();
    EXPECT_FALSE(undo.haveReceivedInvocationPreparation());
    EXPECT_FALSE(undo.isEmptyUndoing());
    // The recorded step holds the old value 0 from set(1), so the value goes from 2 straight to 0.
    // While that runs, set(0) records 2 as its old value, which is why redo gives 2 and not 1.
    undo.undo();
    EXPECT_EQ(value, 0) << "the Undo command undoes the change before the empty group";
    EXPECT_FALSE(undo.canUndo());
    undo.redo();
    EXPECT_EQ(value, 2);
    // A step of an inner group keeps the outermost group.
    undo.beginUndoGrouping();
    undo.beginUndoGrouping();
    set(5);
    undo.endUndoGrouping();
    // The inner group has closed but the outer one is still open and holds a step, so this stays
    // true until the outermost group ends.
    EXPECT_TRUE(undo.haveReceivedInvocationPreparation());
    undo.endUndoGrouping();
    EXPECT_FALSE(undo.haveReceivedInvocationPreparation());
    undo.undo();
    EXPECT_EQ(value, 2);
    // One undo takes back the whole nested group, 5 to 2. The step restored by redo is still below
    // it.
    EXPECT_TRUE(undo.canUndo());
}

} // namespace
