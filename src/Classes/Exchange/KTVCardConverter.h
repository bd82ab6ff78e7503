// vCard cards and address-book contacts, both ways: names and readings,
// organization, addresses of the three locations, phones, e-mail, URLs,
// messaging ids, birthday and memo. The one place that maps vCard
// properties to contact fields.
#pragma once

#include "KTExportFile.h"
#include "KTExportTextParts.h"
#include "KTVCardParser.h"

#include <QList>

#include <functional>

class ContactXMLItem;

class KTVCardConverter {
public:
    // The card of a contact (vCard 3.0 properties; UID carries uniqueID).
    static KTVCard cardFromContact(const ContactXMLItem *contact);
    // vCard text of the contacts, in their order; a contact with nothing to
    // write gives no card. 2.1 values name the encoding the text is written in.
    static QString textFromContacts(const QList<const ContactXMLItem *> &contacts,
                                    KTVCardParser::Version version = KTVCardParser::Version::V30,
                                    const QString &lineEnd = QStringLiteral("\r\n"),
                                    vp::Encoding encoding = vp::Encoding::UTF8);
    // The same text handed to out card by card, each card made and dropped
    // in turn; false when out stops it.
    static bool writeContacts(const QList<const ContactXMLItem *> &contacts, KTVCardParser::Version version,
                              const QString &lineEnd, vp::Encoding encoding, const KTExportTextWriter &out);
    // The same text in parts, one card a contact.
    static KTExportTextParts parts(const QList<const ContactXMLItem *> &contacts, KTVCardParser::Version version,
                                   const QString &lineEnd, vp::Encoding encoding);

    // Makes one new contact (with its joint-name and slot objects) in the
    // book the cards go to; the converter fills it.
    using ContactMaker = std::function<ContactXMLItem *()>;
    // Fills new contacts from the cards. A card's UID is not taken over: a
    // contact read back into a book is a new contact with its own identity.
    static QList<ContactXMLItem *> contactsFromCards(const QList<KTVCard> &cards, const ContactMaker &make);
    static void fillContact(ContactXMLItem *contact, const KTVCard &card);
};
