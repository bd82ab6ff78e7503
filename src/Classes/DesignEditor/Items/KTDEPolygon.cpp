// The polygon item.
#include "Classes/DesignEditor/Items/KTDEPolygon.h"

#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"

#include <cmath>

// Builds a regular polygon in a fixed-size square and stretches it to the item's bounds.
// bezierPath() takes the square from baseBounds(), has bezierPathWithRect() fill it with corners,
// then scales the result through m_transform. The corner count is the only state stored here.
// Edits and loading both change it through setPolygonNumber(), so both register undo.
KTDE_REGISTER_ITEM(KTDEPolygon)

KTDEPolygon::KTDEPolygon() { m_polygonNumber = 3; }

std::shared_ptr<KTDEObject> KTDEPolygon::copy() const
{
    auto c = KTDEObject::copy();
    // The count is written straight to the field, past the setter, so copying registers no undo
    // step. The cast relies on KTDEObject::copy() returning a KTDEPolygon.
    static_cast<KTDEPolygon &>(*c).m_polygonNumber = m_polygonNumber;
    return c;
}

void KTDEPolygon::setPolygonNumber(qint64 n)
{
    if (n == m_polygonNumber)
        return;
    const qint64 old = m_polygonNumber;
    // Undo runs this setter again, which registers the opposite step. An unchanged count has
    // returned above and leaves no step.
    KTDEItemUndo::registerUndo<KTDEPolygon>(this, [old](KTDEPolygon &o) { o.setPolygonNumber(old); });
    m_polygonNumber = n;
    link().didChange();
}

// A square whose side does not depend on the item's size; only its top left corner follows the
// bounds.
QRectF KTDEPolygon::baseBounds() const
{
    const double s = KTDEUtil::convertPoint(45);
    return QRectF(bounds().topLeft(), QSizeF(s, s));
}

void KTDEPolygon::makePolygonPath(vp::BezierPath &path, qint64 n, QPointF origin, double radius) const
{
    QList<QPointF> pts;
    // On failure the path stays empty. On success pts must hold at least n points, since the loop
    // below indexes up to n - 1.
    if (!KTDEUtil::makePolygonPoint(pts, n, origin, radius, M_PI / 2))
        return;
    path.moveTo(pts[0]);
    for (qint64 i = 1; i < n; ++i)
        path.lineTo(pts[i]);
    path.closePath();
}

vp::BezierPath KTDEPolygon::bezierPathWithRect(const QRectF &D) const
{
    vp::BezierPath q;
    // Counts beyond the drawable range draw nothing rather than exhaust memory.
    if (m_polygonNumber >= 1 && m_polygonNumber <= kMaxPolygonNumber)
        makePolygonPath(q, m_polygonNumber, D.center(), D.width() / 2);
    return q;
}

std::optional<vp::BezierPath> KTDEPolygon::bezierPath() const
{
    const QRectF B = bounds();
    const QRectF D = baseBounds();
    vp::BezierPath q = bezierPathWithRect(D);
    m_transform.reset();
    m_transform.translate(D.x(), D.y());
    m_transform.scale(D.width() != 0 ? B.width() / D.width() : 0, D.height() != 0 ? B.height() / D.height() : 0);
    // QTransform applies the last call first: points move to the origin, are scaled, then move
    // back, so the top left corner stays fixed. With a base side of 100 and bounds of 200 by 50
    // the factors are 2 and 0.5, and the centre at offset (50, 50) lands at (100, 25).
    m_transform.translate(-D.x(), -D.y());
    vp::BezierPath out = q.transformed(m_transform);
    // The width is set after the stretch, so the scale factors do not alter it.
    return withStroke(out);
}

void KTDEPolygon::makeNaturalSize() { KTDERectangle::makeSquare(*this); }

QVariantMap KTDEPolygon::propertyListRepresentation() const
{
    QVariantMap d = KTDEPathObject::propertyListRepresentation();
    d.insert(QStringLiteral("PolygonItemPolygonNumber"), m_polygonNumber);
    return d;
}

void KTDEPolygon::loadPropertyListRepresentation(const QVariantMap &p)
{
    if (p.isEmpty())
        return;
    KTDEPathObject::loadPropertyListRepresentation(p);
    // A list without the key keeps the current count.
    if (p.contains(QStringLiteral("PolygonItemPolygonNumber")))
        setPolygonNumber(p.value(QStringLiteral("PolygonItemPolygonNumber")).toLongLong());
}

bool KTDEPolygon::validatePropertyList(const QVariantMap &p, vp::Error *error, int) const
{
    if (!KTDEPathObject::validatePropertyList(p, error))
        return false;
    if (p.contains(QStringLiteral("PolygonItemPolygonNumber"))) {
        bool ok = false;
        const qint64 n = p.value(QStringLiteral("PolygonItemPolygonNumber")).toLongLong(&ok);
        // Accepts 1 to 1000, wider than the 3 to 6 of the panel; 0 and 1001 are refused, and so is
        // a value that is no integer. A missing key is valid.
        if (!ok || n < 1 || n > kMaxPolygonNumber)
            return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("PolygonItemPolygonNumber")));
    }
    return true;
}

void KTDEPolygon::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0011")); }
