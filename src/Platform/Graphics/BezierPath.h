// Bezier paths as the design items keep their outlines: an ordered list of
// move, line, curve and close elements with stroke settings, plus the geometry
// the items ask of it (bounds, control-point bounds, flattening, transforms)
// and drawing on any QPainter.
#pragma once

#include "Platform/Graphics/Color.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <array>

class QPainter;

namespace vp {

class BezierPath {
public:
    // Element codes as the platform numbers them.
    enum class ElementType { Move = 0, Line = 1, Curve = 2, Close = 3 };
    enum class WindingRule { NonZero = 0, EvenOdd = 1 };
    enum class LineCap { Butt = 0, Round = 1, Square = 2 };
    enum class LineJoin { Miter = 0, Round = 1, Bevel = 2 };

    struct Element {
        ElementType type = ElementType::Move;
        // Move and line: points[0]. Curve: control 1, control 2, end point.
        std::array<QPointF, 3> points{};
        // The point the element ends at (none for a close: the origin).
        QPointF endPoint() const { return type == ElementType::Curve ? points[2] : points[0]; }
        bool operator==(const Element &o) const { return type == o.type && points == o.points; }
    };

    BezierPath() = default;
    static BezierPath withRect(const QRectF &rect);
    static BezierPath withOvalInRect(const QRectF &rect);
    // Converts a QPainterPath (its curves become cubic elements).
    static BezierPath fromPainterPath(const QPainterPath &path);

    // Building. A line or curve without a current point starts at (0, 0).
    void moveTo(const QPointF &p);
    void lineTo(const QPointF &p);
    void curveTo(const QPointF &end, const QPointF &control1, const QPointF &control2);
    void closePath();
    void appendRect(const QRectF &rect);
    void appendOvalInRect(const QRectF &rect);
    // The tangent arc: a line from the current point to where a circle of the
    // radius touches the line current -> corner, then the arc to where it
    // touches corner -> target. Degenerate input draws a line to the corner.
    void appendArcFromPointToPoint(const QPointF &corner, const QPointF &target, double radius);
    // An arc of a circle from the start to the end angle (degrees, from the
    // x axis towards the y axis when clockwise is false), with a line from the
    // current point to its start when there is one.
    void appendArc(const QPointF &center, double radius, double startAngle, double endAngle, bool clockwise = false);
    void appendPath(const BezierPath &other);
    void removeAllPoints();

    // Elements.
    bool isEmpty() const { return m_elements.isEmpty(); }
    int elementCount() const { return int(m_elements.size()); }
    const Element &elementAt(int index) const { return m_elements.at(index); }
    ElementType elementTypeAt(int index) const { return m_elements.at(index).type; }
    const QList<Element> &elements() const { return m_elements; }
    void setElementPoints(int index, const std::array<QPointF, 3> &points);
    // The point a new element would start at; (0, 0) for an empty path.
    QPointF currentPoint() const;
    // The point each element starts from (the current point before it).
    QPointF startPointOfElement(int index) const;

    // Stroke settings.
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double w) { m_lineWidth = w; }
    LineCap lineCapStyle() const { return m_cap; }
    void setLineCapStyle(LineCap c) { m_cap = c; }
    LineJoin lineJoinStyle() const { return m_join; }
    void setLineJoinStyle(LineJoin j) { m_join = j; }
    double miterLimit() const { return m_miterLimit; }
    void setMiterLimit(double m) { m_miterLimit = m; }
    WindingRule windingRule() const { return m_winding; }
    void setWindingRule(WindingRule w) { m_winding = w; }
    // Dash lengths in points (empty: solid) and the phase.
    const QList<double> &lineDash() const { return m_dash; }
    double lineDashPhase() const { return m_dashPhase; }
    void setLineDash(const QList<double> &pattern, double phase = 0);

    // Geometry.
    // The smallest rectangle enclosing the path's curves (not their control
    // points); the zero rectangle for an empty path.
    QRectF bounds() const;
    // The rectangle enclosing every stored point, control points included.
    QRectF controlPointBounds() const;
    // Each curve replaced by lines within the tolerance (in path units).
    BezierPath flattened(double tolerance = 0.1) const;
    // A copy with every point mapped (the receiver is unchanged), or in place.
    BezierPath transformed(const QTransform &t) const;
    void transform(const QTransform &t);
    // A copy rotated by degrees about a centre (positive from x towards y).
    BezierPath rotated(double degrees, const QPointF &center) const;
    QPainterPath toPainterPath() const;

    // Hit tests are BezierPathHitTest's, the cubic pieces' geometry is
    // BezierCubic's.

    // Drawing with the path's stroke settings (line width 0 draws a hairline).
    void fill(QPainter &painter, const QColor &color) const;
    void stroke(QPainter &painter, const QColor &color) const;
    QPen pen(const QColor &color) const;

    bool operator==(const BezierPath &o) const;
    bool operator!=(const BezierPath &o) const { return !(*this == o); }

private:
    QList<Element> m_elements;
    double m_lineWidth = 1.0;
    LineCap m_cap = LineCap::Butt;
    LineJoin m_join = LineJoin::Miter;
    double m_miterLimit = 10.0;
    WindingRule m_winding = WindingRule::NonZero;
    QList<double> m_dash;
    double m_dashPhase = 0;
};

} // namespace vp
