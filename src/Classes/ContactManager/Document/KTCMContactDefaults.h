// Defaults of contacts: the built-in item label lists, the lists of shown
// item kinds per location, labels of the shown kinds, and every value and
// slot object of a new contact.
#pragma once

#include <QStringList>

class ContactXMLItem;
namespace vp {
class ManagedObjectContext;
}

class KTCMContactDefaults {
public:
    // Built-in label lists of the information property list ("TelType" ...).
    static QStringList infoValueForKey(const QString &key);
    static QStringList telType() { return infoValueForKey(QStringLiteral("TelType")); }
    static QStringList mailDomainType() { return infoValueForKey(QStringLiteral("MailDomainType")); }
    static QStringList urlType() { return infoValueForKey(QStringLiteral("URLType")); }
    static QStringList imDomainType() { return infoValueForKey(QStringLiteral("IMDomainType")); }
    static QStringList socialType() { return infoValueForKey(QStringLiteral("SocialType")); }
    static QStringList locationType() { return infoValueForKey(QStringLiteral("LocationType")); }

    // "phone", "email".
    static QStringList defaultDisplayAddressItemList();
    // Custom labels of one kind ("phone", "email", "im", "url", "social") used by the contact.
    static QStringList availableCustomLabels(const ContactXMLItem *contact, const QString &kind);

    static void setContactXMLItemDefaultValues(ContactXMLItem *contact);
    // The defaults of the contact itself, without those of its phone, e-mail,
    // URL, messaging and social items (initOldVersionAddressType).
    static void setContactOwnDefaultValues(ContactXMLItem *contact);
    static void setupContactItemsOrderWithContactXMLItem(ContactXMLItem *contact);
    static void setupContactItemsOrderWithContext(vp::ManagedObjectContext *moc);
    static void initOldVersionAddressType(ContactXMLItem *contact);
    // A new contact with every default; recordNumber = contactCount + 1.
    static ContactXMLItem *newRecord(vp::ManagedObjectContext *moc, int contactCount);
};
