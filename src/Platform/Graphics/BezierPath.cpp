// Bezier path elements and geometry. Curves are cubic; nearest
// points on curves are found by sampling followed by a golden-section search,
// which is exact enough for hit tests measured in fractions of a point.
#include "Platform/Graphics/BezierPath.h"
#include "Platform/Graphics/BezierCubic.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace vp {
namespace {

// Builds an ordered element list and derives geometry, Qt paths and pens from it. Rectangles,
// ovals and arcs are all reduced to moveTo, lineTo, curveTo and closePath. Elements store no start
// point, so bounds, flattening and the arc builders must follow the current point through the
// list, where a close leads back to the last move. Drawing converts the elements to a QPainterPath
// on each call and takes the stroke settings from pen.
constexpr double kPi = 3.14159265358979323846;

using Cubic = BezierCubic::Cubic;

// Parameters in (0, 1) where one coordinate of the cubic has an extremum.
void cubicExtrema(double p0, double p1, double p2, double p3, QList<double> *out)
{
    // Derivative: 3[(p1-p0)(1-t)^2 + 2(p2-p1)t(1-t) + (p3-p2)t^2] = a t^2 + b t + c
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    auto add = [out](double t) {
        // The ends are left out because bounds adds the curve's end points itself.
        if (t > 0 && t < 1)
            out->append(t);
    };
    // Without a square term the derivative is linear and the quadratic formula would divide by
    // zero. Values 0, 1, 1, 0 give a = 0, b = -2, c = 1 and the single extremum t = 0.5.
    if (std::abs(a) < 1e-12) {
        if (std::abs(b) > 1e-12)
            add(-c / b);
        return;
    }
    const double disc = b * b - 4 * a * c;
    // No real root means that the coordinate runs in one direction along the whole curve, so its
    // end points already bound it.
    if (disc < 0)
        return;
    const double s = std::sqrt(disc);
    add((-b + s) / (2 * a));
    add((-b - s) / (2 * a));
}

// Appends an arc about center from angle a0 to a1 (radians, any direction)
// as cubic pieces of at most 90 degrees. The path is already at the start.
void appendArcPieces(BezierPath *path, const QPointF &center, double radius, double a0, double a1)
{
    const double sweep = a1 - a0;
    // The small deduction keeps rounding from adding a piece when the sweep is a multiple of 90
    // degrees. A sweep of 100 degrees gives two pieces of 50, and a zero sweep still gives one.
    const int pieces = std::max(1, int(std::ceil(std::abs(sweep) / (kPi / 2) - 1e-9)));
    const double step = sweep / pieces;
    // Length of the control handles relative to the radius, about 0.5523 for a 90 degree piece. It
    // takes the sign of step, so the handles also point the right way when the angle decreases.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    double a = a0;
    for (int i = 0; i < pieces; ++i) {
        const double b = a + step;
        // p0 only serves to place the first control point. The curve itself starts at the path's
        // current point, which must therefore already lie at angle a0.
        const QPointF p0(center.x() + radius * std::cos(a), center.y() + radius * std::sin(a));
        const QPointF p3(center.x() + radius * std::cos(b), center.y() + radius * std::sin(b));
        const QPointF c1(p0.x() - k * radius * std::sin(a), p0.y() + k * radius * std::cos(a));
        const QPointF c2(p3.x() + k * radius * std::sin(b), p3.y() - k * radius * std::cos(b));
        path->curveTo(p3, c1, c2);
        a = b;
    }
}

Qt::PenCapStyle toQt(BezierPath::LineCap c)
{
    switch (c) {
    case BezierPath::LineCap::Round: return Qt::RoundCap;
    case BezierPath::LineCap::Square: return Qt::SquareCap;
    // Butt ends up here, as does any value outside the enum.
    default: return Qt::FlatCap;
    }
}

Qt::PenJoinStyle toQt(BezierPath::LineJoin j)
{
    switch (j) {
    case BezierPath::LineJoin::Round: return Qt::RoundJoin;
    case BezierPath::LineJoin::Bevel: return Qt::BevelJoin;
    default: return Qt::MiterJoin;
    }
}

} // namespace

