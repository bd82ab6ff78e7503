// The contact fields the automatic items print, read from an address-book
// contact at its default print location ("自宅", "会社" or "その他"). The
// directional-formatting characters U+202A-U+202E, which the layout engine
// uses as separators, are removed so that an imported field cannot re-split
// a layout.
#pragma once

#include <QString>
#include <QStringList>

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
};
