// The canvas's mouse: the press dispatch to the trackers, the pen tool's
// presses, the cursor over handles and the pulled events of item-driven drags.
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMouse.h"
#include "Classes/DesignEditor/Items/KTDEBezierPathHitTest.h"

#include "Classes/DesignEditor/Canvas/KTDECanvasCursors.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewHitTesting.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemMenu.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewPainter.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTracker.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDESelection.h"
#include "Platform/Foundation/UndoManager.h"

#include <QMouseEvent>

// Turns widget mouse events into canvas events and decides at the press what the following drag
// will do. The press handlers pick a tracker, startTracker makes it the current one, moves feed
// it, and a release, a missed release or a new drag finishes it. At most one tracker is current,
// and finished ones wait in a retired list until a later mouse event. The last event is stored as
// well, because drags started by items use it as their press and a forced finish uses its
// position.
KTDEDesignViewMouse::KTDEDesignViewMouse(KTDEDesignView &view) : m_view(view) {}

KTDEDesignViewMouse::~KTDEDesignViewMouse() = default;

KTDEEvent KTDEDesignViewMouse::eventFromMouse(const QMouseEvent *e, KTDEEvent::Type type) const
{
    KTDEEvent ev;
    ev.type = type;
    ev.location = m_view.mapToCanvas(e->position());
    ev.modifiers = e->modifiers();
    // Qt sends a double click in place of the second press, so the count is 2 for that event and 1
    // for the others, including a third quick press.
    ev.clickCount = e->type() == QEvent::MouseButtonDblClick ? 2 : 1;
    return ev;
}

void KTDEDesignViewMouse::startTracker(std::unique_ptr<KTDEDesignViewTracker> t, const KTDEEvent &press)
{
    // A drag still running is finished properly first, rather than dropped when the pointer is
    // overwritten.
    if (m_tracker)
        finishTracker();
    m_tracker = std::move(t);
    // Stored before the tracker begins, so that a finish before the first move ends at the press
    // point.
    m_lastTrackEvent = press;
    m_tracker->begin(press);
}

void KTDEDesignViewMouse::finishTracker()
{
    if (!m_tracker)
        return;
    // The tracker leaves the member before it finishes. Code called from finish then sees no drag
    // running, and a nested finishTracker returns at once instead of finishing twice.
    std::unique_ptr<KTDEDesignViewTracker> t = std::move(m_tracker);
    // No real release is at hand here, so one is made from the last known position and modifiers.
    KTDEEvent up = m_lastTrackEvent;
    up.type = KTDEEvent::LeftMouseUp;
    t->finish(up);
    retireTracker(std::move(t));
}

void KTDEDesignViewMouse::retireTracker(std::unique_ptr<KTDEDesignViewTracker> t)
{
    // A tracker may end from inside its own drag (an item's step starting
    // another drag): it is freed with the next mouse event, not under itself.
    if (t)
        m_retiredTrackers.push_back(std::move(t));
}

void KTDEDesignViewMouse::mousePressEvent(QMouseEvent *e)
{
    m_view.setFocus(Qt::MouseFocusReason);
    m_retiredTrackers.clear();
    if (e->button() == Qt::RightButton) {
        handleRightPress(eventFromMouse(e, KTDEEvent::RightMouseDown));
        return;
    }
    if (e->button() != Qt::LeftButton)
        return;
    // Stored before the dispatch, because an item that handles this press may call trackItemDrag,
    // which takes the stored event as the press of its drag.
    m_lastTrackEvent = eventFromMouse(e, KTDEEvent::LeftMouseDown);
    handleLeftPress(m_lastTrackEvent);
}

// Takes the same way as a single left press; the click count of 2 makes the difference further
// down.
void KTDEDesignViewMouse::mouseDoubleClickEvent(QMouseEvent *e)
{
    m_retiredTrackers.clear();
    if (e->button() != Qt::LeftButton)
        return;
    m_lastTrackEvent = eventFromMouse(e, KTDEEvent::LeftMouseDown);
    handleLeftPress(m_lastTrackEvent);
}

