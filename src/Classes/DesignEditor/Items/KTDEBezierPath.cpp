// The free bezier path item: point list, anchor types and selection, the
// outline and bounds built from the points, rotation and scaling of the
// points, the property-list form, pen-tool creation and point editing.
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEItemUndo.h"

#include "Classes/DesignEditor/Items/KTDEBezierPathHandles.h"
#include "Classes/DesignEditor/Items/KTDEBezierPathHitTest.h"

#include "Classes/DesignEditor/Items/KTDEBezierPathUtil.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

KTDE_REGISTER_ITEM(KTDEBezierPath)

namespace {

bool isUnset(QPointF p) { return p == KTDEBezierPath::UnsetPoint; }
QRectF spanned(QPointF a, QPointF b)
{
    return QRectF(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::fabs(a.x() - b.x()), std::fabs(a.y() - b.y()));
}
bool isZeroRect(const QRectF &r) { return r.x() == 0 && r.y() == 0 && r.width() == 0 && r.height() == 0; }

} // namespace

KTDEBezierPath::KTDEBezierPath() { setHandles(std::make_unique<KTDEBezierPathHandles>(*this)); }

std::shared_ptr<KTDEBezierPath> KTDEBezierPath::initWithPath(const vp::BezierPath &path)
{
    auto b = std::make_shared<KTDEBezierPath>();
    b->prv_importPointsFromPath(path);
    b->m_pen.extending = false;
    return b;
}

std::shared_ptr<KTDEBezierPath> KTDEBezierPath::initWithKTDEPath(const KTDEPathObject &shape)
{
    const std::optional<vp::BezierPath> outline = shape.bezierPath();
    auto b = std::make_shared<KTDEBezierPath>();
    QVariantMap plist = shape.propertyListRepresentation();
    plist.remove(QStringLiteral("BezierPath"));
    plist.remove(QStringLiteral("CustomHandle"));
    b->loadPropertyListRepresentation(plist);
    b->m_selection.stored().clear();
    if (outline)
        b->prv_importPointsFromPath(*outline);
    b->m_pen.extending = false;
    b->setDocument(shape.document());
    return b;
}

std::shared_ptr<KTDEObject> KTDEBezierPath::copy() const
{
    auto c = KTDEObject::copy();
    auto &b = static_cast<KTDEBezierPath &>(*c);
    b.m_points = m_points;
    b.m_isPathClosed = m_isPathClosed;
    b.m_anchors.storedTypes() = m_anchors.storedTypes();
    b.m_pen.extending = false;
    b.geometry().setAngle(angle());
    return c;
}

double KTDEBezierPath::viewScale() const { return drawingScale(); }

// ---------------------------------------------------------------- points and types

void KTDEBezierPath::setPointsUndoable(const QList<QPointF> &points, bool undoable)
{
    if (undoable) {
        const QList<QPointF> old = m_points;
        KTDEItemUndo::registerUndo<KTDEBezierPath>(this, [old](KTDEBezierPath &o) { o.setPoints(old); });
    }
    m_points = points;
    didChange();
}

void KTDEBezierPath::setPathClosed(bool on)
{
    if (on == m_isPathClosed)
        return;
    KTDEItemUndo::registerUndo<KTDEBezierPath>(this, [old = !on](KTDEBezierPath &o) { o.setPathClosed(old); });
    m_isPathClosed = on;
    didChange();
}

QList<QPointF> KTDEBezierPath::transformPointsWithAffine(const QList<QPointF> &points, const QTransform &t)
{
    QList<QPointF> out;
    out.reserve(points.size());
    for (const QPointF &p : points)
        out << (isUnset(p) ? p : t.map(p));
    return out;
}

QList<QPointF> KTDEBezierPath::prv_rotateControlPointsByDegree(double degrees) const
{
    return transformPointsWithAffine(m_points, KTDEGeometry::affineForRotationByAngleCenter(degrees, geometry().center()));
}

void KTDEBezierPath::setAngle(double degrees)
{
    const double old = angle();
    KTDEObject::setAngle(degrees);
    const double now = angle();
    if (now != old)
        m_points = prv_rotateControlPointsByDegree(now - old);
}

// ---------------------------------------------------------------- primitives

void KTDEBezierPath::prv_replacePointAtIndex(QPointF p, qsizetype i)
{
    if (i < 0 || i >= m_points.size())
        return;
    const QPointF old = m_points[i];
    KTDEItemUndo::registerUndo<KTDEBezierPath>(this, [old, i](KTDEBezierPath &o) { o.prv_replacePointAtIndex(old, i); });
    m_points[i] = p;
}

void KTDEBezierPath::prv_removePointAtIndex(qsizetype i)
{
    if (i < 0 || i >= m_points.size())
        return;
    const QPointF old = m_points[i];
    KTDEItemUndo::registerUndo<KTDEBezierPath>(this, [old, i](KTDEBezierPath &o) { o.prv_insertPointAtIndex(old, i); });
    m_points.removeAt(i);
}

void KTDEBezierPath::prv_insertPointAtIndex(QPointF p, qsizetype i)
{
    i = std::clamp<qsizetype>(i, 0, m_points.size());
    KTDEItemUndo::registerUndo<KTDEBezierPath>(this, [i](KTDEBezierPath &o) { o.prv_removePointAtIndex(i); });
    m_points.insert(i, p);
}

void KTDEBezierPath::prv_removePointsInRange(qsizetype from, qsizetype count)
{
    for (qsizetype i = from + count - 1; i >= from; --i)
        prv_removePointAtIndex(i);
}

