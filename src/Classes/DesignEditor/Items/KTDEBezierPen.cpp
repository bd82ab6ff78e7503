// The pen tool's events on a free bezier path: drawing and extending it
// anchor by anchor, and editing it point by point (selecting and dragging
// anchors and control handles, splitting the curve, deleting anchors).
#include "Classes/DesignEditor/Items/KTDEBezierPen.h"

#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEBezierPathHitTest.h"
#include "Classes/DesignEditor/Items/KTDEBezierPathUtil.h"
#include "Classes/DesignEditor/Items/KTDEItemUndo.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

// Turns presses, drags and releases into changes of the path's point list. editWithEvent passes
// events to appendAnchorPointWithEvent while the path is being extended; otherwise it finds or
// splits in a point, updates the selection and starts a drag, whose events come back through
// trackItemDrag to prv_pointDragStep. Both workers open with manipulateBounds(true), and every way
// out has to make the matching call with false. Between events, fromEnd tells which end grows and
// lastControlPoint holds the handle waiting for the next anchor; endEditingInView resets the
// latter together with extending.
bool isUnset(QPointF p) { return p == KTDEBezierPen::UnsetPoint; }
bool isZeroRect(const QRectF &r) { return r.x() == 0 && r.y() == 0 && r.width() == 0 && r.height() == 0; }

} // namespace

// ---------------------------------------------------------------- drawing and extending

