// The design window's boilerplate texts: the picker and the text area that
// receives the chosen text.
#include "Classes/DesignEditor/Window/KTDEDesignWindowBoilerPlate.h"

#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewTools.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/Window/KTDEDesignWindowController.h"
#include "KTOperation/KTOperationAPIConstants.h"

#include <QMainWindow>

// Works with no popup open too: the QPointer is null before the first one and again once a popup
// has been deleted.
void KTDEDesignWindowBoilerPlate::closePopover()
{
    if (m_boilerPlateViewPopover)
        m_boilerPlateViewPopover->close();
}

void KTDEDesignWindowBoilerPlate::templateButtonClicked(QWidget *sender)
{
    KTDEUsageReport::send(kDesignWindowTextTemplateFunctionNo);
    // An open picker is closed first, so a second click does not leave two. Without a sender the
    // popup is placed by the design window itself.
    closePopover();
    KTDEBoilerPlateViewController::showTemplatePopover(sender ? sender : static_cast<QWidget *>(m_window.window()), this,
                                                      m_boilerPlateViewPopover);
}

void KTDEDesignWindowBoilerPlate::didSubmitString(const QString &text)
{
    closePopover();
    KTDEDesignView *c = m_window.canvas();
    if (!c)
        return;
    c->tools().addGraphicOfClass(QStringLiteral("KTDETextArea"));
    // The new text area is found through the selection, not a return value: the text goes in only
    // when exactly one item is selected and it is a KTDETextArea. With no item, several or another
    // kind the text is dropped.
    const QList<KTDEObject *> created = c->designItemController()->selectedGraphics();
    if (created.size() == 1)
        if (auto *area = dynamic_cast<KTDETextArea *>(created.first()))
            area->setContents(text);
}

void KTDEDesignWindowBoilerPlate::didCancel() { closePopover(); }
