// Outline helpers on bezier paths: curves cut into pieces for drawing, the
// rounded rectangle with tangent-arc corners, scaling and rotation about a
// centre into new paths, and splitting a path at a clicked point.
#pragma once
#include "Platform/Graphics/BezierPath.h"

#include <array>

class KTDEBezierPathUtil {
public:
    // Every curve cut into count pieces of equal parameter length.
    static vp::BezierPath breakPathCount(const vp::BezierPath &path, int count);
    static void appendBezierPathWithRoundingRectRadius(vp::BezierPath &path, const QRectF &rect, double radius);
    // Every point p becomes distCenter + (sx, sy)·(p − C), C the bounds centre.
    static vp::BezierPath scaleXByYByDistCenter(const vp::BezierPath &path, double sx, double sy,
                                                QPointF distCenter);
    static vp::BezierPath rotatedPathCenter(const vp::BezierPath &path, double degrees, QPointF center);
    // Splits the element under the point into two cubic polygons; false
    // when nothing is hit or the hit element is a move or close.
    static bool splitPathAt(const vp::BezierPath &path, QPointF point, std::array<QPointF, 4> &left,
                            std::array<QPointF, 4> &right, int *outIndex, double padding);
};
