// The free bezier path: its points (anchors at point indexes 3k with their
// control points at 3k + 1 and 3k + 2, in sheet coordinates with the item's
// rotation already applied; open or closed), the anchors' types and the
// selected anchors are parts of their own. Drawn and extended with the pen
// tool, edited point by point.
#pragma once
#include "Classes/DesignEditor/Items/KTDEBezierPathAnchors.h"
#include "Classes/DesignEditor/Items/KTDEBezierPathPoints.h"
#include "Classes/DesignEditor/Items/KTDEBezierPathSelection.h"
#include "Classes/DesignEditor/Items/KTDEBezierPen.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"

class KTDEBezierPath : public KTDEPathObject {
public:
    enum AnchorType : qint64 { AnchorCorner = 1, AnchorSmooth = 2, AnchorNoControlPoint = 3 };
    enum PointType : qint64 {
        PointTypeNone = 0,
        PointTypeFirstAnchor = 1,
        PointTypeLastAnchor = 2,
        PointTypeControlPoint = 3,
        PointTypeAnchor = 4,
        PointTypeCurve = 5
    };
    enum PenCursor : qint64 {
        PenCursorArrow = 0,
        PenCursorAddAnchor = 1,
        PenCursorClosePath = 2,
        PenCursorInsertAnchor = 3,
        PenCursorControlPoint = 4,
        PenCursorMoveAnchor = 5
    };
    static constexpr const char *GraphicsDidModifiedInPenToolModeNotification =
        "KTDEDesignViewGraphicsDidModifiedInPenToolModeNotification";

    KTDEBezierPath();
    // A path imported from an outline, not extending.
    static std::shared_ptr<KTDEBezierPath> initWithPath(const vp::BezierPath &path);
    // Converts another path shape (same bounds, angle, colours, settings, lock, document).
    static std::shared_ptr<KTDEBezierPath> initWithKTDEPath(const KTDEPathObject &shape);
    QString className() const override { return QStringLiteral("KTDEBezierPath"); }
    std::shared_ptr<KTDEObject> copy() const override;

    // ---- Points, anchors, selection and the pen tool.
    KTDEBezierPathPoints &points() { return m_points; }
    const KTDEBezierPathPoints &points() const { return m_points; }
    // The anchors' types and their control points; the selected anchors.
    KTDEBezierPathAnchors &anchors() { return m_anchors; }
    const KTDEBezierPathAnchors &anchors() const { return m_anchors; }
    KTDEBezierPathSelection &selection() { return m_selection; }
    const KTDEBezierPathSelection &selection() const { return m_selection; }
    KTDEBezierPen &pen() { return static_cast<KTDEBezierPen &>(editing()); }
    const KTDEBezierPen &pen() const { return static_cast<const KTDEBezierPen &>(editing()); }
    bool isExtendingPath() const { return pen().extending; }
    void setExtendingPath(bool on) { pen().extending = on; }
    void setAngle(double degrees) override;

    bool isLineSegment() const;
    qsizetype numberOfAnchorPoint() const { return m_points.isEmpty() ? 0 : (m_points.size() - 1) / 3 + 1; }
    void prv_importLineItem();
    void prv_refreshBounds();
    void prv_refreshLineSegmentBounds();
    void prv_rotateLineAngle(double degrees);

    // ---- Outline, bounds and property list.
    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    bool validatePropertyList(const QVariantMap &plist, vp::Error *error, int depth = 0) const override;
    QRectF outerBounds() const override;
    QRectF rulerBounds() const override;
    QRectF drawingBounds() const override;
    std::optional<vp::BezierPath> bezierPath() const override { return origBezierPath(); }
    std::optional<vp::BezierPath> origBezierPath() const;
    std::optional<vp::BezierPath> bezierPathForDraw() const override;
    void drawInView(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;
    void setValueInMM(KTDEMMField field, double mm) override;
    double valueInMM(KTDEMMField field) const override;

    // ---- Mouse.
    bool canRotateByMouse(QPointF p) const override;
    bool hitTest(QPointF point, bool selected) const override;
    void moveBy(QPointF offset, bool byKeyboard = false) override;
    qint64 resizeByMovingKnob(qint64 knob, QPointF point, bool fixedRatio) override;
    qint64 resizeLineByMovingKnob(qint64 knob, QPointF point, bool fixedRatio);

    // ---- Capabilities.
    KTDEItemCapabilities capabilities() const override;
    bool deletableWhenMask(bool asMask) const;
    void calledOperationAPI() const override;

private:
    KTDEBezierPathPoints m_points{*this};
    KTDEBezierPathAnchors m_anchors{*this};
    KTDEBezierPathSelection m_selection{*this};
};
