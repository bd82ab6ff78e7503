// Lines in the flipped view coordinates of the collage (y downward).
#include "KTCollage/Common/KTCollageLinearFunction.h"

#include <cmath>
#include <limits>

namespace {
// Stores a line as slope and axis intercepts, with infinity standing for a value that a vertical
// or horizontal line does not have. Two flags record those special forms, and the methods test
// them before doing arithmetic, so that infinity does not enter a formula. Shifting copies the
// line and changes only its intercepts, leaving slope and flags valid. A crossing that does not
// exist is reported as a point of two NaNs, to be tested with isEqualPointNull().
constexpr double kInf = std::numeric_limits<double>::infinity();
}

void KTCollageLinearFunction::setupFunctionWithPoint1Point2(QPointF p1, QPointF p2)
{
    // The comparisons are exact, so a nearly level line counts as sloped. Two equal points set
    // both flags.
    m_isXAxisParallel = p1.y() == p2.y();
    m_isYAxisParallel = p1.x() == p2.x();
    m_slope = caclSlopeWithPoint1Point2(p1, p2);
    m_YIntercept = caclYInterceptWithPoint1Point2(p1, p2);
    m_XIntercept = caclXInterceptWithPoint1Point2(p1, p2);
}

double KTCollageLinearFunction::caclSlopeWithPoint1Point2(QPointF p1, QPointF p2)
{
    if (p1.x() == p2.x())
        return kInf;
    return (p2.y() - p1.y()) / (p2.x() - p1.x());
}

double KTCollageLinearFunction::caclYInterceptWithPoint1Point2(QPointF p1, QPointF p2)
{
    if (p1.x() == p2.x())
        return kInf;
    if (p1.y() == p2.y())
        return p1.y();
    return p1.y() - caclSlopeWithPoint1Point2(p1, p2) * p1.x();
}

double KTCollageLinearFunction::caclXInterceptWithPoint1Point2(QPointF p1, QPointF p2)
{
    if (p1.x() == p2.x())
        return p1.x();
    if (p1.y() == p2.y())
        return kInf;
    const double m = caclSlopeWithPoint1Point2(p1, p2);
    // Solves y = 0: through (0, 2) and (1, 4) the slope is 2 and the result -1.
    return -(p1.y() - p1.x() * m) / m;
}

bool KTCollageLinearFunction::isParallelLinerFunction(const KTCollageLinearFunction &o) const
{
    // Coinciding lines count as parallel too, so they have no crossing point. Slopes are compared
    // exactly.
    return (m_isYAxisParallel && o.m_isYAxisParallel) || (m_isXAxisParallel && o.m_isXAxisParallel)
        || m_slope == o.m_slope;
}

QPointF KTCollageLinearFunction::intersectionWithLinearFunction(const KTCollageLinearFunction &o) const
{
    if (isParallelLinerFunction(o))
        return nullPoint();
    if (m_isXAxisParallel) {
        if (o.m_isYAxisParallel)
            return {o.m_XIntercept, m_YIntercept};
        // The crossing has this line's y, so the other line's equation is solved for x.
        return {(m_YIntercept - o.m_YIntercept) / o.m_slope, m_YIntercept};
    }
    if (m_isYAxisParallel) {
        if (o.m_isXAxisParallel)
            return {m_XIntercept, o.m_YIntercept};
        return {m_XIntercept, o.m_YIntercept + m_XIntercept * o.m_slope};
    }
    if (o.m_isXAxisParallel)
        return {(o.m_YIntercept - m_YIntercept) / m_slope, o.m_YIntercept};
    if (o.m_isYAxisParallel)
        return {o.m_XIntercept, m_YIntercept + o.m_XIntercept * m_slope};
    // Equal slopes were ruled out above, so the divisor is not zero. For y = x and y = 4 - x, x =
    // 4 / 2 = 2.
    const double x = (o.m_YIntercept - m_YIntercept) / (m_slope - o.m_slope);
    return {x, m_YIntercept + m_slope * x};
}

QList<KTCollageLinearFunction> KTCollageLinearFunction::parallelLinearFunctions(double d) const
{
    KTCollageLinearFunction plus = *this;
    KTCollageLinearFunction minus = *this;
    // A vertical line has no finite y-intercept to move; its distance is measured along x.
    if (m_isYAxisParallel) {
        plus.m_XIntercept = m_XIntercept + d;
        minus.m_XIntercept = m_XIntercept - d;
    } else {
        // The perpendicular distance d moves the intercept by d·√(m² + 1),
        // computed in single precision as the drawing code always has.
        const float k = std::sqrt(static_cast<float>(m_slope * m_slope + 1.0));
        // With slope 0.75 the factor is 1.25, so a distance of 4 moves the intercept by 5. As y
        // points down, plus is the lower line on screen.
        plus.m_YIntercept = m_YIntercept + double(k) * d;
        minus.m_YIntercept = m_YIntercept - double(k) * d;
        // Keep the x-intercept consistent with the shifted line.
        if (!m_isXAxisParallel) {
            // Skipped for a horizontal line, where the slope is 0 and the x-intercept stays
            // infinite.
            plus.m_XIntercept = -plus.m_YIntercept / m_slope;
            minus.m_XIntercept = -minus.m_YIntercept / m_slope;
        }
    }
    return {plus, minus};
}

KTCollageLinearFunction KTCollageLinearFunction::parallelFunctionApproachToPointDistance(QPointF p, double d) const
{
    const QList<KTCollageLinearFunction> lines = parallelLinearFunctions(d);
    if (m_isYAxisParallel)
        return p.x() > m_XIntercept ? lines[0] : lines[1];
    // The line's y at p.x minus p.y: negative means p lies below on screen, toward the plus line.
    // A point exactly on the line gets the minus line.
    const double v = m_slope * p.x() - p.y() + m_YIntercept;
    return v < 0 ? lines[0] : lines[1];
}

QPointF KTCollageLinearFunction::nullPoint()
{
    return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
}

bool KTCollageLinearFunction::isEqualPointNull(QPointF p)
{
    // NaN compares unequal even to itself, so == against nullPoint() would never match.
    return std::isnan(p.x()) && std::isnan(p.y());
}
