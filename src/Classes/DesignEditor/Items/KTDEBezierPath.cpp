// The free bezier path item: the outline and bounds built from its points,
// rotation and scaling, the property-list form, the line-segment form, and
// the editing it hands to its pen tool.
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEItemUndo.h"

#include "Classes/DesignEditor/Items/KTDEBezierPathHandles.h"
#include "Classes/DesignEditor/Items/KTDEBezierPathHitTest.h"

#include "Classes/DesignEditor/Items/KTDEBezierPathUtil.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/Util/KTGeometryUtil.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

KTDE_REGISTER_ITEM(KTDEBezierPath)

namespace {

bool isUnset(QPointF p) { return p == KTDEBezierPen::UnsetPoint; }

// The bounds while the pen has set fewer than two points.
QRectF prv_inCreatingBounds(const KTDEBezierPath &b)
{
    if (b.points().size() >= 2)
        return QRectF(0, 0, 1, 1);
    if (b.points().isEmpty())
        return QRectF();
    // With a single point the box is 6 by 6 around it, so (10, 10) gives (7, 7, 6, 6); once a
    // control point has been pulled out, the box spans the two.
    const QPointF p0 = b.points().list()[0];
    if (isUnset(b.pen().lastControlPoint))
        return QRectF(p0.x() - 3, p0.y() - 3, 6, 6);
    return KTRectFromTwoPoints(p0, b.pen().lastControlPoint);
}

} // namespace

KTDEBezierPath::KTDEBezierPath()
{
    setHandles(std::make_unique<KTDEBezierPathHandles>(*this));
    setEditing(std::make_unique<KTDEBezierPen>(*this));
    // The points are kept where they appear on the page, rotation included. A change of angle,
    // size or position therefore has to be applied to them as well as to the geometry.
    geometry().setPathInViewCoordinates(true);
}

std::shared_ptr<KTDEBezierPath> KTDEBezierPath::initWithPath(const vp::BezierPath &path)
{
    auto b = std::make_shared<KTDEBezierPath>();
    b->m_points.prv_importPointsFromPath(path);
    // While extending is set the item cannot be copied, moved, resized or deleted, so a path that
    // arrives complete clears it.
    b->pen().extending = false;
    return b;
}

std::shared_ptr<KTDEBezierPath> KTDEBezierPath::initWithKTDEPath(const KTDEPathObject &shape)
{
    const std::optional<vp::BezierPath> outline = shape.bezierPath();
    auto b = std::make_shared<KTDEBezierPath>();
    QVariantMap plist = shape.propertyListRepresentation();
    // These two entries describe the source shape's own form; here the form comes from the outline
    // imported below.
    plist.remove(QStringLiteral("BezierPath"));
    plist.remove(QStringLiteral("CustomHandle"));
    b->loadPropertyListRepresentation(plist);
    // Loading may have selected an anchor by its index, which would mean nothing once the
    // outline's points replace the loaded ones.
    b->m_selection.stored().clear();
    if (outline)
        b->m_points.prv_importPointsFromPath(*outline);
    b->pen().extending = false;
    b->setDocument(shape.link().document());
    return b;
}

std::shared_ptr<KTDEObject> KTDEBezierPath::copy() const
{
    auto c = KTDEObject::copy();
    auto &b = static_cast<KTDEBezierPath &>(*c);
    b.m_points.stored() = m_points.list();
    b.m_points.setStoredPathClosed(m_points.isPathClosed());
    b.m_anchors.storedTypes() = m_anchors.storedTypes();
    b.pen().extending = false;
    // Set on the geometry directly, because setAngle would also turn the copied points, and they
    // already contain the rotation.
    b.geometry().setAngle(angle());
    return c;
}

void KTDEBezierPath::setAngle(double degrees)
{
    const double old = angle();
    KTDEObject::setAngle(degrees);
    const double now = angle();
    // The points turn by the difference alone: going from 30 to 50 degrees turns them by 20. The
    // new angle is read back, so the points follow what the base class really stored.
    if (now != old)
        m_points.stored() = m_points.prv_rotateControlPointsByDegree(now - old);
}