bool KTDEBezierPen::appendAnchorPointWithEvent(const KTDEEvent &e, KTDEDesignViewInterface *V, bool isLast)
{
    // A reference to the live list: direct writes through P register no undo, and after
    // appendAnchorPoint P already shows the new points.
    QList<QPointF> &P = m_path.points().stored();
    const QPointF L = e.location;
    m_path.manipulateBounds(true);
    const bool rulers = V && V->hasRuler();
    if (rulers)
        V->beginEchoingMoveToRulers(m_path.rulerBounds());
    QRectF redraw(L, QSizeF(1, 1));
    // Closes what was opened above; an early return that skipped it would leave the rulers and the
    // bounds manipulation open.
    auto finishNothing = [&]() {
        if (rulers)
            V->stopEchoingMoveToRulers();
        m_path.manipulateBounds(false);
        return false;
    };
    if (e.type == KTDEEvent::LeftMouseDragged) {
        redraw = m_path.drawingBounds();
        if (!P.isEmpty()) {
            const qsizetype last = P.size() - 1;
            const qsizetype o = fromEnd ? last : 0;
            const QPointF A = P[o];
            // In a closed path both ends are the same anchor, so the handle on the far side of the
            // seam follows the pointer while the near one mirrors it. With 7 points, extending
            // from the end sets P[1] to L and P[5] to the mirror.
            if (m_path.points().isPathClosed() && P.size() > 2) {
                if (o == last)
                    P[1] = L;
                else
                    P[P.size() - 2] = L;
            }
            // The point opposite L across the anchor: A = (10, 10) and L = (15, 12) give (5, 8).
            // It becomes the handle of the segment already drawn.
            const QPointF mirror = 2 * A - L;
            if (o != 0)
                P[o - 1] = mirror;
            else if (!fromEnd && P.size() > 1)
                P[1] = mirror;
            // The handle on the pointer's side belongs to a segment that does not exist yet, so it
            // waits here until the next anchor is added.
            lastControlPoint = L;
            const qsizetype k = o / 3;
            if (k < m_path.anchors().storedTypes().size())
                m_path.anchors().storedTypes()[k] = KTDEBezierPath::AnchorSmooth;
            if (m_path.points().isPathClosed()) {
                // The first and the closing anchor have a type entry each, and both must agree.
                const qsizetype other = o != 0 ? 0 : m_path.anchors().storedTypes().size() - 1;
                if (other >= 0 && other < m_path.anchors().storedTypes().size())
                    m_path.anchors().storedTypes()[other] = KTDEBezierPath::AnchorSmooth;
            }
        }
    } else if (e.type == KTDEEvent::LeftMouseDown && e.clickCount == 1) {
        const qsizetype h = KTDEBezierPathHitTest::pointUnderPoint(m_path, L);
        // A press on the very end being extended adds nothing, which avoids a second anchor on the
        // same spot.
        if (h >= 0 && ((fromEnd && h == m_path.points().indexOfLastAnchorPoint()) || (!fromEnd && h == 0)))
            return finishNothing();
        if (P.isEmpty()) {
            P.append(L);
            m_path.anchors().storedTypes().append(KTDEBezierPath::AnchorNoControlPoint);
        } else {
            if (startedIndex != -1 && KTDEBezierPathHitTest::pointUnderPoint(m_path, L) == startedIndex)
                return finishNothing();
            const qsizetype otherIndex = fromEnd ? 0 : m_path.points().indexOfLastAnchorPoint();
            const qint64 expected = fromEnd ? KTDEBezierPath::PointTypeFirstAnchor : KTDEBezierPath::PointTypeLastAnchor;
            // O and its type are read before the list grows, because prepending at the start
            // shifts the indexes.
            const QPointF O = P[otherIndex];
            const qint64 tO = m_path.anchors().typeAt(otherIndex / 3);
            // A press on the opposite end closes the path.
            if (KTDEBezierPathHitTest::pointTypeOn(m_path, L) == expected) {
                // A lone anchor is both ends at once, so there is nothing to close.
                if (m_path.numberOfAnchorPoint() < 2)
                    return finishNothing();
                if (isUnset(lastControlPoint))
                    lastControlPoint = O;
                // Closing adds a copy of the opposite anchor as a real entry, for example 7 points
                // become 10. Its type is copied as well, at the same end of the type list.
                m_path.points().appendAnchorPoint(O, lastControlPoint, O);
                m_path.points().setStoredPathClosed(true);
                if (fromEnd)
                    m_path.anchors().storedTypes().append(tO);
                else
                    m_path.anchors().storedTypes().prepend(tO);
            } else {
                const QPointF pending = lastControlPoint;
                m_path.points().appendAnchorPoint(L, pending, L);
                if (fromEnd) {
                    m_path.anchors().storedTypes().append(KTDEBezierPath::AnchorNoControlPoint);
                } else {
                    // After the prepend, P[3] is the former first anchor. A pending handle still
                    // lying on it was never pulled out, so the new anchor counts as one without
                    // control points.
                    const bool untouched = P.size() > 3 && pending == P[3];
                    m_path.anchors().storedTypes().prepend(untouched || isUnset(pending) ? KTDEBezierPath::AnchorNoControlPoint : KTDEBezierPath::AnchorSmooth);
                }
            }
        }
        // Until a drag moves it, the pending handle lies at the press point, so the next segment
        // starts without a pulled handle.
        lastControlPoint = L;
        if (V)
            V->setNeedsDisplayInRect(redraw.united(m_path.drawingBounds()));
        redraw = m_path.drawingBounds();
        // The drag that follows the press pulls the new point's control
        // handles; a closed path ends its editing once the button goes up.
        const bool dragFollows = V && V->trackItemDrag(&m_path, [this, V, isLast](const KTDEEvent &next) {
            // Re-enters this method for each event: a drag takes the first branch, while the
            // release matches neither branch and only refreshes bounds and display.
            appendAnchorPointWithEvent(next, V, isLast);
            if (next.type != KTDEEvent::LeftMouseUp)
                return true;
            prv_endEditingIfClosed(V);
            return false;
        });
        if (!dragFollows)
            prv_endEditingIfClosed(V);
    }
    m_path.prv_refreshBounds();
    if (V)
        V->setNeedsDisplayInRect(redraw.united(m_path.drawingBounds()));
    if (rulers) {
        V->continueEchoingMoveToRulers(m_path.rulerBounds());
        V->stopEchoingMoveToRulers();
    }
    m_path.manipulateBounds(false);
    return !isZeroRect(m_path.bounds());
}

// An open path is left alone, so further presses go on adding anchors. A closed one stops
// extending and ends its editing, through the view when there is one and directly on the path
// otherwise.
void KTDEBezierPen::prv_endEditingIfClosed(KTDEDesignViewInterface *V)
{
    if (!m_path.points().isPathClosed())
        return;
    extending = false;
    if (V)
        V->endEditing();
    else
        m_path.editing().endEditingInView(nullptr);
}

