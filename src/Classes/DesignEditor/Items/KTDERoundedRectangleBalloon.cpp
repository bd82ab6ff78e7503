// The rounded-rectangle balloon item.
#include "Classes/DesignEditor/Items/KTDERoundedRectangleBalloon.h"

// Traces body and tail as one closed outline, with proportions taken from the bounds on each call.
KTDE_REGISTER_ITEM(KTDERoundedRectangleBalloon)

void KTDERoundedRectangleBalloon::prv_appendRoundedRectangleBalloonToBezierPath(vp::BezierPath &p) const
{
    const QRectF b = bounds();
    const double X = b.x(), Y = b.y(), W = b.width(), H = b.height();
    // The tail is 0.4 times as long as the body is wide, and the two together fill W. For W = 140
    // the tail takes 40 and the body 100.
    const double t = 0.4 / (1 + 0.4) * W;
    const double bodyLeft = X + t;
    // The radius follows the body's width alone, not the height: a body of 100 gives about 11.1.
    const double rho = 5.0 / 45.0 * (W - t);
    const double midY = Y + H / 2;
    p.moveTo(QPointF(bodyLeft + rho, Y));
    p.lineTo(QPointF(X + W - rho, Y));
    p.appendArcFromPointToPoint(QPointF(X + W, Y), QPointF(X + W, Y + rho), rho);
    p.lineTo(QPointF(X + W, Y + H - rho));
    p.appendArcFromPointToPoint(QPointF(X + W, Y + H), QPointF(X + W - rho, Y + H), rho);
    p.lineTo(QPointF(bodyLeft + rho, Y + H));
    p.appendArcFromPointToPoint(QPointF(bodyLeft, Y + H), QPointF(bodyLeft, Y + H - rho), rho);
    // The tail's base spans a fifth of the height around the middle, so H = 50 gives a base of 10.
    // Its tip touches the left edge of the bounds.
    p.lineTo(QPointF(bodyLeft, midY + 0.1 * H));
    p.lineTo(QPointF(X, midY));
    p.lineTo(QPointF(bodyLeft, midY - 0.1 * H));
    p.lineTo(QPointF(bodyLeft, Y + rho));
    p.appendArcFromPointToPoint(QPointF(bodyLeft, Y), QPointF(bodyLeft + rho, Y), rho);
    p.closePath();
}

std::optional<vp::BezierPath> KTDERoundedRectangleBalloon::bezierPath() const
{
    vp::BezierPath p;
    prv_appendRoundedRectangleBalloonToBezierPath(p);
    return withStroke(p);
}

void KTDERoundedRectangleBalloon::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0015")); }
