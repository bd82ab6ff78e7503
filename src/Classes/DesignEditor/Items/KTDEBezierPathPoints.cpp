// The point list of a free bezier path with undo: single points, anchors
// with their control points, the import of an outline and transformed
// copies of the list.
#include "Classes/DesignEditor/Items/KTDEBezierPathPoints.h"

#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEItemUndo.h"

#include <QTransform>
#include <algorithm>

namespace {

bool isUnset(QPointF p) { return p == KTDEBezierPen::UnsetPoint; }

} // namespace

// Pass false when the caller has registered its own undo step, as replaceAnchorAt and
// insertAnchorAtWithType do. The change is announced in both cases.
void KTDEBezierPathPoints::setPointsUndoable(const QList<QPointF> &points, bool undoable)
{
    if (undoable) {
        const QList<QPointF> old = m_points;
        KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [old](KTDEBezierPath &o) { o.points().setPoints(old); });
    }
    m_points = points;
    m_path.link().didChange();
}

void KTDEBezierPathPoints::setPathClosed(bool on)
{
    if (on == m_isPathClosed)
        return;
    // After the early return the current value must be the opposite of on, so !on is the old
    // state.
    KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [old = !on](KTDEBezierPath &o) { o.points().setPathClosed(old); });
    m_isPathClosed = on;
    m_path.link().didChange();
}

// ---------------------------------------------------------------- one point

void KTDEBezierPathPoints::prv_setPointAtIndex(QPointF p, qsizetype i, bool announce)
{
    if (i < 0 || i >= m_points.size())
        return;
    const QPointF old = m_points[i];
    // The undo step carries announce along, so undoing notifies just as the change itself did.
    KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [old, i, announce](KTDEBezierPath &o) {
        o.points().prv_setPointAtIndex(old, i, announce);
    });
    m_points[i] = p;
    if (announce)
        m_path.link().didChange();
}

// Does not announce the change. Callers remove several points in a row and call didChange once the
// list is whole again, since in between the anchors are not at multiples of 3.
void KTDEBezierPathPoints::prv_removePointAtIndex(qsizetype i)
{
    if (i < 0 || i >= m_points.size())
        return;
    const QPointF old = m_points[i];
    KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [old, i](KTDEBezierPath &o) {
        o.points().prv_insertPointAtIndex(old, i);
    });
    m_points.removeAt(i);
}

void KTDEBezierPathPoints::prv_insertPointAtIndex(QPointF p, qsizetype i)
{
    i = std::clamp<qsizetype>(i, 0, m_points.size());
    KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [i](KTDEBezierPath &o) { o.points().prv_removePointAtIndex(i); });
    m_points.insert(i, p);
}

void KTDEBezierPathPoints::prv_removePointsInRange(qsizetype from, qsizetype count)
{
    // Runs from the back so that a removal does not shift the points still to go: from = 3, count
    // = 3 removes 5, 4 and 3.
    for (qsizetype i = from + count - 1; i >= from; --i)
        prv_removePointAtIndex(i);
}

// ---------------------------------------------------------------- anchors

void KTDEBezierPathPoints::appendAnchorPoint(QPointF a, QPointF c1, QPointF c2)
{
    KTDEBezierPen &pen = m_path.pen();
    if (pen.fromEnd) {
        // An unset control point falls onto the new anchor. At the start of the path the values
        // are stored as given.
        if (isUnset(c1))
            c1 = a;
        if (isUnset(c2))
            c2 = a;
        m_points << c1 << c2 << a;
        KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [](KTDEBezierPath &o) {
            o.points().removeAnchorPointAtIndex(o.points().indexOfLastAnchorPoint());
        });
    } else {
        // Prepended in reverse, the points read a, c2, c1, old first anchor. In both directions c1
        // is thus the control point nearer the old end and c2 the one at the new anchor.
        m_points.prepend(c1);
        m_points.prepend(c2);
        m_points.prepend(a);
        // Three points now lie in front, so the pen's remembered index moves along; -1 is left
        // alone.
        if (pen.startedIndex != -1)
            pen.startedIndex += 3;
        KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [](KTDEBezierPath &o) { o.points().removeAnchorPointAtIndex(0); });
    }
    m_path.link().didChange();
}

