// The star (3 to 20 points in the panel): outer corners on the ellipse
// inscribed in its bounds, inner corners at half the radius.
#pragma once
#include "Classes/DesignEditor/Items/KTDEPolygon.h"

class KTDEStar : public KTDEPolygon {
public:
    KTDEStar();
    QString className() const override { return QStringLiteral("KTDEStar"); }
    qint64 maxPolygonNumber() const override { return 20; }
    qint64 minPolygonNumber() const override { return 3; }
    void makePolygonPath(vp::BezierPath &path, qint64 n, QPointF origin, double radius) const override;
    void calledOperationAPI() const override;
};
