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
        if (!undoKey.isEmpty())
            um->setActionName(vp::localizedString(undoKey, QStringLiteral("UndoStrings")));
        um->endUndoGrouping();
    }
}

namespace {
void registerRefresh(vp::UndoManager *um, QPointer<QObject> owner, std::function<void()> refresh)
{
    um->registerUndo([um, owner, refresh] {
        if (!owner)
            return;
        // Registered again while undoing, so that the redo refreshes too.
        registerRefresh(um, owner, refresh);
        refresh();
    });
}
} // namespace

void changeAsOneStepWithRefresh(vp::UndoManager *um, const QString &undoKey, QObject *owner,
                                const std::function<void()> &refresh, const std::function<void()> &change)
{
    changeAsOneStep(um, undoKey, [&] {
        if (um)
            registerRefresh(um, owner, refresh);
        change();
    });
}

} // namespace KTDEInspectorUndo