BezierPath BezierPath::withRect(const QRectF &rect)
{
    BezierPath p;
    p.appendRect(rect);
    return p;
}

BezierPath BezierPath::withOvalInRect(const QRectF &rect)
{
    BezierPath p;
    p.appendOvalInRect(rect);
    return p;
}

BezierPath BezierPath::fromPainterPath(const QPainterPath &path)
{
    BezierPath out;
    out.setWindingRule(path.fillRule() == Qt::OddEvenFill ? WindingRule::EvenOdd : WindingRule::NonZero);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            out.moveTo(e);
            break;
        case QPainterPath::LineToElement:
            out.lineTo(e);
            break;
        case QPainterPath::CurveToElement:
            // QPainterPath spreads a cubic over three elements: this one holds control 1, the next
            // two control 2 and the end point. curveTo wants the end first, and the index then
            // skips the two data elements.
            if (i + 2 < path.elementCount()) {
                out.curveTo(path.elementAt(i + 2), e, path.elementAt(i + 1));
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    return out;
}

void BezierPath::moveTo(const QPointF &p)
{
    Element e;
    e.type = ElementType::Move;
    e.points[0] = p;
    m_elements.append(e);
}

void BezierPath::lineTo(const QPointF &p)
{
    // The inserted move makes the list begin with a move, which the hit tests require before they
    // look at any segment.
    if (m_elements.isEmpty())
        moveTo(QPointF(0, 0));
    Element e;
    e.type = ElementType::Line;
    e.points[0] = p;
    m_elements.append(e);
}

void BezierPath::curveTo(const QPointF &end, const QPointF &control1, const QPointF &control2)
{
    if (m_elements.isEmpty())
        moveTo(QPointF(0, 0));
    Element e;
    e.type = ElementType::Curve;
    e.points = {control1, control2, end};
    m_elements.append(e);
}

void BezierPath::closePath()
{
    // A close on an empty path is dropped, so it can't become the first element.
    if (m_elements.isEmpty())
        return;
    Element e;
    e.type = ElementType::Close;
    m_elements.append(e);
}

void BezierPath::appendRect(const QRectF &r)
{
    moveTo(QPointF(r.x(), r.y()));
    lineTo(QPointF(r.x() + r.width(), r.y()));
    lineTo(QPointF(r.x() + r.width(), r.y() + r.height()));
    // The fourth side is not stored as a line; the close draws it back to the first corner.
    lineTo(QPointF(r.x(), r.y() + r.height()));
    closePath();
}

void BezierPath::appendOvalInRect(const QRectF &r)
{
    const double rx = r.width() / 2, ry = r.height() / 2;
    const double cx = r.x() + rx, cy = r.y() + ry;
    // Handle length for a quarter circle, 4/3 * tan(22.5 degrees), the same value appendArcPieces
    // computes for a 90 degree piece. Scaling it by rx and ry separately turns the circle into an
    // ellipse.
    const double k = 0.5522847498307936;
    moveTo(QPointF(cx + rx, cy));
    curveTo(QPointF(cx, cy + ry), QPointF(cx + rx, cy + k * ry), QPointF(cx + k * rx, cy + ry));
    curveTo(QPointF(cx - rx, cy), QPointF(cx - k * rx, cy + ry), QPointF(cx - rx, cy + k * ry));
    curveTo(QPointF(cx, cy - ry), QPointF(cx - rx, cy - k * ry), QPointF(cx - k * rx, cy - ry));
    // The last quarter returns to the starting point, so the closing segment has no length.
    curveTo(QPointF(cx + rx, cy), QPointF(cx + k * rx, cy - ry), QPointF(cx + rx, cy - k * ry));
    closePath();
}

void BezierPath::appendArcFromPointToPoint(const QPointF &corner, const QPointF &target, double radius)
{
    // On an empty path the corner becomes the current point, so l0 is 0 and the call ends in the
    // degenerate case below.
    if (m_elements.isEmpty())
        moveTo(corner);
    const QPointF p0 = currentPoint();
    const double l0 = BezierCubic::distance(p0, corner), l2 = BezierCubic::distance(target, corner);
    // Both lengths are divisors in the unit vectors u and v, which point from the corner to the
    // current point and to the target.
    if (radius <= 0 || l0 == 0 || l2 == 0) {
        lineTo(corner);
        return;
    }
    const QPointF u((p0.x() - corner.x()) / l0, (p0.y() - corner.y()) / l0);
    const QPointF v((target.x() - corner.x()) / l2, (target.y() - corner.y()) / l2);
    // Rounding can push the product slightly beyond 1, where acos would return NaN.
    const double cosTheta = std::clamp(u.x() * v.x() + u.y() * v.y(), -1.0, 1.0);
    const double theta = std::acos(cosTheta);
    // At angle 0 the tangent and sine used as divisors below vanish; at 180 degrees u and v cancel
    // out and the bisector has no direction.
    if (theta < 1e-9 || std::abs(theta - kPi) < 1e-9) {
        lineTo(corner);
        return;
    }
    // Distance from the corner to both tangent points. For a right angle and radius 10 it is 10,
    // and the centre lies 10 / sin(45) = 14.14 along the bisector. The value isn't limited to the
    // segment lengths, so a large radius puts the tangent points beyond them.
    const double d = radius / std::tan(theta / 2);
    const QPointF t1(corner.x() + u.x() * d, corner.y() + u.y() * d);
    const QPointF t2(corner.x() + v.x() * d, corner.y() + v.y() * d);
    QPointF bis(u.x() + v.x(), u.y() + v.y());
    const double bl = std::hypot(bis.x(), bis.y());
    bis /= bl;
    const double cd = radius / std::sin(theta / 2);
    const QPointF c(corner.x() + bis.x() * cd, corner.y() + bis.y() * cd);
    // Skips a line of no length when the path already stands at the tangent point.
    if (BezierCubic::distance(p0, t1) > 0)
        lineTo(t1);
    double a0 = std::atan2(t1.y() - c.y(), t1.x() - c.x());
    double a1 = std::atan2(t2.y() - c.y(), t2.x() - c.x());
    double sweep = a1 - a0;
    // The tangent arc is always shorter than a half turn, so the difference is wrapped into -180
    // to 180 degrees. From 170 to -100 degrees the raw difference is -270, which becomes 90.
    while (sweep > kPi)
        sweep -= 2 * kPi;
    while (sweep < -kPi)
        sweep += 2 * kPi;
    appendArcPieces(this, c, radius, a0, a0 + sweep);
}

void BezierPath::appendArc(const QPointF &center, double radius, double startAngle, double endAngle, bool clockwise)
{
    double a0 = startAngle * kPi / 180, a1 = endAngle * kPi / 180;
    // Whole turns are added or removed until the end angle lies in the drawing direction, at most
    // one turn away. From 350 to 10 degrees the sweep is 20 when clockwise is false and -340 when
    // it is true; from 0 to 450 it is 90 when clockwise is false.
    if (!clockwise) {
        while (a1 < a0)
            a1 += 2 * kPi;
        while (a1 - a0 > 2 * kPi)
            a1 -= 2 * kPi;
    } else {
        while (a1 > a0)
            a1 -= 2 * kPi;
        while (a0 - a1 > 2 * kPi)
            a1 += 2 * kPi;
    }
    const QPointF start(center.x() + radius * std::cos(a0), center.y() + radius * std::sin(a0));
    if (m_elements.isEmpty())
        moveTo(start);
    else
        lineTo(start);
    // Equal angles add no arc; appendArcPieces would otherwise still append one curve of no
    // length.
    if (a1 != a0)
        appendArcPieces(this, center, radius, a0, a1);
}

void BezierPath::appendPath(const BezierPath &other)
{
    // Just the elements are taken over. This path keeps its own stroke settings and winding rule.
    m_elements.append(other.m_elements);
}

void BezierPath::removeAllPoints()
{
    // Stroke settings and winding rule survive, so the path can be refilled with the same look.
    m_elements.clear();
}

void BezierPath::setElementPoints(int index, const std::array<QPointF, 3> &points)
{
    // An index out of range is ignored without notice. Otherwise the points are replaced while the
    // element's type stays, so they must be in the order that type uses.
    if (index < 0 || index >= m_elements.size())
        return;
    m_elements[index].points = points;
}

QPointF BezierPath::startPointOfElement(int index) const
{
    QPointF cur(0, 0), start(0, 0);
    // Replays the elements before index, so the cost grows with the index. An index past the end
    // is cut to the element count, and one of 0 or less yields (0, 0).
    const int n = std::min<int>(index, int(m_elements.size()));
    for (int i = 0; i < n; ++i) {
        const Element &e = m_elements[i];
        switch (e.type) {
        case ElementType::Move:
            cur = start = e.points[0];
            break;
        case ElementType::Line:
            cur = e.points[0];
            break;
        case ElementType::Curve:
            cur = e.points[2];
            break;
        case ElementType::Close:
            // After a close, drawing goes on from the subpath's first point: with move (1, 1),
            // line (5, 1), close, the element at index 3 starts at (1, 1).
            cur = start;
            break;
        }
    }
    return cur;
}

QPointF BezierPath::currentPoint() const
{
    return startPointOfElement(int(m_elements.size()));
}

void BezierPath::setLineDash(const QList<double> &pattern, double phase)
{
    m_dash = pattern;
    m_dashPhase = phase;
}

QRectF BezierPath::bounds() const
{
    if (m_elements.isEmpty())
        return QRectF();
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    auto add = [&](const QPointF &p) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    };
    QPointF cur(0, 0);
    for (int i = 0; i < m_elements.size(); ++i) {
        const Element &e = m_elements[i];
        switch (e.type) {
        case ElementType::Move:
        case ElementType::Line:
            add(e.points[0]);
            cur = e.points[0];
            break;
        case ElementType::Curve: {
            const Cubic c{cur, e.points[0], e.points[1], e.points[2]};
            add(cur);
            add(c[3]);
            QList<double> ts;
            // The parameters for x and y share one list. Each adds a full curve point, which can't
            // enlarge the box wrongly because it lies on the curve.
            cubicExtrema(c[0].x(), c[1].x(), c[2].x(), c[3].x(), &ts);
            cubicExtrema(c[0].y(), c[1].y(), c[2].y(), c[3].y(), &ts);
            for (double t : ts)
                add(BezierCubic::pointOnCubic(c, t));
            cur = c[3];
            break;
        }
        case ElementType::Close:
            // Passing i + 1 includes the close itself in the replay, which gives the subpath's
            // start rather than the point before the close.
            cur = startPointOfElement(i + 1);
            break;
        }
    }
    if (!std::isfinite(minX))
        return QRectF();
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

QRectF BezierPath::controlPointBounds() const
{
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const Element &e : m_elements) {
        // A close must contribute nothing, since its unused default points would stretch the box
        // to the origin. Moves and lines use only their first point.
        const int n = e.type == ElementType::Curve ? 3 : e.type == ElementType::Close ? 0 : 1;
        for (int i = 0; i < n; ++i) {
            minX = std::min(minX, e.points[size_t(i)].x());
            maxX = std::max(maxX, e.points[size_t(i)].x());
            minY = std::min(minY, e.points[size_t(i)].y());
            maxY = std::max(maxY, e.points[size_t(i)].y());
        }
    }
    // With no stored points the limits are still infinite and would make a rectangle of infinite
    // values.
    if (!std::isfinite(minX))
        return QRectF();
    return QRectF(minX, minY, maxX - minX, maxY - minY);
}

