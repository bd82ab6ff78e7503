// The mask group's editing session.
#include "Classes/DesignEditor/Items/KTDEMaskGroupEditing.h"

#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEItemUndo.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/KTDEDocument.h"

// Runs the editing of a mask group: a click chooses the mask or the picture, a double click on the
// mask opens its path for the pen tool, and deleting leaves one member in the group's place.
// Starting puts the group into mask mode and watches the canvas selection; ending closes the
// members' own sessions and returns to group mode. The order matters at the end, because the pen
// tool counts as the group's only in mask mode and so has to be stopped before the mode changes.
KTDEMaskGroupEditing::KTDEMaskGroupEditing(KTDEMaskGroup &group) : KTDEItemEditing(group), m_group(group) {}

bool KTDEMaskGroupEditing::createWithEvent(const KTDEEvent &, KTDEDesignViewInterface *)
{
    // Gives the new group a 1 by 1 rectangle through the base class, which leaves the members out
    // of it.
    m_group.KTDEObject::setBounds(QRectF(0, 0, 1, 1));
    return true;
}

KTDEMaskGroupEditing::~KTDEMaskGroupEditing() = default;

void KTDEMaskGroupEditing::startEditingWithEvent(const KTDEEvent *event, KTDEDesignViewInterface *view)
{
    KTDEItemEditing::startEditingWithEvent(event, view);
    KTDEMaskGroup &g = m_group;
    // Entering the edit is not a change to undo. The mode is set before the observer below is
    // attached, so a new session does not react to the notification that setMode posts.
    KTDEItemUndo::withoutUndo(g, [&] { g.setMode(KTDEMaskGroup::ModeMask); });
    if (view) {
        m_selectionObserver.reset();
        // The callback holds plain pointers to the group and the view, so it has to be detached
        // while both still exist; ending the edit does that.
        KTDEMaskGroup *self = &g;
        // Selecting anything but the group on the canvas ends the edit.
        m_selectionObserver = vp::NotificationCenter::defaultCenter().observe(
            QString::fromLatin1(KTDEMaskGroup::SelectionDidChangeNotification), view,
            [self, view](const vp::Notification &) {
                if (view->editingGraphic() != self)
                    return;
                const QList<KTDEObject *> sel = view->selectedGraphics();
                if (!(sel.size() == 1 && sel.first() == self))
                    view->endEditing();
            });
        view->setEditingGraphic(&g, nullptr);
    }
    g.link().didChange();
}

// Closes the mask's own session, then the pen tool, and takes over the mask's bounds last, as its
// path may have changed until then. It must run while the group is still in mask mode, or
// isPenToolMode answers false and the tool stays on.
void KTDEMaskGroupEditing::endMaskEditing(KTDEDesignViewInterface *view)
{
    const auto mask = m_group.maskObject();
    if (mask && mask->state().isEditing())
        mask->editing().endEditingInView(view);
    if (isPenToolMode() && view)
        view->endPenTool();
    if (mask)
        m_group.KTDEObject::setBounds(mask->bounds());
}

void KTDEMaskGroupEditing::endImageEditing(KTDEDesignViewInterface *view)
{
    const auto image = m_group.imageObject();
    if (image && image->state().isEditing())
        image->editing().endEditingInView(view);
}

void KTDEMaskGroupEditing::endEditingInView(KTDEDesignViewInterface *view)
{
    KTDEItemEditing::endEditingInView(view);
    KTDEMaskGroup &g = m_group;
    // Both sessions end before the mode changes, for the sake of the pen tool check.
    endMaskEditing(view);
    endImageEditing(view);
    // Detached before setMode, whose notification could otherwise find another item selected and
    // end the edit a second time from within.
    m_selectionObserver.reset();
    KTDEItemUndo::withoutUndo(g, [&] { g.setMode(KTDEMaskGroup::ModeGroup); });
    if (const auto mask = g.maskObject())
        g.KTDEObject::setBounds(mask->bounds());
    if (view)
        view->setEditingGraphic(nullptr, nullptr);
    g.link().didChange();
}

// The view's pen tool may be in use for something else, so it counts here only in mask mode;
// without a view the answer is false.
bool KTDEMaskGroupEditing::isPenToolMode() const
{
    KTDEDesignViewInterface *v = m_group.link().designView();
    return m_group.mode() == KTDEMaskGroup::ModeMask && v && v->isPenToolMode();
}

void KTDEMaskGroupEditing::startPenTool(const KTDEEvent *e, KTDEDesignViewInterface *view)
{
    KTDEMaskGroup &g = m_group;
    // Points can be edited only on a Bezier path, so another shape is first converted and replaced
    // by the result. A mask that is already a Bezier path is kept and adds no undo step here.
    if (const auto mask = g.maskObject(); mask && !dynamic_cast<const KTDEBezierPath *>(mask.get())) {
        auto b = KTDEBezierPath::initWithKTDEPath(*mask);
        b->setDocument(g.link().document());
        g.setMaskObject(b);
        // Registered after the one in setMaskObject and therefore undone before it: the pen tool
        // ends first, then the old shape returns.
        KTDEItemUndo::registerUndo<KTDEMaskGroup>(&g, [view](KTDEMaskGroup &o) { o.editing().endPenTool(view); });
    }
    if (view) {
        view->setEditingGraphic(&g, nullptr);
        view->startPenToolWithItem(nullptr);
    }
    if (const auto mask = g.maskObject())
        mask->editing().startEditingWithEvent(e, view);
    // Set once more after the mask's own session has started, so that the group ends up as the
    // item being edited.
    if (view)
        view->setEditingGraphic(&g, nullptr);
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(KTDEMaskGroup::SelectionDidChangeNotification), view);
}

