/*
 * Looks up an item's document through a weak token at the moment of a call, so the undo manager
 * and canvas lookups give none once the document is gone. A change is posted with or without a
 * document, while redrawing needs one. Removal joins these: it registers its undo step while the
 * link still stands, ends editing, then takes the item off.
 */
#include "Classes/DesignEditor/Items/KTDEItemLink.h"

#include "Classes/DesignEditor/Items/KTDEItemDrawing.h"
#include "Classes/DesignEditor/Items/KTDEItemUndo.h"
#include "Classes/DesignEditor/Items/KTDEObject.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Foundation/NotificationCenter.h"

void KTDEItemLink::setDocument(KTDEDocument *document)
{
    m_document = document ? document->lifetimeToken() : std::weak_ptr<KTDEDocument *>();
}

KTDEDocument *KTDEItemLink::document() const
{
    const auto d = m_document.lock();
    return d ? *d : nullptr;
}

vp::UndoManager *KTDEItemLink::undoManager() const
{
    KTDEDocument *d = document();
    return d ? d->undoManager() : nullptr;
}

KTDEDesignViewInterface *KTDEItemLink::designView() const
{
    KTDEDocument *d = document();
    return d ? d->designView() : nullptr;
}

double KTDEItemLink::drawingScale() const { return KTDEItemDrawing::drawingScaleWithView(designView()); }

void KTDEItemLink::didChange() const
{
    if (KTDEDocument *d = document())
        d->invalidateGraphic(&m_item);
    vp::NotificationCenter::defaultCenter().postNotification(QStringLiteral("KTDEObjectDidChange"), &m_item);
}

void KTDEItemLink::removeSelf() const
{
    // Registered before the removal because undo runs the newest step first: the item is selected
    // after anything removeGraphic registers is undone.
    KTDEItemUndo::registerUndo<KTDEObject>(&m_item, [](KTDEObject &o) {
        if (KTDEDesignViewInterface *v = o.link().designView())
            v->selectGraphic(&o);
    });
    m_item.editing().endEditing();
    // Keeps the item alive for didChange below if removeGraphic drops the last other reference.
    auto keep = m_item.weak_from_this().lock();
    if (KTDEDocument *d = document()) {
        d->invalidateGraphic(&m_item);
        d->removeGraphic(&m_item);
    }
    didChange();
}
