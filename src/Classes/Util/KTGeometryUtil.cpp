// Geometry helpers of the main program's views.
#include "Classes/Util/KTGeometryUtil.h"

#include <cmath>

QRectF KTRectFromTwoPoints(const QPointF &a, const QPointF &b)
{
    const double x = a.x() <= b.x() ? a.x() : b.x();
    const double y = a.y() <= b.y() ? a.y() : b.y();
    return QRectF(x, y, std::fabs(b.x() - a.x()), std::fabs(b.y() - a.y()));
}
