// Reading the printed fields of a contact.
#include "Classes/DesignEditor/Layout/KTDEContactFields.h"

#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "ContactLocations.h"
#include "ContactPrintLocation.h"
#include "ContactXMLItem.h"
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

// A stored field of the location as ContactPrintLocation reads it (the
// stored value, not one of the contact's derived keys).
QVariant locationValue(const ContactXMLItem *contact, const QString &key)
{
    return contact->vp::ManagedObject::valueForKey(key);
}

// The address of the contact's print location, separators removed.
void readAddress(const ContactXMLItem *contact, int location, KTDEContactFields::Address &a)
{
    const AddressKeys &k = addressKeys(location);
    auto text = [&](const QString &key) {
        return KTDELayoutText::stripSeparators(KTCMModel::textOf(locationValue(contact, key)));
    };
    a.postCode = text(k.postCode);
    a.line1 = text(k.line1);
    a.line2 = text(k.line2);
    a.line3 = text(k.line3);
}

// What valueForKey answers for key: a stored attribute's value read by its
// index (ManagedObject::storedAttributeIndex promises the two agree), which
// skips the derived-key checks a contact and its joint names make first.
QVariant storedValue(const vp::ManagedObject &object, const QString &key)
{
    const int i = object.storedAttributeIndex(key);
    return i >= 0 ? object.attributeValueAt(i) : object.valueForKey(key);
}

KTDEContactFields readFields(const ContactXMLItem *contact)
{
    KTDEContactFields f;
    const int location = KTDEContactFields::printLocationOf(contact);
    if (location < 0)
        return f;
    KTDEContactFields::Address a;
    readAddress(contact, location, a);
    f.postCode = std::move(a.postCode);
    f.addressLine1 = std::move(a.line1);
    f.addressLine2 = std::move(a.line2);
    f.addressLine3 = std::move(a.line3);
    auto text = [&](const QString &key) { return KTDELayoutText::stripSeparators(storedValue(*contact, key).toString()); };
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
            const QString name = KTDELayoutText::stripSeparators(storedValue(*j, k.name).toString());
            if (name.isEmpty() || !storedValue(*j, k.isToPrint).toBool())
                continue;
            f.jointNames << name;
            f.jointHonorificNames << KTDELayoutText::stripSeparators(storedValue(*j, k.honorificName).toString());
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

int KTDEContactFields::printLocationOf(const ContactXMLItem *contact)
{
    if (!contact)
        return -1;
    const int location = ContactPrintLocation::locationTypeOf(*contact);
    return location >= 0 && location <= 2 ? location : -1;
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
    const int location = printLocationOf(contact);
    if (location < 0)
        return a;
    if (CardScope *card = currentCard; card && card->m_contact == contact) {
        // On a card being drawn the items share one read of the fields.
        const KTDEContactFields f = fromContact(contact);
        a = {f.postCode, f.addressLine1, f.addressLine2, f.addressLine3};
    } else {
        readAddress(contact, location, a);
    }
    a.specialNum = locationValue(contact, addressKeys(location).specialNum).toBool();
    return a;
}