void KTDEBezierPath::prv_setLastControlPoint(QPointF p)
{
    if (p == m_pen.lastControlPoint)
        return;
    const QPointF old = m_pen.lastControlPoint;
    KTDEItemUndo::registerUndo<KTDEBezierPath>(this, [old](KTDEBezierPath &o) { o.prv_setLastControlPoint(old); });
    m_pen.lastControlPoint = p;
}

bool KTDEBezierPath::isLineSegment() const
{
    return m_points.size() == 4 && m_points[0] == m_points[1] && m_points[2] == m_points[3];
}

qsizetype KTDEBezierPath::indexOfPoint(QPointF p) const
{
    for (qsizetype i = 0; i < m_points.size(); ++i)
        if (m_points[i] == p)
            return i;
    return -1;
}

void KTDEBezierPath::appendAnchorPoint(QPointF a, QPointF c1, QPointF c2)
{
    if (m_pen.fromEnd) {
        if (isUnset(c1))
            c1 = a;
        if (isUnset(c2))
            c2 = a;
        m_points << c1 << c2 << a;
        KTDEItemUndo::registerUndo<KTDEBezierPath>(this, [](KTDEBezierPath &o) {
            o.removeAnchorPointAtIndex(o.indexOfLastAnchorPoint());
        });
    } else {
        appendAnchorPointIntoFirst(a, c1, c2);
        if (m_pen.startedIndex != -1)
            m_pen.startedIndex += 3;
        KTDEItemUndo::registerUndo<KTDEBezierPath>(this, [](KTDEBezierPath &o) { o.removeAnchorPointAtIndex(0); });
    }
    didChange();
}

void KTDEBezierPath::appendAnchorPointIntoFirst(QPointF a, QPointF c1, QPointF c2)
{
    m_points.prepend(c1);
    m_points.prepend(c2);
    m_points.prepend(a);
}

void KTDEBezierPath::movePointAtIndexToPoint(qsizetype i, QPointF p)
{
    if (i < 0 || i >= m_points.size())
        return;
    const QPointF old = m_points[i];
    KTDEItemUndo::registerUndo<KTDEBezierPath>(this, [old, i](KTDEBezierPath &o) { o.movePointAtIndexToPoint(i, old); });
    m_points[i] = p;
    didChange();
}

void KTDEBezierPath::removeAnchorPointAtIndex(qsizetype i)
{
    const qsizetype n = numberOfAnchorPoint();
    if ((!m_isPathClosed && n < 3) || (m_isPathClosed && n <= 3)) {
        removeSelf();
        return;
    }
    if (!isAnchorPoint(i) || i >= m_points.size())
        return;
    m_selection.remove(i);
    m_anchors.removeTypeAt(i / 3);
    const qsizetype L = m_points.size() - 1;
    if (i != 0 && i != L) {
        prv_removePointsInRange(i - 1, 3);
    } else if (m_isPathClosed) {
        prv_replacePointAtIndex(m_points[3], L);
        prv_replacePointAtIndex(m_points[2], L - 1);
        prv_removePointsInRange(0, 3);
    } else if (i == L) {
        prv_removePointsInRange(L - 2, 3);
    } else {
        prv_removePointsInRange(0, 3);
    }
    if (m_isPathClosed && numberOfAnchorPoint() == 3 && m_points[0] == m_points[1] && m_points[2] == m_points[3]) {
        prv_removePointsInRange(m_points.size() - 3, 3);
        setPathClosed(false);
    }
    if (isLineSegment())
        prv_refreshLineSegmentBounds();
    didChange();
}

void KTDEBezierPath::moveSelectedPointByPoint(QPointF d)
{
    if (m_selection.stored().isEmpty()) {
        moveBy(d);
        return;
    }
    for (qsizetype i : m_selection.indexes())
        prv_movePointAtIndexDiffSize(i, d);
    prv_refreshBounds();
}

void KTDEBezierPath::prv_movePointAtIndexDiffSize(qsizetype i, QPointF d)
{
    const qsizetype L = m_points.size() - 1;
    movePointAtIndexBySize(i, d);
    if (!m_isPathClosed || (i != 0 && i != L)) {
        if (i > 0)
            movePointAtIndexBySize(i - 1, d);
        if (i < L)
            movePointAtIndexBySize(i + 1, d);
    } else if (i == 0) {
        movePointAtIndexBySize(L, d);
        movePointAtIndexBySize(1, d);
        movePointAtIndexBySize(L - 1, d);
    }
}

// ---------------------------------------------------------------- outline and bounds

std::optional<vp::BezierPath> KTDEBezierPath::origBezierPath() const
{
    if (numberOfAnchorPoint() < 2)
        return std::nullopt;
    vp::BezierPath p;
    if (isLineSegment()) {
        p.moveTo(m_points[0]);
        p.lineTo(m_points[3]);
    } else {
        p.moveTo(m_points[0]);
        const qsizetype n = numberOfAnchorPoint();
        for (qsizetype k = 0; k + 1 < n; ++k) {
            const QPointF S = m_points[3 * k], E = m_points[3 * k + 3];
            QPointF c1 = m_points[3 * k + 1], c2 = m_points[3 * k + 2];
            if (isUnset(c1))
                c1 = S;
            if (isUnset(c2))
                c2 = E;
            if (c1 == S && c2 == E)
                p.lineTo(E);
            else
                p.curveTo(E, c1, c2);
        }
        if (m_isPathClosed)
            p.closePath();
    }
    p.setLineWidth(style().strokeLineWidth());
    return p;
}

