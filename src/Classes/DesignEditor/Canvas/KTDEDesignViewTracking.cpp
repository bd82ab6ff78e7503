// Mouse handling of the canvas: the press dispatch, the trackers of a drag
// (move with its 2-point threshold and snapping, knob resize, custom
// handle, rubber band, rotation) and the pulled events of item-driven drags.
#include "Classes/DesignEditor/Canvas/KTDECanvasCursors.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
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
#include "Classes/Util/KTToolTip.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Foundation/UserDefaults.h"

#include <array>
#include <QMouseEvent>
#include <QScrollBar>
#include <cmath>

namespace {

void post(KTDEDesignView &v, const char *name)
{
    vp::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(name), &v);
}

void nameUndo(KTDEDesignView &v, const QString &key)
{
    if (KTDEDocument *d = v.drawDocument())
        d->undoManager()->setActionName(KTDEDesignItemController::undoString(key));
}

void showTip(KTDEDesignView &v, const QString &text, QPointF canvasPoint)
{
    KTToolTip::setString(text, QPointF(v.mapToGlobal(v.mapFromCanvas(canvasPoint).toPoint())));
}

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
        m_start = c->selectedGraphicsUnionRect(false);
        m_startPoint = m_prev = press.location;
        m_items = KTDESelectionHelper::helperWithObjects(c->selectedGraphics()).movableObjects();
        for (KTDEObject *g : m_items)
            m_keep << g->shared_from_this();
        m_rulers = m_view.hasRuler();
        if (m_rulers)
            m_view.beginEchoingMoveToRulers(KTDEPasteboard::rulerBoundsForGraphics(m_items));
        m_view.setIsHorizontalSnapMode(false);
        m_view.setIsVerticalSnapMode(false);
    }

    bool drag(const KTDEEvent &e) override
    {
        m_view.autoscroll(e);
        const QPointF p = e.location;
        if (!m_started) {
            if (std::fabs(p.x() - m_startPoint.x()) < KTDEDesignView::MoveThreshold &&
                std::fabs(p.y() - m_startPoint.y()) < KTDEDesignView::MoveThreshold)
                return true;
            m_started = true;
            for (KTDEObject *g : m_items)
                g->startBoundsManipulation();
            m_view.setKnobsHidden(false);
        }
        if (p != m_prev) {
            QPointF step = p - m_prev;
            KTDEDesignItemController *c = m_view.designItemController();
            const QRectF current = c->selectedGraphicsUnionRect(false);
            m_view.setDragOriginOffset(m_startPoint - m_start.topLeft());
            const QRectF target(p - (m_startPoint - m_start.topLeft()), m_start.size());
            m_view.setMinMoved(QPointF(100, 100));
            m_view.clearSnapLines();
            if (m_view.isSnapToGraphics(m_items, e))
                step = m_view.calcSnapDistanceGraphics(m_items, current, target, step);
            for (KTDEObject *g : m_items) {
                m_view.invalidateGraphic(g);
                g->moveBy(step);
                m_view.invalidateGraphic(g);
                if (m_rulers)
                    m_view.continueEchoingMoveToRulers(c->selectedGraphicsUnionRect(false));
                if (step != QPointF())
                    m_moved = true;
            }
            m_view.snapLineConfirm();
            m_view.update();
            m_view.setIsHorizontalSnapMode(false);
            m_view.setIsVerticalSnapMode(false);
            const QRectF now = c->selectedGraphicsUnionRect(false);
            showTip(m_view,
                    QString::asprintf("X : %.1lf mm  Y : %.1lf mm", KTDEUtil::convertMm(now.left()),
                                      KTDEUtil::convertMm(now.top())),
                    p);
        }
        post(m_view, KTDEDesignView::GraphicsDidMoveNotification);
        emit m_view.graphicsDidMove();
        m_prev = p;
        return true;
    }

    void finish(const KTDEEvent &) override
    {
        KTToolTip::release();
        m_view.clearSnapLines();
        m_view.update();
        if (m_rulers)
            m_view.stopEchoingMoveToRulers();
        if (m_started) {
            for (KTDEObject *g : m_items)
                g->stopBoundsManipulation();
            m_view.setKnobsHidden(false);
        }
        if (m_moved) {
            nameUndo(m_view, QStringLiteral("Move"));
            post(m_view, KTDEDesignView::GraphicsDidMoveNotification);
            emit m_view.graphicsDidMove();
        }
    }

