// The trackers of a drag on the canvas: move with its 2-point threshold and
// snapping, knob resize, custom handle, rubber band, rotation, and the steps
// of item-driven drags.
#include "Classes/DesignEditor/Canvas/KTDECanvasCursors.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewDisplay.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewHitTesting.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMouse.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTracker.h"
#include "Classes/DesignEditor/Canvas/KTDEHUDPanelPresenter.h"
#include "Classes/DesignEditor/Canvas/KTDERulerMarkers.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/Document/KTDEPasteboard.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/Util/KTGeometryUtil.h"
#include "Classes/Util/KTToolTip.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"

#include <array>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

namespace {

// Each kind of drag is an object with its own state: begin records the press, drag applies one
// pointer step, and finish undoes what begin or drag switched on, such as ruler echoing, the
// items' manipulating state, rotating flags and tooltips. The trackers reach the snap engine,
// rulers, rubber band and selection through the view, so those parts are shared with the rest of
// the canvas. The move, knob, custom handle and rotation trackers hold strong references to their
// items for the whole drag, while the item-driven one holds a weak reference and stops when the
// item is gone. Other code gets them only through the make functions at the end.
void post(KTDEDesignView &v, const char *name)
{
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(name), &v.itemHost());
}

// A canvas without a document has no undo manager to name, so the call then does nothing.
void nameUndo(KTDEDesignView &v, const QString &key)
{
    if (KTDEDocument *d = v.drawDocument())
        d->undoManager()->setActionName(KTDEDesignItemController::undoString(key));
}

// The point goes from canvas to widget coordinates, is rounded to a whole pixel, and only then
// becomes a screen position.
void showTip(KTDEDesignView &v, const QString &text, QPointF canvasPoint)
{
    KTToolTip::setString(text, QPointF(v.mapToGlobal(v.mapFromCanvas(canvasPoint).toPoint())));
}

// A bezier path that is a single line segment counts as a line too, so the resize tip shows angle
// and length for both kinds.
bool isLineItem(KTDEObject *g)
{
    if (dynamic_cast<KTDELine *>(g))
        return true;
    auto *p = dynamic_cast<KTDEBezierPath *>(g);
    return p && p->isLineSegment();
}

// ---------------------------------------------------------------- move

class MoveTracker : public KTDEDesignViewTracker {
public:
    using KTDEDesignViewTracker::KTDEDesignViewTracker;

    void begin(const KTDEEvent &press) override
    {
        KTDEDesignItemController *c = m_view.designItemController();
        // The union rect and the press point stay fixed for the whole drag. Each step works out
        // its target from them, so an earlier snapped step does not shift later targets.
        m_start = c->selectedGraphicsUnionRect(false);
        m_startPoint = m_prev = press.location;
        m_items = KTDESelectionHelper::helperWithObjects(c->selectedGraphics()).movableObjects();
        // m_items holds raw pointers. These references keep the items alive until the tracker
        // goes, even if one leaves the design during the drag.
        for (KTDEObject *g : m_items)
            m_keep << g->shared_from_this();
        // Read once and kept, so that the echo started here is also stopped in finish if the
        // rulers are switched during the drag.
        m_rulers = m_view.itemHost().hasRuler();
        if (m_rulers)
            m_view.itemHost().beginEchoingMoveToRulers(KTDEPasteboard::rulerBoundsForGraphics(m_items));
        m_view.itemHost().snapEngine().setIsHorizontalSnapMode(false);
        m_view.itemHost().snapEngine().setIsVerticalSnapMode(false);
    }

