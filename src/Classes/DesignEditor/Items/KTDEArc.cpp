// The arc item.
#include "Classes/DesignEditor/Items/KTDEArc.h"

#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Platform/Graphics/BezierPathHitTest.h"

#include <QPainter>
#include <cmath>

KTDE_REGISTER_ITEM(KTDEArc)

namespace {

// The arc's code for where the creating drag started against the bounds'
// top left: 1 or 2 on the left edge, -1 or -2 right of it, 0 otherwise.
qint64 directionOfCreating(const QRectF &b, QPointF start)
{
    // The comparisons are exact, so the start has to lie precisely on an edge of the bounds. With
    // bounds at (10, 10) sized 20 by 20, a start at (10, 30) gives 1, (10, 10) gives 2, (30, 30)
    // gives -1 and (30, 10) gives -2; a start left of or above the bounds gives 0.
    const double x = b.x(), y = b.y(), sx = start.x(), sy = start.y();
    if (sx == x) {
        if (sy > y)
            return 1;
        if (sy == y)
            return 2;
    } else if (sx > x) {
        if (sy > y)
            return -1;
        if (sy == y)
            return -2;
    }
    return 0;
}

} // namespace

std::shared_ptr<KTDEObject> KTDEArc::copy() const
{
    auto c = KTDEObject::copy();
    static_cast<KTDEArc &>(*c).setDirection(m_direction);
    return c;
}

void KTDEArc::makeNaturalSize() { KTDERectangle::makeSquare(*this); }

QVariantMap KTDEArc::propertyListRepresentation() const
{
    QVariantMap d = KTDEPathObject::propertyListRepresentation();
    d.insert(QStringLiteral("ArcDirect"), m_direction);
    return d;
}

void KTDEArc::loadPropertyListRepresentation(const QVariantMap &p)
{
    KTDEPathObject::loadPropertyListRepresentation(p);
    // Without the entry the current direction stays.
    if (p.contains(QStringLiteral("ArcDirect")))
        setDirection(p.value(QStringLiteral("ArcDirect")).toLongLong());
}

void KTDEArc::bezierPathForStrokeAndPathForFill(std::optional<vp::BezierPath> *stroke,
                                                std::optional<vp::BezierPath> *fill) const
{
    // During the drag each request for a path works the direction out anew, which is why the field
    // is mutable. Afterwards the stored value holds and later changes of the bounds do not touch
    // it.
    if (editing().isCreating())
        m_direction = directionOfCreating(bounds(), state().startPoint());
    const QRectF b = bounds();
    const double minX = b.left(), maxX = b.right(), minY = b.top(), maxY = b.bottom();
    const double midX = b.center().x(), midY = b.center().y();
    QPointF S, E, c1, c2, corner;
    // The curve runs from S to E and bulges away from corner, with its control points half way
    // along the two edges it follows. Direction 1 in bounds (0, 0, 20, 10) gives S (0, 0), E (20,
    // 10), c1 (10, 0), c2 (20, 5) and corner (0, 10).
    switch (m_direction) {
    case 1: S = {minX, minY}; E = {maxX, maxY}; c1 = {midX, minY}; c2 = {maxX, midY}; corner = {minX, maxY}; break;
    case 2: S = {minX, maxY}; E = {maxX, minY}; c1 = {midX, maxY}; c2 = {maxX, midY}; corner = {minX, minY}; break;
    case -1: S = {maxX, minY}; E = {minX, maxY}; c1 = {midX, minY}; c2 = {minX, midY}; corner = {maxX, maxY}; break;
    case -2: S = {maxX, maxY}; E = {minX, minY}; c1 = {midX, maxY}; c2 = {minX, midY}; corner = {maxX, minY}; break;
    default:
        if (stroke)
            stroke->reset();
        if (fill)
            fill->reset();
        return;
    }
    vp::BezierPath s;
    s.moveTo(S);
    s.curveTo(E, c1, c2);
    s.setLineWidth(style().strokeLineWidth());
    // The fill goes through the corner and forms a wedge, while the stroke is the bare curve, so
    // the two straight sides get no line.
    vp::BezierPath f;
    f.moveTo(corner);
    f.lineTo(S);
    f.curveTo(E, c1, c2);
    f.closePath();
    if (stroke)
        *stroke = s;
    if (fill)
        *fill = f;
}

std::optional<vp::BezierPath> KTDEArc::bezierPath() const
{
    std::optional<vp::BezierPath> s;
    bezierPathForStrokeAndPathForFill(&s, nullptr);
    return s;
}

void KTDEArc::drawInView(QPainter &p, KTDEDesignViewInterface *view, bool selected)
{
    std::optional<vp::BezierPath> s, f;
    bezierPathForStrokeAndPathForFill(&s, &f);
    if (s && f) {
        if (style().drawsFill() && style().fillColor())
            f->fill(p, style().fillColor()->toQColor());
        if (style().drawsStroke() && style().strokeColor()) {
            prv_updatetLineDashStyleToPath(*s);
            s->stroke(p, style().strokeColor()->toQColor());
        }
    }
    if (selected)
        handles().drawHandlesInView(p, view);
}

bool KTDEArc::hitTest(QPointF point, bool selected) const
{
    if (selected && handles().knobUnderPoint(point) != 0)
        return true;
    std::optional<vp::BezierPath> f;
    bezierPathForStrokeAndPathForFill(nullptr, &f);
    // The whole wedge counts as a hit even when no fill is drawn, but the part of the bounds
    // beyond the curve does not. With no direction there is no wedge and the bounds decide.
    if (f)
        return vp::BezierPathHitTest::containsPoint(*f, point);
    return bounds().contains(point);
}

void KTDEArc::flipHorizontally() { m_direction = -m_direction; }

void KTDEArc::flipVertically()
{
    // Twice in a row gives back the start: 1 becomes 2 and then 1, -1 becomes -2 and then -1; 0
    // stays 0.
    if (m_direction == 1 || m_direction == -1)
        m_direction *= 2;
    else
        m_direction /= 2;
}
