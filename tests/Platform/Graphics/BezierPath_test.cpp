// Bezier path geometry: hit tests, rectangle crossing, bounds, subdivision,
// flattening and transforms.
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/BezierCubic.h"
#include "Platform/Graphics/BezierPathHitTest.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

using vp::BezierCubic;
using vp::BezierPath;
using vp::BezierPathHitTest;
using Type = vp::BezierPath::ElementType;

namespace {

// Checks path geometry against values worked out by hand, mostly on shapes small enough to verify
// on paper. Two helpers build a straight line and a single curve, and several tests share them.
// The tests build a path, query it through the hit tester, its bounds or its elements, and
// compare. Cubic points computed separately serve as the reference for curve parameters and
// subdivision. No state passes between tests, and only the last one draws, reading pixels back
// from an image.
BezierPath line(QPointF a, QPointF b)
{
    BezierPath p;
    p.moveTo(a);
    p.lineTo(b);
    return p;
}

// A quarter-circle-like curve from (0, 0) to (100, 100), bulging to (100, 0).
BezierPath curve()
{
    BezierPath p;
    // The move supplies the curve's start point. curveTo then takes the end point first and the
    // two control points after it.
    p.moveTo(QPointF(0, 0));
    p.curveTo(QPointF(100, 100), QPointF(55, 0), QPointF(100, 45));
    return p;
}

} // namespace

