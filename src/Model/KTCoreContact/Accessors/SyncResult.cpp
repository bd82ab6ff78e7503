// The book's sync record, found or made.
#include "SyncResult.h"

#include "KTCMFetch.h"

// Looks up the first sync record in a context. syncResultInContext inserts one when that lookup
// finds none; both answer null for a null context.
SyncResult *SyncResult::existingSyncResultInContext(vp::ManagedObjectContext *context)
{
    return context ? dynamic_cast<SyncResult *>(KTCMFetch::fetchFirstWithMoc(context, entityName())) : nullptr;
}

SyncResult *SyncResult::syncResultInContext(vp::ManagedObjectContext *context)
{
    if (!context)
        return nullptr;
    if (SyncResult *found = existingSyncResultInContext(context))
        return found;
    return dynamic_cast<SyncResult *>(insertInManagedObjectContext(context));
}