std::optional<vp::BezierPath> KTDEBezierPath::bezierPathForDraw() const
{
    const std::optional<vp::BezierPath> p = origBezierPath();
    if (!p)
        return std::nullopt;
    vp::BezierPath b = KTDEBezierPathUtil::breakPathCount(*p, 10);
    b.setLineWidth(style().strokeLineWidth());
    return b;
}

void KTDEBezierPath::prv_refreshBounds()
{
    if (isLineSegment() && !m_pen.extending) {
        prv_refreshLineSegmentBounds();
        return;
    }
    const std::optional<vp::BezierPath> P = origBezierPath();
    if (!P || P->isEmpty())
        return;
    const double a = angle();
    const QRectF B = P->bounds();
    const vp::BezierPath Q = P->rotated(a, B.center());
    const QRectF QB = Q.bounds();
    const QPointF C = QB.center();
    const QPointF first = Q.elementAt(0).points[0];
    const QPointF E = KTDEGeometry::affineForRotationByAngleCenter(a, C).map(first);
    const QPointF origin = m_points[0] + (C - E) - QPointF(QB.width() / 2, QB.height() / 2);
    setBounds(QRectF(origin, QB.size()));
}

void KTDEBezierPath::prv_rotateLineAngle(double degrees)
{
    const double old = geometry().angle();
    KTDEItemUndo::registerUndo<KTDEBezierPath>(this, [old](KTDEBezierPath &o) { o.prv_rotateLineAngle(old); });
    geometry().setAngle(degrees);
}

void KTDEBezierPath::prv_refreshLineSegmentBounds()
{
    if (!isLineSegment())
        return;
    const QPointF P0 = m_points[0], P3 = m_points[3];
    const QPointF M = (P0 + P3) / 2.0;
    const double d = KTDEGeometry::distanceFromTo(P0, P3);
    prv_rotateLineAngle(std::fmod(360 - KTDEGeometry::relativeAngleCenter(P3, P0), 360));
    const QRectF old = geometry().bounds();
    KTDEItemUndo::registerUndo<KTDEBezierPath>(this, [old](KTDEBezierPath &o) { o.geometry().setBounds(old); });
    setBounds(QRectF(M.x() - d / 2, M.y(), d, 0));
}

void KTDEBezierPath::prv_importLineItem()
{
    if (!isLineSegment())
        return;
    const QList<QPointF> aside = m_points;
    KTDEItemUndo::registerUndo<KTDEBezierPath>(this, [aside](KTDEBezierPath &o) { o.m_points = aside; });
    const QPointF P0 = m_points[0], P3 = m_points[3];
    const double d = KTDEGeometry::distanceFromTo(P0, P3);
    const QPointF c = geometry().center();
    setBoundsRotation(std::fmod(360 - KTDEGeometry::relativeAngleCenter(P0, P3) + 45, 360));
    const double side = d / 1.4142135623730951;
    setBounds(QRectF(c.x() - side / 2, c.y() - side / 2, side, side));
    setPoints(aside);
}

void KTDEBezierPath::prv_importPointsFromPath(const vp::BezierPath &path)
{
    if (path.isEmpty())
        return;
    QList<QPointF> pts;
    QList<qint64> types;
    QPointF cur, start;
    bool straightIn = true;
    bool closed = false;
    for (const vp::BezierPath::Element &e : path.elements()) {
        if (closed)
            break;
        switch (e.type) {
        case vp::BezierPath::ElementType::Move:
            pts << e.points[0];
            start = cur = e.points[0];
            straightIn = true;
            break;
        case vp::BezierPath::ElementType::Line: {
            const QPointF p = e.points[0];
            if (p == cur)
                break;
            pts << cur << p << p;
            types << (straightIn ? 3 : 2);
            cur = p;
            straightIn = true;
            break;
        }
        case vp::BezierPath::ElementType::Curve: {
            const QPointF c1 = e.points[0], c2 = e.points[1], p = e.points[2];
            if (cur == c1 && c1 == c2 && c2 == p)
                break;
            pts << c1 << c2 << p;
            types << ((straightIn && c1 == cur) ? 3 : 2);
            straightIn = c2 == p;
            cur = p;
            break;
        }
        case vp::BezierPath::ElementType::Close:
            if (start != cur && !pts.isEmpty())
                pts << cur << pts[0] << pts[0];
            closed = true;
            types << (straightIn ? 3 : 2);
            if (types.last() == 2 && !types.isEmpty())
                types[0] = 2;
            break;
        }
    }
    if (!closed)
        types << (straightIn ? 3 : 2);
    m_isPathClosed = closed;
    m_anchors.storedTypes() = types;
    setPoints(pts);
    setPoints(prv_rotateControlPointsByDegree(angle()));
    prv_refreshBounds();
}

QRectF KTDEBezierPath::prv_inCreatingBounds() const
{
    if (m_points.size() >= 2)
        return QRectF(0, 0, 1, 1);
    if (m_points.isEmpty())
        return QRectF();
    const QPointF p0 = m_points[0];
    if (isUnset(m_pen.lastControlPoint))
        return QRectF(p0.x() - 3, p0.y() - 3, 6, 6);
    return spanned(p0, m_pen.lastControlPoint);
}

QRectF KTDEBezierPath::outerBounds() const
{
    if (m_points.isEmpty())
        return QRectF();
    if (m_points.size() <= 2)
        return prv_inCreatingBounds();
    return KTDEObject::outerBounds();
}

