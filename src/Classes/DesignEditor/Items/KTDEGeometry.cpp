// Item geometry: bounds and angle with their cached transforms.
#include "Classes/DesignEditor/Items/KTDEGeometry.h"

#include <cmath>

// Keeps an item's rotation transform, its inverse, the turned outline and the box around it in
// step with bounds and angle. Changes to bounds, angle or flips end in updateCache, which rebuilds
// all four and so replaces whatever was placed through the setters of those cached values. The
// static helpers hold no state and turn point positions into sectors, angles and distances.
KTDEGeometry::KTDEGeometry() { updateCache(); }

void KTDEGeometry::setBounds(const QRectF &r)
{
    if (r == m_bounds && r.topLeft() == m_bounds.topLeft() && r.size() == m_bounds.size())
        return;
    m_bounds = r;
    updateCache();
}

void KTDEGeometry::setAngle(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    if (a < 0)
        a += 360.0;
    // A tiny negative angle such as -1e-20 becomes exactly 360 when 360 is added, which would fall
    // outside the range.
    if (a >= 360.0)
        a = 0;
    m_angle = a;
    updateCache();
}

void KTDEGeometry::setFlippedHorizontally(bool on)
{
    if (on == m_flippedH)
        return;
    m_flippedH = on;
    updateCache();
}

void KTDEGeometry::setFlippedVertically(bool on)
{
    if (on == m_flippedV)
        return;
    m_flippedV = on;
    updateCache();
}

QPolygonF KTDEGeometry::rotateRect(const QRectF &r) const
{
    QPolygonF p;
    p << m_affine.map(r.topLeft()) << m_affine.map(r.topRight()) << m_affine.map(r.bottomRight())
      << m_affine.map(r.bottomLeft()) << m_affine.map(r.topLeft());
    return p;
}

void KTDEGeometry::setX(double v)
{
    // Positions refer to the outer box: with its left at 10 and the bounds at 20, setX(15) shifts
    // the bounds by 5, to 25.
    setBounds(m_bounds.translated(v - m_outerBounds.x(), 0));
}

void KTDEGeometry::setY(double v)
{
    setBounds(m_bounds.translated(0, v - m_outerBounds.y()));
}

void KTDEGeometry::setWidth(double w)
{
    QRectF r = m_bounds;
    r.setWidth(w);
    setBounds(r);
}

void KTDEGeometry::setHeight(double h)
{
    QRectF r = m_bounds;
    r.setHeight(h);
    setBounds(r);
}

void KTDEGeometry::updateCache()
{
    // The order matters: rotateRect maps through m_affine, and the outer box is taken from the
    // outline.
    m_affine = affineForRotationByAngleCenterScale(m_angle, m_bounds.center(), 1, 1);
    m_reverseAffine = m_affine.inverted();
    m_rotatedPath = rotateRect(m_bounds);
    m_outerBounds = m_rotatedPath.boundingRect();
}

QTransform KTDEGeometry::affineForRotationByAngleCenterScale(double angle, QPointF c, double sx, double sy)
{
    const double a = angle * M_PI / 180.0;
    double cs = std::cos(a), sn = std::sin(a);
    // Quarter turns are exact, so a turned line keeps a zero width.
    const double q = std::fmod(angle, 90.0);
    if (q == 0) {
        const int k = int(std::fmod(std::fmod(angle, 360.0) + 360.0, 360.0) / 90.0);
        const double c4[] = {1, 0, -1, 0}, s4[] = {0, 1, 0, -1};
        cs = c4[k % 4];
        sn = s4[k % 4];
    }
    const double m11 = sx * cs, m21 = sx * sn, m12 = -sy * sn, m22 = sy * cs;
    const double dx = c.x() - (m11 * c.x() + m21 * c.y());
    const double dy = c.y() - (m12 * c.x() + m22 * c.y());
    return QTransform(m11, m12, m21, m22, dx, dy);
}

int KTDEGeometry::quadrantAtPointCenter(QPointF p, QPointF c)
{
    if (p.x() >= c.x() && p.y() < c.y())
        return 1;
    if (p.x() > c.x() && p.y() >= c.y())
        return 3;
    if (p.y() > c.y() && p.x() <= c.x())
        return 4;
    // What remains is the upper left, the points straight left of c, and c itself.
    return 2;
}

int KTDEGeometry::octadrantAtPointCenter(QPointF p, QPointF c)
{
    // Adding 90 puts up at 0, right at 90, down at 180 and left at 270; the upper left comes out
    // negative, at -45, and gives 4.
    const double a = std::fmod(std::atan2(p.y() - c.y(), p.x() - c.x()) * 180.0 / M_PI + 90.0, 360.0);
    if (a >= -67.5 && a < -22.5)
        return 4;
    if (a < -67.5 || a > 247.5)
        return 5;
    if (a >= 202.5 && a < 247.5)
        return 8;
    if (a >= 157.5 && a < 202.5)
        return 7;
    if (a >= 112.5 && a < 157.5)
        return 6;
    if (a >= 67.5 && a < 112.5)
        return 3;
    if (a >= 22.5 && a < 67.5)
        return 2;
    return 1;
}

double KTDEGeometry::angleFromToCenter(QPointF from, QPointF to, QPointF c)
{
    // Negating y makes counter-clockwise positive: from the right to straight above gives 90. The
    // difference is not reduced, so 170 to -170 gives -340.
    return (std::atan2(-(to.y() - c.y()), to.x() - c.x()) - std::atan2(-(from.y() - c.y()), from.x() - c.x())) *
           180.0 / M_PI;
}

double KTDEGeometry::relativeAngleCenter(QPointF p, QPointF c)
{
    return std::atan2(p.y() - c.y(), p.x() - c.x()) * 180.0 / M_PI;
}

double KTDEGeometry::distanceFromTo(QPointF a, QPointF b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}

double KTDEGeometry::roundAngleWithUnit(double angle, double unit)
{
    if (unit == 0)
        return angle;
    // With unit 15, 7.5 gives ceil(1) - 1 = 0, 8 gives ceil(1.03) - 1 = 1 and so 15, and -7.5
    // gives -15.
    return (std::ceil(angle / unit + 0.5) - 1.0) * unit;
}