void KTDEBezierPathPoints::removeAnchorPointAtIndex(qsizetype i)
{
    const qsizetype n = m_path.numberOfAnchorPoint();
    // With too few anchors left the whole item removes itself, whatever i is. A closed path counts
    // its repeated anchor, so n = 3 means two distinct anchors there, and an open path with two
    // anchors goes as well.
    if ((!m_isPathClosed && n < 3) || (m_isPathClosed && n <= 3)) {
        m_path.link().removeSelf();
        return;
    }
    if (!isAnchorPoint(i) || i >= m_points.size())
        return;
    m_path.selection().remove(i);
    m_path.anchors().removeTypeAt(i / 3);
    const qsizetype L = m_points.size() - 1;
    if (i != 0 && i != L) {
        prv_removePointsInRange(i - 1, 3);
    } else if (m_isPathClosed) {
        // Removing the joint makes the second anchor the new start, so its position and entering
        // control point are first copied to the end. With L = 9, point 9 takes point 3 and point 8
        // takes point 2; then points 0 to 2 go and seven remain, again ending where they begin.
        // The copying has to come before the removal, which shifts the indexes.
        prv_replacePointAtIndex(m_points[3], L);
        prv_replacePointAtIndex(m_points[2], L - 1);
        prv_removePointsInRange(0, 3);
    } else if (i == L) {
        prv_removePointsInRange(L - 2, 3);
    } else {
        prv_removePointsInRange(0, 3);
    }
    // A closed path down to two distinct anchors whose first segment is straight turns into an
    // open one: of its seven points the closing three are dropped and four remain.
    if (m_isPathClosed && m_path.numberOfAnchorPoint() == 3 && m_points[0] == m_points[1] && m_points[2] == m_points[3]) {
        prv_removePointsInRange(m_points.size() - 3, 3);
        setPathClosed(false);
    }
    if (m_path.isLineSegment())
        m_path.prv_refreshLineSegmentBounds();
    m_path.link().didChange();
}

void KTDEBezierPathPoints::moveSelectedPointByPoint(QPointF d)
{
    // Without selected points the whole item moves instead.
    if (m_path.selection().isEmpty()) {
        m_path.moveBy(d);
        return;
    }
    for (qsizetype i : m_path.selection().indexes())
        prv_movePointAtIndexDiffSize(i, d);
    // The bounds are refreshed once, after the last selected point has moved.
    m_path.prv_refreshBounds();
}

void KTDEBezierPathPoints::prv_movePointAtIndexDiffSize(qsizetype i, QPointF d)
{
    const qsizetype L = m_points.size() - 1;
    movePointAtIndexBySize(i, d);
    // An anchor takes the control points on both sides along, and the checks against 0 and L cover
    // the ends of an open path.
    if (!m_isPathClosed || (i != 0 && i != L)) {
        if (i > 0)
            movePointAtIndexBySize(i - 1, d);
        if (i < L)
            movePointAtIndexBySize(i + 1, d);
    } else if (i == 0) {
        // The joint's second copy at L must move too, or the closed outline would come apart. With
        // L = 9, moving anchor 0 also moves points 9, 1 and 8.
        movePointAtIndexBySize(L, d);
        movePointAtIndexBySize(1, d);
        movePointAtIndexBySize(L - 1, d);
    }
}

