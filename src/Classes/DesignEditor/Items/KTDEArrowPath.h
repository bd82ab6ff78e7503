// The block arrow pointing right in its own frame; head length and shaft
// inset live in its custom handle.
#pragma once
#include "Classes/DesignEditor/Items/KTDEPathObject.h"

class KTDEArrowPath : public KTDEPathObject {
public:
    KTDEArrowPath();
    QString className() const override { return QStringLiteral("KTDEArrowPath"); }
    std::optional<vp::BezierPath> bezierPath() const override;
    std::shared_ptr<KTDEAbstractCustomHandle> createCustomHandle();
    void prv_appendArrowPathToBezierPath(vp::BezierPath &path) const;
    void calledOperationAPI() const override;
};
