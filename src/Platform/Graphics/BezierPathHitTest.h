// Hit tests of bezier paths: containment of a point in the filled path,
// closeness of a point to the stroke (and which element it is near), and
// whether the outline crosses a rectangle.
#pragma once

#include "Platform/Graphics/BezierPath.h"

#include <QPointF>
#include <QRectF>

namespace vp {

class BezierPathHitTest {
public:
    BezierPathHitTest() = delete;

    // Containment of a point in the filled path under the path's winding rule
    // (or the given one).
    static bool containsPoint(const BezierPath &path, const QPointF &p);
    static bool containsPoint(const BezierPath &path, const QPointF &p, BezierPath::WindingRule rule);

    // Stroke hit test: true when p lies closer than padding to the stroke of
    // some line, curve or closing segment. A path that is empty, does not
    // begin with a move, or has fewer than two elements is never hit.
    static bool strokeHitTest(const BezierPath &path, const QPointF &p, double padding = 5.0);
    // The index of the first element whose stroke lies closer than padding
    // to p (0 = no hit; the leading move is element 0). A close element's
    // segment is its straight closing line. On a hit *parameter receives the
    // position 0..1 along the element (projection on a line, curve parameter of
    // the nearest point), except when p coincides with the element's own end
    // point, where *parameter is left as it is.
    static int elementHitTest(const BezierPath &path, const QPointF &p, double padding, double *parameter = nullptr);
    // True when some line, curve or closing segment meets the rectangle.
    static bool intersectsRect(const BezierPath &path, const QRectF &rect);
};

} // namespace vp
