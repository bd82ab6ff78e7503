// Mouse handling of the canvas: the press dispatch to the trackers, the
// cursor over handles, the pulled events of item-driven drags, and the
// rulers' guides the snap engine snaps to.
#include "Classes/DesignEditor/Canvas/KTDECanvasCursors.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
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
                KTDEObject *path = m_commands->prv_replacePathObjectToBezierPath(g);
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

// ---------------------------------------------------------------- rulers and snapping

bool KTDEDesignView::hasRuler() const { return m_scrollView && m_scrollView->rulersVisible(); }
QList<float> KTDEDesignView::rulerHorizMarkers() const { return m_rulerMarkers->horizMarkers(); }
QList<float> KTDEDesignView::rulerVertMarkers() const { return m_rulerMarkers->vertMarkers(); }

bool KTDEDesignView::isHapticFeedbackButton() const
{
    const QVariantMap etc = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTEtcSettings"));
    const QVariant v = etc.value(QStringLiteral("UseHapticFeedBack"));
    return v.isValid() ? v.toBool() : true;
}

void KTDEDesignView::snapLineConfirm()
{
    snapEngine().confirmSnapLines(m_controller->selectedGraphicsUnionRect(false));
}
