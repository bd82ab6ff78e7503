// The design window's boilerplate texts: the picker and the text area that
// receives the chosen text.
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "Classes/DesignEditor/Window/KTDEPrintPanelLayoutController.h"
#include "KTOperation/KTOperationAPIConstants.h"

#include <QMainWindow>

void KTDEDesignWindowController::templateButtonClicked(QWidget *sender)
{
    KTDEUsageReport::send(kDesignWindowTextTemplateFunctionNo);
    if (m_boilerPlateViewPopover)
        m_boilerPlateViewPopover->close();
    KTDEBoilerPlateViewController::showTemplatePopover(sender ? sender : static_cast<QWidget *>(window()), this,
                                                      m_boilerPlateViewPopover);
}

void KTDEDesignWindowController::didSubmitString(const QString &text)
{
    if (m_boilerPlateViewPopover)
        m_boilerPlateViewPopover->close();
    KTDEDesignView *c = canvas();
    if (!c)
        return;
    c->addGraphicOfClass(QStringLiteral("KTDETextArea"));
    const QList<KTDEObject *> created = c->selectedGraphics();
    if (created.size() == 1)
        if (auto *area = dynamic_cast<KTDETextArea *>(created.first()))
            area->setContents(text);
}

void KTDEDesignWindowController::didCancel()
{
    if (m_boilerPlateViewPopover)
        m_boilerPlateViewPopover->close();
}
