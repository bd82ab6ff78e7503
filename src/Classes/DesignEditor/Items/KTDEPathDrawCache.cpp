// The painter path of a shape's outline, rebuilt only when the outline changes.
#include "Classes/DesignEditor/Items/KTDEPathDrawCache.h"

const QPainterPath &KTDEPathDrawCache::painterPath(const vp::BezierPath &outline)
{
    if (!m_valid || outline.windingRule() != m_winding || outline.elements() != m_elements) {
        m_path = outline.toPainterPath();
        m_elements = outline.elements();
        m_winding = outline.windingRule();
        m_valid = true;
    }
    return m_path;
}