BezierPath BezierPath::flattened(double tolerance) const
{
    // Copying first and clearing the elements afterwards carries over the stroke settings and
    // winding rule.
    BezierPath out = *this;
    out.m_elements.clear();
    // A tolerance of zero or less could drive flattenCubic to its depth limit on every curve.
    if (tolerance <= 0)
        tolerance = 0.1;
    QPointF cur(0, 0);
    for (int i = 0; i < m_elements.size(); ++i) {
        const Element &e = m_elements[i];
        if (e.type == ElementType::Curve) {
            QList<QPointF> pts;
            BezierCubic::flattenCubic({cur, e.points[0], e.points[1], e.points[2]}, tolerance, 0, &pts);
            // flattenCubic leaves out the curve's start, which is already the current point of
            // out, so the lines join without a duplicate.
            for (const QPointF &p : pts)
                out.lineTo(p);
            cur = e.points[2];
        } else {
            out.m_elements.append(e);
            cur = e.type == ElementType::Close ? startPointOfElement(i + 1) : e.points[0];
        }
    }
    return out;
}

BezierPath BezierPath::transformed(const QTransform &t) const
{
    BezierPath out = *this;
    out.transform(t);
    return out;
}

void BezierPath::transform(const QTransform &t)
{
    // Under an affine transform, mapping the control points gives the same curve as mapping every
    // point on it. Line width and dashes are not scaled.
    for (Element &e : m_elements)
        for (QPointF &p : e.points)
            p = t.map(p);
}

