// Item geometry: angle reduction, the rotation transform and the direction helpers.
#include "Classes/DesignEditor/Items/KTDEGeometry.h"

#include <gtest/gtest.h>

// Checks KTDEGeometry's conventions: where angles are reduced to, which way a positive angle
// turns, and how directions are numbered. The instance tests set bounds and angle first, since the
// rotated points and the outer box derive from both.
TEST(KTDEGeometryTest, AnglesAreKeptInZeroTo360)
{
    KTDEGeometry g;
    const double cases[][2] = {{370, 10}, {-30, 330}, {725, 5}, {-90, 270}, {360, 0}, {0, 0}};
    for (auto &c : cases) {
        g.setAngle(c[0]);
        EXPECT_DOUBLE_EQ(g.angle(), c[1]) << c[0];
    }
}

TEST(KTDEGeometryTest, PositiveAngleTurnsCounterClockwiseOnScreen)
{
    KTDEGeometry g;
    g.setBounds(QRectF(0, 0, 100, 50));
    g.setAngle(90);
    // The right edge's middle goes to the top: y down, so counter-clockwise.
    const QPointF p = g.rotatePoint(QPointF(100, 25));
    // The centre is (50, 25), so the offset (50, 0) turns into (0, -50) and lands on (50, -25).
    EXPECT_NEAR(p.x(), 50, 1e-9);
    EXPECT_NEAR(p.y(), -25, 1e-9);
    EXPECT_NEAR(g.reversePoint(p).x(), 100, 1e-9);
    const QRectF ob = g.outerBounds();
    EXPECT_NEAR(ob.x(), 25, 1e-9);
    EXPECT_NEAR(ob.width(), 50, 1e-9);
    EXPECT_NEAR(ob.height(), 100, 1e-9);
    // setX moves the bounds so that the outer box starts there.
    g.setX(0);
    // The outer box started at x = 25, so the unrotated bounds shift by -25 and go negative.
    EXPECT_NEAR(g.outerBounds().x(), 0, 1e-9);
    EXPECT_NEAR(g.bounds().x(), -25, 1e-9);
}

TEST(KTDEGeometryTest, DirectionHelpers)
{
    const QPointF c(0, 0);
    EXPECT_EQ(KTDEGeometry::octadrantAtPointCenter({0, -10}, c), 1);
    EXPECT_EQ(KTDEGeometry::octadrantAtPointCenter({10, -10}, c), 2);
    EXPECT_EQ(KTDEGeometry::octadrantAtPointCenter({10, 0}, c), 3);
    // Clockwise from the top the numbers run 1, 2, 3, 6, 7, 8, 5, 4, so they can't be compared as
    // an order.
    EXPECT_EQ(KTDEGeometry::octadrantAtPointCenter({10, 10}, c), 6);
    EXPECT_EQ(KTDEGeometry::octadrantAtPointCenter({0, 10}, c), 7);
    EXPECT_EQ(KTDEGeometry::octadrantAtPointCenter({-10, 10}, c), 8);
    EXPECT_EQ(KTDEGeometry::octadrantAtPointCenter({-10, 0}, c), 5);
    EXPECT_EQ(KTDEGeometry::octadrantAtPointCenter({-10, -10}, c), 4);
    EXPECT_EQ(KTDEGeometry::quadrantAtPointCenter({1, -1}, c), 1);
    EXPECT_EQ(KTDEGeometry::quadrantAtPointCenter({1, 1}, c), 3);
    EXPECT_EQ(KTDEGeometry::quadrantAtPointCenter({-1, 1}, c), 4);
    EXPECT_EQ(KTDEGeometry::quadrantAtPointCenter({-1, -1}, c), 2);
    EXPECT_DOUBLE_EQ(KTDEGeometry::angleFromToCenter({10, 0}, {0, -10}, c), 90);
    // Exact halves go down: 22.5 gives 15, and 112.5 gives 90.
    EXPECT_DOUBLE_EQ(KTDEGeometry::roundAngleWithUnit(22.5, 15), 15);
    EXPECT_DOUBLE_EQ(KTDEGeometry::roundAngleWithUnit(23, 15), 30);
    EXPECT_DOUBLE_EQ(KTDEGeometry::roundAngleWithUnit(2.5 * 45, 45), 90);
}
