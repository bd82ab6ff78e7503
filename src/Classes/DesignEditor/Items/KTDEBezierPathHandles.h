// The handles of a free bezier path: knobs by its shape (two for a straight
// segment), no custom handle, and while it is edited its anchors and control
// handles drawn and hit as overlays.
#pragma once
#include "Classes/DesignEditor/Items/KTDEPathObjectHandles.h"

class KTDEBezierPath;

class KTDEBezierPathHandles : public KTDEPathObjectHandles {
public:
    explicit KTDEBezierPathHandles(KTDEBezierPath &path);
    qint64 knobMask() const override;
    void setCustomHandle(const std::shared_ptr<KTDEAbstractCustomHandle> &) override {}
    std::optional<vp::BezierPath> rotatedCustomHandlePathWithView(const KTDEDesignViewInterface *) const override
    {
        return std::nullopt;
    }
    bool hitTestOverLays(QPointF point, bool selected) const override;
    void drawOverLaysInView(QPainter &painter, KTDEDesignViewInterface *view) override;
    // The anchors (red while drawn, white when selected) and the control
    // handles of the selected anchors or of the pen's end.
    static void drawAnchorHandles(const KTDEBezierPath &path, QPainter &painter, KTDEDesignViewInterface *view);
    static void drawControlHandles(const KTDEBezierPath &path, QPainter &painter, KTDEDesignViewInterface *view);

private:
    KTDEBezierPath &m_path;
};
