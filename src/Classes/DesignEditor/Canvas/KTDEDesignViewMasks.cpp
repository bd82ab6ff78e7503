// Masks on the canvas: masking pictures with new shapes, taking masks off,
// and pictures dropped into shapes and mask groups.
#include "Classes/DesignEditor/Canvas/KTDEDesignViewMasks.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDEMaskGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Platform/Foundation/UndoManager.h"

#include <cmath>

// Turns pictures into masked pictures and back by swapping items in the document's list: a mask
// group takes the place of a picture or shape, or a picture takes the place of its group. The two
// resize helpers fit a picture before it goes into a group, one against a new mask and the other
// against the picture it replaces. The selection commands clear the selection first, swap items at
// their own list index, then select the results. Dropping a picture on a mask group registers the
// same call with the old picture, so undo and redo run through one path.
void KTDEDesignViewMasks::resizeImageForNewMask(KTDEImage &P, const KTDEObject &M)
{
    // A picture that is no larger than the mask in both directions keeps its size.
    if (!(M.bounds().width() < P.bounds().width() || M.bounds().height() < P.bounds().height()))
        return;
    // The target is 15 percent over the mask's shorter side and is given to the picture's shorter
    // side. With a 100 by 60 mask, a 400 by 200 picture gets a height of 69 and, with its ratio
    // held, a width of 138.
    const double L = KTDEUtil::convertMm(1.15 * std::min(M.bounds().width(), M.bounds().height()));
    const bool fixed = P.isFixedRatio();
    P.setFixedRatio(true);
    if (P.bounds().width() < P.bounds().height())
        P.setValueInMM(KTDEMMField::Width, L);
    else
        P.setValueInMM(KTDEMMField::Height, L);
    // The ratio lock was forced on only for this resize, so the picture's own setting goes back.
    P.setFixedRatio(fixed);
}

void KTDEDesignViewMasks::resizeImageForReplaceMask(KTDEImage &P, const QRectF &R)
{
    const double w0 = KTDEUtil::convertMm(R.width()), h0 = KTDEUtil::convertMm(R.height());
    const double w = P.valueInMM(KTDEMMField::Width), h = P.valueInMM(KTDEMMField::Height);
    // A picture without a size would make the division below fail, so it is left as it is.
    if (!(w > 0 && h > 0))
        return;
    // The new picture gets the area of the old one but keeps its own proportions. An old 60 by 60
    // mm picture and a new one of 80 by 180 mm give f = sqrt(3600 / 14400) = 0.5, so the new one
    // becomes 40 by 90 mm, again 3600.
    const double f = std::sqrt((w0 * h0) / (w * h));
    const bool fixed = P.isFixedRatio();
    // Both sides are set one after the other, so the lock is off to keep the second call from
    // changing the width just set.
    P.setFixedRatio(false);
    P.setValueInMM(KTDEMMField::Width, w * f);
    P.setValueInMM(KTDEMMField::Height, h * f);
    P.setFixedRatio(fixed);
}

void KTDEDesignViewMasks::addMaskGraphicOfClass(const QString &shapeClass)
{
    KTDEDocument *document = m_view.drawDocument();
    if (!document)
        return;
    const QList<KTDEObject *> selection = m_view.designItemController()->selectedGraphics();
    QList<KTDEObjectRef> keep;
    // These references keep the items alive while they are swapped out of the document, since the
    // selection itself holds bare pointers.
    for (KTDEObject *g : selection)
        keep << g->shared_from_this();
    m_view.designItemController()->clearSelection();
    QList<KTDEObject *> next;
    for (KTDEObject *I : selection) {
        // Locked items and items that are not pictures go through unchanged and are selected again
        // at the end.
        if (I->state().isLocked() || !dynamic_cast<KTDEImage *>(I)) {
            next << I;
            continue;
        }
        auto G = std::dynamic_pointer_cast<KTDEMaskGroup>(
            m_view.tools().createGraphicOfClass(QStringLiteral("KTDEMaskGroup"), nullptr, false));
        if (!G)
            continue;
        G->setDocument(document);
        G->setImageObject(std::static_pointer_cast<KTDEImage>(I->shared_from_this()));
        // The index is looked up while the picture is still in the list, so the group lands at the
        // same place in the stacking order.
        m_view.designItemController()->replaceItemAtIndex(document->indexOfGraphic(I), G);
        // For a bezier path no mask object is set here; the pen tool is started instead.
        if (shapeClass == QLatin1String("KTDEBezierPath")) {
            m_view.tools().startPenTool();
        } else if (auto M = std::dynamic_pointer_cast<KTDEPathObject>(
                       m_view.tools().createGraphicOfClass(shapeClass, nullptr, false))) {
            const QRectF b = I->bounds();
            // The mask starts as a square in the middle of the picture, at 85 percent of its
            // shorter side: a 200 by 100 picture gets a square of 85.
            const double side = 0.85 * std::min(b.width(), b.height());
            M->setBounds(QRectF(b.center().x() - side / 2, b.center().y() - side / 2, side, side));
            M->setLineType(1);
            M->setFillType(0);
            G->setMaskObject(M);
        }
        next << G.get();
    }
    m_view.designItemController()->selectGraphics(next);
    m_view.update();
}

