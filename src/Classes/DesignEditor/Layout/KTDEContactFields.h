// The contact fields the automatic items print, read from an address-book
// contact at its default print location ("自宅", "会社" or "その他"). The
// directional-formatting characters U+202A-U+202E, which the layout engine
// uses as separators, are removed so that an imported field cannot re-split
// a layout.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class ContactXMLItem;

struct KTDEContactFields {
    QString postCode;
    QString addressLine1, addressLine2, addressLine3;
    QString lastName, firstName, honorificName;
    QString organizationName, departmentLine1, departmentLine2, jobTitle;
    bool occupationToPrint = false;
    // The joint names marked for printing, in slot order, with their
    // honorifics (empty where the slot has none).
    QStringList jointNames, jointHonorificNames;

    // Empty fields for no contact or a contact without a known location.
    static KTDEContactFields fromContact(const ContactXMLItem *contact);

    // The contact's print location (0 home, 1 office, 2 other), or -1 for no
    // contact or a location not listed. Read from the stored location alone,
    // as the contact's print location part reads it, without making that
    // part: a card printed for a contact leaves nothing kept on it, so a run
    // over many contacts takes no memory per contact.
    static int printLocationOf(const ContactXMLItem *contact);

    // The print location's address alone, for an item that needs no name
    // (the customer barcode): the same postcode and lines as fromContact,
    // and whether the postcode is a special number.
    struct Address {
        QString postCode, line1, line2, line3;
        bool specialNum = false;
    };
    // Empty for no contact or a contact without a known location. Within a
    // card's scope, from the card's copy of the fields.
    static Address addressFromContact(const ContactXMLItem *contact);

    class CardScope;
};

// While a card is drawn for an addressee, the card's items (postcode, address,
// name, barcode) read the addressee's fields once: within the scope,
// fromContact answers for that contact from the card's copy, made on the
// first call. The contact does not change while its card is drawn. A scope
// belongs to the thread that makes it; of several, the last one made counts
// until it ends.
class KTDEContactFields::CardScope {
public:
    explicit CardScope(const ContactXMLItem *contact);
    ~CardScope();
    CardScope(const CardScope &) = delete;
    CardScope &operator=(const CardScope &) = delete;

private:
    friend struct KTDEContactFields;
    const ContactXMLItem *m_contact;
    std::optional<KTDEContactFields> m_fields;
};