// ---------------------------------------------------------------- point editing

// The state of one drag of a point or a control handle, from the press on.
struct KTDEBezierPen::PointDrag {
    qsizetype index = -1;     // the pressed point
    qsizetype owner = -1;     // the anchor of a pressed control handle
    qsizetype opposite = -1;  // the other handle of that anchor
    // start is the press point, current the last position that counted, and previous the position
    // one step earlier; anchors move by the difference to previous.
    QPointF start, current, previous;
    // The drawing bounds before the step, united with those after it so that the old outline is
    // repainted too.
    QRectF redraw;
    bool rulers = false;
};

// One event of the drag (none: the drag ends without more events). Answers
// whether the drag goes on.
bool KTDEBezierPen::prv_pointDragStep(PointDrag &d, const KTDEEvent *ev, KTDEDesignViewInterface *V)
{
    QList<QPointF> &P = m_path.points().stored();
    const qsizetype i = d.index;
    const qsizetype last = P.size() - 1;
    // The list is looked up afresh for each event, so an index it no longer holds ends the drag
    // instead of reading past the end.
    if (i < 0 || i > last) {
        m_path.manipulateBounds(false);
        return false;
    }
    // A null event counts as the release.
    const bool up = !ev || ev->type == KTDEEvent::LeftMouseUp;
    if (ev && V)
        V->autoscroll(*ev);
    // Every second click of a series counts. On an end of an open path it starts extending from
    // there; on any other anchor it toggles the type.
    if (ev && up && ev->clickCount > 0 && ev->clickCount % 2 == 0 && KTDEBezierPathPoints::isAnchorPoint(i)) {
        if (!m_path.points().isPathClosed() && (i == 0 || i == last)) {
            if (i == 0) {
                fromEnd = false;
                lastControlPoint = P[0];
            } else {
                fromEnd = true;
                // A handle already pending at the end is kept for the next segment, whereas
                // extending from the start always begins at the anchor itself.
                if (isUnset(lastControlPoint))
                    lastControlPoint = P[last];
            }
            // Remembered so that a later press on this anchor adds nothing.
            startedIndex = i;
            extending = true;
            if (V)
                V->setNeedsDisplay();
            m_path.link().didChange();
            if (V)
                V->startPenToolWithItem(&m_path);
        } else {
            m_path.anchors().toggleTypeAt(i / 3);
            m_path.prv_refreshBounds();
            if (V)
                V->setNeedsDisplayInRect(d.redraw.united(m_path.drawingBounds()));
        }
        m_path.manipulateBounds(false);
        return false;
    }
    if (ev && ev->type == KTDEEvent::LeftMouseDragged) {
        const QPointF q = ev->location;
        const QPointF p0 = d.start;
        // Divided by the scale to stay the same distance on screen: 3 sheet units at scale 1, 1.5
        // at scale 2.
        const double t = 3 / m_path.link().drawingScale();
        const double dist = KTDEGeometry::distanceFromTo(p0, q);
        // Small moves from the press point do not count yet.
        if (d.current == p0 && dist < t)
            return true;
        // Coming back within the threshold after a real move puts the point exactly on its press
        // position.
        QPointF c = dist >= t ? q : p0;
        // Shift keeps the distance r but rounds the direction to steps of 45 degrees, seen from
        // the press point for an anchor and from the owning anchor for a handle. With r = 10 and a
        // = 45 the offset is about (7.07, 7.07).
        if (ev->shift()) {
            const QPointF C = KTDEBezierPathPoints::isAnchorPoint(i) ? p0 : P[d.owner];
            const double r = KTDEGeometry::distanceFromTo(c, C);
            const double a = KTDEGeometry::roundAngleWithUnit(KTDEGeometry::relativeAngleCenter(c, C), 45);
            c = C + r * QPointF(std::cos(a * M_PI / 180), std::sin(a * M_PI / 180));
        }
        d.current = c;
        if (KTDEBezierPathPoints::isAnchorPoint(i)) {
            // The list already contains the earlier steps, so only the increment since the last
            // one is applied.
            m_path.points().moveSelectedPointByPoint(c - d.previous);
        } else {
            const qsizetype k = d.owner / 3;
            // Command frees the two handles from each other, option ties them together; command
            // wins when both are held.
            if (ev->command())
                m_path.anchors().setTypeAt(KTDEBezierPath::AnchorCorner, k);
            else if (ev->option())
                m_path.anchors().setTypeAt(KTDEBezierPath::AnchorSmooth, k);
            // The outermost handles of an open path have no partner: with 7 points these are
            // indexes 1 and 5.
            const bool hasOpposite = d.opposite >= 0 && (m_path.points().isPathClosed() || (i != 1 && i != last - 1));
            if (m_path.anchors().typeAt(k) == KTDEBezierPath::AnchorSmooth && hasOpposite) {
                const QPointF o = P[d.owner];
                // With option the opposite handle becomes an exact mirror, equal in length.
                // Without it, the handle turns about the anchor by the same angle and keeps its
                // own length.
                if (ev->option()) {
                    m_path.points().movePointAtIndexToPoint(d.opposite, 2 * o - c);
                } else {
                    const double beta = KTDEGeometry::angleFromToCenter(P[i], c, o);
                    m_path.points().movePointAtIndexToPoint(
                        d.opposite, KTDEGeometry::affineForRotationByAngleCenter(beta, o).map(P[d.opposite]));
                }
            }
            // Moved last, because the angle above is measured from the handle's old position in
            // P[i].
            m_path.points().movePointAtIndexToPoint(i, c);
        }
    }
    m_path.prv_refreshBounds();
    if (V) {
        V->setNeedsDisplayInRect(d.redraw.united(m_path.drawingBounds()));
        if (d.rulers)
            V->continueEchoingMoveToRulers(m_path.rulerBounds());
    }
    d.redraw = m_path.drawingBounds();
    if (up) {
        m_path.manipulateBounds(false);
        return false;
    }
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(KTDEBezierPath::GraphicsDidModifiedInPenToolModeNotification), V);
    // Comes after the move, so the next event measures its increment from here.
    d.previous = d.current;
    return true;
}