    bool drag(const KTDEEvent &e) override
    {
        m_view.itemHost().autoscroll(e);
        const QPointF p = e.location;
        if (!m_started) {
            // Both axes must stay below the threshold for the press to remain a click. With 2
            // points, a press at (10, 10) dragged to (11.5, 11) does nothing, while (12, 10)
            // starts the move. m_prev is not advanced while waiting, so that first step is the
            // full (2, 0) and no distance is lost.
            if (std::fabs(p.x() - m_startPoint.x()) < KTDEDesignViewMouse::MoveThreshold &&
                std::fabs(p.y() - m_startPoint.y()) < KTDEDesignViewMouse::MoveThreshold)
                return true;
            m_started = true;
            // Runs once, when the threshold is passed. finish checks m_started before undoing it,
            // so a plain click never touches this state.
            for (KTDEObject *g : m_items)
                g->manipulateBounds(true);
            m_view.display().setKnobsHidden(false);
        }
        if (p != m_prev) {
            QPointF step = p - m_prev;
            KTDEDesignItemController *c = m_view.designItemController();
            const QRectF current = c->selectedGraphicsUnionRect(false);
            m_view.mouse().setDragOriginOffset(m_startPoint - m_start.topLeft());
            // Keeps the grabbed spot under the pointer. With the selection's corner at (100, 50)
            // and the press at (120, 60), the offset is (20, 10), so a pointer at (150, 60) gives
            // a target corner of (130, 50) with the size it had at the press.
            const QRectF target(p - (m_startPoint - m_start.topLeft()), m_start.size());
            m_view.itemHost().snapEngine().setMinMoved(QPointF(100, 100));
            // The previous step's lines go before a new search, or lines that no longer apply
            // would stay.
            m_view.itemHost().snapEngine().clearSnapLines();
            // The engine's answer replaces the raw pointer step. It gets both the current rect and
            // the target because, after a snapped step, the selection may no longer sit where the
            // pointer alone would put it.
            if (m_view.itemHost().snapEngine().isSnapToGraphics(m_items, e.control()))
                step = m_view.itemHost().snapEngine().snapMove(m_items, current, target, step);
            for (KTDEObject *g : m_items) {
                // Invalidated before and after the move, so that both the area the item leaves and
                // the one it enters are redrawn.
                m_view.invalidateGraphic(g);
                g->moveBy(step);
                m_view.invalidateGraphic(g);
                if (m_rulers)
                    m_view.itemHost().continueEchoingMoveToRulers(c->selectedGraphicsUnionRect(false));
                // A drag that snapping holds in place gives zero steps and does not count as a
                // move.
                if (step != QPointF())
                    m_moved = true;
            }
            m_view.itemHost().snapLineConfirm();
            m_view.update();
            // Cleared after every step, as in begin, so the next step does not start in the snap
            // mode of this one.
            m_view.itemHost().snapEngine().setIsHorizontalSnapMode(false);
            m_view.itemHost().snapEngine().setIsVerticalSnapMode(false);
            // Measured again after the move, so the tip shows the position with snapping applied,
            // not the pointer's.
            const QRectF now = c->selectedGraphicsUnionRect(false);
            showTip(m_view,
                    QString::asprintf("X : %.1lf mm  Y : %.1lf mm", KTDEUtil::convertMm(now.left()),
                                      KTDEUtil::convertMm(now.top())),
                    p);
        }
        // Sent for every drag event past the threshold, even one at an unchanged position.
        post(m_view, KTDEDesignViewMouse::GraphicsDidMoveNotification);
        emit m_view.graphicsDidMove();
        m_prev = p;
        return true;
    }

    void finish(const KTDEEvent &) override
    {
        KTToolTip::release();
        m_view.itemHost().snapEngine().clearSnapLines();
        m_view.update();
        if (m_rulers)
            m_view.itemHost().stopEchoingMoveToRulers();
        if (m_started) {
            for (KTDEObject *g : m_items)
                g->manipulateBounds(false);
            m_view.display().setKnobsHidden(false);
        }
        // A press that stayed below the threshold, or one whose steps were all zero, leaves the
        // undo name alone and sends no final notice.
        if (m_moved) {
            nameUndo(m_view, QStringLiteral("Move"));
            post(m_view, KTDEDesignViewMouse::GraphicsDidMoveNotification);
            emit m_view.graphicsDidMove();
        }
    }

private:
    QRectF m_start;
    QPointF m_startPoint, m_prev;
    QList<KTDEObject *> m_items;
    QList<KTDEObjectRef> m_keep;
    // m_started means the threshold was passed, m_moved that some step was not zero; m_moved is
    // therefore never set without m_started.
    bool m_rulers = false, m_started = false, m_moved = false;
};

// ---------------------------------------------------------------- knob

class KnobTracker : public KTDEDesignViewTracker {
public:
    // The item must not be null and must already be owned by a shared pointer, as shared_from_this
    // needs an owner. The same holds for the custom handle and rotation trackers.
    KnobTracker(KTDEDesignView &v, qint64 knob, KTDEObject *item)
        : KTDEDesignViewTracker(v), m_knob(knob), m_item(item->shared_from_this())
    {
    }

