// The cubic curve pieces of bezier paths: a point at a parameter, de Casteljau
// subdivision, the nearest point to a given one, flattening into lines, and
// the distances these measure with.
#pragma once

#include <QList>
#include <QPointF>

#include <array>

namespace vp {

class BezierCubic {
public:
    // Start, control 1, control 2, end.
    using Cubic = std::array<QPointF, 4>;

    BezierCubic() = delete;

    // de Casteljau subdivision of a cubic at t.
    static void subdivideCubic(const Cubic &cubic, double t, Cubic *left, Cubic *right);
    static QPointF pointOnCubic(const Cubic &cubic, double t);
    // The curve parameter of the point of the cubic nearest to p, and its distance.
    static double nearestParameterOnCubic(const Cubic &cubic, const QPointF &p, double *distance);
    // Appends the end points of lines that follow the cubic within the
    // tolerance (the start point not included); depth counts the halvings
    // made so far (at most 16).
    static void flattenCubic(const Cubic &cubic, double tolerance, int depth, QList<QPointF> *out);

    static double distance(const QPointF &a, const QPointF &b);
    // Distance from p to the segment a-b; *t receives the clamped projection.
    static double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b, double *t);
};

} // namespace vp