KTDEBezierPen::KTDEBezierPen(KTDEBezierPath &path) : KTDEItemEditing(path), m_path(path) {}

bool KTDEBezierPen::createWithEvent(const KTDEEvent &, KTDEDesignViewInterface *)
{
    // Lets endEditingInView tell a newly drawn path from an edited one and select its last anchor.
    creating = true;
    return true;
}

void KTDEBezierPen::startEditingWithEvent(const KTDEEvent *e, KTDEDesignViewInterface *view)
{
    KTDEItemEditing::startEditingWithEvent(e, view);
    if (view) {
        view->setEditingGraphic(&m_path, nullptr);
        view->startPenToolWithItem(&m_path);
        view->setNeedsDisplayInRect(m_path.drawingBounds());
    }
}

void KTDEBezierPen::endEditingInView(KTDEDesignViewInterface *view)
{
    vp::UndoManager *um = m_path.link().undoManager();
    // A path of one anchor is removed at the end, with undo registration off from here until then.
    // The count is taken once, so that the enabling call matches the disabling one.
    const bool single = m_path.numberOfAnchorPoint() == 1;
    if (single && um)
        um->disableUndoRegistration();
    const QRectF D = m_path.drawingBounds();
    KTDEItemEditing::endEditingInView(view);
    if (creating) {
        creating = false;
        m_path.selection().selectLastAnchorPoint();
    }
    if (view) {
        view->setNeedsDisplayInRect(D.united(m_path.drawingBounds()));
        view->endPenTool();
    }
    extending = false;
    lastControlPoint = UnsetPoint;
    if (single) {
        // Removal may drop the document's hold on the path; this reference keeps it alive until
        // the method returns.
        auto keep = m_path.weak_from_this().lock();
        if (KTDEDocument *d = m_path.link().document())
            d->removeGraphic(&m_path);
        if (um)
            um->enableUndoRegistration();
        return;
    }
    if (m_path.isLineSegment()) {
        // Undo recomputes the bounds as well, so they match the line it restores.
        KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path,
                                                   [](KTDEBezierPath &o) { o.prv_refreshLineSegmentBounds(); });
        m_path.prv_refreshLineSegmentBounds();
    }
}

