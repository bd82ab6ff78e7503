// Reading the printed fields of a contact.
#include "Classes/DesignEditor/Layout/KTDEContactFields.h"

#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "ContactXMLItem.h"
#include "ContactPrintLocation.h"
#include "JointNameItem.h"

namespace {

// The joint-name slot keys, made once: every printed card reads them.
struct SlotKeys {
    QString name, isToPrint, honorificName;
};

const QList<SlotKeys> &slotKeys()
{
    static const QList<SlotKeys> keys = [] {
        QList<SlotKeys> k;
        for (int slot = 1; slot <= JointNameItem::SlotCount; ++slot)
            k.append({QStringLiteral("name%1").arg(slot), QStringLiteral("isToPrint%1").arg(slot),
                      QStringLiteral("honorificName%1").arg(slot)});
        return k;
    }();
    return keys;
}

KTDEContactFields readFields(const ContactXMLItem *contact)
{
    KTDEContactFields f;
    if (!contact || contact->printLocation().locationType() < 0)
        return f;
    f.postCode = KTDELayoutText::stripSeparators(contact->printLocation().postCode());
    f.addressLine1 = KTDELayoutText::stripSeparators(contact->printLocation().addressLine1());
    f.addressLine2 = KTDELayoutText::stripSeparators(contact->printLocation().addressLine2());
    f.addressLine3 = KTDELayoutText::stripSeparators(contact->printLocation().addressLine3());
    auto text = [&](const QString &key) { return KTDELayoutText::stripSeparators(contact->valueForKey(key).toString()); };
    f.lastName = text(QStringLiteral("lastName"));
    f.firstName = text(QStringLiteral("firstName"));
    f.honorificName = text(QStringLiteral("honorificName"));
    f.organizationName = text(QStringLiteral("organizationName"));
    f.departmentLine1 = text(QStringLiteral("departmentLine1"));
    f.departmentLine2 = text(QStringLiteral("departmentLine2"));
    f.jobTitle = text(QStringLiteral("jobTitle"));
    f.occupationToPrint = contact->occupationToPrintValue();
    if (const JointNameItem *j = contact->jointNameItems())
        for (const SlotKeys &k : slotKeys()) {
            const QString name = KTDELayoutText::stripSeparators(j->valueForKey(k.name).toString());
            if (name.isEmpty() || !j->valueForKey(k.isToPrint).toBool())
                continue;
            f.jointNames << name;
            f.jointHonorificNames << KTDELayoutText::stripSeparators(j->valueForKey(k.honorificName).toString());
        }
    return f;
}

// The card being drawn on this thread.
thread_local KTDEContactFields::CardScope *currentCard = nullptr;

} // namespace

KTDEContactFields::CardScope::CardScope(const ContactXMLItem *contact) : m_contact(contact) { currentCard = this; }

KTDEContactFields::CardScope::~CardScope()
{
    if (currentCard == this)
        currentCard = nullptr;
}

KTDEContactFields KTDEContactFields::fromContact(const ContactXMLItem *contact)
{
    CardScope *card = currentCard;
    if (!card || !contact || card->m_contact != contact)
        return readFields(contact);
    if (!card->m_fields)
        card->m_fields = readFields(contact);
    return *card->m_fields;
}