QRectF KTDEBezierPath::rulerBounds() const
{
    if (numberOfAnchorPoint() == 0)
        return QRectF();
    if (isLineSegment()) {
        const std::optional<vp::BezierPath> p = origBezierPath();
        return p ? p->bounds() : QRectF();
    }
    return outerBounds();
}

QRectF KTDEBezierPath::drawingBounds() const
{
    if (m_points.isEmpty())
        return QRectF();
    if (m_points.size() <= 2)
        return prv_inCreatingBounds().adjusted(-50, -50, 50, 50);
    double m = 53;
    if (drawsStroke()) {
        const double h = style().strokeLineWidth() / 2 + 1;
        m = h > 3 ? 50 + 11.5 * h : 53;
    }
    const QRectF grown = bounds().adjusted(-m, -m, m, m);
    const QRectF R = geometry().rotateRect(grown).boundingRect();
    if (!m_pen.creating && !isEditing())
        return R;
    const std::optional<vp::BezierPath> outline = origBezierPath();
    QRectF C = outline ? outline->controlPointBounds() : QRectF();
    if (!(C.width() > 0))
        C.setWidth(1);
    if (!(C.height() > 0))
        C.setHeight(1);
    const QRectF L = isUnset(m_pen.lastControlPoint)
                         ? bounds()
                         : QRectF(m_pen.lastControlPoint.x() - 3, m_pen.lastControlPoint.y() - 3, 7, 7);
    QRectF G;
    if (numberOfAnchorPoint() >= 2) {
        G = C.united(L).adjusted(-m, -m, m, m);
    } else {
        G = QRectF(m_points[0], QSizeF(7, 7)).united(L).adjusted(-m, -m, m, m);
        G = G.adjusted(-G.width(), -G.height(), G.width(), G.height());
    }
    return R.united(G);
}

QVariantMap KTDEBezierPath::propertyListRepresentation() const
{
    QVariantMap d = KTDEPathObject::propertyListRepresentation();
    QVariantList pts;
    for (const QPointF &p : m_points)
        pts << KTDEObjectPlist::pointToString(p);
    d.insert(QStringLiteral("BezierPoints"), pts);
    d.insert(QStringLiteral("BezierIsPathClosed"), m_isPathClosed);
    QVariantList types;
    for (qint64 t : m_anchors.storedTypes())
        types << t;
    d.insert(QStringLiteral("BezierPathAnchorPointTypes"), types);
    return d;
}

bool KTDEBezierPath::validatePropertyList(const QVariantMap &p, vp::Error *error, int) const
{
    if (!KTDEPathObject::validatePropertyList(p, error))
        return false;
    const QVariantList pts = p.value(QStringLiteral("BezierPoints")).toList();
    if (pts.size() > KTDEObjectPlist::kMaxPoints || (!pts.isEmpty() && (pts.size() - 1) % 3 != 0))
        return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("BezierPoints")));
    for (const QVariant &v : pts)
        if (!KTDEObjectPlist::pointFromString(v.toString()) && v.toString() != QStringLiteral("{-9999, -9999}"))
            return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("BezierPoints")));
    const QVariantList types = p.value(QStringLiteral("BezierPathAnchorPointTypes")).toList();
    if (types.size() > pts.size() / 3 + 2)
        return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("BezierPathAnchorPointTypes")));
    return true;
}

void KTDEBezierPath::loadPropertyListRepresentation(const QVariantMap &p)
{
    m_pen.extending = false;
    KTDEPathObject::loadPropertyListRepresentation(p);
    if (p.contains(QStringLiteral("BezierPoints"))) {
        const QVariantList raw = p.value(QStringLiteral("BezierPoints")).toList();
        QList<QPointF> pts;
        bool ok = raw.size() <= KTDEObjectPlist::kMaxPoints && (raw.isEmpty() || (raw.size() - 1) % 3 == 0);
        for (const QVariant &v : raw) {
            if (!ok)
                break;
            if (auto q = KTDEObjectPlist::pointFromString(v.toString()))
                pts << *q;
            else
                ok = false;
        }
        if (ok)
            setPoints(pts);
    }
    if (p.contains(QStringLiteral("BezierIsPathClosed")))
        m_isPathClosed = p.value(QStringLiteral("BezierIsPathClosed")).toBool();
    if (p.contains(QStringLiteral("BezierPathAnchorPointTypes"))) {
        QList<qint64> t;
        for (const QVariant &v : p.value(QStringLiteral("BezierPathAnchorPointTypes")).toList())
            t << v.toLongLong();
        m_anchors.storedTypes() = t;
    }
    if (numberOfAnchorPoint() >= 1)
        m_selection.stored().insert(m_isPathClosed ? 0 : indexOfLastAnchorPoint());
}

void KTDEBezierPath::setValueInMM(KTDEMMField field, double mm)
{
    if (field != KTDEMMField::Width && field != KTDEMMField::Height) {
        KTDEObject::setValueInMM(field, mm);
        return;
    }
    const QRectF B0 = bounds();
    const QPointF C0 = geometry().center();
    KTDEObject::setValueInMM(field, mm);
    const QRectF B1 = bounds();
    const double sx = B0.width() != 0 ? B1.width() / B0.width() : 1;
    const double sy = B0.height() != 0 ? B1.height() / B0.height() : 1;
    setPoints(scaleControlPointsBy(sx, sy, C0));
}