void KTDEBezierPen::deleteForEditingInViewIsCut(KTDEDesignViewInterface *V, bool isCut)
{
    // A cut takes the whole path out of the document, a plain delete only the selected anchors.
    if (isCut) {
        auto keep = m_path.weak_from_this().lock();
        if (KTDEDocument *d = m_path.link().document())
            d->removeGraphic(&m_path);
    } else {
        prv_deleteSelectedAnchorsInView(V);
    }
}

bool KTDEBezierPen::editWithEvent(const KTDEEvent &e, KTDEDesignViewInterface *V)
{
    QList<QPointF> &P = m_path.points().stored();
    const QPointF L = e.location;
    qsizetype i = KTDEBezierPathHitTest::isPointTypePoint(m_path, L) ? KTDEBezierPathHitTest::pointUnderPoint(m_path, L) : -1;
    const bool rulers = V && V->hasRuler();
    KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [](KTDEBezierPath &o) { KTDEItemUndo::setNeedsDisplayWithUndo(o); });
    if (extending)
        return appendAnchorPointWithEvent(e, V, fromEnd);
    // An option press on the curve inserts an anchor there and goes on as if that anchor had been
    // pressed, so the same gesture can drag it.
    if (i < 0 && e.option() && KTDEBezierPathHitTest::hitTestForCurve(m_path, L)) {
        i = prv_splitCurveAtPoint(L, V);
        if (i < 0)
            return false;
    }
    if (i < 0) {
        if (e.command() && V)
            V->rotateByEvent(e);
        // Reached only when no point was hit, so a point lying over a knob takes the press.
        if (const qint64 knob = m_path.handles().knobUnderPoint(L)) {
            if (V)
                V->trackKnobOfGraphicWithEvent(knob, &m_path, e);
            return true;
        }
        if (e.clickCount >= 2) {
            if (V)
                V->endEditing();
            else
                m_path.editing().endEditingInView(nullptr);
            return true;
        }
        return false;
    }
    if (KTDEBezierPathPoints::isAnchorPoint(i)) {
        // Shift or command toggles the anchor. A plain press on an anchor that is already selected
        // leaves the selection as it is, so that a group can be dragged together.
        if (e.shift() || e.command()) {
            if (m_path.selection().stored().contains(i))
                m_path.selection().remove(i);
            else
                m_path.selection().append(i);
        } else if (!m_path.selection().stored().contains(i)) {
            m_path.selection().setSelectedPointIndex(i);
        }
    } else if (m_path.selection().stored().isEmpty()) {
        // Control handles react only while some anchor is selected.
        return false;
    }
    // The drag: the canvas hands its events to prv_pointDragStep.
    auto d = std::make_shared<PointDrag>();
    d->index = i;
    d->redraw = m_path.drawingBounds();
    d->rulers = rulers;
    m_path.manipulateBounds(true);
    if (V)
        V->autoscroll(e);
    d->start = L;
    d->current = d->previous = L;
    const qsizetype last = P.size() - 1;
    if (!KTDEBezierPathPoints::isAnchorPoint(i)) {
        // Index 3k + 1 belongs to the anchor before it, 3k + 2 to the one after. With 7 points,
        // handle 4 has owner 3 and opposite 2. Handle 1 has opposite 5 in a closed path and none
        // in an open one.
        if (i % 3 == 1) {
            d->owner = i - 1;
            d->opposite = d->owner == 0 ? (m_path.points().isPathClosed() ? last - 1 : -1) : i - 2;
        } else {
            // The last handle of a closed path leads into the closing anchor, so it is assigned to
            // anchor 0 with handle 1 opposite: index 5 of 7 points.
            if (m_path.points().isPathClosed() && i + 1 == last) {
                d->owner = 0;
                d->opposite = 1;
            } else {
                d->owner = i + 1;
                d->opposite = i + 2 <= last ? i + 2 : -1;
            }
        }
    }
    // The callback holds d by value, so the drag state lives as long as the callback does, even
    // past this call.
    const bool dragFollows =
        V && V->trackItemDrag(&m_path, [this, V, d](const KTDEEvent &ev) { return prv_pointDragStep(*d, &ev, V); });
    // With no events to follow, one step without an event closes the manipulateBounds(true) above.
    if (!dragFollows)
        prv_pointDragStep(*d, nullptr, V);
    return true;
}