bool KTDEBezierPath::isLineSegment() const
{
    // Points are stored as anchor, control, control, anchor, and so on. A line is one segment
    // whose controls lie on their own anchors, as in A, A, B, B; a straight segment with unset
    // controls does not count as one here.
    return m_points.size() == 4 && m_points.list()[0] == m_points.list()[1] && m_points.list()[2] == m_points.list()[3];
}

// ---------------------------------------------------------------- outline and bounds

std::optional<vp::BezierPath> KTDEBezierPath::origBezierPath() const
{
    if (numberOfAnchorPoint() < 2)
        return std::nullopt;
    vp::BezierPath p;
    if (isLineSegment()) {
        p.moveTo(m_points.list()[0]);
        p.lineTo(m_points.list()[3]);
    } else {
        p.moveTo(m_points.list()[0]);
        const qsizetype n = numberOfAnchorPoint();
        // Neighbouring segments share an anchor: with three anchors k takes 0 and 1 and reads
        // points 0 to 6.
        for (qsizetype k = 0; k + 1 < n; ++k) {
            const QPointF S = m_points.list()[3 * k], E = m_points.list()[3 * k + 3];
            QPointF c1 = m_points.list()[3 * k + 1], c2 = m_points.list()[3 * k + 2];
            // An unset control falls back to the anchor next to it, so the marker point never gets
            // into the outline. If both controls end up on their anchors the segment is a true
            // line, otherwise a curve.
            if (isUnset(c1))
                c1 = S;
            if (isUnset(c2))
                c2 = E;
            if (c1 == S && c2 == E)
                p.lineTo(E);
            else
                p.curveTo(E, c1, c2);
        }
        if (m_points.isPathClosed())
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
    // A finished line takes its angle from its points. While the pen is still extending it, the
    // general way below is used, which leaves the angle alone.
    if (isLineSegment() && !pen().extending) {
        prv_refreshLineSegmentBounds();
        return;
    }
    const std::optional<vp::BezierPath> P = origBezierPath();
    if (!P || P->isEmpty())
        return;
    const double a = angle();
    // The bounds are kept unrotated, so the outline is turned about its centre and measured there.
    // Its new box may have another centre, C; E is where the first point lands when turned about
    // C, and the gap between E and the stored first point shifts the box into place. At angle 0,
    // an outline box of (10, 20, 40, 30) has C at (30, 35) and E on the first point, so the origin
    // comes out as (10, 20) again.
    const QRectF B = P->bounds();
    const vp::BezierPath Q = P->rotated(a, B.center());
    const QRectF QB = Q.bounds();
    const QPointF C = QB.center();
    const QPointF first = Q.elementAt(0).points[0];
    const QPointF E = KTDEGeometry::affineForRotationByAngleCenter(a, C).map(first);
    const QPointF origin = m_points.list()[0] + (C - E) - QPointF(QB.width() / 2, QB.height() / 2);
    setBounds(QRectF(origin, QB.size()));
}

void KTDEBezierPath::prv_rotateLineAngle(double degrees)
{
    const double old = geometry().angle();
    // The undo step calls this method again and so registers the opposite step in turn. The points
    // are left alone, since the angle is derived from them here.
    KTDEItemUndo::registerUndo<KTDEBezierPath>(this, [old](KTDEBezierPath &o) { o.prv_rotateLineAngle(old); });
    geometry().setAngle(degrees);
}

void KTDEBezierPath::prv_refreshLineSegmentBounds()
{
    if (!isLineSegment())
        return;
    const QPointF P0 = m_points.list()[0], P3 = m_points.list()[3];
    const QPointF M = (P0 + P3) / 2.0;
    const double d = KTDEGeometry::distanceFromTo(P0, P3);
    // A relative angle of 0 would give 360, which the remainder brings back to 0.
    prv_rotateLineAngle(std::fmod(360 - KTDEGeometry::relativeAngleCenter(P3, P0), 360));
    const QRectF old = geometry().bounds();
    KTDEItemUndo::registerUndo<KTDEBezierPath>(this, [old](KTDEBezierPath &o) { o.geometry().setBounds(old); });
    // A line's bounds are as wide as the line is long, have no height and are centred on its
    // middle. From (0, 0) to (30, 40) the length is 50 and the middle (15, 20), so the bounds are
    // (-10, 20, 50, 0).
    setBounds(QRectF(M.x() - d / 2, M.y(), d, 0));
}

void KTDEBezierPath::prv_importLineItem()
{
    if (!isLineSegment())
        return;
    // The points are put aside and set back last, so that nothing the new angle and bounds do to
    // them remains.
    const QList<QPointF> aside = m_points.list();
    KTDEItemUndo::registerUndo<KTDEBezierPath>(this, [aside](KTDEBezierPath &o) { o.m_points.stored() = aside; });
    const QPointF P0 = m_points.list()[0], P3 = m_points.list()[3];
    const double d = KTDEGeometry::distanceFromTo(P0, P3);
    const QPointF c = geometry().center();
    setBoundsRotation(std::fmod(360 - KTDEGeometry::relativeAngleCenter(P0, P3) + 45, 360));
    const double side = d / 1.4142135623730951;
    setBounds(QRectF(c.x() - side / 2, c.y() - side / 2, side, side));
    m_points.setPoints(aside);
}

QRectF KTDEBezierPath::outerBounds() const
{
    if (m_points.isEmpty())
        return QRectF();
    // One or two stored points make no segment to measure, so the box used during creation stands
    // in.
    if (m_points.size() <= 2)
        return prv_inCreatingBounds(*this);
    return KTDEObject::outerBounds();
}

QRectF KTDEBezierPath::rulerBounds() const
{
    if (numberOfAnchorPoint() == 0)
        return QRectF();
    // The outline gives the span as seen on the page, 30 by 40 for a line from (0, 0) to (30, 40),
    // where the line's own bounds have a height of 0.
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
        return prv_inCreatingBounds(*this).adjusted(-50, -50, 50, 50);
    double m = 53;
    if (style().drawsStroke()) {
        const double h = style().strokeLineWidth() / 2 + 1;
        // The margin grows with the stroke only above h = 3: a width of 4 gives h 3 and the margin
        // 53, a width of 10 gives h 6 and the margin 119.
        m = h > 3 ? 50 + 11.5 * h : 53;
    }
    const QRectF grown = bounds().adjusted(-m, -m, m, m);
    const QRectF R = geometry().rotateRect(grown).boundingRect();
    // The rest matters while the path is being made or edited, when control points lying outside
    // the bounds have to be covered too.
    if (!pen().creating && !state().isEditing())
        return R;
    const std::optional<vp::BezierPath> outline = origBezierPath();
    QRectF C = outline ? outline->controlPointBounds() : QRectF();
    // A level or upright line has no extent in one direction, and a missing outline has none in
    // either; both get at least 1.
    if (!(C.width() > 0))
        C.setWidth(1);
    if (!(C.height() > 0))
        C.setHeight(1);
    const QRectF L = isUnset(pen().lastControlPoint)
                         ? bounds()
                         : QRectF(pen().lastControlPoint.x() - 3, pen().lastControlPoint.y() - 3, 7, 7);
    QRectF G;
    if (numberOfAnchorPoint() >= 2) {
        G = C.united(L).adjusted(-m, -m, m, m);
    } else {
        G = QRectF(m_points.list()[0], QSizeF(7, 7)).united(L).adjusted(-m, -m, m, m);
        // Grown by its own size on each side, so a box 120 wide becomes 360 wide.
        G = G.adjusted(-G.width(), -G.height(), G.width(), G.height());
    }
    return R.united(G);
}

QVariantMap KTDEBezierPath::propertyListRepresentation() const
{
    QVariantMap d = KTDEPathObject::propertyListRepresentation();
    QVariantList pts;
    for (const QPointF &p : m_points.list())
        pts << KTDEObjectPlist::pointToString(p);
    d.insert(QStringLiteral("BezierPoints"), pts);
    d.insert(QStringLiteral("BezierIsPathClosed"), m_points.isPathClosed());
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
    // A path has no points or one more than a multiple of three: 1, 4 and 7 pass, 5 does not.
    if (pts.size() > KTDEObjectPlist::kMaxPoints || (!pts.isEmpty() && (pts.size() - 1) % 3 != 0))
        return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("BezierPoints")));
    for (const QVariant &v : pts)
        if (!KTDEObjectPlist::pointFromString(v.toString()) && v.toString() != QStringLiteral("{-9999, -9999}"))
            return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("BezierPoints")));
    const QVariantList types = p.value(QStringLiteral("BezierPathAnchorPointTypes")).toList();
    // Seven points allow up to 7 / 3 + 2 = 4 types.
    if (types.size() > pts.size() / 3 + 2)
        return vp::setError(error, KTDEObjectPlist::damaged(QStringLiteral("BezierPathAnchorPointTypes")));
    return true;
}

