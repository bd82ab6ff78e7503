// The anchor types and anchor records of a free bezier path, with undo.
#include "Classes/DesignEditor/Items/KTDEBezierPathAnchors.h"

#include "Classes/DesignEditor/Items/KTDEBezierPath.h"

#include <algorithm>
#include <cmath>

// An index at or past the end does not have to match the list's size: the type goes through
// appendType, so it lands at the front when the pen extends from the path's start. A negative
// index is ignored.
void KTDEBezierPathAnchors::setTypeAt(qint64 type, qsizetype k)
{
    if (k >= m_types.size()) {
        appendType(type);
        return;
    }
    if (k < 0)
        return;
    const qint64 old = m_types[k];
    // The undo step calls this setter again with the old type, which in turn registers the
    // opposite step.
    KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [old, k](KTDEBezierPath &o) { o.anchors().setTypeAt(old, k); });
    m_types[k] = type;
}

void KTDEBezierPathAnchors::appendType(qint64 type)
{
    if (m_path.pen().fromEnd) {
        m_types.append(type);
        KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [](KTDEBezierPath &o) {
            // storedTypes() lets the list change without undo, so the list may be empty by the
            // time this step runs, and removeLast needs an element.
            if (!o.anchors().m_types.isEmpty())
                o.anchors().m_types.removeLast();
        });
    } else {
        m_types.prepend(type);
        KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [](KTDEBezierPath &o) {
            if (!o.anchors().m_types.isEmpty())
                o.anchors().m_types.removeFirst();
        });
    }
}

void KTDEBezierPathAnchors::insertTypeAt(qint64 type, qsizetype k)
{
    // Clamped before the undo step captures k, so that the step removes the position really used:
    // k = 9 with four types becomes 4.
    k = std::clamp<qsizetype>(k, 0, m_types.size());
    KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [k](KTDEBezierPath &o) { o.anchors().removeTypeAt(k); });
    m_types.insert(k, type);
    m_path.link().didChange();
}

void KTDEBezierPathAnchors::removeTypeAt(qsizetype k)
{
    if (k < 0 || k >= m_types.size())
        return;
    const qint64 old = m_types[k];
    KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [old, k](KTDEBezierPath &o) { o.anchors().insertTypeAt(old, k); });
    m_types.removeAt(k);
    m_path.link().didChange();
}

// An index without a type reads as 0 from typeAt, matches neither branch and changes nothing.
void KTDEBezierPathAnchors::toggleTypeAt(qsizetype k)
{
    const qint64 t = typeAt(k);
    if (t == KTDEBezierPath::AnchorSmooth)
        changeTypeAt(KTDEBezierPath::AnchorNoControlPoint, k);
    else if (t == KTDEBezierPath::AnchorCorner || t == KTDEBezierPath::AnchorNoControlPoint)
        changeTypeAt(KTDEBezierPath::AnchorSmooth, k);
}

// The control points move before the type is stored, because changeToSmoothPointAt reads the old
// type to choose its lengths. A change to a corner leaves the control points where they are and
// sets only the type.
void KTDEBezierPathAnchors::changeTypeAt(qint64 type, qsizetype k)
{
    if (typeAt(k) == type)
        return;
    if (type == KTDEBezierPath::AnchorSmooth)
        changeToSmoothPointAt(k);
    else if (type == KTDEBezierPath::AnchorNoControlPoint)
        changeToNoControlPointAt(k);
    setTypeAt(type, k);
}

// Keeps the anchor and gives each control point a new direction and length. The directions start
// from those of the neighbouring anchors and are turned by half of what the angle between the
// neighbours lacks to 180 degrees.
void KTDEBezierPathAnchors::changeToSmoothPointAt(qsizetype k)
{
    const KTDEBezierAnchorRecord rec = anchorAt(k);
    const QPointF A = rec.anchor;
    const QPointF P = prevAnchorAt(k).anchor;
    const QPointF N = nextAnchorAt(k).anchor;
    const double delta = KTDEGeometry::angleFromToCenter(P, N, A);
    const double thP = KTDEGeometry::relativeAngleCenter(P, A);
    const double thN = KTDEGeometry::relativeAngleCenter(N, A);
    double lIn, lOut;
    // A corner has control points of its own, so their distances are kept at 0.8: one 50 away ends
    // up about 40 away. For the other types they may sit on the anchor, so the length is 0.2 of
    // the distance to the neighbour, about 20 for 100.
    if (typeAt(k) == KTDEBezierPath::AnchorCorner) {
        lIn = double(0.8f) * KTDEGeometry::distanceFromTo(A, rec.entering);
        lOut = double(0.8f) * KTDEGeometry::distanceFromTo(A, rec.leaving);
    } else {
        lIn = double(0.2f) * KTDEGeometry::distanceFromTo(A, P);
        lOut = double(0.2f) * KTDEGeometry::distanceFromTo(A, N);
    }
    const double w = std::fmod(std::fabs(delta), 360.0);
    // With w = 90, h is 45; with w = 180 the neighbours lie opposite each other, h is 0 and thP
    // and thN are used unturned.
    const double h = (180 - w) / 2;
    const double s = delta < 0 ? h : -h;
    const double r = M_PI / 180;
    KTDEBezierAnchorRecord out;
    out.anchor = A;
    out.entering = A + lIn * QPointF(std::cos((thP - s) * r), std::sin((thP - s) * r));
    out.leaving = A + lOut * QPointF(std::cos((thN + s) * r), std::sin((thN + s) * r));
    replaceAnchorAt(out, k);
}