void KTDEDesignViewMouse::mouseMoveEvent(QMouseEvent *e)
{
    m_retiredTrackers.clear();
    // The held buttons are asked for, since a move event in Qt names no single button that caused
    // it.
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
    // In pen mode a drag without a tracker goes to the path while it is being extended, and is
    // otherwise ignored.
    if (m_view.tools().isPenToolMode() && !m_tracker) {
        auto *path = dynamic_cast<KTDEBezierPath *>(m_view.editing().editingGraphic());
        if (path && path->isExtendingPath())
            path->pen().appendAnchorPointWithEvent(ev, &m_view.itemHost(), true);
        return;
    }
    if (m_tracker) {
        m_lastTrackEvent = ev;
        KTDEDesignViewTracker *t = m_tracker.get();
        // The step may start another drag, which finishes and retires this tracker while its call
        // is still running. Comparing the pointers makes sure that a false result from the old
        // tracker does not end the new one. The old pointer stays valid because retiring does not
        // free it.
        if (!t->drag(ev) && m_tracker.get() == t)
            finishTracker();
    }
}

void KTDEDesignViewMouse::mouseReleaseEvent(QMouseEvent *e)
{
    m_retiredTrackers.clear();
    if (e->button() != Qt::LeftButton)
        return;
    KTDEEvent ev = eventFromMouse(e, KTDEEvent::LeftMouseUp);
    if (m_tracker) {
        m_lastTrackEvent = ev;
        // Works as finishTracker does, but with the real release event, so the drag ends at the
        // point where the button went up.
        std::unique_ptr<KTDEDesignViewTracker> t = std::move(m_tracker);
        t->finish(ev);
        retireTracker(std::move(t));
    }
}

// Lets an item run its own drag, with step called for the moves. False means that no drag was
// started: the item or step is missing, or the canvas is not visible.
bool KTDEDesignViewMouse::trackItemDrag(KTDEObject *item, std::function<bool(const KTDEEvent &)> step)
{
    if (!item || !step || !m_view.isVisible())
        return false;
    vp::UndoManager *um = m_view.drawDocument() ? m_view.drawDocument()->undoManager() : nullptr;
    // The item is passed as a weak reference, since it may go away during the drag. The tracker is
    // also told whether undo registration was off when the drag began.
    startTracker(makeItemDragTracker(m_view, item->weak_from_this(), std::move(step),
                                     um && !um->isUndoRegistrationEnabled()),
                 m_lastTrackEvent);
    return true;
}

void KTDEDesignViewMouse::updateCursorForPoint(const KTDEEvent &e)
{
    if (m_view.tools().isPenToolMode()) {
        // The path being drawn or edited tells what a click would do there.
        auto *path = dynamic_cast<KTDEBezierPath *>(m_view.editing().editingGraphic());
        // For a mask group the path in question is its mask outline. If the mask is not a bezier
        // path, the pointer becomes null and the add-anchor cursor below is used.
        if (auto *mg = dynamic_cast<KTDEMaskGroup *>(m_view.editing().editingGraphic()))
            path = dynamic_cast<KTDEBezierPath *>(mg->maskObject().get());
        const qint64 type =
            path ? KTDEBezierPathHitTest::cursorTypeWithEvent(*path, e) : KTDEBezierPath::PenCursorAddAnchor;
        m_view.setCursor(KTDECanvasCursors::penCursor(int(type)));
        return;
    }
    for (KTDEObject *g : m_view.designItemController()->selectedGraphics()) {
        const bool rotateHit = m_view.hitTesting().isHitRotateHandleWithPoint(g, e.location);
        const QPointF centre = KTDEDesignViewHitTesting::rotationCenterOfGraphic(g);
        // On the rotate handle the handle hit alone is enough. With the command key held, the
        // point must lie on the item itself.
        if (g->capabilities().rotatable && g->canRotateByMouse(e.location) && (rotateHit || e.command()) &&
            (rotateHit || g->hitTest(e.location, true))) {
            // Without a cursor for this direction the search goes on to the item's knobs and then
            // to the other selected items.
            if (auto c = KTDECanvasCursors::rotationCursorForOctadrant(
                    KTDEGeometry::octadrantAtPointCenter(e.location, centre))) {
                m_view.setCursor(*c);
                return;
            }
        }
        // Knob 0 means no knob. The direction is taken from the rotated knob to the item's centre,
        // so the arrow follows the rotation of the item.
        if (const qint64 knob = g->handles().knobUnderPoint(e.location); knob && g->capabilities().movable) {
            if (auto c = KTDECanvasCursors::resizeCursorForOctadrant(
                    KTDEGeometry::octadrantAtPointCenter(g->handles().rotatedKnobCenter(knob), centre))) {
                m_view.setCursor(*c);
                return;
            }
        }
    }
    m_view.unsetCursor();
}

