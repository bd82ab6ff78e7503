// An item's unrotated bounds and its angle about their centre, with the
// cached rotation transform, its inverse, the rotated outline and the
// axis-aligned box around it. Coordinates are sheet points, y pointing down;
// a positive angle turns the item counter-clockwise on screen.
#pragma once
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>

class KTDEGeometry {
public:
    KTDEGeometry();

    const QRectF &bounds() const { return m_bounds; }
    void setBounds(const QRectF &r);
    double angle() const { return m_angle; }
    // Reduced into [0, 360).
    void setAngle(double degrees);
    bool flippedHorizontally() const { return m_flippedH; }
    void setFlippedHorizontally(bool on);
    bool flippedVertically() const { return m_flippedV; }
    void setFlippedVertically(bool on);

    // On for kinds that keep their outline in view coordinates already (no
    // rotation to apply to it).
    bool pathInViewCoordinates() const { return m_pathInViewCoordinates; }
    void setPathInViewCoordinates(bool on) { m_pathInViewCoordinates = on; }

    QPointF center() const { return m_bounds.center(); }
    const QRectF &outerBounds() const { return m_outerBounds; }
    void setOuterBounds(const QRectF &r) { m_outerBounds = r; }
    QPolygonF outerBoundsPath() const { return QPolygonF(m_outerBounds); }
    // The four corners of the bounds after rotation (a closed polygon).
    const QPolygonF &rotatedPath() const { return m_rotatedPath; }
    void setRotatedPath(const QPolygonF &p) { m_rotatedPath = p; }
    const QTransform &affine() const { return m_affine; }
    void setAffine(const QTransform &t) { m_affine = t; }
    const QTransform &reverseAffine() const { return m_reverseAffine; }
    void setReverseAffine(const QTransform &t) { m_reverseAffine = t; }

    QPointF rotatePoint(QPointF p) const { return m_affine.map(p); }
    QPointF reversePoint(QPointF p) const { return m_reverseAffine.map(p); }
    QPolygonF rotateRect(const QRectF &r) const;

    double x() const { return m_outerBounds.x(); }
    double y() const { return m_outerBounds.y(); }
    void setX(double v);
    void setY(double v);
    double width() const { return m_bounds.width(); }
    double height() const { return m_bounds.height(); }
    void setWidth(double w);
    void setHeight(double h);

    int quadrantAtPoint(QPointF p) const { return quadrantAtPointCenter(p, center()); }

    // p -> c + S·R·(p - c), R turning by -angle in view coordinates.
    static QTransform affineForRotationByAngleCenterScale(double angle, QPointF c, double sx, double sy);
    static QTransform affineForRotationByAngleCenter(double angle, QPointF c)
    {
        return affineForRotationByAngleCenterScale(angle, c, 1, 1);
    }
    static int quadrantAtPointCenter(QPointF p, QPointF c);
    static int octadrantAtPointCenter(QPointF p, QPointF c);
    static double angleFromToCenter(QPointF from, QPointF to, QPointF c);
    static double relativeAngleCenter(QPointF p, QPointF c);
    static double distanceFromTo(QPointF a, QPointF b);
    // The nearest multiple of unit, halves rounding down.
    static double roundAngleWithUnit(double angle, double unit);
    static QPointF centerBetweenAnd(QPointF a, QPointF b) { return (a + b) / 2.0; }

private:
    void updateCache();

    QRectF m_bounds;
    double m_angle = 0;
    bool m_flippedH = false;
    bool m_flippedV = false;
    bool m_pathInViewCoordinates = false;
    QRectF m_outerBounds;
    QPolygonF m_rotatedPath;
    QTransform m_affine;
    QTransform m_reverseAffine;
};
