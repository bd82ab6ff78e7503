/*
 * Turns a contact's stored default print location into an index, then into a key prefix, and reads
 * or writes the contact's values under the key so formed. The getters and setters made by the
 * macros share that path through prefixed(), whose empty result stands for a location that is not
 * listed and makes reads come back empty and writes do nothing. The home, office and other
 * variants skip the lookup and pass a fixed index 0, 1 or 2. Joined addresses are built afresh on
 * each call and left in one buffer per location, so a returned reference shows the latest join for
 * that location.
 */
#include "ContactPrintLocation.h"

#include "ContactLocations.h"
#include "ContactXMLItem.h"
#include "KTCMModelSupport.h"
#include "PhoneItem.h"

using KTCMModel::textOf;

int ContactPrintLocation::locationType() const
{
    return locationTypeOf(m_contact);
}

int ContactPrintLocation::locationTypeOf(const ContactXMLItem &contact)
{
    // indexOf gives -1 for a text outside the list, and the callers here test for a negative index
    // before they use it.
    return int(ContactLocations::locationTypes().indexOf(contact.defaultPrintTargetLocation()));
}

QString ContactPrintLocation::prefixed(const QString &suffix) const
{
    // The test must come before locationPrefix, which is to be asked for listed locations and not
    // for -1.
    const int i = locationType();
    if (i < 0)
        return {};
    return ContactLocations::locationPrefix(i) + suffix;
}

// The getter names vp::ManagedObject::valueForKey outright, which passes by the contact's own
// override and its derived keys. The setter calls the contact's setValueForKey instead, because
// the last update is stamped there. A null string clears the stored value, while an empty but
// non-null one is stored as text. For an office contact, setPostCode writes "officePostCode".
#define VP_LOCATION_TEXT(getter, setter, suffix)                                                                    \
    QString ContactPrintLocation::getter() const                                                                   \
    {                                                                                                              \
        const QString k = prefixed(QStringLiteral(suffix));                                                        \
        return k.isEmpty() ? QString() : textOf(m_contact.vp::ManagedObject::valueForKey(k));                      \
    }                                                                                                              \
    void ContactPrintLocation::setter(const QString &v)                                                            \
    {                                                                                                              \
        const QString k = prefixed(QStringLiteral(suffix));                                                        \
        if (!k.isEmpty())                                                                                          \
            m_contact.setValueForKey(v.isNull() ? QVariant() : QVariant(v), k);                                    \
    }
VP_LOCATION_TEXT(postCode, setPostCode, "PostCode")
VP_LOCATION_TEXT(addressLine1, setAddressLine1, "AddressLine1")
VP_LOCATION_TEXT(addressLine2, setAddressLine2, "AddressLine2")
VP_LOCATION_TEXT(addressLine3, setAddressLine3, "AddressLine3")
#undef VP_LOCATION_TEXT

QString ContactPrintLocation::address() const
{
    // joinedAddress indexes an array of three buffers with this number, so -1 has to be stopped
    // here.
    const int i = locationType();
    return i < 0 ? QString() : joinedAddress(i);
}

QVariant ContactPrintLocation::specialNum() const
{
    const QString k = prefixed(QStringLiteral("SpecialNum"));
    return k.isEmpty() ? QVariant() : m_contact.vp::ManagedObject::valueForKey(k);
}

// The location must be 0, 1 or 2. The lines are joined without a separator, so "A", "B" and "C"
// give "ABC". Text is gathered in a local string and stored at the end; a caller that needs the
// value beyond the next call for the same location must copy it.
const QString &ContactPrintLocation::joinedAddress(int location) const
{
    const QString p = ContactLocations::locationPrefix(location);
    QString s;
    for (int i = 1; i <= 3; ++i)
        s += textOf(m_contact.primitiveValueForKey(p + QStringLiteral("AddressLine%1").arg(i)));
    m_addressBuffers[location] = s;
    return m_addressBuffers[location];
}

const QString &ContactPrintLocation::homeAddress() const { return joinedAddress(0); }
const QString &ContactPrintLocation::officeAddress() const { return joinedAddress(1); }
const QString &ContactPrintLocation::etcAddress() const { return joinedAddress(2); }

