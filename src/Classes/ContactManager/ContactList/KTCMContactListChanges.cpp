// The changes that leave a contact list's rows as they were built.
#include "KTCMContactListChanges.h"

#include "Classes/ContactManager/Document/KTCMShownContactsQuery.h"
#include "ContactXML.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <algorithm>

namespace {

bool leavesRows(const vp::ManagedObject *o)
{
    // Slot records first: a change of a big book lists many of them.
    return KTCMShownContactsQuery::isSlotRecord(o) || dynamic_cast<const ContactXML *>(o);
}

} // namespace

bool KTCMContactListChanges::mayChangeRows(const QVariantMap &change)
{
    for (const char *key : {vp::InsertedObjectsKey, vp::DeletedObjectsKey})
        if (!vp::changedObjects(change, key).isEmpty())
            return true;
    // Read in place: a loop over the list itself would copy it (millions of
    // objects after a big undo).
    const QList<vp::ManagedObject *> updated = vp::changedObjects(change, vp::UpdatedObjectsKey);
    return !std::all_of(updated.begin(), updated.end(), leavesRows);
}