    void begin(const KTDEEvent &press) override
    {
        m_rulers = m_view.itemHost().hasRuler();
        // There is no threshold here, so this runs at the press and finish can undo it without a
        // check.
        m_item->manipulateBounds(true);
        if (m_rulers)
            m_view.itemHost().beginEchoingMoveToRulers(m_item->rulerBounds());
        m_prev = press.location;
    }

    bool drag(const KTDEEvent &e) override
    {
        m_view.itemHost().autoscroll(e);
        // A repeated position is skipped entirely: no resize, no tip and no notice.
        if (e.location == m_prev)
            return true;
        m_view.invalidateGraphic(m_item.get());
        // The resize call is only given the Shift state, so the Control state has to be on the
        // item before it runs.
        m_item->state().setIsPushControlKey(e.control());
        m_view.itemHost().snapEngine().setMinMoved(QPointF(100, 100));
        m_view.itemHost().snapEngine().clearSnapLines();
        // The answer is the knob to go on with, and it must be stored: the next step would
        // otherwise move the old knob if the resize has changed it.
        m_knob = m_item->resizeByMovingKnob(m_knob, e.location, e.shift());
        m_view.invalidateGraphic(m_item.get());
        if (m_rulers)
            m_view.itemHost().continueEchoingMoveToRulers(m_item->rulerBounds());
        QString tip;
        if (isLineItem(m_item.get())) {
            double a = m_item->angle();
            // Values just around a full turn are shown as 0. Without this, 359.96 would print as
            // 360.0; 359.4 is left as it is. Only the tip is affected, not the item's angle.
            if (a >= 359.5 && a < 360.05)
                a = 0;
            // For a line, the width of the bounds is taken as its length.
            tip = QString::asprintf("角度 : %.1lf °  長さ : %.1lf mm", a, KTDEUtil::convertMm(m_item->bounds().width()));
        } else {
            tip = QString::asprintf("幅 : %.1lf mm  高さ : %.1lf mm", KTDEUtil::convertMm(m_item->bounds().width()),
                                    KTDEUtil::convertMm(m_item->bounds().height()));
        }
        showTip(m_view, tip, e.location);
        post(m_view, KTDEDesignViewMouse::GraphicsDidResizeNotification);
        emit m_view.graphicsDidResize();
        m_prev = e.location;
        return true;
    }

    void finish(const KTDEEvent &) override
    {
        m_view.itemHost().snapEngine().clearSnapLines();
        m_view.update();
        KTToolTip::release();
        if (m_rulers)
            m_view.itemHost().stopEchoingMoveToRulers();
        // The item leaves its manipulating state before the last notice, so receivers of that
        // notice see it settled.
        m_item->manipulateBounds(false);
        m_view.unsetCursor();
        post(m_view, KTDEDesignViewMouse::GraphicsDidResizeNotification);
        emit m_view.graphicsDidResize();
        nameUndo(m_view, QStringLiteral("Resize"));
    }

private:
    qint64 m_knob;
    KTDEObjectRef m_item;
    QPointF m_prev;
    bool m_rulers = false;
};

// ---------------------------------------------------------------- custom handle

class CustomHandleTracker : public KTDEDesignViewTracker {
public:
    CustomHandleTracker(KTDEDesignView &v, KTDEObject *item) : KTDEDesignViewTracker(v), m_item(item->shared_from_this())
    {
    }
    void begin(const KTDEEvent &) override
    {
        m_rulers = m_view.itemHost().hasRuler();
        m_item->manipulateBounds(true);
        if (m_rulers)
            m_view.itemHost().beginEchoingMoveToRulers(m_item->rulerBounds());
    }
    // Every drag event moves the handle, with neither a threshold nor a test for an unchanged
    // position.
    bool drag(const KTDEEvent &e) override
    {
        if (m_rulers)
            m_view.itemHost().continueEchoingMoveToRulers(m_item->rulerBounds());
        m_view.invalidateGraphic(m_item.get());
        m_item->handles().moveCustomHandleWithPoint(e.location);
        m_view.invalidateGraphic(m_item.get());
        return true;
    }
    void finish(const KTDEEvent &) override
    {
        if (m_rulers)
            m_view.itemHost().stopEchoingMoveToRulers();
        m_item->manipulateBounds(false);
        m_view.update();
    }

private:
    KTDEObjectRef m_item;
    bool m_rulers = false;
};

// ---------------------------------------------------------------- rubber band

