// The regular polygon (3 to 6 corners in the panel), inscribed in the ellipse
// inscribed in its bounds, first corner straight up.
#pragma once
#include "Classes/DesignEditor/Items/KTDEPathObject.h"

#include <QTransform>

// Holds a corner count and derives the outline from it and the bounds on each call of
// bezierPath(), so no outline has to be kept in step with either.
class KTDEPolygon : public KTDEPathObject {
public:
    KTDEPolygon();
    QString className() const override { return QStringLiteral("KTDEPolygon"); }
    std::shared_ptr<KTDEObject> copy() const override;
    void setTransform(const QTransform &t) { m_transform = t; }
    QTransform transform() const { return m_transform; }
    void setPolygonNumber(qint64 n);
    qint64 polygonNumber() const { return m_polygonNumber; }
    // This limit and the minimum below are not enforced by setPolygonNumber() or
    // validatePropertyList(), which uses kMaxPolygonNumber instead.
    virtual qint64 maxPolygonNumber() const { return 6; }
    virtual qint64 minPolygonNumber() const { return 3; }
    QRectF baseBounds() const;
    std::optional<vp::BezierPath> bezierPath() const override;
    void makeNaturalSize() override;
    // An override can draw another figure from the same count, while bezierPathWithRect() still
    // checks the range and bezierPath() still stretches the result.
    virtual void makePolygonPath(vp::BezierPath &path, qint64 n, QPointF origin, double radius) const;
    vp::BezierPath bezierPathWithRect(const QRectF &rect) const;
    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    bool validatePropertyList(const QVariantMap &plist, vp::Error *error, int depth = 0) const override;
    KTDEItemCapabilities capabilities() const override
    {
        KTDEItemCapabilities c = KTDEPathObject::capabilities();
        if (state().isLocked())
            c.needsHideHUD = true;
        return c;
    }
    void calledOperationAPI() const override;

    // Most corners drawn; counts from outside data beyond it are refused.
    static constexpr qint64 kMaxPolygonNumber = 1000;

private:
    // Mutable because the const bezierPath() rebuilds it on each call; a value given to
    // setTransform() lasts only until then.
    mutable QTransform m_transform;
    qint64 m_polygonNumber = 3;
};
