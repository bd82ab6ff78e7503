// Hit tests of a free bezier path's points and curve while it is edited,
// and the pen tool's cursor over it. Point indexes as in KTDEBezierPath.
#pragma once
#include <QPointF>

class KTDEBezierPath;
struct KTDEEvent;

namespace KTDEBezierPathHitTest {
// The index of the point under p: a control point of a selected anchor, or
// an anchor; -1 for none.
qsizetype pointUnderPoint(const KTDEBezierPath &path, QPointF p);
bool hitTestForCurve(const KTDEBezierPath &path, QPointF p);
// A KTDEBezierPath::PointType.
qint64 pointTypeOn(const KTDEBezierPath &path, QPointF p);
// True over an anchor or a control point (not the curve).
bool isPointTypePoint(const KTDEBezierPath &path, QPointF p);
// A KTDEBezierPath::PenCursor.
qint64 cursorTypeWithEvent(const KTDEBezierPath &path, const KTDEEvent &event);
}
