// The length check after an import: every over-long field of every contact
// of an object context is cut to its limit, and the report names, contact by
// contact in record-number order, the fields that were cut:
// "1：山田 太郎：姓,敬称；\n2：：会社電話；".
#pragma once

#include <QList>
#include <QString>

class ContactXMLItem;
namespace vp {
class ManagedObjectContext;
}

class KTConvertedLengthChecker {
public:
    // Cuts the fields and returns the report; empty when nothing was cut.
    static QString checkLength(vp::ManagedObjectContext *context);
    // The same over some contacts only (those an import added to an open book).
    static QString checkLength(QList<ContactXMLItem *> contacts);
    // Last name, first name and organization name, those not empty, joined by blanks.
    static QString prv_labelString(const ContactXMLItem *contact);
};
