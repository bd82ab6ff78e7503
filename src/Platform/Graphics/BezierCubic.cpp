// Cubic curve pieces of bezier paths (see BezierCubic.h). Nearest points on
// curves are found by sampling followed by a golden-section search, which is
// exact enough for hit tests measured in fractions of a point.
#include "Platform/Graphics/BezierCubic.h"

#include <algorithm>
#include <cmath>

namespace vp {

// Measures and splits single cubic pieces. Flattening halves a piece until its control points lie
// close enough to the chord, and the nearest-point search samples the curve, then narrows the
// bracket around the best sample. Both end in the plain point distance here, and nothing is kept
// between calls.
double BezierCubic::distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

double BezierCubic::distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b, double *t)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double len2 = dx * dx + dy * dy;
    double u = 0;
    // With a equal to b, u stays 0 and the result is the distance to a, without a division by
    // zero. For p (3, 4) and the segment (0, 0)-(10, 0), u is 30 / 100 = 0.3 and the distance 4.
    if (len2 > 0)
        u = std::clamp(((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / len2, 0.0, 1.0);
    if (t)
        *t = u;
    return distance(p, QPointF(a.x() + u * dx, a.y() + u * dy));
}

void BezierCubic::flattenCubic(const Cubic &c, double tolerance, int depth, QList<QPointF> *out)
{
    // Flat enough when both control points lie within the tolerance of the chord.
    double t;
    const double d1 = distanceToSegment(c[1], c[0], c[3], &t);
    const double d2 = distanceToSegment(c[2], c[0], c[3], &t);
    // The depth limit ends the recursion even when the tolerance can't be met, which bounds a call
    // from depth 0 to 65536 points.
    if (depth >= 16 || std::max(d1, d2) <= tolerance) {
        out->append(c[3]);
        return;
    }
    Cubic l, r;
    subdivideCubic(c, 0.5, &l, &r);
    // Left half first, so the points come out in curve order.
    flattenCubic(l, tolerance, depth + 1, out);
    flattenCubic(r, tolerance, depth + 1, out);
}

void BezierCubic::subdivideCubic(const Cubic &c, double t, Cubic *left, Cubic *right)
{
    auto lerp = [t](const QPointF &a, const QPointF &b) { return QPointF(a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t); };
    const QPointF a = lerp(c[0], c[1]);
    const QPointF b = lerp(c[1], c[2]);
    const QPointF d = lerp(c[2], c[3]);
    const QPointF ab = lerp(a, b);
    const QPointF bd = lerp(b, d);
    const QPointF m = lerp(ab, bd);
    if (left)
        *left = {c[0], a, ab, m};
    if (right)
        *right = {m, bd, d, c[3]};
}

QPointF BezierCubic::pointOnCubic(const Cubic &c, double t)
{
    const double u = 1 - t;
    const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
    return QPointF(b0 * c[0].x() + b1 * c[1].x() + b2 * c[2].x() + b3 * c[3].x(),
                   b0 * c[0].y() + b1 * c[1].y() + b2 * c[2].y() + b3 * c[3].y());
}

double BezierCubic::nearestParameterOnCubic(const Cubic &c, const QPointF &p, double *dist)
{
    constexpr int samples = 64;
    int best = 0;
    double bestD = INFINITY;
    for (int i = 0; i <= samples; ++i) {
        const double d = distance(p, pointOnCubic(c, double(i) / samples));
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    // The bracket spans one sample to either side, cut off at the curve's ends: best 0 gives 0 to
    // 1/64.
    double lo = std::max(0, best - 1) / double(samples);
    double hi = std::min(samples, best + 1) / double(samples);
    const double g = 0.6180339887498949;
    // With the golden ratio, the inner point that survives a round is already in place for the
    // next, so each round needs just one new evaluation.
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    double f1 = distance(p, pointOnCubic(c, x1)), f2 = distance(p, pointOnCubic(c, x2));
    for (int i = 0; i < 40; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = distance(p, pointOnCubic(c, x1));
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = distance(p, pointOnCubic(c, x2));
        }
    }
    double t = (lo + hi) / 2;
    double d = distance(p, pointOnCubic(c, t));
    // The midpoint never quite reaches parameter 0 or 1, and the distance may have several dips
    // within the bracket, so the plain sample is kept when it is closer.
    if (bestD < d) {
        t = double(best) / samples;
        d = bestD;
    }
    if (dist)
        *dist = d;
    return t;
}

} // namespace vp
