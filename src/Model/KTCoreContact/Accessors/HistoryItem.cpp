#include "HistoryItem.h"

#include "ContactXMLItem.h"

VP_REGISTER_MANAGED_OBJECT_CLASS("KTCoreContact", "HistoryItem", HistoryItem)

HistoryItem *HistoryItem::insertInManagedObjectContext(vp::ManagedObjectContext *context)
{
    if (!context) {
        qCritical("Invalid parameter not satisfying: %s", "context");
        return nullptr;
    }
    return dynamic_cast<HistoryItem *>(context->insertNewObject(entityName()));
}

ContactXMLItem *HistoryItem::contactXMLItem() const
{
    return dynamic_cast<ContactXMLItem *>(toOne(QStringLiteral("contactXMLItem")));
}

void HistoryItem::setContactXMLItem(ContactXMLItem *contact)
{
    setToOne(QStringLiteral("contactXMLItem"), contact);
}

QVariant HistoryItem::rireki(const QString &column) const
{
    if (!entity() || entity()->attributeIndex(column) < 0)
        return {};
    return primitiveValueForKey(column);
}
