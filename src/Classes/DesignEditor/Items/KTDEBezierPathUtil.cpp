// Outline helpers on bezier paths.
#include "Classes/DesignEditor/Items/KTDEBezierPathUtil.h"
#include "Platform/Graphics/BezierPathHitTest.h"
#include "Platform/Graphics/BezierCubic.h"

#include <cmath>

// Derives new outlines from a source path, which stays untouched, either element by element or
// through one transform; the rounded rectangle is instead appended to the caller's path. Splitting
// yields two cubic polygons that share the split point, and lines are given in the same form, so a
// caller reads both kinds alike.
vp::BezierPath KTDEBezierPathUtil::breakPathCount(const vp::BezierPath &path, int count)
{
    if (path.elementCount() <= 1)
        return path;
    vp::BezierPath out;
    out.setLineWidth(path.lineWidth());
    QPointF cur;
    for (const vp::BezierPath::Element &e : path.elements()) {
        switch (e.type) {
        case vp::BezierPath::ElementType::Move:
            out.moveTo(e.points[0]);
            cur = e.points[0];
            break;
        case vp::BezierPath::ElementType::Line:
            out.lineTo(e.points[0]);
            cur = e.points[0];
            break;
        case vp::BezierPath::ElementType::Close:
            out.closePath();
            break;
        case vp::BezierPath::ElementType::Curve: {
            if (count < 2) {
                out.curveTo(e.points[2], e.points[0], e.points[1]);
            } else {
                // A curve element holds only its two control points and its end, so the start has
                // to be carried along in cur.
                std::array<QPointF, 4> rest{cur, e.points[0], e.points[1], e.points[2]};
                for (int j = 0; j < count - 1; ++j) {
                    std::array<QPointF, 4> left, right;
                    // Cuts an equal share off what is left: with count 3, first at 1/3 of the
                    // curve, then at 1/2 of the rest, so each piece spans a third. The last piece
                    // is the remaining rest, added after the loop.
                    vp::BezierCubic::subdivideCubic(rest, 1.0 / double(count - j), &left, &right);
                    out.curveTo(left[3], left[1], left[2]);
                    rest = right;
                }
                out.curveTo(rest[3], rest[1], rest[2]);
            }
            cur = e.points[2];
            break;
        }
        }
    }
    return out;
}

void KTDEBezierPathUtil::appendBezierPathWithRoundingRectRadius(vp::BezierPath &p, const QRectF &r, double rad)
{
    const double x = r.x(), y = r.y(), maxX = r.x() + r.width(), maxY = r.y() + r.height();
    // Expects rad to be at most half the shorter side: with x = 0, width 100 and rad 10 the top
    // edge runs from 10 to 90.
    p.moveTo(QPointF(x + rad, y));
    p.lineTo(QPointF(maxX - rad, y));
    p.appendArcFromPointToPoint(QPointF(maxX, y), QPointF(maxX, y + rad), rad);
    p.lineTo(QPointF(maxX, maxY - rad));
    p.appendArcFromPointToPoint(QPointF(maxX, maxY), QPointF(maxX - rad, maxY), rad);
    p.lineTo(QPointF(x + rad, maxY));
    p.appendArcFromPointToPoint(QPointF(x, maxY), QPointF(x, maxY - rad), rad);
    p.lineTo(QPointF(x, y + rad));
    p.appendArcFromPointToPoint(QPointF(x, y), QPointF(x + rad, y), rad);
    p.closePath();
}

vp::BezierPath KTDEBezierPathUtil::scaleXByYByDistCenter(const vp::BezierPath &path, double sx, double sy,
                                                         QPointF dc)
{
    const QPointF c = path.bounds().center();
    QTransform t;
    // QTransform applies the last call first: the centre goes to the origin, then the scale, then
    // the move to dc. With c = (10, 10), dc = (50, 50) and sx = 2, the point (15, 10) lands on
    // (60, 50).
    t.translate(dc.x(), dc.y());
    t.scale(sx, sy);
    t.translate(-c.x(), -c.y());
    return path.transformed(t);
}

vp::BezierPath KTDEBezierPathUtil::rotatedPathCenter(const vp::BezierPath &path, double degrees, QPointF c)
{
    return path.rotated(degrees, c);
}

bool KTDEBezierPathUtil::splitPathAt(const vp::BezierPath &path, QPointF pt, std::array<QPointF, 4> &left,
                                     std::array<QPointF, 4> &right, int *outIndex, double padding)
{
    double t = 0;
    const int k = vp::BezierPathHitTest::elementHitTest(path, pt, padding, &t);
    if (k <= 0)
        return false;
    // Set before the type check, so it can be written even when the answer is false.
    if (outIndex)
        *outIndex = k;
    const vp::BezierPath::Element &e = path.elementAt(k);
    if (e.type == vp::BezierPath::ElementType::Move || e.type == vp::BezierPath::ElementType::Close)
        return false;
    const QPointF S = path.elementAt(k - 1).endPoint();
    if (e.type == vp::BezierPath::ElementType::Curve) {
        vp::BezierCubic::subdivideCubic({S, e.points[0], e.points[1], e.points[2]}, t, &left, &right);
        return true;
    }
    const QPointF E = e.points[0];
    QPointF F = pt;
    // F is the foot of the perpendicular from pt on the line: S = (0, 0), E = (10, 0) and pt = (4,
    // 3) give (4, 0). A line of no length has no direction and would divide by zero, so F stays
    // pt.
    if (S != E) {
        const double d = E.x() - S.x(), ee = S.y() - E.y();
        const double kk = E.y() * S.x() - S.y() * E.x();
        const double m = pt.x() * d - pt.y() * ee;
        const double fx = (d * m - ee * kk) / (d * d + ee * ee);
        const double fy = ee != 0 ? (d * fx - m) / ee : -kk / d;
        F = QPointF(fx, fy);
    }
    // Control points on the ends make each half a straight cubic.
    left = {S, S, F, F};
    right = {F, F, E, E};
    return true;
}
