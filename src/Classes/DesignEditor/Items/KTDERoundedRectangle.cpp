// The rounded rectangle item.
#include "Classes/DesignEditor/Items/KTDERoundedRectangle.h"

#include "Classes/DesignEditor/Items/KTDEBezierPathUtil.h"
#include "Classes/DesignEditor/Items/KTDECustomHandle.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"

#include <algorithm>

// Draws the bounds with rounded corners whose radius is read from the custom handle each time, so
// the constructor installs that handle.
KTDE_REGISTER_ITEM(KTDERoundedRectangle)

KTDERoundedRectangle::KTDERoundedRectangle() { handles().setCustomHandle(createCustomHandle()); }

std::shared_ptr<KTDEAbstractCustomHandle> KTDERoundedRectangle::createCustomHandle()
{
    return std::make_shared<KTDERoundedRectangleCustomHandle>(KTDEUtil::convertPoint(5), 0);
}

std::optional<vp::BezierPath> KTDERoundedRectangle::bezierPath() const
{
    const auto h = handles().customHandle();
    // The cap is applied on reading and leaves the handle's value alone: a distance of 5 at height
    // 8 draws a radius of 4, and 5 again once the item is taller. Without a handle the corners are
    // square.
    const double r = std::min(h ? h->distanceX() : 0.0, prv_limitRadius());
    vp::BezierPath p;
    KTDEBezierPathUtil::appendBezierPathWithRoundingRectRadius(p, bounds(), std::max(r, 0.0));
    return withStroke(p);
}

void KTDERoundedRectangle::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0010")); }