double KTDEBezierPath::valueInMM(KTDEMMField field) const
{
    if (field != KTDEMMField::Height)
        return KTDEObject::valueInMM(field);
    if (isLineSegment())
        return double(0.4f);
    return std::max(KTDEObject::valueInMM(field), double(0.4f));
}

QList<QPointF> KTDEBezierPath::scaleControlPointsBy(double sx, double sy, QPointF C0) const
{
    const QPointF C1 = geometry().center();
    const double a = angle();
    // R(θ) in the platform's sense turns from x towards y.
    QTransform t;
    t.translate(C1.x(), C1.y());
    t.rotate(-a);
    t.scale(sx, sy);
    t.rotate(a);
    t.translate(-C0.x(), -C0.y());
    return transformPointsWithAffine(m_points, t);
}

// ---------------------------------------------------------------- drawing

void KTDEBezierPath::drawInView(QPainter &p, KTDEDesignViewInterface *view, bool selected)
{
    KTDEPathObject::drawItem(p, view, selected);
}

// ---------------------------------------------------------------- pen tool

bool KTDEBezierPath::createWithEvent(const KTDEEvent &, KTDEDesignViewInterface *)
{
    m_pen.creating = true;
    return true;
}

void KTDEBezierPath::startEditingWithEvent(const KTDEEvent *e, KTDEDesignViewInterface *view)
{
    KTDEObject::startEditingWithEvent(e, view);
    if (view) {
        view->setEditingGraphic(this, nullptr);
        view->startPenToolWithItem(this);
        view->setNeedsDisplayInRect(drawingBounds());
    }
}

void KTDEBezierPath::endEditingInView(KTDEDesignViewInterface *view)
{
    vp::UndoManager *um = undoManager();
    const bool single = numberOfAnchorPoint() == 1;
    if (single && um)
        um->disableUndoRegistration();
    const QRectF D = drawingBounds();
    KTDEObject::endEditingInView(view);
    if (m_pen.creating) {
        m_pen.creating = false;
        selectLastAnchorPoint();
    }
    if (view) {
        view->setNeedsDisplayInRect(D.united(drawingBounds()));
        view->endPenTool();
    }
    m_pen.extending = false;
    m_pen.lastControlPoint = UnsetPoint;
    if (single) {
        auto keep = weak_from_this().lock();
        if (KTDEDocument *d = document())
            d->removeGraphic(this);
        if (um)
            um->enableUndoRegistration();
        return;
    }
    if (isLineSegment()) {
        KTDEItemUndo::registerUndo<KTDEBezierPath>(this, [](KTDEBezierPath &o) { o.prv_refreshLineSegmentBounds(); });
        prv_refreshLineSegmentBounds();
    }
}

void KTDEBezierPath::selectLastAnchorPoint()
{
    if (numberOfAnchorPoint() < 1)
        return;
    m_selection.stored() = QSet<qsizetype>{m_isPathClosed ? 0 : indexOfLastAnchorPoint()};
}

bool KTDEBezierPath::appendAnchorPointWithEvent(const KTDEEvent &e, KTDEDesignViewInterface *V, bool isLast)
{
    const QPointF L = e.location;
    startBoundsManipulation();
    const bool rulers = V && V->hasRuler();
    if (rulers)
        V->beginEchoingMoveToRulers(rulerBounds());
    QRectF redraw(L, QSizeF(1, 1));
    auto finishNothing = [&]() {
        if (rulers)
            V->stopEchoingMoveToRulers();
        stopBoundsManipulation();
        return false;
    };
    if (e.type == KTDEEvent::LeftMouseDragged) {
        redraw = drawingBounds();
        if (!m_points.isEmpty()) {
            const qsizetype last = m_points.size() - 1;
            const qsizetype o = m_pen.fromEnd ? last : 0;
            const QPointF A = m_points[o];
            if (m_isPathClosed && m_points.size() > 2) {
                if (o == last)
                    m_points[1] = L;
                else
                    m_points[m_points.size() - 2] = L;
            }
            const QPointF mirror = 2 * A - L;
            if (o != 0)
                m_points[o - 1] = mirror;
            else if (!m_pen.fromEnd && m_points.size() > 1)
                m_points[1] = mirror;
            m_pen.lastControlPoint = L;
            const qsizetype k = o / 3;
            if (k < m_anchors.storedTypes().size())
                m_anchors.storedTypes()[k] = AnchorSmooth;
            if (m_isPathClosed) {
                const qsizetype other = o != 0 ? 0 : m_anchors.storedTypes().size() - 1;
                if (other >= 0 && other < m_anchors.storedTypes().size())
                    m_anchors.storedTypes()[other] = AnchorSmooth;
            }
        }
    } else if (e.type == KTDEEvent::LeftMouseDown && e.clickCount == 1) {
        const qsizetype h = KTDEBezierPathHitTest::pointUnderPoint(*this, L);
        if (h >= 0 && ((m_pen.fromEnd && h == indexOfLastAnchorPoint()) || (!m_pen.fromEnd && h == 0)))
            return finishNothing();
        if (m_points.isEmpty()) {
            appendFirstAnchorPoint(L);
            m_anchors.storedTypes().append(AnchorNoControlPoint);
        } else {
            if (m_pen.startedIndex != -1 && KTDEBezierPathHitTest::pointUnderPoint(*this, L) == m_pen.startedIndex)
                return finishNothing();
            const qsizetype otherIndex = m_pen.fromEnd ? 0 : indexOfLastAnchorPoint();
            const qint64 expected = m_pen.fromEnd ? PointTypeFirstAnchor : PointTypeLastAnchor;
            const QPointF O = m_points[otherIndex];
            const qint64 tO = m_anchors.typeAt(otherIndex / 3);
            if (KTDEBezierPathHitTest::pointTypeOn(*this, L) == expected) {
                if (numberOfAnchorPoint() < 2)
                    return finishNothing();
                if (isUnset(m_pen.lastControlPoint))
                    m_pen.lastControlPoint = O;
                appendAnchorPoint(O, m_pen.lastControlPoint, O);
                m_isPathClosed = true;
                if (m_pen.fromEnd)
                    m_anchors.storedTypes().append(tO);
                else
                    m_anchors.storedTypes().prepend(tO);
            } else {
                const QPointF pending = m_pen.lastControlPoint;
                appendAnchorPoint(L, pending, L);
                if (m_pen.fromEnd) {
                    m_anchors.storedTypes().append(AnchorNoControlPoint);
                } else {
                    const bool untouched = m_points.size() > 3 && pending == m_points[3];
                    m_anchors.storedTypes().prepend(untouched || isUnset(pending) ? AnchorNoControlPoint : AnchorSmooth);
                }
            }
        }
        m_pen.lastControlPoint = L;
        if (V)
            V->setNeedsDisplayInRect(redraw.united(drawingBounds()));
        redraw = drawingBounds();
        // The drag that follows the press pulls the new point's control
        // handles; a closed path ends its editing once the button goes up.
        const bool dragFollows = V && V->trackItemDrag(this, [this, V, isLast](const KTDEEvent &next) {
            appendAnchorPointWithEvent(next, V, isLast);
            if (next.type != KTDEEvent::LeftMouseUp)
                return true;
            prv_endEditingIfClosed(V);
            return false;
        });
        if (!dragFollows)
            prv_endEditingIfClosed(V);
    }
    prv_refreshBounds();
    if (V)
        V->setNeedsDisplayInRect(redraw.united(drawingBounds()));
    if (rulers) {
        V->continueEchoingMoveToRulers(rulerBounds());
        V->stopEchoingMoveToRulers();
    }
    stopBoundsManipulation();
    return !isZeroRect(bounds());
}

