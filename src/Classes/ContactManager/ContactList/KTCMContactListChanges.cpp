// The changes that leave a contact list's rows as they were built.
#include "KTCMContactListChanges.h"

#include "Classes/ContactManager/Document/KTCMShownContactsQuery.h"
#include "ContactXML.h"
#include "Platform/Store/ManagedObjectContext.h"

namespace {

bool leavesRows(const vp::ManagedObject *o)
{
    return dynamic_cast<const ContactXML *>(o) || KTCMShownContactsQuery::isSlotRecord(o);
}

} // namespace

bool KTCMContactListChanges::mayChangeRows(const QVariantMap &change)
{
    for (const char *key : {vp::InsertedObjectsKey, vp::DeletedObjectsKey})
        if (!change.value(QString::fromLatin1(key)).toList().isEmpty())
            return true;
    for (const QVariant &v : change.value(QString::fromLatin1(vp::UpdatedObjectsKey)).toList())
        if (!leavesRows(v.value<vp::ManagedObject *>()))
            return true;
    return false;
}
