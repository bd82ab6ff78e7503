// The changes that leave a contact list's rows as they were built.
#include "KTCMContactListChanges.h"

#include "ContactXML.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QSet>

namespace {

bool leavesRows(const vp::ManagedObject *o)
{
    static const QSet<QString> communicationItems {u"PhoneItem"_qs, u"EMailItem"_qs, u"InstantMessageItem"_qs,
                                                   u"URLItem"_qs, u"SocialItem"_qs};
    return dynamic_cast<const ContactXML *>(o) || (o && o->entity() && communicationItems.contains(o->entity()->name()));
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
