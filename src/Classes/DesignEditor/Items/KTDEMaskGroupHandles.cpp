// The mask group's handles, handed on to the member of the current mode.
#include "Classes/DesignEditor/Items/KTDEMaskGroupHandles.h"
#include "Classes/DesignEditor/Items/KTDEBezierPathHandles.h"

#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEItemDrawing.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"

#include <QPainter>

// Knob and custom handle calls ask the group for graphicForMode() and pass the work to that
// member's own handles. Nothing about the member is kept here, so a change of mode takes effect at
// the next call. Without such a member the queries answer 0, false or no path. The highlight and
// the hit test in mask mode go to the mask itself.
KTDEMaskGroupHandles::KTDEMaskGroupHandles(KTDEMaskGroup &group) : KTDEObjectHandles(group), m_group(group) {}

void KTDEMaskGroupHandles::drawHilightMaskInView(QPainter &p, KTDEDesignViewInterface *, bool)
{
    std::optional<vp::BezierPath> path = m_group.maskPath();
    if (!path)
        return;
    p.save();
    // Cancels the group's transform on the painter, so the mask path is drawn without it.
    p.setTransform(m_group.geometry().affine().inverted(), true);
    path->fill(p, KTDEItemDrawing::hilightMaskColor().toQColor());
    // Dividing by the scale keeps the line equally wide at each zoom: a width of 2 at scale 4
    // becomes 0.5.
    path->setLineWidth(KTDEItemDrawing::hilightLineWidth() / m_group.link().drawingScale());
    path->stroke(p, KTDEItemDrawing::hilightLineColor().toQColor());
    p.restore();
}

void KTDEMaskGroupHandles::drawHandlesInView(QPainter &p, KTDEDesignViewInterface *view)
{
    if (view && view->isRotating())
        return;
    if (KTDEObject *g = m_group.graphicForMode())
        g->handles().drawHandlesInView(p, view);
    // The path's points come on top of the member's handles, and only if the mask is a Bezier
    // path.
    if (m_group.editing().isPenToolMode())
        if (auto *b = dynamic_cast<KTDEBezierPath *>(m_group.maskObject().get())) {
            KTDEBezierPathHandles::drawAnchorHandles(*b, p, view);
            KTDEBezierPathHandles::drawControlHandles(*b, p, view);
        }
}

bool KTDEMaskGroupHandles::customHandleUnderPoint(QPointF p) const
{
    const KTDEObject *g = m_group.graphicForMode();
    return g && g->handles().customHandleUnderPoint(p);
}

void KTDEMaskGroupHandles::moveCustomHandleWithPoint(QPointF p)
{
    if (KTDEObject *g = m_group.graphicForMode())
        g->handles().moveCustomHandleWithPoint(p);
    m_group.link().didChange();
}

std::optional<vp::BezierPath> KTDEMaskGroupHandles::rotatedCustomHandlePathWithView(const KTDEDesignViewInterface *v) const
{
    const KTDEObject *g = m_group.graphicForMode();
    return g ? g->handles().rotatedCustomHandlePathWithView(v) : std::nullopt;
}

qint64 KTDEMaskGroupHandles::knobUnderPoint(QPointF p) const
{
    const KTDEObject *g = m_group.graphicForMode();
    return g ? g->handles().knobUnderPoint(p) : 0;
}

bool KTDEMaskGroupHandles::hitTestOverLays(QPointF p, bool selected) const
{
    // In mask mode a group without a mask is not hit, with no fallback to the base class.
    if (m_group.mode() == KTDEMaskGroup::ModeMask) {
        const auto mask = m_group.maskObject();
        return mask && mask->handles().hitTestOverLays(p, selected);
    }
    return KTDEObjectHandles::hitTestOverLays(p, selected);
}