BezierPath BezierPath::rotated(double degrees, const QPointF &center) const
{
    QTransform t;
    // QTransform applies the call made last to a point first: shift the centre to the origin,
    // rotate, shift back. Turning (2, 1) by 90 degrees about (1, 1) gives (1, 2).
    t.translate(center.x(), center.y());
    t.rotate(degrees);
    t.translate(-center.x(), -center.y());
    return transformed(t);
}

QPainterPath BezierPath::toPainterPath() const
{
    QPainterPath p;
    // Must be set explicitly, because a new QPainterPath uses the odd-even rule.
    p.setFillRule(m_winding == WindingRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    for (const Element &e : m_elements) {
        switch (e.type) {
        case ElementType::Move:
            p.moveTo(e.points[0]);
            break;
        case ElementType::Line:
            p.lineTo(e.points[0]);
            break;
        case ElementType::Curve:
            p.cubicTo(e.points[0], e.points[1], e.points[2]);
            break;
        case ElementType::Close:
            p.closeSubpath();
            break;
        }
    }
    return p;
}

QPen BezierPath::pen(const QColor &color) const
{
    QPen pen(color);
    pen.setWidthF(m_lineWidth);
    // A cosmetic pen keeps its width whatever the painter's scale, which gives the hairline for
    // widths of 0 or less.
    pen.setCosmetic(m_lineWidth <= 0);
    pen.setCapStyle(toQt(m_cap));
    pen.setJoinStyle(toQt(m_join));
    // Qt measures the miter from the join point outwards, half of the full miter length, so the
    // default limit of 10 becomes 5.
    pen.setMiterLimit(m_miterLimit / 2);
    if (!m_dash.isEmpty()) {
        // QPen measures dashes in pen widths.
        const double w = m_lineWidth > 0 ? m_lineWidth : 1.0;
        QList<qreal> pattern;
        for (double d : m_dash)
            pattern.append(std::max(d, 1e-3) / w);
        // QPen expects dash and gap in pairs, so an odd pattern is repeated once: 1, 2, 3 becomes
        // 1, 2, 3, 1, 2, 3.
        if (pattern.size() % 2)
            pattern.append(pattern);
        pen.setDashPattern(pattern);
        pen.setDashOffset(m_dashPhase / w);
    }
    return pen;
}

void BezierPath::fill(QPainter &painter, const QColor &color) const
{
    painter.fillPath(toPainterPath(), color);
}

void BezierPath::stroke(QPainter &painter, const QColor &color) const
{
    painter.strokePath(toPainterPath(), pen(color));
}

bool BezierPath::operator==(const BezierPath &o) const
{
    // Points compare with QPointF's approximate equality, while widths, limits and dashes must
    // match exactly.
    return m_elements == o.m_elements && m_lineWidth == o.m_lineWidth && m_cap == o.m_cap && m_join == o.m_join
        && m_miterLimit == o.m_miterLimit && m_winding == o.m_winding && m_dash == o.m_dash
        && m_dashPhase == o.m_dashPhase;
}

} // namespace vp