void KTDEBezierPath::loadPropertyListRepresentation(const QVariantMap &p)
{
    pen().extending = false;
    KTDEPathObject::loadPropertyListRepresentation(p);
    if (p.contains(QStringLiteral("BezierPoints"))) {
        const QVariantList raw = p.value(QStringLiteral("BezierPoints")).toList();
        QList<QPointF> pts;
        // The count is checked here as well, so loading does not depend on validatePropertyList
        // having run. The points are taken all or none: one unreadable entry keeps the current
        // ones, while the closed flag and the types are still read.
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
            m_points.setPoints(pts);
    }
    if (p.contains(QStringLiteral("BezierIsPathClosed")))
        m_points.setStoredPathClosed(p.value(QStringLiteral("BezierIsPathClosed")).toBool());
    if (p.contains(QStringLiteral("BezierPathAnchorPointTypes"))) {
        QList<qint64> t;
        for (const QVariant &v : p.value(QStringLiteral("BezierPathAnchorPointTypes")).toList())
            t << v.toLongLong();
        m_anchors.storedTypes() = t;
    }
    if (numberOfAnchorPoint() >= 1)
        m_selection.stored().insert(m_points.isPathClosed() ? 0 : m_points.indexOfLastAnchorPoint());
}

void KTDEBezierPath::setValueInMM(KTDEMMField field, double mm)
{
    if (field != KTDEMMField::Width && field != KTDEMMField::Height) {
        KTDEObject::setValueInMM(field, mm);
        return;
    }
    // Bounds and centre are read before the base class changes them, because the points are scaled
    // by new size over old size about the old centre. A width going from 50 to 100 gives sx 2 and
    // sy 1; a side that was 0 keeps the factor 1, which avoids dividing by it.
    const QRectF B0 = bounds();
    const QPointF C0 = geometry().center();
    KTDEObject::setValueInMM(field, mm);
    const QRectF B1 = bounds();
    const double sx = B0.width() != 0 ? B1.width() / B0.width() : 1;
    const double sy = B0.height() != 0 ? B1.height() / B0.height() : 1;
    m_points.setPoints(m_points.scaleControlPointsBy(sx, sy, C0));
}