void KTDEMaskGroupEditing::endPenTool(KTDEDesignViewInterface *view)
{
    if (view)
        view->endPenTool();
}

// Needs a mask, which editWithEvent has checked before calling.
void KTDEMaskGroupEditing::editMask(const KTDEEvent &e, KTDEDesignViewInterface *view)
{
    KTDEMaskGroup &g = m_group;
    g.setMode(KTDEMaskGroup::ModeMask);
    if (view)
        view->setNeedsDisplayInRect(g.drawingBounds());
    const auto mask = g.maskObject();
    // Asked only after the switch to mask mode, since the answer depends on it. With the pen tool
    // on, the click belongs to the path.
    if (isPenToolMode()) {
        mask->editing().editWithEvent(e, view);
        return;
    }
    // A single click selects and drags. A double click opens the path, unless the mask is locked
    // or the click landed on a knob or custom handle.
    if (e.clickCount == 1) {
        if (view)
            view->selectAndTrackMouseWithEvent(e);
    } else if (e.clickCount >= 2 && !mask->state().isLocked() && mask->handles().knobUnderPoint(e.location) == 0 &&
               !mask->handles().customHandleUnderPoint(e.location)) {
        startPenTool(&e, view);
    }
}

void KTDEMaskGroupEditing::editImage(const KTDEEvent &e, KTDEDesignViewInterface *view)
{
    m_group.setMode(KTDEMaskGroup::ModeImage);
    if (view) {
        view->setNeedsDisplayInRect(m_group.drawingBounds());
        view->selectAndTrackMouseWithEvent(e);
    }
}

// Offers the click to the mask first, so the mask wins where both members lie under the point. The
// other member's session is closed before the switch. False means that neither was hit.
bool KTDEMaskGroupEditing::editWithEvent(const KTDEEvent &e, KTDEDesignViewInterface *view)
{
    const QPointF p = e.location;
    const auto mask = m_group.maskObject();
    const auto image = m_group.imageObject();
    auto *bez = dynamic_cast<KTDEBezierPath *>(mask.get());
    // A path that is being extended takes a click anywhere, because the next point may lie away
    // from the outline.
    const bool maskChosen = mask && ((bez && bez->state().isEditing() && bez->isExtendingPath()) || mask->hitTest(p, true) ||
                                     (view && view->isHitRotateHandleWithPoint(mask.get(), p)));
    if (maskChosen) {
        endImageEditing(view);
        editMask(e, view);
        return true;
    }
    if (image && (image->hitTest(p, true) || (view && view->isHitRotateHandleWithPoint(image.get(), p)))) {
        endMaskEditing(view);
        editImage(e, view);
        return true;
    }
    return false;
}

void KTDEMaskGroupEditing::deleteForEditingInViewIsCut(KTDEDesignViewInterface *view, bool)
{
    KTDEMaskGroup &g = m_group;
    // While the mask's own session is open, deleting is passed to it, and the group stays even if
    // the mask may not be deleted.
    if (const auto mask = g.maskObject(); g.mode() == KTDEMaskGroup::ModeMask && mask && mask->state().isEditing()) {
        if (g.capabilities().deletable)
            mask->editing().deleteForEditingInViewIsCut(view, false);
        return;
    }
    if (g.state().isLocked())
        return;
    // Holds the group for the rest of the call; replacing it in the document could otherwise
    // destroy it together with this object.
    auto self = g.weak_from_this().lock();
    if (view) {
        view->deselectGraphic(&g);
        view->endEditing();
    } else if (g.state().isEditing()) {
        g.editing().endEditingInView(nullptr);
    }
    KTDEObjectRef survivor;
    if (g.mode() == KTDEMaskGroup::ModeMask) {
        survivor = g.imageObject();
    } else if (const auto mask = g.maskObject()) {
        // The mask goes on as a shape of its own, so line and fill are initialised and the ratio
        // tied to the picture is released.
        mask->initializeLine();
        mask->initializeFill();
        mask->setFixedRatio(false);
        survivor = mask;
    }
    if (!survivor)
        return;
    if (KTDEDocument *d = g.link().document()) {
        // The survivor takes the group's index and so its place in the document's order. A group
        // that is not in the document has index below 0, and nothing is replaced.
        const qsizetype i = d->indexOfGraphic(&g);
        if (i >= 0) {
            d->replaceItemAtIndexWith(i, survivor);
            survivor->setDocument(d);
            d->invalidateGraphic(survivor.get());
        }
    }
    if (view)
        view->selectGraphic(survivor.get());
}