// The order of the checks matters: the pen tool comes first, then Control as a right press, then
// the item being edited, then double clicks, and plain selection last.
void KTDEDesignViewMouse::handleLeftPress(const KTDEEvent &e)
{
    if (m_view.tools().isPenToolMode()) {
        penToolMouseDown(e);
        return;
    }
    if (e.control()) {
        KTDEEvent r = e;
        r.type = KTDEEvent::RightMouseDown;
        handleRightPress(r);
        return;
    }
    if (m_view.editing().editingGraphic() && !m_view.designItemController()->selectedGraphics().isEmpty()) {
        // Handling the event may end the editing or replace the item, so it is kept alive until
        // the press is dealt with.
        KTDEObjectRef keep = m_view.editing().editingGraphic()->shared_from_this();
        // The edited item has the first say. If it does not take the press, editing ends and the
        // press goes on as an ordinary one.
        if (m_view.editing().editingGraphic()->editing().editWithEvent(e, &m_view.itemHost()))
            return;
        m_view.editing().endEditing();
    }
    if (e.clickCount > 1) {
        KTDEObject *g = m_view.hitTesting().graphicUnderPoint(e.location);
        if (g) {
            // A double click on a locked item does nothing, not even select it. Mask groups go on
            // to the checks below even when locked.
            if (g->state().isLocked() && !dynamic_cast<KTDEMaskGroup *>(g))
                return;
            const qint64 knob = g->handles().knobUnderPoint(e.location);
            const bool handle = g->handles().customHandleUnderPoint(e.location);
            if (g->capabilities().editable) {
                // On a knob or handle of a bezier path a double click is swallowed, so it starts
                // neither editing nor a drag.
                if (!(dynamic_cast<KTDEBezierPath *>(g) && (knob || handle)))
                    m_view.editing().startEditingGraphicWithEvent(g, &e);
                return;
            }
            // A plain shape has no points to edit, so a double click on its body turns it into a
            // bezier path and edits that. If the conversion gives nothing, the press ends here.
            if (dynamic_cast<KTDEPathObject *>(g) && !dynamic_cast<KTDEBezierPath *>(g) && !knob && !handle) {
                KTDEObject *path = m_view.commands().prv_replacePathObjectToBezierPath(g);
                if (path)
                    m_view.editing().startEditingGraphicWithEvent(path, &e);
                return;
            }
            if (KTDEDesignViewPainter::isContactItem(g)) {
                emit m_view.contactWindowFrontRequested();
                return;
            }
        }
    }
    selectAndTrackMouseWithEvent(e);
}

