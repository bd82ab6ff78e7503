// What the canvas's commands run on the selection: deleting, selecting all,
// grouping and ungrouping, locking, and turning a shape into an editable path.
#include "Classes/DesignEditor/Canvas/KTDEDesignViewCommands.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemArrangement.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Items/KTDEBezierPath.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDEPathObject.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDESelection.h"
#include "Platform/Foundation/UndoManager.h"

namespace {

void name(KTDEDocument *d, const QString &key)
{
    // Without a document there is no undo manager, so the call does nothing.
    if (d)
        d->undoManager()->setActionName(KTDEDesignItemController::undoString(key));
}

} // namespace

void KTDEDesignViewCommands::deleteSelection() { m_view.designItemController()->arrangement().deleteWithType(0); }

void KTDEDesignViewCommands::selectAll() { m_view.designItemController()->selectAll(); }

// Replaces the selected items with one new group that holds them and stands where the first member
// stood. The undo step is named last, so a call that stops early names nothing.
void KTDEDesignViewCommands::createGroupItem()
{
    KTDEDocument *document = m_view.drawDocument();
    KTDEDesignItemController *c = m_view.designItemController();
    const QList<KTDEObject *> ordered = c->orderedSelectedGraphics();
    if (ordered.size() < 2 || !document)
        return;
    // groupMembers may hand back fewer items than were selected, so the count is checked again.
    // Both checks come before clearSelection, and a refused grouping therefore leaves the
    // selection as it was.
    const QList<KTDEObject *> members = groupMembers(ordered);
    if (members.size() < 2)
        return;
    c->clearSelection();
    KTDEObjectRef groupRef = m_view.tools().createGraphicOfClass(QStringLiteral("KTDEGroup"), nullptr, false);
    auto group = std::dynamic_pointer_cast<KTDEGroup>(groupRef);
    if (!group)
        return;
    // The members are raw pointers. These shared references, passed on to the group, keep the
    // items alive when the document lets go of them below.
    QList<KTDEObjectRef> refs;
    for (KTDEObject *g : members)
        refs << g->shared_from_this();
    // Read while the members are still in the document, since inserting the group and removing the
    // members both change positions.
    const qsizetype index = document->indexOfGraphic(members.first());
    group->setGroupItems(refs);
    document->insertGraphicAtIndex(group, index);
    for (KTDEObject *g : members)
        document->removeGraphic(g);
    group->setDocument(document);
    c->selectGraphic(group.get());
    name(document, QStringLiteral("CreateGroup"));
    m_view.update();
}

// Puts the children of each selected, unlocked group back into the document at the group's place,
// and selects them instead of the group.
void KTDEDesignViewCommands::removeGroupItem()
{
    KTDEDocument *document = m_view.drawDocument();
    KTDEDesignItemController *c = m_view.designItemController();
    if (!document || m_view.designItemController()->selectedGraphics().isEmpty())
        return;
    // Collected before anything changes, because the loop below alters the selection. The shared
    // references also keep each group valid after the document has removed it.
    QList<KTDEObjectRef> groups;
    for (KTDEObject *g : m_view.designItemController()->selectedGraphics())
        if (dynamic_cast<KTDEGroup *>(g) && !g->state().isLocked())
            groups << g->shared_from_this();
    if (groups.isEmpty())
        return;
    for (const KTDEObjectRef &gref : groups) {
        // The static cast is enough here: an item entered the list only after the dynamic cast to
        // KTDEGroup succeeded.
        auto *group = static_cast<KTDEGroup *>(gref.get());
        const qsizetype index = document->indexOfGraphic(group);
        // A group that the document does not list has no place for its children and is passed
        // over.
        if (index < 0)
            continue;
        c->deselectGraphic(group);
        const QList<KTDEObjectRef> children = group->groupItems();
        // Inserting from last to first at one fixed index keeps the children's order. With A, B, C
        // and index 4, C goes to 4, B pushes it to 5, and A pushes both on, which gives A, B, C at
        // 4, 5, 6 and the group at 7.
        for (qsizetype i = children.size() - 1; i >= 0; --i)
            document->insertGraphicAtIndex(children[i], index);
        QList<KTDEObject *> raw;
        // The loop variable hides the controller of the same name inside this loop; below it, c is
        // the controller again.
        for (const KTDEObjectRef &c : children)
            raw << c.get();
        c->selectGraphics(raw);
        // Removed by pointer, because the insertions have moved the group away from index.
        document->removeGraphic(group);
    }
    name(document, QStringLiteral("RemoveGroup"));
    m_view.update();
}

void KTDEDesignViewCommands::lockItem()
{
    for (KTDEObject *g :
         KTDESelectionHelper::helperWithObjects(m_view.designItemController()->selectedGraphics()).lockableObjects())
        if (g->state().lockable())
            g->setLocked(true);
    m_view.update();
}

// Mirrors lockItem. The same lockable() state guards both directions, so an item that reports
// false keeps its lock as it is.
void KTDEDesignViewCommands::unlockItem()
{
    for (KTDEObject *g :
         KTDESelectionHelper::helperWithObjects(m_view.designItemController()->selectedGraphics()).unlockableObjects())
        if (g->state().lockable())
            g->setLocked(false);
    m_view.update();
}

// Swaps a shape for an editable path at the same index and returns the new item, or null when
// nothing was changed. A shape that is already a KTDEBezierPath is refused.
KTDEObject *KTDEDesignViewCommands::prv_replacePathObjectToBezierPath(KTDEObject *shape)
{
    KTDEDocument *document = m_view.drawDocument();
    KTDEDesignItemController *c = m_view.designItemController();
    auto *path = dynamic_cast<KTDEPathObject *>(shape);
    if (!path || !document || dynamic_cast<KTDEBezierPath *>(shape))
        return nullptr;
    const qsizetype index = document->indexOfGraphic(shape);
    if (index < 0)
        return nullptr;
    // Built before the old shape is touched, so a failed conversion leaves the document and the
    // selection alone.
    std::shared_ptr<KTDEBezierPath> bp = KTDEBezierPath::initWithKTDEPath(*path);
    if (!bp)
        return nullptr;
    // The old shape leaves the selection before it leaves the document. The replacement may drop
    // the last reference to it, so shape must not be used after that.
    c->deselectGraphic(shape);
    bp->setDocument(document);
    document->replaceItemAtIndexWith(index, bp);
    c->selectGraphic(bp.get());
    // The pointer does not own the item: the local reference ends here, and the item lives on
    // through whoever else holds it.
    return bp.get();
}

