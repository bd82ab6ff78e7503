// The export texts of a book's contacts.
#include "Classes/Exchange/KTCMExportText.h"

#include "Classes/Exchange/KTContactXML.h"
#include "Classes/Exchange/KTVCardConverter.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <algorithm>

QString KTCMCSVCommands::vCardText(vp::ManagedObjectContext *context, const QList<const ContactXMLItem *> *only,
                                   KTVCardParser::Version version, const QString &lineEnd, vp::Encoding encoding)
{
    QList<const ContactXMLItem *> contacts;
    if (only) {
        contacts = *only;
    } else {
        for (vp::ManagedObject *o : context->fetch(ContactXMLItem::entityName()))
            contacts << static_cast<const ContactXMLItem *>(o);
    }
    // The book's own order, whichever order the list shows.
    std::stable_sort(contacts.begin(), contacts.end(), [](const ContactXMLItem *a, const ContactXMLItem *b) {
        return a->recordNumber() < b->recordNumber();
    });
    return KTVCardConverter::textFromContacts(contacts, version, lineEnd, encoding);
}

QString KTCMCSVCommands::contactXMLText(vp::ManagedObjectContext *context, const QList<const ContactXMLItem *> *only,
                                        vp::Encoding encoding)
{
    KTContactXML xml;
    xml.setManagedObjectContext(context);
    xml.setRecordArray(only);
    xml.setEncode(encoding);
    const QString creator = vp::Bundle::mainBundle().bundleIdentifier();
    if (!creator.isEmpty())
        xml.setCreator(creator);
    return xml.exportToContactXML();
}
