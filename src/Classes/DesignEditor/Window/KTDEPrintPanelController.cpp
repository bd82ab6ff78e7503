// The print settings state of a design window.
#include "Classes/DesignEditor/Window/KTDEPrintPanelController.h"

#include "Classes/DesignEditor/KTDEDocument.h"

// Holds the document through a weak lifetime token, so once that token expires document() gives
// null and the label check answers false instead of using a dead object.
void KTDEPrintPanelController::setDocument(KTDEDocument *document)
{
    m_document = document ? document->lifetimeToken() : std::weak_ptr<KTDEDocument *>();
}

KTDEDocument *KTDEPrintPanelController::document() const
{
    const auto d = m_document.lock();
    return d ? *d : nullptr;
}

bool KTDEPrintPanelController::hasLabelLayoutInfo() const
{
    KTDEDocument *d = document();
    return d && d->labelSheet().isLabelDesign();
}
