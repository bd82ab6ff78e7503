// The changes that leave a contact list's rows as they were built.
#include "KTCMContactListChanges.h"

#include "Classes/ContactManager/Document/KTCMShownContactsQuery.h"
#include "ContactXML.h"
#include "Platform/Store/ManagedObjectContext.h"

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
        if (!change.value(QString::fromLatin1(key)).toList().isEmpty())
            return true;
    // Read in place: a loop over the list itself would copy it (millions of
    // objects after a big undo).
    const QVariantList updated = change.value(QString::fromLatin1(vp::UpdatedObjectsKey)).toList();
    for (const QVariant &v : updated)
        if (!leavesRows(v.value<vp::ManagedObject *>()))
            return true;
    return false;
}
