// The arrow item.
#include "Classes/DesignEditor/Items/KTDEArrowPath.h"

#include "Classes/DesignEditor/Items/KTDECustomHandle.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"

KTDE_REGISTER_ITEM(KTDEArrowPath)

KTDEArrowPath::KTDEArrowPath()
{
    // A drawn arrow gets a fresh head handle.
    setEditing(std::make_unique<KTDEItemCreationSteps>(*this, [this](bool created) {
        // The handle is made from the bounds of the moment as lengths, not as ratios, so the one
        // from the constructor would not fit the size that was drawn.
        if (created)
            handles().setCustomHandle(createCustomHandle());
    }));
    const double s = KTDEUtil::convertPoint(45);
    setBounds(QRectF(0, 0, s, s));
    handles().setCustomHandle(createCustomHandle());
}

std::shared_ptr<KTDEAbstractCustomHandle> KTDEArrowPath::createCustomHandle()
{
    const QRectF b = bounds();
    return std::make_shared<KTDEArrowPathCustomHandle>(0.4 * b.width(), 0.3 * b.height());
}

void KTDEArrowPath::prv_appendArrowPathToBezierPath(vp::BezierPath &p) const
{
    const QRectF b = bounds();
    const auto h = handles().customHandle();
    const double dx = h ? h->distanceX() : 0, dy = h ? h->distanceY() : 0;
    const double X = b.x(), Y = b.y(), W = b.width(), H = b.height();
    // With bounds of 100 by 100 and the handle's first values, dx is 40 and dy 30: the head spans
    // x 60 to 100 and the shaft y 30 to 70. Without a handle both are 0 and the outline is the
    // plain rectangle of the bounds.
    const double headX = X + W - dx;
    p.moveTo(QPointF(headX, Y + dy));
    p.lineTo(QPointF(headX, Y));
    p.lineTo(QPointF(X + W, Y + H / 2));
    p.lineTo(QPointF(headX, Y + H));
    p.lineTo(QPointF(headX, Y + H - dy));
    p.lineTo(QPointF(X, Y + H - dy));
    p.lineTo(QPointF(X, Y + dy));
    p.lineTo(QPointF(headX, Y + dy));
    p.closePath();
}

std::optional<vp::BezierPath> KTDEArrowPath::bezierPath() const
{
    vp::BezierPath p;
    prv_appendArrowPathToBezierPath(p);
    return withStroke(p);
}

void KTDEArrowPath::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0013")); }
