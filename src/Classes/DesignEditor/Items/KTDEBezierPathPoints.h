// The point list of a free bezier path: anchors at point indexes 3k with
// their control points at 3k + 1 and 3k + 2, in sheet coordinates with the
// item's rotation already applied, and whether the path is closed (the
// closing anchor copies the first). Changes register undo on the path's
// document; stored() changes the list without undo.
#pragma once
#include <QList>
#include <QPointF>

class KTDEBezierPath;
class QTransform;
namespace vp {
class BezierPath;
}

class KTDEBezierPathPoints {
public:
    explicit KTDEBezierPathPoints(KTDEBezierPath &path) : m_path(path) {}
    KTDEBezierPathPoints(const KTDEBezierPathPoints &) = delete;
    KTDEBezierPathPoints &operator=(const KTDEBezierPathPoints &) = delete;

    // ---- The list.
    const QList<QPointF> &list() const { return m_points; }
    // The stored list, changed without undo (the pen tool while it drags,
    // loading, copies, rotation).
    QList<QPointF> &stored() { return m_points; }
    qsizetype size() const { return m_points.size(); }
    bool isEmpty() const { return m_points.isEmpty(); }
    QPointF pointAtIndex(qsizetype i) const { return m_points.at(i); }
    qsizetype indexOfLastAnchorPoint() const { return m_points.size() - 1; }
    static bool isAnchorPoint(qsizetype i) { return i >= 0 && i % 3 == 0; }
    void setPoints(const QList<QPointF> &points) { setPointsUndoable(points, true); }
    void setPointsUndoable(const QList<QPointF> &points, bool undoable);
    void setPathClosed(bool on);
    bool isPathClosed() const { return m_isPathClosed; }
    // Loading: the flag without undo.
    void setStoredPathClosed(bool on) { m_isPathClosed = on; }

    // ---- One point, undoable; an index out of range changes nothing
    // (an insert clamps it).
    void prv_replacePointAtIndex(QPointF p, qsizetype i) { prv_setPointAtIndex(p, i, false); }
    void prv_insertPointAtIndex(QPointF p, qsizetype i);
    void prv_removePointAtIndex(qsizetype i);
    void prv_removePointsInRange(qsizetype from, qsizetype count);
    // Also announces the change.
    void movePointAtIndexToPoint(qsizetype i, QPointF p) { prv_setPointAtIndex(p, i, true); }
    void movePointAtIndexBySize(qsizetype i, QPointF d) { movePointAtIndexToPoint(i, m_points.at(i) + d); }

    // ---- Anchors with their control points.
    // Adds an anchor at the end the pen extends from; unset control points
    // become the anchor.
    void appendAnchorPoint(QPointF a, QPointF c1, QPointF c2);
    // Removes the anchor with its control points; a path left with too few
    // anchors removes itself from its document.
    void removeAnchorPointAtIndex(qsizetype i);
    // Moves the selected anchors with their control points (the whole path
    // when none is selected).
    void moveSelectedPointByPoint(QPointF d);
    // The anchors, types and closing of an outline, turned by the item's angle.
    void prv_importPointsFromPath(const vp::BezierPath &path);

    // ---- Transformed copies of the list (unset control points stay unset).
    QList<QPointF> transformed(const QTransform &t) const;
    QList<QPointF> prv_rotateControlPointsByDegree(double degrees) const;
    QList<QPointF> prv_moveControlPointsBy(QPointF d) const;
    // The points of a box scaled by sx, sy about a centre that moved from
    // oldCenter to the item's centre, in the item's rotation.
    QList<QPointF> scaleControlPointsBy(double sx, double sy, QPointF oldCenter) const;

private:
    // One point, undoable; announce: the path tells that it changed (also
    // when the step is undone).
    void prv_setPointAtIndex(QPointF p, qsizetype i, bool announce);
    // An anchor with its control points (both ends of a closed path).
    void prv_movePointAtIndexDiffSize(qsizetype i, QPointF d);

    KTDEBezierPath &m_path;
    QList<QPointF> m_points;
    bool m_isPathClosed = false;
};
