// The items' view of the canvas: each question goes to the canvas part that
// answers it; the ruler echo, autoscrolling and the feedback setting are
// answered here.
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewDisplay.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewHitTesting.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMouse.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Canvas/KTDERulerMarkers.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QScrollBar>
#include <cmath>

// Nothing is cached in these answers: the canvas part is asked at every call, so items see its
// current state.
double KTDEDesignViewItemHost::adjustedScaleFactor() const { return m_view.adjustedScaleFactor(); }
bool KTDEDesignViewItemHost::isEditMode() const { return m_view.designItemController()->isEditMode(); }
bool KTDEDesignViewItemHost::isRotating() const { return m_view.mouse().isRotating(); }
bool KTDEDesignViewItemHost::isExportingToJPEG() const { return m_view.display().isExportingToJPEG(); }
bool KTDEDesignViewItemHost::isPenToolMode() const { return m_view.tools().isPenToolMode(); }

QRectF KTDEDesignViewItemHost::widgetRectForSheetRect(const QRectF &r) const
{
    return m_view.canvasTransform().mapRect(r);
}

KTDEDocument *KTDEDesignViewItemHost::drawDocument() const { return m_view.drawDocument(); }

// The caller owns the display it gets.
std::unique_ptr<KTDETextAreaEditorDisplay>
KTDEDesignViewItemHost::newTextEditorDisplay(KTDETextAreaInPlaceEditor *editor)
{
    return m_view.editing().newTextEditorDisplay(editor);
}

void KTDEDesignViewItemHost::invalidateGraphic(KTDEObject *item) { m_view.invalidateGraphic(item); }
void KTDEDesignViewItemHost::setNeedsDisplayInRect(const QRectF &r) { m_view.setNeedsDisplayInRect(r); }
// update() only schedules a repaint, and Qt merges several requests, so items may call this freely
// during a drag.
void KTDEDesignViewItemHost::setNeedsDisplay() { m_view.update(); }

KTDEObject *KTDEDesignViewItemHost::editingGraphic() const { return m_view.editing().editingGraphic(); }
// The editor view passed as second argument is not used; the editing part receives the item alone.
void KTDEDesignViewItemHost::setEditingGraphic(KTDEObject *item, void *) { m_view.editing().setEditingGraphic(item); }
void KTDEDesignViewItemHost::endEditing() { m_view.editing().endEditing(); }
void KTDEDesignViewItemHost::selectGraphic(KTDEObject *item) { m_view.designItemController()->selectGraphic(item); }
void KTDEDesignViewItemHost::deselectGraphic(KTDEObject *item) { m_view.designItemController()->deselectGraphic(item); }
QRectF KTDEDesignViewItemHost::newBoundsForGraphic(KTDEObject *item)
{
    return m_view.tools().newBoundsForGraphic(item);
}

void KTDEDesignViewItemHost::showSenderPopoverIfNeededWithEvent(const KTDEEvent *event, KTDEObject *item)
{
    m_view.editing().showSenderPopoverIfNeededWithEvent(event, item);
}

// The item is not used: the pen tool starts without being told which item asked for it.
void KTDEDesignViewItemHost::startPenToolWithItem(KTDEObject *) { m_view.tools().startPenTool(); }
void KTDEDesignViewItemHost::endPenTool() { m_view.tools().endPenTool(); }

void KTDEDesignViewItemHost::selectAndTrackMouseWithEvent(const KTDEEvent &e)
{
    m_view.mouse().selectAndTrackMouseWithEvent(e);
}

void KTDEDesignViewItemHost::rotateByEvent(const KTDEEvent &e) { m_view.mouse().rotateByEvent(e); }

void KTDEDesignViewItemHost::trackKnobOfGraphicWithEvent(qint64 knob, KTDEObject *item, const KTDEEvent &e)
{
    m_view.mouse().trackKnobOfGraphicWithEvent(knob, item, e);
}

bool KTDEDesignViewItemHost::isHitRotateHandleWithPoint(KTDEObject *item, QPointF p)
{
    return m_view.hitTesting().isHitRotateHandleWithPoint(item, p);
}