class RubberBandTracker : public KTDEDesignViewTracker {
public:
    using KTDEDesignViewTracker::KTDEDesignViewTracker;
    void begin(const KTDEEvent &press) override
    {
        m_press = press.location;
        // Shift is read at the press alone; pressing or releasing it later in the drag changes
        // nothing. The flag lives in the mouse part until finish resets it.
        m_view.mouse().setRubberbandToggles(press.shift());
    }
    bool drag(const KTDEEvent &e) override
    {
        m_view.itemHost().autoscroll(e);
        KTDESelection &band = m_view.mouse().rubberBand();
        // Back at the press point there is no rectangle left. The band's area is invalidated
        // first, while it still has a rect to go by, and then cleared, so a release here finds no
        // items.
        if (e.location == m_press) {
            if (band.hasRect()) {
                band.invalidateGraphicsInRectWithView(&m_view.itemHost());
                band.clear();
            }
            return true;
        }
        const QRectF r = KTRectFromTwoPoints(m_press, e.location);
        // An unchanged rect skips the hit test. Otherwise the old band is invalidated before the
        // change and the new one after it, so items that drop out are redrawn as well as those
        // that come in.
        if (!band.isRectEquals(r)) {
            band.invalidateGraphicsInRectWithView(&m_view.itemHost());
            band.setRect(r);
            QSet<KTDEObject *> items;
            for (KTDEObject *g : m_view.hitTesting().graphicsIntersectingRect(r))
                items.insert(g);
            band.setGraphics(items);
            band.invalidateGraphicsInRectWithView(&m_view.itemHost());
        }
        m_view.update();
        return true;
    }
    void finish(const KTDEEvent &) override
    {
        KTDESelection &band = m_view.mouse().rubberBand();
        KTDEDesignItemController *c = m_view.designItemController();
        // In list order, so the selection order does not depend on hashing.
        QList<KTDEObject *> items;
        for (KTDEObject *g : m_view.designItemController()->graphics())
            if (band.containsObject(g))
                items << g;
        // With Shift, each item in the band is flipped on its own: if A is selected and B is not,
        // a band over both leaves A off and B on. Without it the list goes to selectGraphics as a
        // whole, even when empty.
        if (m_view.mouse().rubberbandToggles()) {
            for (KTDEObject *g : items)
                c->toggleSelection(g);
        } else {
            c->selectGraphics(items);
        }
        // The band holds the items found, so it may be cleared only after they have been collected
        // above.
        band.clear();
        m_view.mouse().setRubberbandToggles(false);
        m_view.update();
    }

private:
    QPointF m_press;
};

// ---------------------------------------------------------------- rotation

class RotateTracker : public KTDEDesignViewTracker {
public:
    RotateTracker(KTDEDesignView &v, KTDEObject *item, bool hitHandle)
        : KTDEDesignViewTracker(v), m_item(item->shared_from_this()), m_hitHandle(hitHandle)
    {
    }
    void begin(const KTDEEvent &press) override
    {
        m_press = press.location;
        // The press point, start angle and centre are all taken once, so every later step measures
        // from the same base.
        m_startAngle = m_item->angle();
        m_item->state().setRotating(true);
        m_center = KTDEDesignViewHitTesting::rotationCenterOfGraphic(m_item.get());
        m_view.mouse().setRotating(true);
        setCursorFor(press.location);
        m_view.update();
    }
    // The cursor depends on which eighth of the circle around the centre the pointer is in. If
    // there is no cursor for it, the present one stays.
    void setCursorFor(QPointF p)
    {
        if (auto c = KTDECanvasCursors::rotationCursorForOctadrant(KTDEGeometry::octadrantAtPointCenter(p, m_center)))
            m_view.setCursor(*c);
    }
    bool drag(const KTDEEvent &e) override
    {
        setCursorFor(e.location);
        // The angle is set from the start, not added to the last step. From a start of 30, a
        // pointer 45 degrees on from the press gives 75, and at 50 degrees it gives 80, not 125.
        m_item->setBoundsRotation(m_startAngle + KTDEGeometry::angleFromToCenter(m_press, e.location, m_center));
        showTip(m_view, QString::asprintf("%.1lf %s", m_item->angle(), "°"), e.location);
        // A rotation that did not begin on the handle lasts only while Command is held. The step
        // above has already been applied when this answers false.
        if (!m_hitHandle && !e.command())
            return false;
        m_view.update();
        return true;
    }
    void finish(const KTDEEvent &e) override
    {
        // Tracking can also be cut short by another kind of event, and the handle hit is then
        // kept. The rotating flags below are cleared either way.
        if (e.type == KTDEEvent::LeftMouseUp)
            m_view.hitTesting().setHitRotateHandle(false);
        m_item->state().setRotating(false);
        m_view.mouse().setRotating(false);
        m_view.unsetCursor();
        KTToolTip::release();
        m_view.resizeDesignViewWithScrollRect(QRectF());
        m_view.update();
    }

private:
    KTDEObjectRef m_item;
    bool m_hitHandle;
    QPointF m_press, m_center;
    double m_startAngle = 0;
};