private:
    QRectF m_start;
    QPointF m_startPoint, m_prev;
    QList<KTDEObject *> m_items;
    QList<KTDEObjectRef> m_keep;
    bool m_rulers = false, m_started = false, m_moved = false;
};

// ---------------------------------------------------------------- knob

class KnobTracker : public KTDEDesignViewTracker {
public:
    KnobTracker(KTDEDesignView &v, qint64 knob, KTDEObject *item)
        : KTDEDesignViewTracker(v), m_knob(knob), m_item(item->shared_from_this())
    {
    }

    void begin(const KTDEEvent &press) override
    {
        m_rulers = m_view.hasRuler();
        m_item->startBoundsManipulation();
        if (m_rulers)
            m_view.beginEchoingMoveToRulers(m_item->rulerBounds());
        m_prev = press.location;
    }

    bool drag(const KTDEEvent &e) override
    {
        m_view.autoscroll(e);
        if (e.location == m_prev)
            return true;
        m_view.invalidateGraphic(m_item.get());
        m_item->setIsPushControlKey(e.control());
        m_view.setMinMoved(QPointF(100, 100));
        m_view.clearSnapLines();
        m_knob = m_item->resizeByMovingKnob(m_knob, e.location, e.shift());
        m_view.invalidateGraphic(m_item.get());
        if (m_rulers)
            m_view.continueEchoingMoveToRulers(m_item->rulerBounds());
        QString tip;
        if (isLineItem(m_item.get())) {
            double a = m_item->angle();
            if (a >= 359.5 && a < 360.05)
                a = 0;
            tip = QString::asprintf("角度 : %.1lf °  長さ : %.1lf mm", a, KTDEUtil::convertMm(m_item->width()));
        } else {
            tip = QString::asprintf("幅 : %.1lf mm  高さ : %.1lf mm", KTDEUtil::convertMm(m_item->width()),
                                    KTDEUtil::convertMm(m_item->height()));
        }
        showTip(m_view, tip, e.location);
        post(m_view, KTDEDesignView::GraphicsDidResizeNotification);
        emit m_view.graphicsDidResize();
        m_prev = e.location;
        return true;
    }