void KTDEDesignViewMasks::removeMask()
{
    KTDEDocument *document = m_view.drawDocument();
    if (!document || !m_view.commands().validateAction(QStringLiteral("removeMask:")))
        return;
    const QList<KTDEObject *> S = m_view.designItemController()->selectedGraphics();
    QList<KTDEObjectRef> keep;
    for (KTDEObject *g : S)
        keep << g->shared_from_this();
    // The result starts as a copy of the selection, so items that are not unmasked stay selected
    // in their old positions.
    QList<KTDEObject *> R = S;
    m_view.designItemController()->clearSelection();
    for (KTDEObject *A : S) {
        // The exact class name is compared, so the static cast below is sound and an item of a
        // derived class is passed over.
        if (A->className() != QLatin1String("KTDEMaskGroup") || A->state().isLocked())
            continue;
        auto *group = static_cast<KTDEMaskGroup *>(A);
        // Editing ends before the group leaves the document, so the editor is not left with an
        // item that is no longer on the canvas.
        if (A == m_view.editing().editingGraphic())
            m_view.editing().endEditing();
        std::shared_ptr<KTDEImage> P = group->imageObject();
        if (!P)
            return;
        R.replace(R.indexOf(A), P.get());
        m_view.designItemController()->replaceItemAtIndex(document->indexOfGraphic(A), P);
        P->setDocument(document);
    }
    m_view.designItemController()->selectGraphics(R);
    m_view.update();
    // Sent once for the whole selection, after the pictures are in place and selected.
    emit m_view.masksDidRemove();
}

bool KTDEDesignViewMasks::maskItemIfNeeded(const std::shared_ptr<KTDEImage> &P, KTDEObject *T)
{
    KTDEDocument *document = m_view.drawDocument();
    if (!P || !T || !P->capabilities().maskable || !document)
        return false;
    if (auto *shape = dynamic_cast<KTDEPathObject *>(T)) {
        auto G = std::dynamic_pointer_cast<KTDEMaskGroup>(
            m_view.tools().createGraphicOfClass(QStringLiteral("KTDEMaskGroup"), nullptr, false));
        if (!G)
            return false;
        G->setDocument(document);
        const qsizetype i = document->indexOfGraphic(T);
        // The shape is about to be replaced in the list, and this reference keeps it alive until
        // the group takes it as its mask.
        std::shared_ptr<KTDEObject> Tref = T->shared_from_this();
        const bool fixed = T->isFixedRatio();
        std::weak_ptr<KTDEObject> wt = Tref;
        // The shape's ratio lock is noted before it goes into the group, and undo writes it back.
        // The weak pointer keeps the undo entry from owning the shape.
        document->undoManager()->registerUndo(&m_view, [wt, fixed] {
            if (auto t = wt.lock())
                t->setFixedRatio(fixed);
        });
        m_view.designItemController()->replaceItemAtIndex(i, G);
        P->setDocument(document);
        // Size comes before position, because the next call places the picture by the bounds this
        // one leaves.
        resizeImageForNewMask(*P, *T);
        P->setBounds(KTDEUtil::adjustedCenterRectOther(P->bounds(), T->bounds(), true));
        G->setImageObject(P);
        shape->setFillType(0);
        G->setMaskObject(std::static_pointer_cast<KTDEPathObject>(Tref));
        m_view.designItemController()->selectGraphic(G.get());
        G->editing().startEditingWithEvent(nullptr, &m_view.itemHost());
        m_view.editing().setEditingGraphic(G.get());
        m_view.update();
        return true;
    }
    if (auto *group = dynamic_cast<KTDEMaskGroup *>(T)) {
        std::shared_ptr<KTDEImage> O = group->imageObject();
        std::weak_ptr<KTDEObject> wg = T->shared_from_this();
        std::weak_ptr<KTDEImage> wo = O;
        vp::UndoManager *um = document->undoManager();
        // Undo puts the old picture back through this same method, which registers the opposite
        // swap in turn, and that serves as the redo.
        um->registerUndo(&m_view, [this, wg, wo] {
            auto g = wg.lock();
            auto o = wo.lock();
            if (g && o)
                maskItemIfNeeded(o, g.get());
        });
        P->setDocument(document);
        // The fitting belongs to the first drop only. On undo or redo the picture already has the
        // size, angle and flips it had in this group, and fitting it again would change them.
        if (O && !um->isUndoing() && !um->isRedoing()) {
            resizeImageForReplaceMask(*P, O->bounds());
            P->setBounds(KTDEUtil::adjustedCenterRectOther(P->bounds(), O->bounds(), true));
            P->setBoundsRotation(O->angle());
            P->setFlippedVertically(O->flippedVertically());
            P->setFlippedHorizontally(O->flippedHorizontally());
        }
        group->setImageObject(P);
        m_view.designItemController()->selectGraphic(T);
        m_view.update();
        return true;
    }
    return false;
}
