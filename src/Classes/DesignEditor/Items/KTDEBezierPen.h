// The pen tool on a free bezier path: where it stands (whether the path is
// drawn or extended, from which end, the anchor the extension started at,
// the control point dragged out of the last anchor set) and the mouse
// events that draw, extend and edit the path point by point. The path owns
// one (KTDEBezierPath::pen()).
#pragma once
#include <QPointF>
#include <QtGlobal>

class KTDEBezierPath;
class KTDEDesignViewInterface;
struct KTDEEvent;

class KTDEBezierPen {
public:
    // The "no point" value of control points.
    static constexpr QPointF UnsetPoint{-9999, -9999};

    explicit KTDEBezierPen(KTDEBezierPath &path) : m_path(path) {}
    KTDEBezierPen(const KTDEBezierPen &) = delete;
    KTDEBezierPen &operator=(const KTDEBezierPen &) = delete;

    // ---- Where the pen stands (changed without undo).
    bool creating = false;
    bool extending = true;
    bool fromEnd = true;
    qsizetype startedIndex = -1;
    QPointF lastControlPoint = UnsetPoint;

    // ---- Events.
    // A press adds an anchor at the extended end (closing the path on the
    // other end's anchor), a drag pulls the new anchor's control handles.
    bool appendAnchorPointWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view, bool isLast);
    // Editing: extends while the pen extends; else selects and drags anchors
    // and control handles, splits the curve with the option key, passes
    // knobs to the canvas and ends the editing on a double click elsewhere.
    bool editWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view);
    // A new anchor on the curve under the point; its index, or -1.
    qsizetype prv_splitCurveAtPoint(QPointF point, KTDEDesignViewInterface *view);
    void prv_deleteSelectedAnchorsInView(KTDEDesignViewInterface *view);

private:
    // A path closed by the pen ends its editing.
    void prv_endEditingIfClosed(KTDEDesignViewInterface *view);
    // One drag or release event of a point or control-handle drag.
    struct PointDrag;
    bool prv_pointDragStep(PointDrag &d, const KTDEEvent *event, KTDEDesignViewInterface *view);

    KTDEBezierPath &m_path;
};