void KTDEBezierPathPoints::prv_importPointsFromPath(const vp::BezierPath &path)
{
    if (path.isEmpty())
        return;
    QList<QPointF> pts;
    QList<qint64> types;
    QPointF cur, start;
    // An anchor's type depends on the segments on both sides, so it is written only when the next
    // segment or the end is reached. straightIn remembers how the path arrived. A move followed by
    // two lines gives 3, 3 and, after the loop, 3 for the last anchor.
    bool straightIn = true;
    bool closed = false;
    for (const vp::BezierPath::Element &e : path.elements()) {
        // Only the outline up to the first close is imported.
        if (closed)
            break;
        switch (e.type) {
        case vp::BezierPath::ElementType::Move:
            pts << e.points[0];
            start = cur = e.points[0];
            straightIn = true;
            break;
        case vp::BezierPath::ElementType::Line: {
            const QPointF p = e.points[0];
            // A line of no length would put two anchors on the same spot.
            if (p == cur)
                break;
            // A line is stored as a curve whose control points lie on its two ends, which keeps
            // the anchors at every third index.
            pts << cur << p << p;
            types << (straightIn ? 3 : 2);
            cur = p;
            straightIn = true;
            break;
        }
        case vp::BezierPath::ElementType::Curve: {
            const QPointF c1 = e.points[0], c2 = e.points[1], p = e.points[2];
            if (cur == c1 && c1 == c2 && c2 == p)
                break;
            pts << c1 << c2 << p;
            // The anchor at cur gets AnchorNoControlPoint (3) only if the path is straight on both
            // sides of it, otherwise AnchorSmooth (2).
            types << ((straightIn && c1 == cur) ? 3 : 2);
            straightIn = c2 == p;
            cur = p;
            break;
        }
        case vp::BezierPath::ElementType::Close:
            // If the outline does not already end at its start, a straight closing segment is
            // added, so that the last point repeats the first.
            if (start != cur && !pts.isEmpty())
                pts << cur << pts[0] << pts[0];
            closed = true;
            types << (straightIn ? 3 : 2);
            if (types.last() == 2 && !types.isEmpty())
                types[0] = 2;
            break;
        }
    }
    if (!closed)
        types << (straightIn ? 3 : 2);
    m_isPathClosed = closed;
    m_path.anchors().storedTypes() = types;
    setPoints(pts);
    // Stored points have the item's rotation applied, while the imported ones do not yet. The
    // rotation reads the stored list, so the plain points have to be set first.
    setPoints(prv_rotateControlPointsByDegree(m_path.angle()));
    m_path.prv_refreshBounds();
}

// ---------------------------------------------------------------- transformed copies

QList<QPointF> KTDEBezierPathPoints::transformed(const QTransform &t) const
{
    QList<QPointF> out;
    out.reserve(m_points.size());
    // The unset marker is passed through unchanged; once mapped it would no longer compare equal
    // to UnsetPoint.
    for (const QPointF &p : m_points)
        out << (isUnset(p) ? p : t.map(p));
    return out;
}

QList<QPointF> KTDEBezierPathPoints::prv_rotateControlPointsByDegree(double degrees) const
{
    return transformed(KTDEGeometry::affineForRotationByAngleCenter(degrees, m_path.geometry().center()));
}

QList<QPointF> KTDEBezierPathPoints::prv_moveControlPointsBy(QPointF d) const
{
    QTransform t;
    t.translate(d.x(), d.y());
    return transformed(t);
}

// Scales along the item's own axes and carries C0 to the current centre C1. QTransform applies the
// last call first: a point is taken relative to C0, turned upright, scaled, turned back and placed
// at C1. With no angle, C0 = (10, 10), C1 = (20, 10), sx = 2 and sy = 1, the point (15, 10)
// becomes (30, 10).
QList<QPointF> KTDEBezierPathPoints::scaleControlPointsBy(double sx, double sy, QPointF C0) const
{
    const QPointF C1 = m_path.geometry().center();
    const double a = m_path.angle();
    // R(θ) in the platform's sense turns from x towards y.
    QTransform t;
    t.translate(C1.x(), C1.y());
    t.rotate(-a);
    t.scale(sx, sy);
    t.rotate(a);
    t.translate(-C0.x(), -C0.y());
    return transformed(t);
}