qsizetype KTDEBezierPen::prv_splitCurveAtPoint(QPointF p, KTDEDesignViewInterface *V)
{
    if (m_path.isLineSegment())
        m_path.prv_importLineItem();
    const std::optional<vp::BezierPath> outline = m_path.origBezierPath();
    if (!outline)
        return -1;
    std::array<QPointF, 4> left, right;
    int k = 0;
    // The hit tolerance shrinks with the scale like the drag threshold: 3 at scale 1, 1.5 at scale
    // 2.
    if (!KTDEBezierPathUtil::splitPathAt(*outline, p, left, right, &k, 3 / KTDEItemDrawing::drawingScaleWithView(V)))
        return -1;
    // Element k ends at point 3k, which has to exist in the list: with 7 points, k = 3 would need
    // index 9.
    if (3 * k > m_path.points().indexOfLastAnchorPoint())
        return -1;
    const QRectF D = m_path.drawingBounds();
    KTDEBezierAnchorRecord A = m_path.anchors().anchorAt(k - 1);
    KTDEBezierAnchorRecord N = m_path.anchors().nextAnchorAt(k - 1);
    // One handle away from its anchor is enough to make the segment a curve.
    const bool curve = A.leaving != A.anchor || N.entering != N.anchor;
    const QPointF S = left[3];
    KTDEBezierAnchorRecord rec;
    qint64 type;
    if (curve) {
        // The outer handles shrink to the subdivided polygons and the inner ones go to the new
        // anchor, so the curve keeps its shape.
        A.leaving = left[1];
        N.entering = right[2];
        m_path.anchors().replaceAnchorAt(A, k - 1);
        // N has to be replaced while it is still at k, since the insert below moves it to k + 1.
        m_path.anchors().replaceAnchorAt(N, k);
        rec = {S, left[2], right[1]};
        type = KTDEBezierPath::AnchorSmooth;
    } else {
        rec = {S, S, S};
        type = KTDEBezierPath::AnchorNoControlPoint;
    }
    m_path.anchors().insertAnchorAtWithType(rec, k, type);
    // Selecting only the new anchor means that the drag started by the caller moves it alone.
    m_path.selection().setSelectedPointIndex(3 * k);
    if (V)
        V->setNeedsDisplayInRect(D.united(m_path.drawingBounds()));
    m_path.link().didChange();
    return 3 * k;
}

void KTDEBezierPen::prv_deleteSelectedAnchorsInView(KTDEDesignViewInterface *V)
{
    if (!m_path.capabilities().deletable)
        return;
    // Registered ahead of the removals, so undo, which runs backwards, reaches it after the points
    // are back.
    KTDEItemUndo::registerUndo<KTDEBezierPath>(&m_path, [](KTDEBezierPath &o) { KTDEItemUndo::setNeedsDisplayWithUndo(o); });
    const QRectF D = m_path.drawingBounds();
    QList<qsizetype> sel = m_path.selection().indexes();
    // Highest index first, because a removal shifts the later ones: with 3 and 6 selected,
    // removing 3 first would move the other anchor from 6 to 3.
    std::reverse(sel.begin(), sel.end());
    // Removing too many anchors takes the path out of its document, so this reference keeps it
    // alive for the lines after the loop.
    auto keep = m_path.weak_from_this().lock();
    for (qsizetype i : sel)
        m_path.points().removeAnchorPointAtIndex(i);
    // The old indexes would now name other anchors or none; undo brings the selection back.
    m_path.selection().clear();
    m_path.prv_refreshBounds();
    if (V)
        V->setNeedsDisplayInRect(D.united(m_path.drawingBounds()));
}