void KTDEBezierPathAnchors::changeToNoControlPointAt(qsizetype k)
{
    const QPointF a = anchorAt(k).anchor;
    replaceAnchorAt({a, a, a}, k);
}

// Out of range gives a record of null points. An open path's ends have a control point on one side
// only, and the other side stays a null point.
KTDEBezierAnchorRecord KTDEBezierPathAnchors::anchorAt(qsizetype k) const
{
    KTDEBezierAnchorRecord r;
    const QList<QPointF> &points = m_path.points().list();
    const bool closed = m_path.points().isPathClosed();
    const qsizetype n = points.size();
    const qsizetype i = 3 * k;
    if (i < 0 || i >= n)
        return r;
    r.anchor = points[i];
    // A closed path repeats its first anchor as its last point, so both indexes name the same
    // joint. With 10 points, k = 0 and k = 3 both enter through point 8 and leave through point 1.
    if (closed && (k == 0 || i >= n - 1)) {
        r.entering = n >= 2 ? points[n - 2] : r.anchor;
        r.leaving = n >= 2 ? points[1] : r.anchor;
    } else if (!closed && k == 0) {
        r.leaving = n >= 2 ? points[1] : QPointF();
        r.entering = QPointF();
    } else if (!closed && i >= n - 1) {
        r.entering = points[i - 1];
        r.leaving = QPointF();
    } else {
        r.entering = points[i - 1];
        r.leaving = points[i + 1];
    }
    return r;
}

KTDEBezierAnchorRecord KTDEBezierPathAnchors::prevAnchorAt(qsizetype k) const
{
    // Steps over the repeated anchor of a closed path: with the last anchor at point 9 this reads
    // k = 2, point 6.
    if (k == 0)
        return anchorAt(m_path.points().indexOfLastAnchorPoint() / 3 - 1);
    return anchorAt(k - 1);
}

KTDEBezierAnchorRecord KTDEBezierPathAnchors::nextAnchorAt(qsizetype k) const
{
    // numberOfAnchorPoint counts the repeat too. With 10 points it is 4, and since k = 3 is the
    // same joint as k = 0, its successor is anchor 1.
    if (k + 1 == m_path.numberOfAnchorPoint())
        return anchorAt(1);
    return anchorAt(k + 1);
}

void KTDEBezierPathAnchors::replaceAnchorAt(const KTDEBezierAnchorRecord &r, qsizetype k)
{
    QList<QPointF> points = m_path.points().list();
    const bool closed = m_path.points().isPathClosed();
    const qsizetype n = points.size();
    const qsizetype i = 3 * k;
    if (i < 0 || i >= n)
        return;
    const KTDEBezierAnchorRecord old = anchorAt(k);
    // The old record is enough to undo the change, so setPointsUndoable is called with false below
    // and adds no second step holding the whole list.
    KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [old, k](KTDEBezierPath &o) { o.anchors().replaceAnchorAt(old, k); });
    points[i] = r.anchor;
    if (closed && k == 0) {
        points[n - 2] = r.entering;
        points[1] = r.leaving;
    } else if (closed && i >= n - 1) {
        // Written through the repeat at the end, the anchor also goes to point 0, so that both
        // copies of the joint stay equal.
        points[0] = r.anchor;
        points[n - 2] = r.entering;
        points[1] = r.leaving;
    } else if (!closed && k == 0) {
        if (n > 1)
            points[1] = r.leaving;
    } else if (!closed && i >= n - 1) {
        points[i - 1] = r.entering;
    } else {
        points[i - 1] = r.entering;
        points[i + 1] = r.leaving;
    }
    m_path.points().setPointsUndoable(points, false);
}

void KTDEBezierPathAnchors::insertAnchorAtWithType(const KTDEBezierAnchorRecord &r, qsizetype k, qint64 type)
{
    QList<QPointF> points = m_path.points().list();
    const qsizetype i = 3 * k;
    // A new anchor needs a segment before it to split, so k = 0 is refused.
    if (i <= 0 || i > points.size())
        return;
    KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [i](KTDEBezierPath &o) { o.points().removeAnchorPointAtIndex(i); });
    // Before: ..., c1 (i-2), c2 (i-1), anchor (i). After: c1, entering, anchor, leaving, c2, former anchor.
    points.insert(i - 1, r.entering);
    points.insert(i, r.anchor);
    points.insert(i + 1, r.leaving);
    // Written straight to the list, without an undo step of its own: the removeAnchorPointAtIndex
    // registered above takes out the type together with the three points.
    m_types.insert(std::clamp<qsizetype>(k, 0, m_types.size()), type);
    m_path.points().setPointsUndoable(points, false);
}