void KTDEBezierPath::prv_endEditingIfClosed(KTDEDesignViewInterface *V)
{
    if (!m_isPathClosed)
        return;
    m_pen.extending = false;
    if (V)
        V->endEditing();
    else
        endEditingInView(nullptr);
}

bool KTDEBezierPath::canRotateByMouse(QPointF p) const { return !KTDEBezierPathHitTest::isPointTypePoint(*this, p); }

bool KTDEBezierPath::hitTest(QPointF point, bool selected) const
{
    const bool flag = (isEditing() && !m_pen.extending) ? true : selected;
    if (KTDEPathObject::hitTest(point, flag))
        return true;
    return flag && KTDEBezierPathHitTest::pointTypeOn(*this, point) != PointTypeNone;
}

void KTDEBezierPath::moveBy(QPointF d)
{
    if (!state().isPrinting() && !capabilities().movable)
        return;
    setBounds(bounds().translated(d));
    setPoints(prv_moveControlPointsBy(d));
}

void KTDEBezierPath::moveByKeyBoard(QPointF d)
{
    if (isEditing()) {
        moveSelectedPointByPoint(d);
        KTDEItemUndo::setNeedsDisplayWithUndo(*this);
    } else {
        moveBy(d);
    }
}

QList<QPointF> KTDEBezierPath::prv_moveControlPointsBy(QPointF d) const
{
    QTransform t;
    t.translate(d.x(), d.y());
    return transformPointsWithAffine(m_points, t);
}

// ---------------------------------------------------------------- point editing

// The state of one drag of a point or a control handle, from the press on.
struct KTDEBezierPath::PointDrag {
    qsizetype index = -1;     // the pressed point
    qsizetype owner = -1;     // the anchor of a pressed control handle
    qsizetype opposite = -1;  // the other handle of that anchor
    QPointF start, current, previous;
    QRectF redraw;
    bool rulers = false;
};

