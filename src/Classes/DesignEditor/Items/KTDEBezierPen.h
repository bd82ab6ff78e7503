// The pen tool on a free bezier path: where it stands (whether the path is
// drawn or extended, from which end, the anchor the extension started at,
// the control point dragged out of the last anchor set) and the mouse
// events that draw, extend and edit the path point by point. The path's
// editing part (KTDEBezierPath::pen()).
#pragma once
#include "Classes/DesignEditor/Items/KTDEItemEditing.h"

#include <QPointF>
#include <QtGlobal>

class KTDEBezierPath;

class KTDEBezierPen : public KTDEItemEditing {
public:
    // The "no point" value of control points.
    static constexpr QPointF UnsetPoint{-9999, -9999};

    explicit KTDEBezierPen(KTDEBezierPath &path);

    // ---- Creation and editing of the path. A new path is drawn point by
    // point; the editing runs the pen tool on the canvas, and its end drops
    // a path of one anchor.
    bool createWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view) override;
    bool isCreating() const override { return creating; }
    void startEditingWithEvent(const KTDEEvent *event, KTDEDesignViewInterface *view) override;
    void endEditingInView(KTDEDesignViewInterface *view) override;
    // A cut takes the whole path; a delete removes the selected anchors.
    void deleteForEditingInViewIsCut(KTDEDesignViewInterface *view, bool isCut) override;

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
    bool editWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view) override;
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
