// The rounded-rectangle speech balloon: a body with 5 mm corners at the
// reference width and a tail pointing left from the middle of its left side.
#pragma once
#include "Classes/DesignEditor/Items/KTDEPathObject.h"

class KTDERoundedRectangleBalloon : public KTDEPathObject {
public:
    QString className() const override { return QStringLiteral("KTDERoundedRectangleBalloon"); }
    std::optional<vp::BezierPath> bezierPath() const override;
    void prv_appendRoundedRectangleBalloonToBezierPath(vp::BezierPath &path) const;
    void calledOperationAPI() const override;
};