void KTDEDesignViewMouse::selectAndTrackMouseWithEvent(const KTDEEvent &e)
{
    const QPointF p = e.location;
    KTDEObject *g = m_view.hitTesting().graphicUnderPoint(p);
    // Read before the selection changes below, because what the press does depends on whether the
    // item was selected beforehand.
    const bool wasSelected = g && m_view.designItemController()->isGraphicSelected(g);
    m_view.hitTesting().setHitRotateHandle(g && m_view.hitTesting().isHitRotateHandleWithPoint(g, p));
    const bool rotation = e.command() || m_view.hitTesting().hitRotateHandle();
    // Custom handles can lie outside the item's own area, so when nothing is under the point the
    // selected, unlocked items are asked for theirs.
    if (!g) {
        for (KTDEObject *s : m_view.designItemController()->selectedGraphics())
            if (!s->state().isLocked() && s->handles().customHandleUnderPoint(p)) {
                startTracker(makeCustomHandleTracker(m_view, s), e);
                return;
            }
    }
    // Pressing an item that is already selected keeps the whole selection, so several items can be
    // moved together.
    if (!e.shift() && !wasSelected)
        m_view.designItemController()->clearSelection();
    if (g && m_view.designItemController()->canSelectGraphic(g)) {
        // Rotation, custom handles and knobs answer only on an item selected before this press.
        // The first press on an item can only select and move it.
        if (!e.shift() && wasSelected) {
            if (rotation && g->capabilities().rotatable) {
                rotateByEvent(e);
                return;
            }
            if (g->capabilities().resizable) {
                if (g->handles().customHandleUnderPoint(p)) {
                    startTracker(makeCustomHandleTracker(m_view, g), e);
                    return;
                }
                if (const qint64 knob = g->handles().knobUnderPoint(p)) {
                    trackKnobOfGraphicWithEvent(knob, g, e);
                    return;
                }
            }
        }
        if (e.shift() && wasSelected) {
            m_view.designItemController()->deselectGraphic(g);
            // The item was just deselected, so the rest of this drag gets a tracker of its own
            // instead of becoming a move or a rubber band.
            startTracker(makeConsumeTracker(m_view), e);
            return;
        }
        m_view.designItemController()->selectGraphic(g);
        // One movable object in the selection is enough to start a move.
        if (KTDESelectionHelper::helperWithObjects(m_view.designItemController()->selectedGraphics())
                .hasMovableObject()) {
            // When a mask group has an active inner object, the lock of that object decides
            // instead of the lock of the group.
            KTDEObject *decider = g;
            if (auto *mg = dynamic_cast<KTDEMaskGroup *>(g); mg && mg->graphicForMode())
                decider = mg->graphicForMode();
            if (!decider->state().isLocked())
                startTracker(makeMoveTracker(m_view), e);
        }
        return;
    }
    // Reached when nothing was hit, and also for an item that cannot be selected, so a rubber band
    // can start on top of such an item.
    startTracker(makeRubberBandTracker(m_view), e);
}

void KTDEDesignViewMouse::handleRightPress(const KTDEEvent &e)
{
    m_view.itemMenu().setShowing(true);
    if (m_view.tools().isPenToolMode()) {
        penToolMouseDown(e);
        return;
    }
    KTDEObject *g = m_view.hitTesting().graphicUnderPoint(e.location);
    const bool wasSelected = g && m_view.designItemController()->isGraphicSelected(g);
    // A right press on one of several selected items keeps them all, so the menu applies to the
    // whole selection.
    if (!e.shift() && !wasSelected)
        m_view.designItemController()->clearSelection();
    m_view.editing().endEditing();
    if (g) {
        if (!e.shift()) {
            // As with the left button, knobs count only on an item that was already selected. A
            // hit starts the resize and shows no menu.
            const qint64 knob = wasSelected ? g->handles().knobUnderPoint(e.location) : 0;
            if (knob) {
                trackKnobOfGraphicWithEvent(knob, g, e);
                return;
            }
            m_view.designItemController()->selectGraphic(g);
        } else {
            m_view.designItemController()->toggleSelection(g);
        }
    }
    // A mask group that is still in editing after endEditing gets no menu.
    if (auto *mg = dynamic_cast<KTDEMaskGroup *>(g); mg && mg->state().isEditing())
        return;
    // On the empty canvas g is null, and the menu is shown for no item.
    m_view.itemMenu().show(g, m_view.mapToGlobal(m_view.mapFromCanvas(e.location).toPoint()));
}