    void finish(const KTDEEvent &) override
    {
        m_view.clearSnapLines();
        m_view.update();
        KTToolTip::release();
        if (m_rulers)
            m_view.stopEchoingMoveToRulers();
        m_item->stopBoundsManipulation();
        m_view.unsetCursor();
        post(m_view, KTDEDesignView::GraphicsDidResizeNotification);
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
        m_rulers = m_view.hasRuler();
        m_item->startBoundsManipulation();
        if (m_rulers)
            m_view.beginEchoingMoveToRulers(m_item->rulerBounds());
    }
    bool drag(const KTDEEvent &e) override
    {
        if (m_rulers)
            m_view.continueEchoingMoveToRulers(m_item->rulerBounds());
        m_view.invalidateGraphic(m_item.get());
        m_item->moveCustomHandleWithPoint(e.location);
        m_view.invalidateGraphic(m_item.get());
        return true;
    }
    void finish(const KTDEEvent &) override
    {
        if (m_rulers)
            m_view.stopEchoingMoveToRulers();
        m_item->stopBoundsManipulation();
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
        m_view.setRubberbandToggles(press.shift());
    }
    bool drag(const KTDEEvent &e) override
    {
        m_view.autoscroll(e);
        KTDESelection &band = m_view.rubberBand();
        if (e.location == m_press) {
            if (band.hasRect()) {
                band.invalidateGraphicsInRectWithView(&m_view);
                band.clear();
            }
            return true;
        }
        const QRectF r(QPointF(std::min(m_press.x(), e.location.x()), std::min(m_press.y(), e.location.y())),
                       QSizeF(std::fabs(e.location.x() - m_press.x()), std::fabs(e.location.y() - m_press.y())));
        if (!band.isRectEquals(r)) {
            band.invalidateGraphicsInRectWithView(&m_view);
            band.setRect(r);
            QSet<KTDEObject *> items;
            for (KTDEObject *g : m_view.graphicsIntersectingRect(r))
                items.insert(g);
            band.setGraphics(items);
            band.invalidateGraphicsInRectWithView(&m_view);
        }
        m_view.update();
        return true;
    }
    void finish(const KTDEEvent &) override
    {
        KTDESelection &band = m_view.rubberBand();
        KTDEDesignItemController *c = m_view.designItemController();
        // In list order, so the selection order does not depend on hashing.
        QList<KTDEObject *> items;
        for (KTDEObject *g : m_view.graphics())
            if (band.containsObject(g))
                items << g;
        if (m_view.rubberbandToggles()) {
            for (KTDEObject *g : items)
                c->toggleSelection(g);
        } else {
            c->selectGraphics(items);
        }
        band.clear();
        m_view.setRubberbandToggles(false);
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
        m_startAngle = m_item->angle();
        m_item->setIsRotating(true);
        m_center = m_view.rotationCenterOfGraphic(m_item.get());
        m_view.setRotating(true);
        setCursorFor(press.location);
        m_view.update();
    }
    void setCursorFor(QPointF p)
    {
        if (auto c = KTDECanvasCursors::rotationCursorForOctadrant(KTDEGeometry::octadrantAtPointCenter(p, m_center)))
            m_view.setCursor(*c);
    }
    bool drag(const KTDEEvent &e) override
    {
        setCursorFor(e.location);
        m_item->setBoundsRotation(m_startAngle + KTDEGeometry::angleFromToCenter(m_press, e.location, m_center));
        showTip(m_view, QString::asprintf("%.1lf %s", m_item->angle(), "°"), e.location);
        if (!m_hitHandle && !e.command())
            return false;
        m_view.update();
        return true;
    }
    void finish(const KTDEEvent &e) override
    {
        if (e.type == KTDEEvent::LeftMouseUp)
            m_view.setHitRotateHandle(false);
        m_item->setIsRotating(false);
        m_view.setRotating(false);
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

class ConsumeTracker : public KTDEDesignViewTracker {
public:
    using KTDEDesignViewTracker::KTDEDesignViewTracker;
    bool drag(const KTDEEvent &) override { return true; }
    void finish(const KTDEEvent &) override {}
};

class ItemDragTracker : public KTDEDesignViewTracker {
public:
    ItemDragTracker(KTDEDesignView &v, std::weak_ptr<KTDEObject> item, std::function<bool(const KTDEEvent &)> step,
                    bool undoOff)
        : KTDEDesignViewTracker(v), m_item(std::move(item)), m_step(std::move(step)), m_undoOff(undoOff)
    {
    }
    bool drag(const KTDEEvent &e) override
    {
        if (!run(e))
            m_step = nullptr;
        return bool(m_step);
    }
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
        if (!item || !m_step)
            return false;
        KTDEDocument *doc = m_view.drawDocument();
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
std::unique_ptr<KTDEDesignViewTracker> makeConsumeTracker(KTDEDesignView &v)
{
    return std::make_unique<ConsumeTracker>(v);
}

// ---------------------------------------------------------------- canvas side

KTDEEvent KTDEDesignView::eventFromMouse(const QMouseEvent *e, KTDEEvent::Type type) const
{
    KTDEEvent ev;
    ev.type = type;
    ev.location = mapToCanvas(e->position());
    ev.modifiers = e->modifiers();
    ev.clickCount = e->type() == QEvent::MouseButtonDblClick ? 2 : 1;
    return ev;
}

void KTDEDesignView::startTracker(std::unique_ptr<KTDEDesignViewTracker> t, const KTDEEvent &press)
{
    if (m_tracker)
        finishTracker();
    m_tracker = std::move(t);
    m_lastTrackEvent = press;
    m_tracker->begin(press);
}

void KTDEDesignView::finishTracker()
{
    if (!m_tracker)
        return;
    std::unique_ptr<KTDEDesignViewTracker> t = std::move(m_tracker);
    KTDEEvent up = m_lastTrackEvent;
    up.type = KTDEEvent::LeftMouseUp;
    t->finish(up);
    retireTracker(std::move(t));
}

void KTDEDesignView::retireTracker(std::unique_ptr<KTDEDesignViewTracker> t)
{
    // A tracker may end from inside its own drag (an item's step starting
    // another drag): it is freed with the next mouse event, not under itself.
    if (t)
        m_retiredTrackers.push_back(std::move(t));
}

void KTDEDesignView::mousePressEvent(QMouseEvent *e)
{
    setFocus(Qt::MouseFocusReason);
    m_retiredTrackers.clear();
    if (e->button() == Qt::RightButton) {
        handleRightPress(eventFromMouse(e, KTDEEvent::RightMouseDown));
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    m_lastTrackEvent = eventFromMouse(e, KTDEEvent::LeftMouseDown);
    handleLeftPress(m_lastTrackEvent);
}

void KTDEDesignView::mouseDoubleClickEvent(QMouseEvent *e)
{
    m_retiredTrackers.clear();
    if (e->button() != Qt::LeftButton)
        return;
    m_lastTrackEvent = eventFromMouse(e, KTDEEvent::LeftMouseDown);
    handleLeftPress(m_lastTrackEvent);
}

void KTDEDesignView::mouseMoveEvent(QMouseEvent *e)
{
    m_retiredTrackers.clear();
    const bool leftDown = e->buttons() & Qt::LeftButton;
    const KTDEEvent ev = eventFromMouse(e, leftDown ? KTDEEvent::LeftMouseDragged : KTDEEvent::MouseMoved);
    if (!leftDown && m_tracker) {
        // A move without the button means the release was missed (it went
        // to another window): the drag ends as on a release.
        m_lastTrackEvent = ev;
        finishTracker();
    }
    if (!leftDown) {
        updateCursorForPoint(ev);
        return;
    }
    if (m_isPenToolMode && !m_tracker) {
        auto *path = dynamic_cast<KTDEBezierPath *>(m_editingGraphic);
        if (path && path->isExtendingPath())
            path->appendAnchorPointWithEvent(ev, this, true);
        return;
    }
    if (m_tracker) {
        m_lastTrackEvent = ev;
        KTDEDesignViewTracker *t = m_tracker.get();
        if (!t->drag(ev) && m_tracker.get() == t)
            finishTracker();
    }
}

void KTDEDesignView::mouseReleaseEvent(QMouseEvent *e)
{
    m_retiredTrackers.clear();
    if (e->button() != Qt::LeftButton)
        return;
    KTDEEvent ev = eventFromMouse(e, KTDEEvent::LeftMouseUp);
    if (m_tracker) {
        m_lastTrackEvent = ev;
        std::unique_ptr<KTDEDesignViewTracker> t = std::move(m_tracker);
        t->finish(ev);
        retireTracker(std::move(t));
    }
}

void KTDEDesignView::hideEvent(QHideEvent *e)
{
    finishTracker();
    if (m_hudPresenter)
        m_hudPresenter->hideAll();
    QWidget::hideEvent(e);
}

void KTDEDesignView::autoscroll(const KTDEEvent &e)
{
    if (!m_scrollView)
        return;
    const QPointF w = mapFromCanvas(e.location);
    const QRectF r = QRectF(rect());
    QScrollBar *h = m_scrollView->horizontalScrollBar(), *v = m_scrollView->verticalScrollBar();
    if (w.x() < r.left())
        h->setValue(h->value() - int(std::ceil(r.left() - w.x())));
    else if (w.x() > r.right())
        h->setValue(h->value() + int(std::ceil(w.x() - r.right())));
    if (w.y() < r.top())
        v->setValue(v->value() - int(std::ceil(r.top() - w.y())));
    else if (w.y() > r.bottom())
        v->setValue(v->value() + int(std::ceil(w.y() - r.bottom())));
}

bool KTDEDesignView::trackItemDrag(KTDEObject *item, std::function<bool(const KTDEEvent &)> step)
{
    if (!item || !step || !isVisible())
        return false;
    vp::UndoManager *um = m_document ? m_document->undoManager() : nullptr;
    startTracker(makeItemDragTracker(*this, item->weak_from_this(), std::move(step),
                                     um && !um->isUndoRegistrationEnabled()),
                 m_lastTrackEvent);
    return true;
}

void KTDEDesignView::updateCursorForPoint(const KTDEEvent &e)
{
    if (m_isPenToolMode) {
        // The path being drawn or edited tells what a click would do there.
        auto *path = dynamic_cast<KTDEBezierPath *>(m_editingGraphic);
        if (auto *mg = dynamic_cast<KTDEMaskGroup *>(m_editingGraphic))
            path = dynamic_cast<KTDEBezierPath *>(mg->maskObject().get());
        const qint64 type = path ? path->cursorTypeWithEvent(e, this) : KTDEBezierPath::PenCursorAddAnchor;
        setCursor(KTDECanvasCursors::penCursor(int(type)));
        return;
    }
    for (KTDEObject *g : selectedGraphics()) {
        const bool rotateHit = isHitRotateHandleWithPoint(g, e.location);
        const QPointF centre = prv_rotationCenterOfGraphic(g);
        if (g->isRotatable() && g->canRotateByMouse(e.location) && (rotateHit || e.command()) &&
            (rotateHit || g->hitTest(e.location, true))) {
            if (auto c = KTDECanvasCursors::rotationCursorForOctadrant(
                    KTDEGeometry::octadrantAtPointCenter(e.location, centre))) {
                setCursor(*c);
                return;
            }
        }
        if (const qint64 knob = g->knobUnderPoint(e.location); knob && g->movable()) {
            if (auto c = KTDECanvasCursors::resizeCursorForOctadrant(
                    KTDEGeometry::octadrantAtPointCenter(g->rotatedKnobCenter(knob), centre))) {
                setCursor(*c);
                return;
            }
        }
    }
    unsetCursor();
}

void KTDEDesignView::handleLeftPress(const KTDEEvent &e)
{
    if (m_isPenToolMode) {
        penToolMouseDown(e);
        return;
    }
    if (e.control()) {
        KTDEEvent r = e;
        r.type = KTDEEvent::RightMouseDown;
        handleRightPress(r);
        return;
    }
    if (m_editingGraphic && !selectedGraphics().isEmpty()) {
        KTDEObjectRef keep = m_editingGraphic->shared_from_this();
        if (m_editingGraphic->editWithEvent(e, this))
            return;
        endEditing();
    }
    if (e.clickCount > 1) {
        KTDEObject *g = graphicUnderPoint(e.location);
        if (g) {
            if (g->isLocked() && !dynamic_cast<KTDEMaskGroup *>(g))
                return;
            const qint64 knob = g->knobUnderPoint(e.location);
            const bool handle = g->customHandleUnderPoint(e.location);
            if (g->isEditable()) {
                if (!(dynamic_cast<KTDEBezierPath *>(g) && (knob || handle)))
                    startEditingGraphicWithEvent(g, &e);
                return;
            }
            if (dynamic_cast<KTDEPathObject *>(g) && !dynamic_cast<KTDEBezierPath *>(g) && !knob && !handle) {
                KTDEObject *path = prv_replacePathObjectToBezierPath(g);
                if (path)
                    startEditingGraphicWithEvent(path, &e);
                return;
            }
            if (prv_graphicIsKindOfContactItem(g)) {
                emit contactWindowFrontRequested();
                return;
            }
        }
    }
    selectAndTrackMouseWithEvent(e);
}

void KTDEDesignView::selectAndTrackMouseWithEvent(const KTDEEvent &e)
{
    const QPointF p = e.location;
    KTDEObject *g = graphicUnderPoint(p);
    const bool wasSelected = g && m_controller->isGraphicSelected(g);
    m_hitRotateHandle = g && isHitRotateHandleWithPoint(g, p);
    const bool rotation = e.command() || m_hitRotateHandle;
    if (!g) {
        for (KTDEObject *s : selectedGraphics())
            if (!s->isLocked() && s->customHandleUnderPoint(p)) {
                startTracker(makeCustomHandleTracker(*this, s), e);
                return;
            }
    }
    if (!e.shift() && !wasSelected)
        m_controller->clearSelection();
    if (g && m_controller->canSelectGraphic(g)) {
        if (!e.shift() && wasSelected) {
            if (rotation && g->isRotatable()) {
                rotateByEvent(e);
                return;
            }
            if (g->resizable()) {
                if (g->customHandleUnderPoint(p)) {
                    startTracker(makeCustomHandleTracker(*this, g), e);
                    return;
                }
                if (const qint64 knob = g->knobUnderPoint(p)) {
                    trackKnobOfGraphicWithEvent(knob, g, e);
                    return;
                }
            }
        }
        if (e.shift() && wasSelected) {
            m_controller->deselectGraphic(g);
            startTracker(makeConsumeTracker(*this), e);
            return;
        }
        m_controller->selectGraphic(g);
        if (KTDESelectionHelper::helperWithObjects(selectedGraphics()).hasMovableObject()) {
            KTDEObject *decider = g;
            if (auto *mg = dynamic_cast<KTDEMaskGroup *>(g); mg && mg->graphicForMode())
                decider = mg->graphicForMode();
            if (!decider->isLocked())
                startTracker(makeMoveTracker(*this), e);
        }
        return;
    }
    startTracker(makeRubberBandTracker(*this), e);
}

void KTDEDesignView::handleRightPress(const KTDEEvent &e)
{
    m_isContextMenu = true;
    if (m_isPenToolMode) {
        penToolMouseDown(e);
        return;
    }
    KTDEObject *g = graphicUnderPoint(e.location);
    const bool wasSelected = g && m_controller->isGraphicSelected(g);
    if (!e.shift() && !wasSelected)
        m_controller->clearSelection();
    endEditing();
    if (g) {
        if (!e.shift()) {
            const qint64 knob = wasSelected ? g->knobUnderPoint(e.location) : 0;
            if (knob) {
                trackKnobOfGraphicWithEvent(knob, g, e);
                return;
            }
            m_controller->selectGraphic(g);
        } else {
            m_controller->toggleSelection(g);
        }
    }
    if (auto *mg = dynamic_cast<KTDEMaskGroup *>(g); mg && mg->isEditing())
        return;
    showContextMenu(g, mapToGlobal(mapFromCanvas(e.location).toPoint()));
}

void KTDEDesignView::trackKnobOfGraphicWithEvent(qint64 knob, KTDEObject *item, const KTDEEvent &e)
{
    if (item)
        startTracker(makeKnobTracker(*this, knob, item), e);
}

void KTDEDesignView::rotateByEvent(const KTDEEvent &e)
{
    KTDEObject *g = graphicUnderPoint(e.location);
    if (!g)
        return;
    const bool hit = isHitRotateHandleWithPoint(g, e.location);
    if (!hit && !e.command())
        return;
    m_hitRotateHandle = hit;
    startTracker(makeRotateTracker(*this, g, hit), e);
}

// ---------------------------------------------------------------- snapping

bool KTDEDesignView::hasRuler() const { return m_scrollView && m_scrollView->rulersVisible(); }
QList<float> KTDEDesignView::rulerHorizMarkers() const { return m_rulerMarkers->horizMarkers(); }
QList<float> KTDEDesignView::rulerVertMarkers() const { return m_rulerMarkers->vertMarkers(); }

bool KTDEDesignView::isHapticFeedbackButton() const
{
    const QVariantMap etc = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTEtcSettings"));
    const QVariant v = etc.value(QStringLiteral("UseHapticFeedBack"));
    return v.isValid() ? v.toBool() : true;
}

void KTDEDesignView::clearSnapLines() { KTDEDesignViewInterface::setSnapLineDic({}); }

void KTDEDesignView::setSnapLineDic(const QMap<QString, QRectF> &lines)
{
    KTDEDesignViewInterface::setSnapLineDic(lines);
    update();
}

bool KTDEDesignView::isSnapToGraphics(const QList<KTDEObject *> &moved, const KTDEEvent &e)
{
    if (!KTDEObject::loadEtcSettingsUseSnapMode())
        return false;
    for (KTDEObject *g : moved)
        if (auto *mg = dynamic_cast<KTDEMaskGroup *>(g); mg && mg->mode() != 3)
            return false;
    if (e.control()) {
        clearSnapLines();
        update();
        return false;
    }
    return true;
}

QPointF KTDEDesignView::calcSnapDistanceGraphics(const QList<KTDEObject *> &moved, const QRectF &S, const QRectF &D,
                                                 QPointF R)
{
    setHorizontalHapticFeedBack(0);
    setVerticalHapticFeedBack(0);
    setIsSnappingHorizontalCenter(false);
    setIsSnappingVerticalCenter(false);
    for (KTDEObject *g : graphics()) {
        if (moved.contains(g) || !canSelectGraphic(g))
            continue;
        QRectF T = g->outerBounds();
        if (T.width() == 0)
            T.setWidth(double(0.000001f));
        if (T.height() == 0)
            T.setHeight(double(0.000001f));
        R = calcSnapDistanceLeft(S, T, D, R);
        R = calcSnapDistanceRight(S, T, D, R);
        R = calcSnapDistanceTop(S, T, D, R);
        R = calcSnapDistanceBottom(S, T, D, R);
        R = calcSnapDistanceHorizontalCenter(S, T, D, R);
        R = calcSnapDistanceVerticalCenter(S, T, D, R);
    }
    R = calcSnapDistanceHorizRuler(S, D, R);
    R = calcSnapDistanceVertRuler(S, D, R);
    if (isHapticFeedbackButton()) {
        QList<KTDEHapticToken> tokens;
        if (horizontalHapticFeedBack())
            tokens << horizontalHapticFeedBack();
        if (verticalHapticFeedBack())
            tokens << verticalHapticFeedBack();
        performFeedback(tokens, 2);
    }
    return R;
}

namespace {
double q6(double v) { return roundToDecimalPlaces(6, v); }
} // namespace

QPointF KTDEDesignView::calcSnapDistanceRuler(bool horizontal, const QRectF &S, const QRectF &D, QPointF R)
{
    if (!hasRuler())
        return R;
    auto edges = [horizontal](const QRectF &r) {
        return horizontal ? std::array<double, 3>{r.left(), r.right(), r.center().x()}
                          : std::array<double, 3>{r.top(), r.bottom(), r.center().y()};
    };
    const std::array<double, 3> own = edges(S), dragged = edges(D);
    bool accepted = false;
    for (float gf : horizontal ? rulerHorizMarkers() : rulerVertMarkers()) {
        const double g = gf;
        for (int k = 0; k < 3; ++k) {
            const double d = q6(std::fabs(dragged[k] - g));
            const double best = horizontal ? minMoved().x() : minMoved().y();
            const KTDEHapticToken t = isItemSnapRange(own[k], g, dragged[k], d, best, horizontal);
            if (!t)
                continue;
            if (horizontal) {
                R = snapPositionCalcOfHorizontal(own[k], g, QPointF(d, minMoved().y()), R, t);
                if (k == 2)
                    setIsSnappingHorizontalCenter(true);
            } else {
                R = snapPositionCalcOfVertical(own[k], g, QPointF(minMoved().x(), d), R, t);
                if (k == 2)
                    setIsSnappingVerticalCenter(true);
            }
            accepted = true;
        }
    }
    if (accepted || (horizontal ? isHorizontalSnapMode() : isVerticalSnapMode()))
        return R;
    return horizontal ? QPointF(D.x() - S.x(), R.y()) : QPointF(R.x(), D.y() - S.y());
}

QPointF KTDEDesignView::calcSnapDistanceHorizRuler(const QRectF &S, const QRectF &D, QPointF R)
{
    return calcSnapDistanceRuler(true, S, D, R);
}

QPointF KTDEDesignView::calcSnapDistanceVertRuler(const QRectF &S, const QRectF &D, QPointF R)
{
    return calcSnapDistanceRuler(false, S, D, R);
}

void KTDEDesignView::snapLineConfirm()
{
    const QRectF N = m_controller->selectedGraphicsUnionRect(false);
    QMap<QString, QRectF> lines = snapLineDic();
    auto same = [](double a, double b) { return q6(a) == q6(b); };
    // A line stays when the selection's edge still meets the target's edge
    // (the recorded rectangle spans both) or its axis still holds a snap.
    auto edgeHolds = [&](double edge, double lo, double hi, bool axisSnapped) {
        return same(edge, lo) || same(edge, hi) || (axisSnapped && edge > lo && edge < hi);
    };
    for (auto it = lines.begin(); it != lines.end();) {
        const QString &k = it.key();
        const QRectF &u = it.value();
        bool keep = false;
        if (k == QLatin1String("SnapLineLeft"))
            keep = edgeHolds(N.left(), u.left(), u.right(), isHorizontalSnapMode());
        else if (k == QLatin1String("SnapLineRight"))
            keep = edgeHolds(N.right(), u.left(), u.right(), isHorizontalSnapMode());
        else if (k == QLatin1String("SnapLineHorizontalCenter"))
            keep = isSnappingHorizontalCenter();
        else if (k == QLatin1String("SnapLineTop"))
            keep = edgeHolds(N.top(), u.top(), u.bottom(), isVerticalSnapMode());
        else if (k == QLatin1String("SnapLineBottom"))
            keep = edgeHolds(N.bottom(), u.top(), u.bottom(), isVerticalSnapMode());
        else
            keep = isSnappingVerticalCenter();
        if (keep)
            ++it;
        else
            it = lines.erase(it);
    }
    KTDEDesignViewInterface::setSnapLineDic(lines);
}
