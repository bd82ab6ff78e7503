// The rectangle: the outline of the item's bounds.
#pragma once
#include "Classes/DesignEditor/Items/KTDEPathObject.h"

class KTDERectangle : public KTDEPathObject {
public:
    QString className() const override { return QStringLiteral("KTDERectangle"); }
    std::optional<vp::BezierPath> bezierPath() const override;
    void makeNaturalSize() override;
    void calledOperationAPI() const override;
    // Square by the shorter side, origin kept.
    static void makeSquare(KTDEObject &item);
};

