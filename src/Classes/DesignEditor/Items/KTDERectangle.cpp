// The rectangle item.
#include "Classes/DesignEditor/Items/KTDERectangle.h"

// Draws the item's bounds as the outline and supplies the squaring rule that other shapes, such as
// the polygon, share.
KTDE_REGISTER_ITEM(KTDERectangle)
void KTDERectangle::makeSquare(KTDEObject &item)
{
    // Bounds of 120 by 80 become 80 by 80. Bounds that are already square return before
    // setBounds() is called.
    QRectF b = item.bounds();
    if (b.width() < b.height())
        b.setHeight(b.width());
    else if (b.width() > b.height())
        b.setWidth(b.height());
    else
        return;
    item.setBounds(b);
}

std::optional<vp::BezierPath> KTDERectangle::bezierPath() const
{
    vp::BezierPath p = vp::BezierPath::withRect(bounds());
    return withStroke(p);
}

void KTDERectangle::makeNaturalSize() { makeSquare(*this); }
void KTDERectangle::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0009")); }

