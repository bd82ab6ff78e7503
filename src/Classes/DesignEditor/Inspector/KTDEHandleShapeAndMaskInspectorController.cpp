// Shapes together with mask groups.
#include "Classes/DesignEditor/Inspector/KTDEHandleShapeAndMaskInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"

KTDEHandleShapeAndMaskInspectorController::KTDEHandleShapeAndMaskInspectorController(KTDESettingViewHost *host,
                                                                                     QWidget *parent)
    : KTDEShapeInspectorController(host, parent)
{
    setObjectName(QStringLiteral("KTDEHandleShapeAndMaskInspector"));
}

// The list is judged in one pass: each item sets one of the two flags, and the first item of any
// other kind refuses the whole list.
bool KTDEHandleShapeAndMaskInspectorController::acceptsList(const Items &items)
{
    bool shape = false, mask = false;
    for (KTDEObject *o : items) {
        if (KTDEItemKinds::isShape(o))
            shape = true;
        else if (KTDEItemKinds::isExactly(o, "KTDEMaskGroup"))
            mask = true;
        else
            return false;
    }
    // Shapes alone or mask groups alone are refused, and so is an empty list, which leaves both
    // flags false.
    return shape && mask;
}
