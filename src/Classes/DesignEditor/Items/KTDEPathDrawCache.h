// The painter path of a shape's outline, kept between drawings: a print run
// draws the same unchanged shape on every card, and building the painter path
// again for each one is wasted work. The cache compares the outline it was
// built from with the one asked for, so an edited shape never draws a stale path.
#pragma once
#include "Platform/Graphics/BezierPath.h"

#include <QPainterPath>

class KTDEPathDrawCache {
public:
    // The painter path of the outline (its elements and winding rule).
    const QPainterPath &painterPath(const vp::BezierPath &outline);

private:
    bool m_valid = false;
    QList<vp::BezierPath::Element> m_elements;
    vp::BezierPath::WindingRule m_winding = vp::BezierPath::WindingRule::NonZero;
    QPainterPath m_path;
};
