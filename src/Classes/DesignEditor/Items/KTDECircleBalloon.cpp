// The round balloon item.
#include "Classes/DesignEditor/Items/KTDECircleBalloon.h"

#include "Classes/DesignEditor/Items/KTDEBezierPathUtil.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"

#include <cmath>

// Outlines the balloon once at a fixed default size, then stretches that outline onto the item's
// bounds and hands it to withStroke. The static size methods supply both the default rectangle and
// the divisors of the stretch, so the two uses must stay in step. Bounds of twice the default
// width and the default height scale by 2 and 1, which turns the circle into an ellipse.
KTDE_REGISTER_ITEM(KTDECircleBalloon)

double KTDECircleBalloon::prv_defaultRadius() { return KTDEUtil::convertPoint(45) / 2; }
double KTDECircleBalloon::prv_defaultWidth()
{
    const double r = prv_defaultRadius();
    // With a radius of 10 this is 10 + 14.28 = 24.28, against a height of 20; the extra width
    // leaves room for the tail.
    return r + r * std::tan(55 * M_PI / 180);
}
double KTDECircleBalloon::prv_defaultHeight() { return KTDEUtil::convertPoint(45); }
QRectF KTDECircleBalloon::prv_defaultRect() { return QRectF(0, 0, prv_defaultWidth(), prv_defaultHeight()); }

void KTDECircleBalloon::prv_appendCircleBalloonToBezierPathWithRectAndRadius(vp::BezierPath &p, const QRectF &R,
                                                                             double r)
{
    const double cx = R.x() + R.width() - r, cy = R.y() + r;
    const QPointF c(cx, cy);
    const double d = M_PI / 180;
    p.moveTo(QPointF(cx + r * std::cos(45 * d), cy - r * std::sin(45 * d)));
    p.appendArc(c, r, -45, 45);
    p.appendArc(c, r, 45, 135);
    // The tail takes the place of the circle between 135 and 155 degrees: out to the corner, then
    // back to the point at 155 where the next arc starts.
    p.lineTo(QPointF(R.x(), R.y() + R.height()));
    p.lineTo(QPointF(cx - r * std::cos(25 * d), cy + r * std::sin(25 * d)));
    p.appendArc(c, r, 155, 225);
    p.appendArc(c, r, 225, 270);
    p.appendArc(c, r, 270, 315);
    p.closePath();
}

vp::BezierPath KTDECircleBalloon::prv_affineTransformBezierPath(const vp::BezierPath &path) const
{
    const QRectF B = bounds();
    return KTDEBezierPathUtil::scaleXByYByDistCenter(path, B.width() / prv_defaultWidth(),
                                                     B.height() / prv_defaultHeight(), B.center());
}

std::optional<vp::BezierPath> KTDECircleBalloon::bezierPath() const
{
    vp::BezierPath p;
    prv_appendCircleBalloonToBezierPathWithRectAndRadius(p, prv_defaultRect(), prv_defaultRadius());
    vp::BezierPath out = prv_affineTransformBezierPath(p);
    return withStroke(out);
}

void KTDECircleBalloon::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0014")); }
