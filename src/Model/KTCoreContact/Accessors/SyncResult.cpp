// The book's sync record, found or made.
#include "SyncResult.h"

#include "KTCMFetch.h"

SyncResult *SyncResult::syncResultInContext(vp::ManagedObjectContext *context)
{
    if (!context)
        return nullptr;
    if (auto *found = dynamic_cast<SyncResult *>(KTCMFetch::fetchFirstWithMoc(context, entityName())))
        return found;
    return dynamic_cast<SyncResult *>(insertInManagedObjectContext(context));
}
