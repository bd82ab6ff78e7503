// The addresses of a contact's default print location (its
// "defaultPrintTargetLocation": home, office or other), read and written
// through that location's stored keys, and the joined addresses, address
// lines, fax numbers and contact items of each location. Owned by the
// contact; setters go through the contact so that they stamp.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class ContactXMLItem;
namespace vp {
class ManagedObject;
}

class ContactPrintLocation {
public:
    explicit ContactPrintLocation(ContactXMLItem &contact) : m_contact(contact) {}
    ContactPrintLocation(const ContactPrintLocation &) = delete;
    ContactPrintLocation &operator=(const ContactPrintLocation &) = delete;

    int locationType() const; // 0 home, 1 office, 2 other; -1 when not listed
    // The same for any contact, read from its stored location alone.
    static int locationTypeOf(const ContactXMLItem &contact);
    QString postCode() const;
    void setPostCode(const QString &v);
    QString addressLine1() const;
    void setAddressLine1(const QString &v);
    QString addressLine2() const;
    void setAddressLine2(const QString &v);
    QString addressLine3() const;
    void setAddressLine3(const QString &v);
    QString address() const;
    QVariant specialNum() const;
    // The three lines of a location joined (buffers of this part, rewritten by every call).
    const QString &homeAddress() const;
    const QString &officeAddress() const;
    const QString &etcAddress() const;
    // A location's address lines in n lines at most (0: none, 1: joined,
    // 2: the first and the other two joined, 3 and more: all three).
    QStringList homeAddressesWithin(unsigned n) const;
    QStringList officeAddressesWithin(unsigned n) const;
    QStringList etcAddressesWithin(unsigned n) const;
    QStringList addressesWithin(unsigned n) const;
    QStringList departmentsWithin(unsigned n) const;
    vp::ManagedObject *phoneItems() const;
    vp::ManagedObject *eMailItems() const;
    vp::ManagedObject *instantMessageItems() const;
    vp::ManagedObject *urlItems() const;
    vp::ManagedObject *socialItems() const;
    QString defaultFax() const;
    QString homeFax() const;
    QString officeFax() const;
    QString etcFax() const;
    // The fax keys and the phone relationships they read.
    static QVariantMap faxPhoneDictionary();

    // The stored key of the default location with this suffix ("PostCode"), or empty.
    QString prefixed(const QString &suffix) const;

private:
    QStringList addressesWithin(int location, unsigned n) const;
    const QString &joinedAddress(int location) const;

    ContactXMLItem &m_contact;
    mutable QString m_addressBuffers[3];
};