// The list has n entries for n up to 3, blank lines included, and stays at three for larger n.
// With the lines "A", "B" and "C", n = 2 gives "A" and "BC", and n = 5 gives "A", "B" and "C".
QStringList ContactPrintLocation::addressesWithin(int location, unsigned n) const
{
    const QString p = ContactLocations::locationPrefix(location);
    QString l[3];
    for (int i = 0; i < 3; ++i)
        l[i] = textOf(m_contact.primitiveValueForKey(p + QStringLiteral("AddressLine%1").arg(i + 1)));
    switch (n) {
    case 0: return {};
    case 1: return {l[0] + l[1] + l[2]};
    case 2: return {l[0], l[1] + l[2]};
    default: return {l[0], l[1], l[2]};
    }
}

QStringList ContactPrintLocation::homeAddressesWithin(unsigned n) const { return addressesWithin(0, n); }
QStringList ContactPrintLocation::officeAddressesWithin(unsigned n) const { return addressesWithin(1, n); }
QStringList ContactPrintLocation::etcAddressesWithin(unsigned n) const { return addressesWithin(2, n); }

QStringList ContactPrintLocation::addressesWithin(unsigned n) const
{
    const int i = locationType();
    return i < 0 ? QStringList() : addressesWithin(i, n);
}

// From n = 2 on there are two entries in any case: a null line is replaced by an empty, non-null
// string, so the second department keeps its place when the first is missing.
QStringList ContactPrintLocation::departmentsWithin(unsigned n) const
{
    const QString d1 = m_contact.departmentLine1(), d2 = m_contact.departmentLine2();
    if (n == 0)
        return {};
    if (n == 1)
        return {d1 + QLatin1Char(' ') + d2};
    return {d1.isNull() ? QStringLiteral("") : d1, d2.isNull() ? QStringLiteral("") : d2};
}

// These follow a to-one relationship of the default location, for example "officePhoneItems", and
// give null when the location is not listed.
#define VP_LOCATION_OBJECT(getter, suffix)                                                                          \
    vp::ManagedObject *ContactPrintLocation::getter() const                                                        \
    {                                                                                                              \
        const QString k = prefixed(QStringLiteral(suffix));                                                        \
        return k.isEmpty() ? nullptr : m_contact.toOne(k);                                                         \
    }
VP_LOCATION_OBJECT(phoneItems, "PhoneItems")
VP_LOCATION_OBJECT(eMailItems, "EMailItems")
VP_LOCATION_OBJECT(instantMessageItems, "InstantMessageItems")
VP_LOCATION_OBJECT(urlItems, "UrlItems")
VP_LOCATION_OBJECT(socialItems, "SocialItems")
#undef VP_LOCATION_OBJECT

namespace {
QString faxOf(vp::ManagedObject *phone)
{
    // The cast gives null both for a null object and for one that is not a PhoneItem, so a
    // location without phone items ends as a null string.
    auto *p = dynamic_cast<PhoneItem *>(phone);
    return p ? p->faxDisplayingString() : QString();
}
} // namespace

QString ContactPrintLocation::defaultFax() const { return faxOf(phoneItems()); }
QString ContactPrintLocation::homeFax() const { return faxOf(m_contact.toOne(QStringLiteral("homePhoneItems"))); }
QString ContactPrintLocation::officeFax() const { return faxOf(m_contact.toOne(QStringLiteral("officePhoneItems"))); }
QString ContactPrintLocation::etcFax() const { return faxOf(m_contact.toOne(QStringLiteral("etcPhoneItems"))); }

QVariantMap ContactPrintLocation::faxPhoneDictionary()
{
    // "phoneItems" is a derived key that follows the default location; the other three name the
    // relationships of fixed locations.
    return {{QStringLiteral("defaultFax"), QStringLiteral("phoneItems")},
            {QStringLiteral("homeFax"), QStringLiteral("homePhoneItems")},
            {QStringLiteral("officeFax"), QStringLiteral("officePhoneItems")},
            {QStringLiteral("etcFax"), QStringLiteral("etcPhoneItems")}};
}
