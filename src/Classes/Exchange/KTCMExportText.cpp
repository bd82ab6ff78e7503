// The export texts of a book's contacts.
#include "Classes/Exchange/KTCMExportText.h"

#include "Classes/Exchange/KTContactXML.h"
#include "Classes/Exchange/KTVCardConverter.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <algorithm>

namespace {

// The returned writer keeps the bare pointer, so the string must outlive it. It always answers
// true and so never stops a write.
KTExportTextWriter appendingTo(QString *text)
{
    return [text](const QString &piece) {
        *text += piece;
        return true;
    };
}

} // namespace

QString KTCMCSVCommands::vCardText(vp::ManagedObjectContext *context, const QList<const ContactXMLItem *> *only,
                                   KTVCardParser::Version version, const QString &lineEnd, vp::Encoding encoding)
{
    QString text;
    // The result can be dropped because this writer never refuses a piece.
    writeVCard(context, only, version, lineEnd, encoding, appendingTo(&text));
    return text;
}

bool KTCMCSVCommands::writeVCard(vp::ManagedObjectContext *context, const QList<const ContactXMLItem *> *only,
                                 KTVCardParser::Version version, const QString &lineEnd, vp::Encoding encoding,
                                 const KTExportTextWriter &out)
{
    return vCardParts(context, only, version, lineEnd, encoding).write(out);
}

KTExportTextParts KTCMCSVCommands::vCardParts(vp::ManagedObjectContext *context,
                                              const QList<const ContactXMLItem *> *only, KTVCardParser::Version version,
                                              const QString &lineEnd, vp::Encoding encoding)
{
    // Sorting works on this local list, so the caller's selection keeps its order.
    QList<const ContactXMLItem *> contacts;
    if (only) {
        contacts = *only;
    } else {
        // The fetch names the ContactXMLItem entity, which is what the unchecked cast below relies
        // on.
        for (vp::ManagedObject *o : context->fetch(ContactXMLItem::entityName()))
            contacts << static_cast<const ContactXMLItem *>(o);
    }
    // The book's own order, whichever order the list shows.
    std::stable_sort(contacts.begin(), contacts.end(), [](const ContactXMLItem *a, const ContactXMLItem *b) {
        // Records numbered 3, 1, 2 come out as 1, 2, 3; those with equal numbers keep their
        // incoming order because the sort is stable.
        return a->recordNumber() < b->recordNumber();
    });
    return KTVCardConverter::parts(contacts, version, lineEnd, encoding);
}

QString KTCMCSVCommands::contactXMLText(vp::ManagedObjectContext *context, const QList<const ContactXMLItem *> *only,
                                        vp::Encoding encoding)
{
    QString text;
    writeContactXML(context, only, encoding, QStringLiteral("\n"), appendingTo(&text));
    return text;
}

bool KTCMCSVCommands::writeContactXML(vp::ManagedObjectContext *context, const QList<const ContactXMLItem *> *only,
                                      vp::Encoding encoding, const QString &lineEnd, const KTExportTextWriter &out)
{
    return contactXMLParts(context, only, encoding, lineEnd).write(out);
}

KTExportTextParts KTCMCSVCommands::contactXMLParts(vp::ManagedObjectContext *context,
                                                   const QList<const ContactXMLItem *> *only, vp::Encoding encoding,
                                                   const QString &lineEnd)
{
    KTContactXML xml;
    xml.setManagedObjectContext(context);
    // A null list is passed on as it is and stands for the whole book. Unlike vCardParts, nothing
    // is sorted here.
    xml.setRecordArray(only);
    xml.setEncode(encoding);
    const QString creator = vp::Bundle::mainBundle().bundleIdentifier();
    // An empty bundle identifier leaves the creator unset rather than setting it to an empty text.
    if (!creator.isEmpty())
        xml.setCreator(creator);
    KTExportTextParts parts = xml.exportParts();
    // The parts already end their lines with "\n", so this case needs no wrapping.
    if (lineEnd == QLatin1String("\n"))
        return parts;
    // The line end is captured by value because the closure is used after this function has
    // returned. Each "\n" in a piece is replaced, so with CR LF "a\nb" becomes "a\r\nb".
    const auto ended = [lineEnd](QString piece) { return piece.replace(u'\n', lineEnd); };
    parts.head = ended(parts.head);
    parts.tail = ended(parts.tail);
    // The former function is moved into the closure before the wrapper takes its place, so the
    // wrapper calls that one and not itself. Line ends are converted contact by contact as the
    // parts are written, without first building the whole document.
    parts.text = [ended, text = std::move(parts.text)](const ContactXMLItem *c) { return ended(text(c)); };
    return parts;
}
