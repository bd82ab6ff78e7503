// A collage frame's outline: rate polygon to inset, rounded and turned paths.
#include "KTCollage/Common/Frame/KTCollageCollageFrameOutline.h"

#include "KTCollage/Common/Frame/KTCollageCollageFrame.h"
#include "KTCollage/Common/KTCollageEditArea.h"
#include "KTCollage/Common/KTCollageLinearFunction.h"

#include <QPolygonF>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

// Turns the frame's percent points into two view-space paths. setupFramePaths drives the work: the
// points are scaled into the paper area shrunk by the space, points on straight edges are dropped,
// each remaining edge moves toward the centre, and the new corners are rounded and turned. Round
// and angle reach only the draw path; the before-round path stays sharp and unturned. The helper
// methods recompute from the frame on each call, while the two stored paths stay as they were
// until setupFramePaths runs again.
double edgeLength(QPointF p, QPointF q)
{
    const float dx = static_cast<float>(q.x() - p.x()), dy = static_cast<float>(q.y() - p.y());
    return static_cast<double>(std::sqrt(dx * dx + dy * dy));
}

} // namespace

double KTCollageCollageFrameOutline::spaceDistance() const
{
    // The space is a fraction of the shorter side, so both axes get the same distance: 0.05 on 200
    // × 100 gives 5.
    return m_frame.space() * std::min(m_frame.drawViewBounds().width(), m_frame.drawViewBounds().height());
}

QList<QPointF> KTCollageCollageFrameOutline::realPointsOnDrawViewApplySpaceBounds() const
{
    const QRectF r = m_frame.drawViewBounds();
    const double s = spaceDistance();
    QList<QPointF> result;
    result.reserve(m_frame.ratePoints().size());
    // Rate points are percentages. With width 200 and s = 5, x = 50 lands at 5 + 0.5 × 190 = 100
    // from the left edge.
    for (const QPointF &p : m_frame.ratePoints())
        result.append(QPointF(r.x() + s + p.x() / 100 * (r.width() - 2 * s),
                              r.y() + s + p.y() / 100 * (r.height() - 2 * s)));
    return result;
}

QPointF KTCollageCollageFrameOutline::centerOfGravity() const
{
    const QList<QPointF> points = realPointsOnDrawViewApplySpaceBounds();
    if (points.isEmpty())
        return {};
    QPointF sum;
    for (const QPointF &p : points)
        sum += p;
    // This is the mean of the corners, not the centroid of the area, so an extra point on an edge
    // pulls the centre toward it.
    return sum / static_cast<double>(points.size());
}

QList<QPointF> KTCollageCollageFrameOutline::applyFrameSpaceRealPointsOnDrawView() const
{
    const QList<QPointF> v =
        KTCollageEditAreaCollageFrameGeometry::withoutCollinearPoints(realPointsOnDrawViewApplySpaceBounds());
    const qsizetype n = v.size();
    if (n < 3)
        return {};
    const QPointF centre = centerOfGravity();
    const double s = spaceDistance();
    QList<QPointF> w(n, QPointF(0, 0));
    for (qsizetype i = 0; i < n; ++i) {
        const KTCollageLinearFunction l1(objectAtCorrectionIndex(v, i), objectAtCorrectionIndex(v, i + 1));
        const KTCollageLinearFunction l2(objectAtCorrectionIndex(v, i + 1), objectAtCorrectionIndex(v, i + 2));
        const QPointF crossing = l1.parallelFunctionApproachToPointDistance(centre, s)
                                     .intersectionWithLinearFunction(l2.parallelFunctionApproachToPointDistance(centre, s));
        // Edges i and i + 1 meet at corner i + 1, so their moved lines give that corner; the last
        // pass wraps round and fills w[0].
        replaceObjectAtCorrectionIndex(w, i + 1, crossing);
    }
    return w;
}

double KTCollageCollageFrameOutline::longestOneside(const QList<QPointF> &points)
{
    if (points.isEmpty())
        return -1;
    double longest = 0;
    const qsizetype n = points.size();
    for (qsizetype i = 0; i < n; ++i)
        longest = std::max(longest, edgeLength(points[i], points[(i + 1) % n]));
    return longest;
}

QPainterPath KTCollageCollageFrameOutline::roundBezierPath(const QList<QPointF> &w) const
{
    QPainterPath path;
    const qsizetype n = w.size();
    if (n < 2)
        return path;
    const double r = m_frame.round() * longestOneside(w);
    QPointF firstA;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF p = w[i], q = w[(i + 1) % n];
        const double length = edgeLength(p, q);
        // Capped at half the edge so the cuts from both ends cannot overlap: with r = 30, an edge
        // of 40 is cut by 20 and one of 100 by 30.
        const double d = std::min(r, length / 2);
        // Repeated points give an edge of length 0, which must not be divided by.
        const QPointF unit = length > 0 ? (q - p) / length : QPointF();
        const QPointF a = p + unit * d, b = q - unit * d;
        if (i == 0) {
            path.moveTo(a);
            firstA = a;
        } else {
            // Both control points sit on the corner, so the curve bends close to it and is not a
            // circular arc.
            path.cubicTo(p, p, a);
        }
        path.lineTo(b);
    }
    // The first pass only moved to its start point, so the corner at w[0] is still to be drawn
    // here.
    path.cubicTo(w[0], w[0], firstA);
    path.closeSubpath();
    return path;
}

void KTCollageCollageFrameOutline::setupFramePaths()
{
    if (m_frame.drawViewBounds().width() <= 0 || m_frame.drawViewBounds().height() <= 0 || m_frame.ratePoints().isEmpty()) {
        m_beforeRoundPath = QPainterPath();
        m_drawPath = QPainterPath();
        return;
    }
    const QList<QPointF> inset = applyFrameSpaceRealPointsOnDrawView();
    if (inset.isEmpty()) {
        m_beforeRoundPath = QPainterPath();
        m_drawPath = QPainterPath();
        return;
    }
    QPainterPath polygon;
    polygon.addPolygon(QPolygonF(inset));
    polygon.closeSubpath();
    m_beforeRoundPath = polygon;
    const QPainterPath shaped = m_frame.round() != 0 ? roundBezierPath(inset) : polygon;
    m_drawPath = KTCollageEditAreaCollageFrameGeometry::rotateAtCenterAffineTransformAngle(centerOfGravity(), m_frame.angle())
                     .map(shaped);
    // Hit tests use the non-zero winding rule.
    m_drawPath.setFillRule(Qt::WindingFill);
}
