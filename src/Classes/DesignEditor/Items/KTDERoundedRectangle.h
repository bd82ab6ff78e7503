// The rounded rectangle: its corner radius lives in its custom handle and is
// capped by half the height.
#pragma once
#include "Classes/DesignEditor/Items/KTDERectangle.h"
class KTDERoundedRectangle : public KTDEPathObject {
public:
    KTDERoundedRectangle();
    QString className() const override { return QStringLiteral("KTDERoundedRectangle"); }
    std::optional<vp::BezierPath> bezierPath() const override;
    void makeNaturalSize() override { KTDERectangle::makeSquare(*this); }
    std::shared_ptr<KTDEAbstractCustomHandle> createCustomHandle();
    double prv_limitRadius() const { return bounds().height() * 0.5; }
    void calledOperationAPI() const override;
};

