// Changes without undo steps.
#include "KTCMWithoutUndo.h"

#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

void KTCMPerformWithoutUndo(vp::ManagedObjectContext *context, const std::function<void()> &change)
{
    vp::UndoManager *undo = context ? context->undoManager() : nullptr;
    // False without a context or undo manager, or when registration is already off; the change
    // runs all the same.
    const bool wasEnabled = undo && undo->isUndoRegistrationEnabled();
    if (wasEnabled)
        undo->disableUndoRegistration();
    change();
    // A nested call skips this, so registration stays off until the outer call has processed the
    // changes of both.
    if (wasEnabled) {
        context->processPendingChanges();
        undo->enableUndoRegistration();
    }
}
