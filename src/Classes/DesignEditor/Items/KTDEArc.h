// The quarter-ellipse arc: centred on the corner of its bounds where its
// creating drag began (its direction), drawn and hit-tested unrotated.
#pragma once
#include "Classes/DesignEditor/Items/KTDEPathObject.h"

class KTDEArc : public KTDEPathObject {
public:
    QString className() const override { return QStringLiteral("KTDEArc"); }
    std::shared_ptr<KTDEObject> copy() const override;
    void setDirection(qint64 d) { m_direction = d; }
    qint64 direction() const { return m_direction; }
    // The corner the arc is centred on, mirrored: across, its direction is
    // negated; up and down, 1 and 2 (and -1 and -2) trade places.
    void flipHorizontally() override;
    void flipVertically() override;
    void makeNaturalSize() override;
    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap &plist) override;
    // Both paths, or neither (direction 0 or any other value).
    void bezierPathForStrokeAndPathForFill(std::optional<vp::BezierPath> *stroke,
                                           std::optional<vp::BezierPath> *fill) const;
    std::optional<vp::BezierPath> bezierPath() const override;
    void drawInView(QPainter &painter, KTDEDesignViewInterface *view, bool selected) override;
    bool hitTest(QPointF point, bool selected) const override;

private:
    mutable qint64 m_direction = 0;
};
