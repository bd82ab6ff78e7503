// Reading the printed fields of a contact.
#include "Classes/DesignEditor/Layout/KTDEContactFields.h"

#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "ContactLocations.h"
#include "ContactXMLItem.h"
#include "ContactPrintLocation.h"
#include "JointNameItem.h"
#include "KTCMModelSupport.h"

#include <array>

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

// The stored keys of each location's address fields ("homePostCode" ...),
// made once: the print location's own getters find the location and make
// the key again for every field.
struct AddressKeys {
    QString postCode, line1, line2, line3, specialNum;
};

const AddressKeys &addressKeys(int location)
{
    static const std::array<AddressKeys, 3> keys = [] {
        std::array<AddressKeys, 3> k;
        for (int i = 0; i < 3; ++i) {
            const QString p = ContactLocations::locationPrefix(i);
            k[i] = {p + QStringLiteral("PostCode"), p + QStringLiteral("AddressLine1"),
                    p + QStringLiteral("AddressLine2"), p + QStringLiteral("AddressLine3"),
                    p + QStringLiteral("SpecialNum")};
        }
        return k;
    }();
    return keys[size_t(location)];
}

// The address of the contact's print location as ContactPrintLocation reads
// it (the stored values, not the contact's derived keys), separators removed;
// false for no contact or no known location.
bool readAddress(const ContactXMLItem *contact, KTDEContactFields::Address &a, bool withSpecialNum)
{
    const int location = contact ? contact->printLocation().locationType() : -1;
    if (location < 0 || location > 2)
        return false;
    const AddressKeys &k = addressKeys(location);
    auto text = [&](const QString &key) {
        return KTDELayoutText::stripSeparators(KTCMModel::textOf(contact->vp::ManagedObject::valueForKey(key)));
    };
    a.postCode = text(k.postCode);
    a.line1 = text(k.line1);
    a.line2 = text(k.line2);
    a.line3 = text(k.line3);
    if (withSpecialNum)
        a.specialNum = contact->vp::ManagedObject::valueForKey(k.specialNum).toBool();
    return true;
}

KTDEContactFields readFields(const ContactXMLItem *contact)
{
    KTDEContactFields f;
    KTDEContactFields::Address a;
    if (!readAddress(contact, a, false))
        return f;
    f.postCode = std::move(a.postCode);
    f.addressLine1 = std::move(a.line1);
    f.addressLine2 = std::move(a.line2);
    f.addressLine3 = std::move(a.line3);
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

KTDEContactFields::Address KTDEContactFields::addressFromContact(const ContactXMLItem *contact)
{
    Address a;
    readAddress(contact, a, true);
    return a;
}