void KTDEDesignViewMouse::trackKnobOfGraphicWithEvent(qint64 knob, KTDEObject *item, const KTDEEvent &e)
{
    if (item)
        startTracker(makeKnobTracker(m_view, knob, item), e);
}

void KTDEDesignViewMouse::rotateByEvent(const KTDEEvent &e)
{
    // The item is looked up again from the event, as this method is also called by items and not
    // just after a selecting press.
    KTDEObject *g = m_view.hitTesting().graphicUnderPoint(e.location);
    if (!g)
        return;
    const bool hit = m_view.hitTesting().isHitRotateHandleWithPoint(g, e.location);
    // Without a hit on the handle, the command key is what allows a rotation.
    if (!hit && !e.command())
        return;
    m_view.hitTesting().setHitRotateHandle(hit);
    startTracker(makeRotateTracker(m_view, g, hit), e);
}

void KTDEDesignViewMouse::penToolMouseDown(const KTDEEvent &e)
{
    auto *path = dynamic_cast<KTDEBezierPath *>(m_view.editing().editingGraphic());
    // Ending the editing or changing the selection below may release the path while it is still in
    // use here.
    KTDEObjectRef keep = path ? path->shared_from_this() : nullptr;
    if (path && e.clickCount > 1 && path->isExtendingPath()) {
        // A path needs two anchor points to be finished. With fewer, a double click is ignored and
        // drawing goes on.
        if (path->numberOfAnchorPoint() < 2)
            return;
        // The path stops extending before the editing ends and the tool is switched off, so it
        // counts as finished when those two run.
        path->setExtendingPath(false);
        m_view.editing().endEditing();
        m_view.tools().endPenTool();
        return;
    }
    if (path && !path->isExtendingPath()) {
        KTDEObject *under = m_view.hitTesting().graphicUnderPoint(e.location);
        // A finished path under edit keeps the pen tool only while presses land on it. A press
        // beside it, or on another item above it, closes the tool and is then handled as a normal
        // press, so no second click is needed.
        if (!path->hitTest(e.location, true) || (under && under != path)) {
            m_view.editing().endEditing();
            m_view.tools().endPenTool();
            if (e.type == KTDEEvent::RightMouseDown || e.control()) {
                // The menu should belong to the item under the mouse, so the path gives up its
                // selection to that item first.
                if (under && under != path)
                    m_view.designItemController()->deselectGraphic(path);
                if (under)
                    m_view.designItemController()->selectGraphic(under);
                m_view.itemMenu().show(under, m_view.mapToGlobal(m_view.mapFromCanvas(e.location).toPoint()));
            } else {
                selectAndTrackMouseWithEvent(e);
            }
            return;
        }
    }
    if (e.type == KTDEEvent::RightMouseDown || e.control()) {
        m_view.itemMenu().show(path, m_view.mapToGlobal(m_view.mapFromCanvas(e.location).toPoint()));
        return;
    }
    if (!path) {
        // Only a single click starts a new path; the second press of a double click does not.
        if (e.clickCount != 1 || !m_view.drawDocument())
            return;
        vp::UndoManager *um = m_view.drawDocument()->undoManager();
        // Creating the path and its first point is not recorded for undo. There is no return
        // before registration is enabled again, and a way out added in between would leave undo
        // switched off.
        um->disableUndoRegistration();
        KTDEObjectRef created = m_view.tools().createGraphicOfClass(QStringLiteral("KTDEBezierPath"), &e);
        auto *np = dynamic_cast<KTDEBezierPath *>(created.get());
        if (np) {
            // The path becomes the editing graphic before its first point is added, since the next
            // moves and presses find it there.
            m_view.editing().setEditingGraphic(np);
            np->editing().startEditingWithEvent(&e, &m_view.itemHost());
            np->pen().appendAnchorPointWithEvent(e, &m_view.itemHost(), true);
        }
        um->enableUndoRegistration();
        // The pen tool stays on while the new path is extended.
        m_view.tools().setIsPenToolMode(true);
        m_view.update();
        return;
    }
    path->editing().editWithEvent(e, &m_view.itemHost());
    m_view.update();
}
