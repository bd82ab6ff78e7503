// The round speech balloon: a circle touching the top and right sides with a
// tail to the lower-left corner, stretched onto the item's bounds.
#pragma once
#include "Classes/DesignEditor/Items/KTDEPathObject.h"

class KTDECircleBalloon : public KTDEPathObject {
public:
    QString className() const override { return QStringLiteral("KTDECircleBalloon"); }
    std::optional<vp::BezierPath> bezierPath() const override;
    static double prv_defaultRadius();
    static double prv_defaultWidth();
    static double prv_defaultHeight();
    static QRectF prv_defaultRect();
    static void prv_appendCircleBalloonToBezierPathWithRectAndRadius(vp::BezierPath &path, const QRectF &rect,
                                                                     double radius);
    vp::BezierPath prv_affineTransformBezierPath(const vp::BezierPath &path) const;
    void calledOperationAPI() const override;
};