// Distance is measured to the segment, not to the infinite line. (12, 0) lies on the line's
// extension but 2 beyond its end, so a padding of 5 hits and a padding of 1 misses.
TEST(BezierPath, StrokeHitTestOfALineUsesThePadding)
{
    const BezierPath p = line({0, 0}, {10, 0});
    struct Case {
        QPointF point;
        double padding;
        bool hit;
    } cases[] = {
        {{5, 4}, 5, true}, {{5, 4}, 3, false}, {{12, 0}, 5, true}, {{12, 0}, 1, false},
        {{5, 5}, 5, false}, // closer than the padding, not equal to it
        {{-3, 0}, 5, true}, {{5, -4.9}, 5, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BezierPathHitTest::strokeHitTest(p, c.point, c.padding), c.hit)
            << c.point.x() << "," << c.point.y() << " pad " << c.padding;
    EXPECT_TRUE(BezierPathHitTest::strokeHitTest(p, QPointF(5, 4.9))); // default padding 5
}

// A path needs a drawn segment before anything can hit it. The padding of 100 and a query exactly
// on the lone point rule out distance as the cause of the miss.
TEST(BezierPath, DegeneratePathsAreNeverHitAndMeetNothing)
{
    BezierPath empty;
    BezierPath single;
    single.moveTo(QPointF(5, 5));
    BezierPath noMove;
    noMove.lineTo(QPointF(0, 0)); // gets an implicit move
    noMove.lineTo(QPointF(10, 0));
    for (const BezierPath *p : {&empty, &single}) {
        EXPECT_FALSE(BezierPathHitTest::strokeHitTest(*p, QPointF(5, 5), 100));
        EXPECT_EQ(BezierPathHitTest::elementHitTest(*p, QPointF(5, 5), 100), 0);
        EXPECT_FALSE(BezierPathHitTest::intersectsRect(*p, QRectF(0, 0, 10, 10)));
    }
    EXPECT_EQ(noMove.elementTypeAt(0), Type::Move);
    EXPECT_TRUE(BezierPathHitTest::strokeHitTest(noMove, QPointF(5, 1)));
}

// Element indices count from the move at 0, so here 1 is the first line, 2 the curve, 3 the second
// line and 4 the close. A result of 0 therefore means no hit.
TEST(BezierPath, ElementHitTestGivesTheElementAndItsParameter)
{
    BezierPath p;
    p.moveTo(QPointF(0, 0));
    p.lineTo(QPointF(100, 0));
    p.curveTo(QPointF(100, 100), QPointF(155, 0), QPointF(155, 100));
    p.lineTo(QPointF(0, 100));
    p.closePath();

    double t = -1;
    EXPECT_EQ(BezierPathHitTest::elementHitTest(p, QPointF(25, 2), 3, &t), 1);
    EXPECT_NEAR(t, 0.25, 1e-9);

    // On the curve: the parameter of the nearest point.
    const std::array<QPointF, 4> c{QPointF(100, 0), QPointF(155, 0), QPointF(155, 100), QPointF(100, 100)};
    // The array holds start, first control, second control, end, while curveTo above names the
    // same curve with its end point first.
    const QPointF onCurve = BezierCubic::pointOnCubic(c, 0.3);
    t = -1;
    // The query is shifted 1 off the curve, so the nearest parameter need not be exactly 0.3. That
    // is why the tolerance below is 0.02 and not 1e-9.
    EXPECT_EQ(BezierPathHitTest::elementHitTest(p, onCurve + QPointF(1, 0), 3, &t), 2);
    EXPECT_NEAR(t, 0.3, 0.02);

    // The closing segment belongs to the close element.
    t = -1;
    EXPECT_EQ(BezierPathHitTest::elementHitTest(p, QPointF(1, 60), 3, &t), 4);
    // The closing segment runs from (0, 100) back to (0, 0), so y = 60 is 40 of 100 along it,
    // which gives 0.4.
    EXPECT_NEAR(t, 0.4, 1e-9);

    // A point on an element's own end point leaves the parameter unwritten.
    t = -7;
    // (100, 0) ends element 1 and also starts the curve, element 2; the lower index is reported.
    // The sentinel -7 shows whether t was written, so callers must set t themselves beforehand.
    EXPECT_EQ(BezierPathHitTest::elementHitTest(p, QPointF(100, 0), 3, &t), 1);
    EXPECT_EQ(t, -7);

    EXPECT_EQ(BezierPathHitTest::elementHitTest(p, QPointF(50, 50), 3, &t), 0);
}

TEST(BezierPath, RectangleTestSeesLinesCurvesAndClosingSegments)
{
    BezierPath tri;
    tri.moveTo(QPointF(0, 0));
    tri.lineTo(QPointF(100, 0));
    tri.lineTo(QPointF(100, 100));
    tri.closePath();
    struct Case {
        QRectF rect;
        bool meets;
    } cases[] = {
        {{40, -5, 10, 10}, true},   // crosses the first line
        {{95, 40, 10, 10}, true},   // crosses the second line
        {{20, 25, 10, 10}, true},   // crosses the closing diagonal
        {{60, 10, 10, 10}, false},  // inside the triangle, touching no stroke
        {{200, 200, 5, 5}, false},
        {{-10, -10, 300, 300}, true}, // contains the whole path
    };
    for (const Case &c : cases)
        EXPECT_EQ(BezierPathHitTest::intersectsRect(tri, c.rect), c.meets) << c.rect.x() << "," << c.rect.y();

    const BezierPath cv = curve();
    // With these controls the point at t = 0.5 is (565/8, 235/8), or (70.625, 29.375), which falls
    // inside this 3 by 3 rectangle.
    EXPECT_TRUE(BezierPathHitTest::intersectsRect(cv, QRectF(69, 28, 3, 3)));   // around the point at t = 0.5
    // Inside the control polygon's box only.
    EXPECT_FALSE(BezierPathHitTest::intersectsRect(cv, QRectF(20, 60, 10, 10)));
}

TEST(BezierPath, BoundsEncloseCurvesAndControlPointBoundsTheirControls)
{
    BezierPath p;
    p.moveTo(QPointF(0, 0));
    // Both controls sit at y = 100, so y(t) = 300t(1 - t), which peaks at t = 0.5 with 75. Tight
    // bounds stop there, while control point bounds reach 100.
    p.curveTo(QPointF(100, 0), QPointF(0, 100), QPointF(100, 100));
    const QRectF b = p.bounds();
    EXPECT_DOUBLE_EQ(b.left(), 0);
    EXPECT_DOUBLE_EQ(b.right(), 100);
    EXPECT_DOUBLE_EQ(b.top(), 0);
    EXPECT_NEAR(b.bottom(), 75, 1e-9); // the curve's peak is at 3/4 of the control height
    EXPECT_EQ(p.controlPointBounds(), QRectF(0, 0, 100, 100));
    EXPECT_EQ(BezierPath().bounds(), QRectF());
    EXPECT_EQ(BezierPath::withRect(QRectF(10, 20, 30, 40)).bounds(), QRectF(10, 20, 30, 40));
    const QRectF oval = BezierPath::withOvalInRect(QRectF(0, 0, 20, 10)).bounds();
    EXPECT_NEAR(oval.width(), 20, 1e-9);
    EXPECT_NEAR(oval.height(), 10, 1e-9);
}

TEST(BezierPath, SubdivisionSplitsAtTheParameter)
{
    const std::array<QPointF, 4> c{QPointF(0, 0), QPointF(30, 90), QPointF(70, 90), QPointF(100, 0)};
    std::array<QPointF, 4> l, r;
    BezierCubic::subdivideCubic(c, 0.25, &l, &r);
    const QPointF m = BezierCubic::pointOnCubic(c, 0.25);
    EXPECT_EQ(l[0], c[0]);
    EXPECT_EQ(r[3], c[3]);
    EXPECT_NEAR(l[3].x(), m.x(), 1e-9);
    EXPECT_NEAR(l[3].y(), m.y(), 1e-9);
    EXPECT_EQ(l[3], r[0]);
    // A quarter of the way from (0, 0) to the first control (30, 90) is (7.5, 22.5).
    EXPECT_EQ(l[1], QPointF(7.5, 22.5)); // first leg at t
    // The pieces trace the original curve.
    for (double u : {0.2, 0.5, 0.8}) {
        // Parameter u on the left piece corresponds to 0.25u on the whole curve, so u = 0.2 is
        // compared with 0.05.
        const QPointF a = BezierCubic::pointOnCubic(l, u), b = BezierCubic::pointOnCubic(c, 0.25 * u);
        EXPECT_NEAR(a.x(), b.x(), 1e-9);
        EXPECT_NEAR(a.y(), b.y(), 1e-9);
    }
}

TEST(BezierPath, FlatteningKeepsPointsOnTheCurve)
{
    const BezierPath cv = curve();
    const BezierPath flat = cv.flattened(0.05);
    // Fatal on failure, because the last check indexes elementCount() - 1 and needs a non-empty
    // path.
    ASSERT_GT(flat.elementCount(), 4);
    for (int i = 0; i < flat.elementCount(); ++i) {
        EXPECT_NE(flat.elementTypeAt(i), Type::Curve);
        // The padding is about 0.001, far tighter than the flatness of 0.05. Only the chords
        // between vertices may stray from the curve; the vertices themselves must lie on it.
        EXPECT_TRUE(BezierPathHitTest::strokeHitTest(cv, flat.elementAt(i).endPoint(), 1e-6 + 1e-3));
    }
    EXPECT_EQ(flat.elementAt(flat.elementCount() - 1).endPoint(), QPointF(100, 100));
}

TEST(BezierPath, TransformsMakeNewPathsAndLeaveTheReceiver)
{
    const BezierPath p = line({0, 0}, {10, 0});
    const BezierPath r = p.rotated(90, QPointF(0, 0));
    EXPECT_EQ(p.elementAt(1).endPoint(), QPointF(10, 0));
    EXPECT_NEAR(r.elementAt(1).endPoint().x(), 0, 1e-9);
    EXPECT_NEAR(r.elementAt(1).endPoint().y(), 10, 1e-9); // x axis turns towards y
    // QTransform applies the later translate to points first: (0, 0) moves to (1, 1) and then
    // scales to (2, 3). The opposite order would give (1, 1).
    const BezierPath s = p.transformed(QTransform::fromScale(2, 3).translate(1, 1));
    EXPECT_EQ(s.elementAt(0).endPoint(), QPointF(2, 3));
    EXPECT_EQ(p.elementAt(0).endPoint(), QPointF(0, 0));
}

TEST(BezierPath, TangentArcRoundsACorner)
{
    BezierPath p;
    p.moveTo(QPointF(0, 0));
    // At a right angle the tangent points lie one radius from the corner, so the arc runs from
    // (80, 0) to (100, 20) about the centre (80, 20).
    p.appendArcFromPointToPoint(QPointF(100, 0), QPointF(100, 100), 20);
    // A straight piece to the tangent point, then the arc ending on the second leg.
    EXPECT_EQ(p.elementTypeAt(1), Type::Line);
    EXPECT_NEAR(p.elementAt(1).endPoint().x(), 80, 1e-9);
    const QPointF end = p.currentPoint();
    EXPECT_NEAR(end.x(), 100, 1e-9);
    EXPECT_NEAR(end.y(), 20, 1e-9);
    // The arc's middle lies on the circle about (80, 20).
    const double d = std::hypot(p.bounds().right() - 80, p.bounds().top() - 20);
    // The distance runs from the centre to the bounds' corner (100, 0), hypot(20, -20), about
    // 28.28. An arc bulging past either leg would make it larger.
    EXPECT_NEAR(d, 20 * std::sqrt(2.0), 1e-6);
    // Collinear legs give a line to the corner.
    BezierPath q;
    q.moveTo(QPointF(0, 0));
    q.appendArcFromPointToPoint(QPointF(10, 0), QPointF(20, 0), 5);
    EXPECT_EQ(q.currentPoint(), QPointF(10, 0));
}

// Both rectangles wind the same way, so (50, 50) has winding number 2 in magnitude: non-zero, yet
// even. (10, 10) lies in the outer one only, which is odd.
TEST(BezierPath, ContainmentFollowsTheWindingRule)
{
    BezierPath p;
    p.appendRect(QRectF(0, 0, 100, 100));
    p.appendRect(QRectF(25, 25, 50, 50));
    EXPECT_TRUE(BezierPathHitTest::containsPoint(p, QPointF(50, 50), BezierPath::WindingRule::NonZero));
    EXPECT_FALSE(BezierPathHitTest::containsPoint(p, QPointF(50, 50), BezierPath::WindingRule::EvenOdd));
    EXPECT_TRUE(BezierPathHitTest::containsPoint(p, QPointF(10, 10), BezierPath::WindingRule::EvenOdd));
    EXPECT_FALSE(BezierPathHitTest::containsPoint(p, QPointF(150, 10)));
}

TEST(BezierPath, DrawsWithItsStrokeSettings)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so the white checks below depend on this fill.
    image.fill(Qt::white);
    BezierPath p = line({5, 20}, {35, 20});
    p.setLineWidth(4);
    p.setLineDash({4, 4});
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        p.stroke(painter, Qt::black);
    }
    // Dashes of 4 on, 4 off along the line.
    EXPECT_EQ(qGray(image.pixel(7, 20)), 0);
    // Dash lengths are in path units, not multiples of the line width as in QPen. The first dash
    // covers x from 5 to 9 and the gap 9 to 13. Multiplied by the width of 4, the dash would run
    // to 21 and blacken this pixel.
    EXPECT_EQ(qGray(image.pixel(11, 20)), 255);
    EXPECT_EQ(qGray(image.pixel(7, 10)), 255);
}
