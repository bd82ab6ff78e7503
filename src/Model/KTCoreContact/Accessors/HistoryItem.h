// The legacy greeting history of one contact in fixed columns
// ("rireki" + year slot + direction + medium + occasion).
#pragma once

#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/ManagedObjectContext.h"

class ContactXMLItem;

class HistoryItem : public vp::ManagedObject {
public:
    static QString entityName() { return QStringLiteral("HistoryItem"); }
    static HistoryItem *insertInManagedObjectContext(vp::ManagedObjectContext *context);
    ContactXMLItem *contactXMLItem() const;
    void setContactXMLItem(ContactXMLItem *contact);
    // The value of a legacy column, or null when the column does not exist.
    QVariant rireki(const QString &column) const;
};
