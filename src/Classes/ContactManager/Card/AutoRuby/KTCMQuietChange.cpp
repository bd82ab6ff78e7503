// Quiet changes of stored contacts.
#include "KTCMQuietChange.h"

#include "ContactXMLItem.h"
#include "Platform/Foundation/UndoManager.h"
#include "Platform/Store/ManagedObjectContext.h"

// Runs a change with undo registration and last-update stamping switched off, then puts both back
// as they were found, so calls can be nested.
void KTCMPerformQuietChange(vp::ManagedObject *object, const std::function<void()> &change)
{
    vp::ManagedObjectContext *context = object ? object->managedObjectContext() : nullptr;
    vp::UndoManager *undo = context ? context->undoManager() : nullptr;
    const bool registering = undo && undo->isUndoRegistrationEnabled();
    const bool stamping = ContactXMLItem::enableUpdateLastUpdate();
    if (context)
        context->processPendingChanges();
    if (registering)
        undo->disableUndoRegistration();
    ContactXMLItem::setEnableUpdateLastUpdate(false);
    change();
    // Pending changes are processed while both switches are still off, so that the quiet change is
    // not handled after they return.
    if (context)
        context->processPendingChanges();
    ContactXMLItem::setEnableUpdateLastUpdate(stamping);
    if (registering)
        undo->enableUndoRegistration();
}