// One event of the drag (none: the drag ends without more events). Answers
// whether the drag goes on.
bool KTDEBezierPath::prv_pointDragStep(PointDrag &d, const KTDEEvent *ev, KTDEDesignViewInterface *V)
{
    const qsizetype i = d.index;
    const qsizetype last = m_points.size() - 1;
    if (i < 0 || i > last) {
        stopBoundsManipulation();
        return false;
    }
    const bool up = !ev || ev->type == KTDEEvent::LeftMouseUp;
    if (ev && V)
        V->autoscroll(*ev);
    if (ev && up && ev->clickCount > 0 && ev->clickCount % 2 == 0 && isAnchorPoint(i)) {
        if (!m_isPathClosed && (i == 0 || i == last)) {
            if (i == 0) {
                m_pen.fromEnd = false;
                m_pen.lastControlPoint = m_points[0];
            } else {
                m_pen.fromEnd = true;
                if (isUnset(m_pen.lastControlPoint))
                    m_pen.lastControlPoint = m_points[last];
            }
            m_pen.startedIndex = i;
            m_pen.extending = true;
            if (V)
                V->setNeedsDisplay();
            didChange();
            if (V)
                V->startPenToolWithItem(this);
        } else {
            m_anchors.toggleTypeAt(i / 3);
            prv_refreshBounds();
            if (V)
                V->setNeedsDisplayInRect(d.redraw.united(drawingBounds()));
        }
        stopBoundsManipulation();
        return false;
    }
    if (ev && ev->type == KTDEEvent::LeftMouseDragged) {
        const QPointF q = ev->location;
        const QPointF p0 = d.start;
        const double t = 3 / viewScale();
        const double dist = KTDEGeometry::distanceFromTo(p0, q);
        // Small moves from the press point do not count yet.
        if (d.current == p0 && dist < t)
            return true;
        QPointF c = dist >= t ? q : p0;
        if (ev->shift()) {
            const QPointF C = isAnchorPoint(i) ? p0 : m_points[d.owner];
            const double r = KTDEGeometry::distanceFromTo(c, C);
            const double a = KTDEGeometry::roundAngleWithUnit(KTDEGeometry::relativeAngleCenter(c, C), 45);
            c = C + r * QPointF(std::cos(a * M_PI / 180), std::sin(a * M_PI / 180));
        }
        d.current = c;
        if (isAnchorPoint(i)) {
            moveSelectedPointByPoint(c - d.previous);
        } else {
            const qsizetype k = d.owner / 3;
            if (ev->command())
                m_anchors.setTypeAt(AnchorCorner, k);
            else if (ev->option())
                m_anchors.setTypeAt(AnchorSmooth, k);
            const bool hasOpposite = d.opposite >= 0 && (m_isPathClosed || (i != 1 && i != last - 1));
            if (m_anchors.typeAt(k) == AnchorSmooth && hasOpposite) {
                const QPointF o = m_points[d.owner];
                if (ev->option()) {
                    movePointAtIndexToPoint(d.opposite, 2 * o - c);
                } else {
                    const double beta = KTDEGeometry::angleFromToCenter(m_points[i], c, o);
                    movePointAtIndexToPoint(
                        d.opposite, KTDEGeometry::affineForRotationByAngleCenter(beta, o).map(m_points[d.opposite]));
                }
            }
            movePointAtIndexToPoint(i, c);
        }
    }
    prv_refreshBounds();
    if (V) {
        V->setNeedsDisplayInRect(d.redraw.united(drawingBounds()));
        if (d.rulers)
            V->continueEchoingMoveToRulers(rulerBounds());
    }
    d.redraw = drawingBounds();
    if (up) {
        stopBoundsManipulation();
        return false;
    }
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(GraphicsDidModifiedInPenToolModeNotification), V);
    d.previous = d.current;
    return true;
}


bool KTDEBezierPath::editWithEvent(const KTDEEvent &e, KTDEDesignViewInterface *V)
{
    const QPointF L = e.location;
    qsizetype i = KTDEBezierPathHitTest::isPointTypePoint(*this, L) ? KTDEBezierPathHitTest::pointUnderPoint(*this, L) : -1;
    const bool rulers = V && V->hasRuler();
    KTDEItemUndo::registerUndo<KTDEBezierPath>(this, [](KTDEBezierPath &o) { KTDEItemUndo::setNeedsDisplayWithUndo(o); });
    if (m_pen.extending)
        return appendAnchorPointWithEvent(e, V, m_pen.fromEnd);
    if (i < 0 && e.option() && KTDEBezierPathHitTest::hitTestForCurve(*this, L)) {
        i = prv_splitCurveAtPoint(L, V);
        if (i < 0)
            return false;
    }
    if (i < 0) {
        if (e.command() && V)
            V->rotateByEvent(e);
        if (const qint64 knob = handles().knobUnderPoint(L)) {
            if (V)
                V->trackKnobOfGraphicWithEvent(knob, this, e);
            return true;
        }
        if (e.clickCount >= 2) {
            if (V)
                V->endEditing();
            else
                endEditingInView(nullptr);
            return true;
        }
        return false;
    }
    if (isAnchorPoint(i)) {
        if (e.shift() || e.command()) {
            if (m_selection.stored().contains(i))
                m_selection.remove(i);
            else
                m_selection.append(i);
        } else if (!m_selection.stored().contains(i)) {
            m_selection.setSelectedPointIndex(i);
        }
    } else if (m_selection.stored().isEmpty()) {
        return false;
    }
    // The drag: the canvas hands its events to prv_pointDragStep.
    auto d = std::make_shared<PointDrag>();
    d->index = i;
    d->redraw = drawingBounds();
    d->rulers = rulers;
    startBoundsManipulation();
    if (V)
        V->autoscroll(e);
    d->start = L;
    d->current = d->previous = L;
    const qsizetype last = m_points.size() - 1;
    if (!isAnchorPoint(i)) {
        if (i % 3 == 1) {
            d->owner = i - 1;
            d->opposite = d->owner == 0 ? (m_isPathClosed ? last - 1 : -1) : i - 2;
        } else {
            if (m_isPathClosed && i + 1 == last) {
                d->owner = 0;
                d->opposite = 1;
            } else {
                d->owner = i + 1;
                d->opposite = i + 2 <= last ? i + 2 : -1;
            }
        }
    }
    const bool dragFollows =
        V && V->trackItemDrag(this, [this, V, d](const KTDEEvent &ev) { return prv_pointDragStep(*d, &ev, V); });
    if (!dragFollows)
        prv_pointDragStep(*d, nullptr, V);
    return true;
}

