// The star item.
#include "Classes/DesignEditor/Items/KTDEStar.h"

#include "Classes/DesignEditor/Utils/KTDEUtil.h"

#include <cmath>

KTDE_REGISTER_ITEM(KTDEStar)

KTDEStar::KTDEStar() { setPolygonNumber(5); }

void KTDEStar::makePolygonPath(vp::BezierPath &path, qint64 n, QPointF origin, double radius) const
{
    QList<QPointF> outer, inner;
    if (!KTDEUtil::makePolygonPoint(outer, n, origin, radius, M_PI / 2) ||
        !KTDEUtil::makePolygonPoint(inner, n, origin, radius * 0.5, M_PI / 2 - M_PI / double(n)))
        return;
    path.moveTo(outer[0]);
    path.lineTo(inner[0]);
    for (qint64 i = 1; i < n; ++i) {
        path.lineTo(outer[i]);
        path.lineTo(inner[i]);
    }
    path.closePath();
}

void KTDEStar::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0016")); }
