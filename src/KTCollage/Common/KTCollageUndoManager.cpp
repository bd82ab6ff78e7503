// The collage undo manager: counts the steps of the outermost open group.
#include "KTCollage/Common/KTCollageUndoManager.h"

KTCollageUndoManager::KTCollageUndoManager()
{
    setGroupsByEvent(false);
}

KTCollageUndoManager &KTCollageUndoManager::shared()
{
    static KTCollageUndoManager manager;
    return manager;
}

void KTCollageUndoManager::registerUndo(Action action)
{
    if (isUndoRegistrationEnabled())
        m_haveReceivedInvocationPreparation = true;
    vp::UndoManager::registerUndo(std::move(action));
}

void KTCollageUndoManager::registerUndo(const void *target, Action action)
{
    if (isUndoRegistrationEnabled())
        m_haveReceivedInvocationPreparation = true;
    vp::UndoManager::registerUndo(target, std::move(action));
}

void KTCollageUndoManager::endUndoGrouping()
{
    vp::UndoManager::endUndoGrouping();
    if (groupingLevel() > 0)
        return; // a step of an inner group counts for the outermost one
    // The platform layer already drops a top-level group that holds no step,
    // so an empty group never reaches the stack and nothing needs undoing:
    // the Undo command keeps pointing at the last real change, no redo is
    // made and no did-undo notice refreshes the inspector.
    m_haveReceivedInvocationPreparation = false;
}
