// The inspector of mixed graphic selections.
#include "Classes/DesignEditor/Inspector/KTDELockInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"

// Serves selections that mix at least two of four kinds of graphic. The constructor only names the
// widget; acceptsList decides whether a selection fits, and the first foreign item ends its scan.
KTDELockInspectorController::KTDELockInspectorController(KTDESettingViewHost *host, QWidget *parent)
    : KTDEPlacementHostingInspector(host, parent)
{
    setObjectName(QStringLiteral("KTDELockInspector"));
}

bool KTDELockInspectorController::acceptsList(const Items &items)
{
    bool shape = false, picture = false, mask = false, group = false;
    for (KTDEObject *item : items) {
        if (KTDEItemKinds::isShape(item))
            shape = true;
        else if (KTDEItemKinds::isExactly(item, "KTDEImage"))
            picture = true;
        else if (KTDEItemKinds::isExactly(item, "KTDEMaskGroup"))
            mask = true;
        else if (KTDEItemKinds::isExactly(item, "KTDEGroup"))
            group = true;
        else
            return false;
    }
    // Counts kinds, not items: three pictures give 1 and are refused, one shape and one picture
    // give 2.
    return int(shape) + int(picture) + int(mask) + int(group) >= 2;
}
