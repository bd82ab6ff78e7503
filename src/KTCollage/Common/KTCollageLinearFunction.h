// A straight line through two points in one of three forms (vertical,
// horizontal, sloped), shifted parallel and intersected; the frame model
// insets its polygons with it.
#pragma once

#include <QList>
#include <QPointF>

class KTCollageLinearFunction {
public:
    KTCollageLinearFunction() = default;
    KTCollageLinearFunction(QPointF point1, QPointF point2) { setupFunctionWithPoint1Point2(point1, point2); }

    void setupFunctionWithPoint1Point2(QPointF point1, QPointF point2);

    static double caclSlopeWithPoint1Point2(QPointF p1, QPointF p2);
    static double caclYInterceptWithPoint1Point2(QPointF p1, QPointF p2);
    static double caclXInterceptWithPoint1Point2(QPointF p1, QPointF p2);

    bool isParallelLinerFunction(const KTCollageLinearFunction &other) const;
    // The crossing point; the null point (both coordinates NaN) for parallel lines.
    QPointF intersectionWithLinearFunction(const KTCollageLinearFunction &other) const;
    // The two parallels at perpendicular distance d: shifted by +d, then by -d.
    QList<KTCollageLinearFunction> parallelLinearFunctions(double distance) const;
    // Of the two parallels at distance d, the one shifted toward point's side.
    KTCollageLinearFunction parallelFunctionApproachToPointDistance(QPointF point, double distance) const;

    static QPointF nullPoint();
    static bool isEqualPointNull(QPointF point);

    bool isYAxisParallel() const { return m_isYAxisParallel; }
    bool isXAxisParallel() const { return m_isXAxisParallel; }
    double slope() const { return m_slope; }
    double YIntercept() const { return m_YIntercept; }
    double XIntercept() const { return m_XIntercept; }

private:
    bool m_isYAxisParallel = false;
    bool m_isXAxisParallel = false;
    double m_slope = 0;
    double m_YIntercept = 0;
    double m_XIntercept = 0;
};