// The callback is moved on to the mouse part, which then holds it; step must not be called here
// afterwards.
bool KTDEDesignViewItemHost::trackItemDrag(KTDEObject *item, std::function<bool(const KTDEEvent &)> step)
{
    return m_view.mouse().trackItemDrag(item, std::move(step));
}

// Scrolls by as much as the pointer lies outside the view, so a drag further out scrolls faster.
// Inside the view nothing moves.
void KTDEDesignViewItemHost::autoscroll(const KTDEEvent &e)
{
    KTDEScrollView *scroll = m_view.scrollView();
    if (!scroll)
        return;
    // The event's location is in canvas coordinates and has to be mapped to the widget's before it
    // can be compared with the view's rectangle.
    const QPointF w = m_view.mapFromCanvas(e.location);
    // As a QRectF, the right edge is left plus width: 800 for a view 800 wide, where the integer
    // QRect would say 799.
    const QRectF r = QRectF(m_view.rect());
    QScrollBar *h = scroll->horizontalScrollBar(), *v = scroll->verticalScrollBar();
    // Rounding up makes a fraction of a pixel count: at x = -0.3 the bar moves by 1, where plain
    // truncation would give 0. At 803.2 in a view 800 wide it moves by 4. The scroll bar itself
    // keeps the value within its range.
    if (w.x() < r.left())
        h->setValue(h->value() - int(std::ceil(r.left() - w.x())));
    else if (w.x() > r.right())
        h->setValue(h->value() + int(std::ceil(w.x() - r.right())));
    // Tested apart from the horizontal axis, so a drag past a corner scrolls both ways at once.
    if (w.y() < r.top())
        v->setValue(v->value() - int(std::ceil(r.top() - w.y())));
    else if (w.y() > r.bottom())
        v->setValue(v->value() + int(std::ceil(w.y() - r.bottom())));
}

// Starting an echo needs no setup of its own; it is the same as the first continuation.
void KTDEDesignViewItemHost::beginEchoingMoveToRulers(const QRectF &r) { continueEchoingMoveToRulers(r); }

void KTDEDesignViewItemHost::continueEchoingMoveToRulers(const QRectF &r)
{
    // Stored before the rulers are updated, so that a ruler reading rulerEchoRect() finds the new
    // rectangle. It is kept even when there is no scroll view.
    m_rulerEcho = r;
    if (KTDEScrollView *scroll = m_view.scrollView())
        scroll->updateRulers();
}

void KTDEDesignViewItemHost::stopEchoingMoveToRulers()
{
    // The null rectangle is the sign for no echo, and the rulers must be updated after it is set
    // so that the old echo goes away.
    m_rulerEcho = QRectF();
    if (KTDEScrollView *scroll = m_view.scrollView())
        scroll->updateRulers();
}

// A canvas without a scroll view has no ruler; the pointer is tested before it is used.
bool KTDEDesignViewItemHost::hasRuler() const { return m_view.scrollView() && m_view.scrollView()->rulersVisible(); }

QList<KTDEObject *> KTDEDesignViewItemHost::graphics() const { return m_view.designItemController()->graphics(); }

QList<KTDEObject *> KTDEDesignViewItemHost::selectedGraphics() const
{
    return m_view.designItemController()->selectedGraphics();
}

bool KTDEDesignViewItemHost::canSelectGraphic(KTDEObject *item) const
{
    return m_view.designItemController()->canSelectGraphic(item);
}

QList<float> KTDEDesignViewItemHost::rulerHorizMarkers() const { return m_view.rulerMarkers()->horizMarkers(); }
QList<float> KTDEDesignViewItemHost::rulerVertMarkers() const { return m_view.rulerMarkers()->vertMarkers(); }

bool KTDEDesignViewItemHost::isHapticFeedbackButton() const
{
    const QVariantMap etc = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTEtcSettings"));
    const QVariant v = etc.value(QStringLiteral("UseHapticFeedBack"));
    // An invalid value means that the key, or the whole dictionary, is absent, and the answer is
    // then true. Calling toBool() directly would turn a missing setting into false.
    return v.isValid() ? v.toBool() : true;
}

void KTDEDesignViewItemHost::snapLineConfirm()
{
    // The snap engine comes from the base interface; the selection's current union rectangle is
    // what its lines are checked against.
    snapEngine().confirmSnapLines(m_view.designItemController()->selectedGraphicsUnionRect(false));
}
