// Store-wide operations on the print status of contacts.
#pragma once

#include <QList>

class ContactXMLItem;
namespace vp {
class ManagedObjectContext;
}

class KTCMManagedObjectContextUtil {
public:
    // Every contact of the context; empty when the fetch fails.
    static QList<ContactXMLItem *> contactXMLItemsOnMoc(vp::ManagedObjectContext *moc);
    // Whether any contact has the status (an absent status counts as 0).
    static bool isPrintStatusOnMocPrintStatus(vp::ManagedObjectContext *moc, qint64 status);
    // Every contact with the target status gets the replacement, through its stamping setter.
    static void changePrintStatusOnMoc(vp::ManagedObjectContext *moc, qint64 targetStatus, qint64 replacementStatus);
};