// Answering true keeps the tracking open, so the rest of the drag is used up here until the button
// goes up.
class ConsumeTracker : public KTDEDesignViewTracker {
public:
    using KTDEDesignViewTracker::KTDEDesignViewTracker;
    bool drag(const KTDEEvent &) override { return true; }
    void finish(const KTDEEvent &) override {}
};

// Once the step answers false or the item is gone, m_step is emptied and every later event is
// ignored.
class ItemDragTracker : public KTDEDesignViewTracker {
public:
    ItemDragTracker(KTDEDesignView &v, std::weak_ptr<KTDEObject> item, std::function<bool(const KTDEEvent &)> step,
                    bool undoOff)
        : KTDEDesignViewTracker(v), m_item(std::move(item)), m_step(std::move(step)), m_undoOff(undoOff)
    {
    }
    bool drag(const KTDEEvent &e) override
    {
        // Dropping the step here also keeps finish from calling it with the release event.
        if (!run(e))
            m_step = nullptr;
        return bool(m_step);
    }
    // The release goes through the same step as the drags, so the step has to tell them apart by
    // the event; its answer no longer matters.
    void finish(const KTDEEvent &up) override
    {
        if (m_step)
            run(up);
        m_step = nullptr;
    }

private:
    bool run(const KTDEEvent &e)
    {
        // The item may have left the design (undo, a close) during the drag.
        const KTDEObjectRef item = m_item.lock();
        // The locked reference above also keeps the item alive until the step returns.
        if (!item || !m_step)
            return false;
        KTDEDocument *doc = m_view.drawDocument();
        // Null when undo stays on or there is no document. Both calls below use this one pointer,
        // so registration is enabled again on the same manager that had it disabled, even if the
        // step changes the view's document.
        vp::UndoManager *um = m_undoOff && doc ? doc->undoManager() : nullptr;
        if (um)
            um->disableUndoRegistration();
        // The step may replace this tracker; keep what it runs alive.
        const std::function<bool(const KTDEEvent &)> step = m_step;
        const bool more = step(e);
        if (um)
            um->enableUndoRegistration();
        return more;
    }
    std::weak_ptr<KTDEObject> m_item;
    std::function<bool(const KTDEEvent &)> m_step;
    bool m_undoOff;
};

} // namespace

std::unique_ptr<KTDEDesignViewTracker> makeItemDragTracker(KTDEDesignView &v, std::weak_ptr<KTDEObject> item,
                                                           std::function<bool(const KTDEEvent &)> step, bool undoOff)
{
    return std::make_unique<ItemDragTracker>(v, std::move(item), std::move(step), undoOff);
}

// The make functions only construct. The caller must pass the press to begin before the first
// drag, since start points, items and the ruler state are set there.
std::unique_ptr<KTDEDesignViewTracker> makeMoveTracker(KTDEDesignView &v) { return std::make_unique<MoveTracker>(v); }
std::unique_ptr<KTDEDesignViewTracker> makeKnobTracker(KTDEDesignView &v, qint64 knob, KTDEObject *item)
{
    return std::make_unique<KnobTracker>(v, knob, item);
}
std::unique_ptr<KTDEDesignViewTracker> makeCustomHandleTracker(KTDEDesignView &v, KTDEObject *item)
{
    return std::make_unique<CustomHandleTracker>(v, item);
}
std::unique_ptr<KTDEDesignViewTracker> makeRubberBandTracker(KTDEDesignView &v)
{
    return std::make_unique<RubberBandTracker>(v);
}
std::unique_ptr<KTDEDesignViewTracker> makeRotateTracker(KTDEDesignView &v, KTDEObject *item, bool hitHandle)
{
    return std::make_unique<RotateTracker>(v, item, hitHandle);
}
// This tracker keeps no state of its own, so it does not depend on begin.
std::unique_ptr<KTDEDesignViewTracker> makeConsumeTracker(KTDEDesignView &v)
{
    return std::make_unique<ConsumeTracker>(v);
}

