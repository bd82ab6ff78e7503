// The texts of the single-field item: one field of the addressee's contact
// chosen by its identifier (names, joint names, organization, postal codes,
// addresses, phones and other slots, memos, dates), with the field's
// notation options applied.
#pragma once

#include <QString>

class ContactXMLItem;

struct KTDESubitemNotations {
    bool isAutoHonorific = false, isOnlyCompany = false, isDisableLastLine = false, isOrganizationNameConvert = false;
    qint64 numberConvertType = 1, hyphenConvertType = 3;
};

namespace KTDESubitemText {

struct Honorifics {
    QString name, company, jobTitle;
};

// The text of an identifier for a contact (empty for no contact, no known
// print location or an unknown identifier).
QString compose(qint64 identifier, const ContactXMLItem *contact, const KTDESubitemNotations &notations,
                const Honorifics &honorifics, bool addName, const QString &subitemName);
// The identifiers that take an honorific.
bool isAutoHonorificID(qint64 identifier);

// Notation helpers.
QString convertKansuji(const QString &text);  // digit by digit
QString convertKansuji2(const QString &text); // tens form for two-digit numbers
QString convertHyphen(const QString &text, qint64 notation);
QString convertCompanyName(const QString &text);

} // namespace KTDESubitemText
