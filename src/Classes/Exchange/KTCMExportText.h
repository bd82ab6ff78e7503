// The texts the address-book export writes, without its panels: the vCard
// and the XML address format documents of a book's contacts. The window's
// export commands and the command-line book exchange both write these.
#pragma once

#include "Classes/Exchange/KTExportFile.h"
#include "Classes/Exchange/KTExportTextParts.h"
#include "Classes/Exchange/KTVCardParser.h"
#include "Platform/Foundation/TextEncoding.h"

#include <QList>
#include <QString>

class ContactXMLItem;

namespace vp {
class ManagedObjectContext;
}

namespace KTCMCSVCommands {

// The vCard text of the book's contacts (or only those given), in the
// book's record order.
QString vCardText(vp::ManagedObjectContext *context, const QList<const ContactXMLItem *> *only,
                  KTVCardParser::Version version, const QString &lineEnd, vp::Encoding encoding);
// The same text handed to out card by card; false when out stops it.
bool writeVCard(vp::ManagedObjectContext *context, const QList<const ContactXMLItem *> *only,
                KTVCardParser::Version version, const QString &lineEnd, vp::Encoding encoding,
                const KTExportTextWriter &out);
// The same text in parts, one card a contact.
KTExportTextParts vCardParts(vp::ManagedObjectContext *context, const QList<const ContactXMLItem *> *only,
                             KTVCardParser::Version version, const QString &lineEnd, vp::Encoding encoding);

// The XML address format document of the book's contacts (or only those
// given), lines ended by "\n", declaring the encoding.
QString contactXMLText(vp::ManagedObjectContext *context, const QList<const ContactXMLItem *> *only,
                       vp::Encoding encoding);
// The same document handed to out contact by contact, each "\n" given as
// lineEnd; false when out stops it.
bool writeContactXML(vp::ManagedObjectContext *context, const QList<const ContactXMLItem *> *only,
                     vp::Encoding encoding, const QString &lineEnd, const KTExportTextWriter &out);
// The same document in parts, one block a contact.
KTExportTextParts contactXMLParts(vp::ManagedObjectContext *context, const QList<const ContactXMLItem *> *only,
                                  vp::Encoding encoding, const QString &lineEnd);

} // namespace KTCMCSVCommands
