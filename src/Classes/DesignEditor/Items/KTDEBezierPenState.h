// Where the pen tool stands with a free bezier path: whether it is drawn or
// extended, from which end, the anchor the extension started at, and the
// control point dragged out of the last anchor set.
#pragma once
#include <QPointF>

struct KTDEBezierPenState {
    // The "no point" value of control points.
    static constexpr QPointF UnsetPoint{-9999, -9999};

    bool creating = false;
    bool extending = true;
    bool fromEnd = true;
    qsizetype startedIndex = -1;
    QPointF lastControlPoint = UnsetPoint;
};
