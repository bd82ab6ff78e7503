// The ellipse item.
#include "Classes/DesignEditor/Items/KTDECircle.h"

// Builds the ellipse afresh from the current bounds on each request and hands it to withStroke.
KTDE_REGISTER_ITEM(KTDECircle)

std::optional<vp::BezierPath> KTDECircle::bezierPath() const
{
    vp::BezierPath p = vp::BezierPath::withOvalInRect(bounds());
    return withStroke(p);
}

void KTDECircle::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0012")); }
