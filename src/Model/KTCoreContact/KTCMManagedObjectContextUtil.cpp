// Both operations walk every contact of the context: one asks whether any
// has the status, the other replaces one status with another.

#include "KTCMManagedObjectContextUtil.h"

#include "ContactXMLItem.h"
#include "KTCMFetch.h"

QList<ContactXMLItem *> KTCMManagedObjectContextUtil::contactXMLItemsOnMoc(vp::ManagedObjectContext *moc)
{
    return KTCMFetch::fetchAll<ContactXMLItem>(moc).value_or(QList<ContactXMLItem *>());
}

bool KTCMManagedObjectContextUtil::isPrintStatusOnMocPrintStatus(vp::ManagedObjectContext *moc, qint64 status)
{
    for (ContactXMLItem *c : contactXMLItemsOnMoc(moc))
        if (c->printStatus().toLongLong() == status)
            return true;
    return false;
}

void KTCMManagedObjectContextUtil::changePrintStatusOnMoc(vp::ManagedObjectContext *moc, qint64 targetStatus,
                                                          qint64 replacementStatus)
{
    for (ContactXMLItem *c : contactXMLItemsOnMoc(moc))
        if (c->printStatus().toLongLong() == targetStatus)
            c->setValueForKey(replacementStatus, QStringLiteral("printStatus"));
}