double KTDEBezierPath::valueInMM(KTDEMMField field) const
{
    if (field != KTDEMMField::Height)
        return KTDEObject::valueInMM(field);
    // A line's bounds have no height, so a fixed least value is reported, which other paths do not
    // go below either. The cast keeps the float's value, slightly above 0.4.
    if (isLineSegment())
        return double(0.4f);
    return std::max(KTDEObject::valueInMM(field), double(0.4f));
}

// ---------------------------------------------------------------- drawing

void KTDEBezierPath::drawInView(QPainter &p, KTDEDesignViewInterface *view, bool selected)
{
    KTDEPathObject::drawItem(p, view, selected);
}

// ---------------------------------------------------------------- pen tool

bool KTDEBezierPath::canRotateByMouse(QPointF p) const { return !KTDEBezierPathHitTest::isPointTypePoint(*this, p); }

bool KTDEBezierPath::hitTest(QPointF point, bool selected) const
{
    // A finished path under edit counts as selected, so that its points can be hit even where they
    // lie off the outline.
    const bool flag = (state().isEditing() && !pen().extending) ? true : selected;
    if (KTDEPathObject::hitTest(point, flag))
        return true;
    return flag && KTDEBezierPathHitTest::pointTypeOn(*this, point) != PointTypeNone;
}

