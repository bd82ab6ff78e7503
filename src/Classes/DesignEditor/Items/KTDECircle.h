// The ellipse inscribed in the item's bounds.
#pragma once
#include "Classes/DesignEditor/Items/KTDERectangle.h"

// Overrides the path object with an oval outline and borrows the rectangle's makeSquare, applied
// to itself, for its natural size.
class KTDECircle : public KTDEPathObject {
public:
    QString className() const override { return QStringLiteral("KTDECircle"); }
    std::optional<vp::BezierPath> bezierPath() const override;
    void makeNaturalSize() override { KTDERectangle::makeSquare(*this); }
    void calledOperationAPI() const override;
};
