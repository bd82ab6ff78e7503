// The address book's one record of its last Contacts sync: the keyed archive
// of the run's results in the attribute "syncResult". The sync reads it at the
// start of a run and replaces it whole at the end.
#pragma once

#include "SyncResultBase.h"

class SyncResult : public SyncResultBase {
public:
    // The book's record: the first one, or a new one when there is none.
    static SyncResult *syncResultInContext(vp::ManagedObjectContext *context);
    // The book's record when it has one; never makes one (a book never
    // synced stays unchanged by a look).
    static SyncResult *existingSyncResultInContext(vp::ManagedObjectContext *context);
};