void KTDEBezierPath::moveBy(QPointF d, bool byKeyboard)
{
    // The keys move the chosen points of a path being edited.
    if (byKeyboard && state().isEditing()) {
        m_points.moveSelectedPointByPoint(d);
        KTDEItemUndo::setNeedsDisplayWithUndo(*this);
        return;
    }
    // Printing moves the item even when it is not movable, for instance because it is locked.
    if (!state().isPrinting() && !capabilities().movable)
        return;
    setBounds(bounds().translated(d));
    // The outline is built from the points and not from the bounds, so both take the same shift.
    m_points.setPoints(m_points.prv_moveControlPointsBy(d));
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
    m_points.setPoints(m_points.scaleControlPointsBy(sx, sy, C0));
    return k;
}

qint64 KTDEBezierPath::resizeLineByMovingKnob(qint64 knob, QPointF point, bool fixedRatio)
{
    // Read before the resize, which may change it; the choice of ends below needs the angle from
    // before.
    const double a = angle();
    const qint64 k = KTDELine::resizeLineLikeItem(*this, knob, point, fixedRatio);
    // The new ends are opposite corners of the resized outer box, and k, the knob after the
    // resize, picks the diagonal. With k 3 and a box (0, 0, 40, 30), an angle of 30 puts first at
    // (0, 30) and second at (40, 0); from 180 degrees on they trade places, so the line keeps its
    // direction.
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
    m_points.prv_replacePointAtIndex(first, 0);
    // Each control goes onto its own anchor, otherwise isLineSegment would fail and the refresh
    // below would do nothing.
    m_points.prv_replacePointAtIndex(first, 1);
    m_points.prv_replacePointAtIndex(second, 2);
    m_points.prv_replacePointAtIndex(second, 3);
    prv_refreshLineSegmentBounds();
    return k;
}

// ---------------------------------------------------------------- capabilities

KTDEItemCapabilities KTDEBezierPath::capabilities() const
{
    KTDEItemCapabilities c = KTDEPathObject::capabilities();
    // Moving, resizing, rotating and changing the width follow this one condition, so a locked or
    // still growing path refuses them together.
    const bool copyable = !state().isLocked() && !pen().extending && c.copyable;
    c.copyable = copyable;
    c.movable = c.resizable = c.rotatable = copyable;
    c.widthEditable = copyable;
    c.heightEditable = (isLineSegment() || numberOfAnchorPoint() < 2) ? false : copyable;
    c.deletable = deletableWhenMask(false);
    c.bringable = !pen().extending;
    // This can take cutting away but not grant it: an open path needs 2 anchors, a closed one 3.
    if (numberOfAnchorPoint() < (m_points.isPathClosed() ? 3 : 2))
        c.cuttable = false;
    c.canHideKnobs = !(state().isEditing() && !pen().extending);
    c.editable = true;
    return c;
}

bool KTDEBezierPath::deletableWhenMask(bool asMask) const
{
    if (pen().extending)
        return false;
    // During editing the question is about the selected points, and enough anchors have to remain:
    // 2 when open, 3 when closed, one more as a mask. An open path with 5 anchors can lose 3 of
    // them but not 4, and one with just 2 can lose none.
    if (state().isEditing()) {
        if (m_selection.stored().isEmpty())
            return false;
        const qsizetype m = (m_points.isPathClosed() ? 3 : 2) + (asMask ? 1 : 0);
        const qsizetype n = numberOfAnchorPoint();
        if (n <= m || n - m_selection.stored().size() < m)
            return false;
    }
    // Asks KTDEObject by name, since this class's own capabilities() calls this method and the two
    // would call each other without end.
    return KTDEObject::capabilities().deletable;
}

void KTDEBezierPath::calledOperationAPI() const { KTDEUsageReport::send(QStringLiteral("M6-0017")); }
