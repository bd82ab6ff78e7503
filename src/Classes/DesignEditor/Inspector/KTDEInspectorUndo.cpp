// One named undo step around an edit of many items.
#include "Classes/DesignEditor/Inspector/KTDEInspectorUndo.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UndoManager.h"

namespace KTDEInspectorUndo {

void changeAsOneStep(vp::UndoManager *um, const QString &undoKey, const std::function<void()> &change)
{
    if (um)
        um->beginUndoGrouping();
    change();
    if (um) {
        um->setActionName(vp::localizedString(undoKey, QStringLiteral("UndoStrings")));
        um->endUndoGrouping();
    }
}

} // namespace KTDEInspectorUndo
