// The handles of a mask group: those of the member the current mode works
// on (the whole group's are the picture's), the pen tool's points while the
// mask path is drawn, and the mask outline as the editing highlight.
#pragma once
#include "Classes/DesignEditor/Items/KTDEObjectHandles.h"

class KTDEMaskGroup;

class KTDEMaskGroupHandles : public KTDEObjectHandles {
public:
    explicit KTDEMaskGroupHandles(KTDEMaskGroup &group);
    qint64 knobUnderPoint(QPointF point) const override;
    void drawHandlesInView(QPainter &painter, KTDEDesignViewInterface *view) override;
    std::optional<vp::BezierPath> rotatedCustomHandlePathWithView(const KTDEDesignViewInterface *view) const override;
    bool customHandleUnderPoint(QPointF point) const override;
    void moveCustomHandleWithPoint(QPointF point) override;
    bool hitTestOverLays(QPointF point, bool selected) const override;
    void drawHilightMaskInView(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;

private:
    KTDEMaskGroup &m_group;
};
