/*
 * Offers the picture inspector for selections that mix plain pictures with mask groups. The
 * controls come from the base class, while acceptsList decides on the list as a whole and gives up
 * at the first item of another kind.
 */
#include "Classes/DesignEditor/Inspector/KTDEHandleImageAndMaskInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"

KTDEHandleImageAndMaskInspectorController::KTDEHandleImageAndMaskInspectorController(KTDESettingViewHost *host,
                                                                                     QWidget *parent)
    : KTDEImageInspectorController(host, parent)
{
    setObjectName(QStringLiteral("KTDEHandleImageAndMaskInspector"));
}

bool KTDEHandleImageAndMaskInspectorController::acceptsList(const Items &items)
{
    bool picture = false, mask = false;
    for (KTDEObject *o : items) {
        if (KTDEItemKinds::isExactly(o, "KTDEImage"))
            picture = true;
        else if (KTDEItemKinds::isExactly(o, "KTDEMaskGroup"))
            mask = true;
        else
            return false;
    }
    // An empty list leaves both flags false and is refused.
    return picture && mask;
}
