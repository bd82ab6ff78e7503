// The free bezier path: anchors at point indexes 3k with their control
// points at 3k + 1 and 3k + 2, in sheet coordinates with the item's rotation
// already applied; open or closed (the closing anchor copies the first).
// Drawn and extended with the pen tool, edited point by point.
#pragma once
#include "Classes/DesignEditor/Items/KTDEBezierPathAnchors.h"
#include "Classes/DesignEditor/Items/KTDEBezierPathSelection.h"
#include "Classes/DesignEditor/Items/KTDEBezierPenState.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"

#include <QList>
#include <QSet>
#include <array>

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
    static constexpr QPointF UnsetPoint = KTDEBezierPenState::UnsetPoint;
    static constexpr const char *GraphicsDidModifiedInPenToolModeNotification =
        "KTDEDesignViewGraphicsDidModifiedInPenToolModeNotification";

    using AnchorRecord = KTDEBezierAnchorRecord;

    KTDEBezierPath();
    // A path imported from an outline, not extending.
    static std::shared_ptr<KTDEBezierPath> initWithPath(const vp::BezierPath &path);
    // Converts another path shape (same bounds, angle, colours, settings, lock, document).
    static std::shared_ptr<KTDEBezierPath> initWithKTDEPath(const KTDEPathObject &shape);
    QString className() const override { return QStringLiteral("KTDEBezierPath"); }
    bool pathIsInViewCoordinates() const override { return true; }
    bool isCreating() const override { return m_pen.creating; }
    std::shared_ptr<KTDEObject> copy() const override;

    // ---- Points.
    void setPoints(const QList<QPointF> &points) { setPointsUndoable(points, true); }
    void setPointsUndoable(const QList<QPointF> &points, bool undoable);
    const QList<QPointF> &points() const { return m_points; }
    // The anchors' types and their control points; the selected anchors.
    KTDEBezierPathAnchors &anchors() { return m_anchors; }
    const KTDEBezierPathAnchors &anchors() const { return m_anchors; }
    KTDEBezierPathSelection &selection() { return m_selection; }
    const KTDEBezierPathSelection &selection() const { return m_selection; }
    void setPathClosed(bool on);
    bool isPathClosed() const { return m_isPathClosed; }
    void setAngle(double degrees) override;
    QList<QPointF> prv_rotateControlPointsByDegree(double degrees) const;
    QList<QPointF> prv_transformedPointsWithAffine(const QTransform &t) const
    {
        return transformPointsWithAffine(m_points, t);
    }
    static QList<QPointF> transformPointsWithAffine(const QList<QPointF> &points, const QTransform &t);

    void prv_importPointsFromPath(const vp::BezierPath &path);
    void prv_importLineItem();
    void prv_refreshBounds();
    void prv_refreshLineSegmentBounds();
    void prv_rotateLineAngle(double degrees);
    void prv_replacePointAtIndex(QPointF p, qsizetype i);
    void prv_removePointsInRange(qsizetype from, qsizetype count);
    void prv_removePointAtIndex(qsizetype i);
    void prv_insertPointAtIndex(QPointF p, qsizetype i);
    void prv_setLastControlPoint(QPointF p);

    bool isLineSegment() const;
    qsizetype numberOfAnchorPoint() const { return m_points.isEmpty() ? 0 : (m_points.size() - 1) / 3 + 1; }
    qsizetype indexOfLastAnchorPoint() const { return m_points.size() - 1; }
    qsizetype indexOfPoint(QPointF p) const;
    QPointF pointAtIndex(qsizetype i) const { return m_points.at(i); }
    void appendFirstAnchorPoint(QPointF p) { m_points.append(p); }
    void appendAnchorPoint(QPointF a, QPointF c1, QPointF c2);
    void appendAnchorPointIntoFirst(QPointF a, QPointF c1, QPointF c2);
    void movePointAtIndexToPoint(qsizetype i, QPointF p);
    void movePointAtIndexBySize(qsizetype i, QPointF d) { movePointAtIndexToPoint(i, m_points.at(i) + d); }
    void removeAnchorPointAtIndex(qsizetype i);
    void moveSelectedPointByPoint(QPointF d);
    void prv_movePointAtIndexDiffSize(qsizetype i, QPointF d);
    static bool isAnchorPoint(qsizetype i) { return i >= 0 && i % 3 == 0; }

    // ---- Outline, bounds and property list.
    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    bool validatePropertyList(const QVariantMap &plist, vp::Error *error, int depth = 0) const override;
    QRectF outerBounds() const override;
    QRectF rulerBounds() const override;
    QRectF drawingBounds() const override;
    QRectF prv_inCreatingBounds() const;
    std::optional<vp::BezierPath> bezierPath() const override { return origBezierPath(); }
    std::optional<vp::BezierPath> origBezierPath() const;
    std::optional<vp::BezierPath> bezierPathForDraw() const override;
    void drawInView(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;
    void setValueInMM(KTDEMMField field, double mm) override;
    double valueInMM(KTDEMMField field) const override;
    QList<QPointF> scaleControlPointsBy(double sx, double sy, QPointF oldCenter) const;

    // ---- Pen tool and editing.
    bool createWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view) override;
    bool appendAnchorPointWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view, bool isLast);
    bool isExtendingPath() const { return m_pen.extending; }
    void setExtendingPath(bool on) { m_pen.extending = on; }
    const KTDEBezierPenState &pen() const { return m_pen; }
    void startEditingWithEvent(const KTDEEvent *event, KTDEDesignViewInterface *view) override;
    void endEditingInView(KTDEDesignViewInterface *view) override;
    void selectLastAnchorPoint();
    bool editWithEvent(const KTDEEvent &event, KTDEDesignViewInterface *view) override;
    qsizetype prv_splitCurveAtPoint(QPointF point, KTDEDesignViewInterface *view);
    // A cut takes the whole path; a delete removes the selected anchors.
    void deleteForEditingInViewIsCut(KTDEDesignViewInterface *view, bool isCut) override;
    bool canRotateByMouse(QPointF p) const override;
    bool hitTest(QPointF point, bool selected) const override;
    void moveBy(QPointF offset) override;
    void moveByKeyBoard(QPointF offset) override;
    QList<QPointF> prv_moveControlPointsBy(QPointF d) const;
    qint64 resizeByMovingKnob(qint64 knob, QPointF point, bool fixedRatio) override;
    qint64 resizeLineByMovingKnob(qint64 knob, QPointF point, bool fixedRatio);
    static QString knobNameWith(qint64 knob);

    // ---- Capabilities.
    KTDEItemCapabilities capabilities() const override;
    bool deletableWhenMask(bool asMask) const;
    void calledOperationAPI() const override;

private:
    void prv_deleteSelectedAnchorsInView(KTDEDesignViewInterface *view);
    // A path closed by the pen ends its editing.
    void prv_endEditingIfClosed(KTDEDesignViewInterface *view);
    // One drag or release event of a point or control-handle drag.
    struct PointDrag;
    bool prv_pointDragStep(PointDrag &d, const KTDEEvent *event, KTDEDesignViewInterface *view);
    double viewScale() const;
    QPointF cp(qsizetype i) const; // unset control points count as their anchor (for outline)

    QList<QPointF> m_points;
    bool m_isPathClosed = false;
    KTDEBezierPathAnchors m_anchors{*this};
    KTDEBezierPathSelection m_selection{*this};
    KTDEBezierPenState m_pen;
};
