// What lies under a point of a free bezier path while it is edited: one of
// its points (selected anchors' control points first, then anchors), its
// curve, and the pen cursor that follows from it.
#include "Classes/DesignEditor/Items/KTDEBezierPathHitTest.h"

#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Platform/Graphics/BezierPathHitTest.h"

// Control points of selected anchors are tried before the anchors, so one that covers an anchor
// can still be grabbed.
qsizetype KTDEBezierPathHitTest::pointUnderPoint(const KTDEBezierPath &path, QPointF p)
{
    const QList<QPointF> &points = path.points().list();
    const double s = path.link().drawingScale();
    // The target is 13 screen units wide, larger than the 7 of the drawn dot, and does not depend
    // on the zoom.
    auto hit = [&](QPointF q) { return QRectF(q.x() - 6 / s, q.y() - 6 / s, 13 / s, 13 / s).contains(p); };
    const qsizetype count = points.size();
    if (count == 0)
        return -1;
    qsizetype prevAnchor = 0;
    // Each i picks an anchor e and a candidate point n beside it. For anchor 3, i = 4 and i = 3
    // both try point 2, and i = 2 tries point 4. For anchor 0, i = 0 tries point 1 and i = 1 gives
    // n = -1.
    for (qsizetype i = count - 1; i >= 0; --i) {
        qsizetype e, n;
        if (i == 0) {
            e = 0;
            n = 1;
        } else if (i % 3 == 0) {
            e = i;
            n = i - 1;
        } else if (i % 3 == 1) {
            e = i - 1;
            n = i - 2;
        } else if (i + 2 < count) {
            e = i + 1;
            n = i + 2;
        } else {
            // The control point just before the final anchor has no point two further on, so it is
            // tested itself, for the anchor found in the previous round.
            e = prevAnchor;
            n = i;
        }
        prevAnchor = e;
        if (!path.selection().stored().contains(e))
            continue;
        if (!(KTDEBezierPathPoints::isAnchorPoint(n) || path.anchors().typeAt(e / 3) != KTDEBezierPath::AnchorNoControlPoint))
            continue;
        if (path.points().isPathClosed()) {
            // In a closed path the last control point is reached through anchor 0, where n = -1
            // wraps to count - 2. Reaching it through the repeated last anchor is skipped.
            if (n == count - 1 || n == count - 2)
                continue;
            if (n == -1)
                n = count - 2;
        } else if (n == -1) {
            continue;
        }
        if (n < 0 || n >= count || KTDEBezierPathPoints::isAnchorPoint(n))
            continue;
        if (hit(points[n]))
            return n;
    }
    // Integer division rounds down to an anchor index, so 10 points start at 9. Going backwards,
    // the later of two overlapping anchors wins, and a closed joint is reported as 0.
    for (qsizetype i = (count - 1) / 3 * 3; i >= 0; i -= 3) {
        if (path.points().isPathClosed() && i == count - 1 && i != 0)
            continue;
        if (hit(points[i]))
            return i;
    }
    return -1;
}

bool KTDEBezierPathHitTest::hitTestForCurve(const KTDEBezierPath &path, QPointF p)
{
    const std::optional<vp::BezierPath> o = path.origBezierPath();
    // The tolerance of 3 is divided by the scale, so the curve is equally easy to hit at each
    // zoom.
    return o && vp::BezierPathHitTest::strokeHitTest(*o, p, 3 / path.link().drawingScale());
}

qint64 KTDEBezierPathHitTest::pointTypeOn(const KTDEBezierPath &path, QPointF p)
{
    const qsizetype i = pointUnderPoint(path, p);
    const qsizetype last = path.points().indexOfLastAnchorPoint();
    if (i >= 0) {
        if (i == 0)
            return KTDEBezierPath::PointTypeFirstAnchor;
        if (i == last)
            return KTDEBezierPath::PointTypeLastAnchor;
        if (KTDEBezierPathPoints::isAnchorPoint(i))
            return KTDEBezierPath::PointTypeAnchor;
        for (qsizetype a : path.selection().stored()) {
            // Anchor 0 takes its entering control point from the end of the list: with last = 9,
            // points 1 and 8 belong to it.
            const qsizetype b = a == 0 ? last : a;
            if (i == a + 1 || i == b - 1)
                return KTDEBezierPath::PointTypeControlPoint;
        }
    }
    return hitTestForCurve(path, p) ? KTDEBezierPath::PointTypeCurve : KTDEBezierPath::PointTypeNone;
}

bool KTDEBezierPathHitTest::isPointTypePoint(const KTDEBezierPath &path, QPointF p)
{
    const qint64 t = pointTypeOn(path, p);
    // Relies on the order of PointType: 1 to 4 are anchors and control points, 0 is none and 5 the
    // curve.
    return t >= 1 && t <= 4;
}

qint64 KTDEBezierPathHitTest::cursorTypeWithEvent(const KTDEBezierPath &path, const KTDEEvent &e)
{
    const qint64 t = pointTypeOn(path, e.location);
    // The path is closed by reaching the end opposite to the one being extended: the first anchor
    // when drawing from the end, the last when drawing from the start.
    if (path.isExtendingPath()) {
        if (path.points().isPathClosed())
            return KTDEBezierPath::PenCursorAddAnchor;
        if (path.pen().fromEnd)
            return t == KTDEBezierPath::PointTypeFirstAnchor ? KTDEBezierPath::PenCursorClosePath : KTDEBezierPath::PenCursorAddAnchor;
        return t == KTDEBezierPath::PointTypeLastAnchor ? KTDEBezierPath::PenCursorClosePath : KTDEBezierPath::PenCursorAddAnchor;
    }
    if (!path.state().isEditing())
        return KTDEBezierPath::PenCursorArrow;
    switch (t) {
    case KTDEBezierPath::PointTypeNone: return KTDEBezierPath::PenCursorArrow;
    case KTDEBezierPath::PointTypeFirstAnchor:
    case KTDEBezierPath::PointTypeLastAnchor:
    case KTDEBezierPath::PointTypeAnchor: return KTDEBezierPath::PenCursorMoveAnchor;
    case KTDEBezierPath::PointTypeControlPoint: return KTDEBezierPath::PenCursorControlPoint;
    // Over the bare curve an anchor is inserted only with the option key held.
    case KTDEBezierPath::PointTypeCurve: return e.option() ? KTDEBezierPath::PenCursorInsertAnchor : KTDEBezierPath::PenCursorArrow;
    default: return KTDEBezierPath::PenCursorArrow;
    }
}
