// The straight line: a segment along the lower edge of its bounds, turned by
// its angle; only its two end knobs exist, and dragging one keeps the other end.
#pragma once
#include "Classes/DesignEditor/Items/KTDEPathObject.h"

class KTDELine : public KTDEPathObject {
public:
    KTDELine();
    QString className() const override { return QStringLiteral("KTDELine"); }
    std::shared_ptr<KTDEObject> copy() const override;
    bool startsAtLowerLeft() const;
    KTDEItemCapabilities capabilities() const override
    {
        KTDEItemCapabilities c = KTDEPathObject::capabilities();
        c.hasNaturalSize = false;
        c.heightEditable = false;
        return c;
    }
    std::optional<vp::BezierPath> bezierPath() const override;
    bool hitTest(QPointF point, bool selected) const override;
    qint64 resizeByMovingKnob(qint64 knob, QPointF point, bool fixedRatio) override;
    static QString knobNameWith(qint64 knob);
    // A line is as high as its stroke; its height field sets nothing.
    double valueInMM(KTDEMMField field) const override
    {
        return field == KTDEMMField::Height ? double(0.4f) : KTDEPathObject::valueInMM(field);
    }
    void setValueInMM(KTDEMMField field, double mm) override
    {
        if (field != KTDEMMField::Height)
            KTDEPathObject::setValueInMM(field, mm);
    }
    void calledOperationAPI() const override;

    // The line resize shared with straight bezier paths: returns the knob.
    static qint64 resizeLineLikeItem(KTDEObject &item, qint64 knob, QPointF point, bool fixedRatio);
};