qsizetype KTDEBezierPath::prv_splitCurveAtPoint(QPointF p, KTDEDesignViewInterface *V)
{
    if (isLineSegment())
        prv_importLineItem();
    const std::optional<vp::BezierPath> outline = origBezierPath();
    if (!outline)
        return -1;
    std::array<QPointF, 4> left, right;
    int k = 0;
    if (!KTDEBezierPathUtil::splitPathAt(*outline, p, left, right, &k, 3 / KTDEItemDrawing::drawingScaleWithView(V)))
        return -1;
    if (3 * k > indexOfLastAnchorPoint())
        return -1;
    const QRectF D = drawingBounds();
    AnchorRecord A = m_anchors.anchorAt(k - 1);
    AnchorRecord N = m_anchors.nextAnchorAt(k - 1);
    const bool curve = A.leaving != A.anchor || N.entering != N.anchor;
    const QPointF S = left[3];
    AnchorRecord rec;
    qint64 type;
    if (curve) {
        A.leaving = left[1];
        N.entering = right[2];
        m_anchors.replaceAnchorAt(A, k - 1);
        m_anchors.replaceAnchorAt(N, k);
        rec = {S, left[2], right[1]};
        type = AnchorSmooth;
    } else {
        rec = {S, S, S};
        type = AnchorNoControlPoint;
    }
    m_anchors.insertAnchorAtWithType(rec, k, type);
    m_selection.setSelectedPointIndex(3 * k);
    if (V)
        V->setNeedsDisplayInRect(D.united(drawingBounds()));
    didChange();
    return 3 * k;
}

void KTDEBezierPath::prv_deleteSelectedAnchorsInView(KTDEDesignViewInterface *V)
{
    if (!capabilities().deletable)
        return;
    KTDEItemUndo::registerUndo<KTDEBezierPath>(this, [](KTDEBezierPath &o) { KTDEItemUndo::setNeedsDisplayWithUndo(o); });
    const QRectF D = drawingBounds();
    QList<qsizetype> sel = m_selection.indexes();
    std::reverse(sel.begin(), sel.end());
    auto keep = weak_from_this().lock();
    for (qsizetype i : sel)
        removeAnchorPointAtIndex(i);
    m_selection.clear();
    prv_refreshBounds();
    if (V)
        V->setNeedsDisplayInRect(D.united(drawingBounds()));
}

void KTDEBezierPath::deleteForEditingInViewIsCut(KTDEDesignViewInterface *V, bool isCut)
{
    if (isCut) {
        auto keep = weak_from_this().lock();
        if (KTDEDocument *d = document())
            d->removeGraphic(this);
    } else {
        prv_deleteSelectedAnchorsInView(V);
    }
}

qint64 KTDEBezierPath::resizeByMovingKnob(qint64 knob, QPointF point, bool fixedRatio)
{
    if (isLineSegment())
        return resizeLineByMovingKnob(knob, point, fixedRatio);
    const QRectF B0 = bounds();
    const QPointF C0 = geometry().center();
    const qint64 k = KTDEObject::resizeByMovingKnob(knob, point, fixedRatio);
    const QRectF B1 = bounds();
    const double sx = B0.width() > 0 ? B1.width() / B0.width() : 1;
    const double sy = B0.height() > 0 ? B1.height() / B0.height() : 1;
    setPoints(scaleControlPointsBy(sx, sy, C0));
    return k;
}

qint64 KTDEBezierPath::resizeLineByMovingKnob(qint64 knob, QPointF point, bool fixedRatio)
{
    const double a = angle();
    const qint64 k = KTDELine::resizeLineLikeItem(*this, knob, point, fixedRatio);
    const QRectF O = outerBounds();
    const double x1 = (k == 3 || k == 6) ? O.left() : O.right();
    const double x2 = (k == 3 || k == 6) ? O.right() : O.left();
    QPointF first, second;
    if (a >= 0 && a < 180) {
        first = QPointF(x1, O.bottom());
        second = QPointF(x2, O.top());
    } else {
        first = QPointF(x2, O.top());
        second = QPointF(x1, O.bottom());
    }
    prv_replacePointAtIndex(first, 0);
    prv_replacePointAtIndex(first, 1);
    prv_replacePointAtIndex(second, 2);
    prv_replacePointAtIndex(second, 3);
    prv_refreshLineSegmentBounds();
    return k;
}

QString KTDEBezierPath::knobNameWith(qint64 knob) { return KTDELine::knobNameWith(knob); }

// ---------------------------------------------------------------- capabilities

KTDEItemCapabilities KTDEBezierPath::capabilities() const
{
    KTDEItemCapabilities c = KTDEPathObject::capabilities();
    const bool copyable = !isLocked() && !m_pen.extending && c.copyable;
    c.copyable = copyable;
    c.movable = c.resizable = c.rotatable = copyable;
    c.widthEditable = copyable;
    c.heightEditable = (isLineSegment() || numberOfAnchorPoint() < 2) ? false : copyable;
    c.deletable = deletableWhenMask(false);
    c.bringable = !m_pen.extending;
    if (numberOfAnchorPoint() < (m_isPathClosed ? 3 : 2))
        c.cuttable = false;
    c.canHideKnobs = !(isEditing() && !m_pen.extending);
    c.editable = true;
    return c;
}

bool KTDEBezierPath::deletableWhenMask(bool asMask) const
{
    if (m_pen.extending)
        return false;
    if (isEditing()) {
        if (m_selection.stored().isEmpty())
            return false;
        const qsizetype m = (m_isPathClosed ? 3 : 2) + (asMask ? 1 : 0);
        const qsizetype n = numberOfAnchorPoint();
        if (n <= m || n - m_selection.stored().size() < m)
            return false;
    }
    return KTDEObject::capabilities().deletable;
}

void KTDEBezierPath::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0017")); }
