// Hit tests of bezier paths (see BezierPathHitTest.h).
#include "Platform/Graphics/BezierPathHitTest.h"
#include "Platform/Graphics/BezierCubic.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace vp {
namespace {

// Liang-Barsky: does the closed segment a-b meet the closed rectangle r?
bool segmentMeetsRect(const QPointF &a, const QPointF &b, const QRectF &r)
{
    const double x0 = r.left(), x1 = r.left() + r.width(), y0 = r.top(), y1 = r.top() + r.height();
    // A rectangle with negative width or height is put in order here, so callers may pass it as it
    // is.
    const double minX = std::min(x0, x1), maxX = std::max(x0, x1), minY = std::min(y0, y1), maxY = std::max(y0, y1);
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0, t1 = 1;
    // One entry per rectangle edge: the point at parameter t is on the inner side where p * t <=
    // q. For (0, 0)-(10, 0) and x from 4 to 6, the first two edges raise t0 to 0.4 and lower t1 to
    // 0.6, so a stretch remains inside.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - minX, maxX - a.x(), a.y() - minY, maxY - a.y()};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge and is either outside it for its whole length or
        // not limited by it. When a equals b all four entries are 0 and this becomes a point test.
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
        } else {
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            // Strictly greater, so a segment that merely touches an edge or corner still counts as
            // meeting the rectangle.
            if (t0 > t1)
                return false;
        }
    }
    return true;
}

} // namespace

bool BezierPathHitTest::containsPoint(const BezierPath &path, const QPointF &p)
{
    return containsPoint(path, p, path.windingRule());
}

bool BezierPathHitTest::containsPoint(const BezierPath &path, const QPointF &p, BezierPath::WindingRule rule)
{
    QPainterPath qp = path.toPainterPath();
    // Set on the converted copy, so the given rule overrides the path's own without changing the
    // path.
    qp.setFillRule(rule == BezierPath::WindingRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    return qp.contains(p);
}

bool BezierPathHitTest::strokeHitTest(const BezierPath &path, const QPointF &p, double padding)
{
    // Index 0 can stand for no hit because the search starts at element 1.
    return elementHitTest(path, p, padding, nullptr) > 0;
}

int BezierPathHitTest::elementHitTest(const BezierPath &path, const QPointF &p, double padding, double *parameter)
{
    const QList<BezierPath::Element> &elements = path.elements();
    if (elements.size() < 2 || elements.first().type != BezierPath::ElementType::Move)
        return 0;
    QPointF cur = elements.first().points[0];
    QPointF start = cur;
    for (int i = 1; i < elements.size(); ++i) {
        const BezierPath::Element &e = elements[i];
        switch (e.type) {
        case BezierPath::ElementType::Move:
            // A later move has no stroke, so it is hit only when p coincides with its point;
            // padding plays no part.
            if (p == e.points[0])
                return i;
            cur = start = e.points[0];
            break;
        case BezierPath::ElementType::Line: {
            // Tested before the distance so that the end point is hit even with a padding of 0,
            // where the strict comparison below would fail.
            if (p == e.points[0])
                return i;
            double t = 0;
            if (BezierCubic::distanceToSegment(p, cur, e.points[0], &t) < padding) {
                if (parameter)
                    *parameter = t;
                return i;
            }
            cur = e.points[0];
            break;
        }
        case BezierPath::ElementType::Curve: {
            if (p == e.points[2])
                return i;
            double d = 0;
            // The full sampling and search runs for each curve reached, with no box test
            // beforehand, so this is the costly case on long paths.
            const double t = BezierCubic::nearestParameterOnCubic({cur, e.points[0], e.points[1], e.points[2]}, p, &d);
            if (d < padding) {
                if (parameter)
                    *parameter = t;
                return i;
            }
            cur = e.points[2];
            break;
        }
        case BezierPath::ElementType::Close: {
            double t = 0;
            // A close stores no point of its own, so its segment runs from cur to the subpath's
            // start. If the two coincide, this measures the distance to that single point.
            if (BezierCubic::distanceToSegment(p, cur, start, &t) < padding) {
                if (parameter)
                    *parameter = t;
                return i;
            }
            // Elements that follow a close without a new move begin at the subpath's start.
            cur = start;
            break;
        }
        }
    }
    return 0;
}

// Works on the outline, not the filled area: a rectangle lying wholly inside a closed shape gives
// false, while one that encloses a segment gives true.
bool BezierPathHitTest::intersectsRect(const BezierPath &path, const QRectF &rect)
{
    const QList<BezierPath::Element> &elements = path.elements();
    if (elements.size() < 2 || elements.first().type != BezierPath::ElementType::Move)
        return false;
    QPointF cur = elements.first().points[0];
    QPointF start = cur;
    // A hundredth of the shorter side, so a 200 by 50 rectangle flattens curves to 0.5. The lower
    // bound matters for a rectangle without width or height, where a tolerance of 0 could halve
    // curves down to the depth limit.
    const double tol = std::max(1e-3, std::min(std::abs(rect.width()), std::abs(rect.height())) / 100);
    for (int i = 1; i < elements.size(); ++i) {
        const BezierPath::Element &e = elements[i];
        switch (e.type) {
        case BezierPath::ElementType::Move:
            cur = start = e.points[0];
            break;
        case BezierPath::ElementType::Line:
            if (segmentMeetsRect(cur, e.points[0], rect))
                return true;
            cur = e.points[0];
            break;
        case BezierPath::ElementType::Curve: {
            const BezierCubic::Cubic c{cur, e.points[0], e.points[1], e.points[2]};
            // Cheap rejection by the control polygon's box.
            const double minX = std::min({c[0].x(), c[1].x(), c[2].x(), c[3].x()});
            const double maxX = std::max({c[0].x(), c[1].x(), c[2].x(), c[3].x()});
            const double minY = std::min({c[0].y(), c[1].y(), c[2].y(), c[3].y()});
            const double maxY = std::max({c[0].y(), c[1].y(), c[2].y(), c[3].y()});
            // The comparisons below need left <= right and top <= bottom, which a rectangle of
            // negative size doesn't provide.
            const QRectF r = rect.normalized();
            // The curve never leaves the box of its four points, so a box apart from the rectangle
            // rules out a hit. Boxes that only touch still go on to the segment test.
            if (!(maxX < r.left() || minX > r.right() || maxY < r.top() || minY > r.bottom())) {
                QList<QPointF> pts;
                BezierCubic::flattenCubic(c, tol, 0, &pts);
                // The flattened points leave out the curve's start, so the first segment has to
                // begin at cur.
                QPointF a = cur;
                for (const QPointF &b : pts) {
                    if (segmentMeetsRect(a, b, rect))
                        return true;
                    a = b;
                }
            }
            cur = c[3];
            break;
        }
        case BezierPath::ElementType::Close:
            if (segmentMeetsRect(cur, start, rect))
                return true;
            cur = start;
            break;
        }
    }
    return false;
}

} // namespace vp
