// Drag data of contacts.
#include "KTCMContactDragData.h"

#include "KTCMContactListHost.h"
#include "KTCMContactListOperationHelper.h"
#include "KTCMContactPayload.h"

#include "Classes/ContactManager/Document/KTCMContactIndexPayload.h"
#include "Classes/Exchange/KTVCardConverter.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "KTCMFetch.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/UI/Pasteboard.h"

#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>

#include <algorithm>

namespace {
// Packs dragged contacts into one QMimeData in several forms and later recognises a drop that came
// from the same list. The constructor turns the list's address into text; mimeDataForContacts
// stamps that text under this type, and isFromSource compares it. The temporary directory behind
// the vCard file belongs to the object, so the file's life is tied to it and not to the QMimeData.
const QString SourceType = QStringLiteral("application/x-varnopellik-contact-list");
}

KTCMContactDragData::KTCMContactDragData(const void *source) : m_source(QByteArray::number(quintptr(source))) {}

// Defined here because unique_ptr needs the complete QTemporaryDir, which the header only
// declares.
KTCMContactDragData::~KTCMContactDragData() = default;

QMimeData *KTCMContactDragData::mimeDataForContacts(const QList<ContactXMLItem *> &contacts, KTCMContactListHost *host)
{
    auto *mime = new QMimeData;
    auto *root = dynamic_cast<ContactXML *>(KTCMFetch::fetchFirstWithMoc(host->managedObjectContext(),
                                                                         QStringLiteral("ContactXML")));
    // On failure the item type is left out while the other forms are still set; isFromSource then
    // answers false, even for this list.
    const auto payload = KTCMContactListOperationHelper::copiedContactsData(contacts, false, root, host->fileID());
    if (payload.ok())
        vp::Pasteboard::setData(mime, QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType), *payload);
    // The contacts by identity: a group drop must not depend on the list's row order.
    vp::Pasteboard::setPropertyList(mime, QString::fromLatin1(KTCMPasteboardTypes::ContactXMLIndexType),
                                    KTCMContactIndexPayload::forContacts(contacts));
    // The contacts as one vCard file (lines ending in CRLF) for the file manager.
    QList<ContactXMLItem *> byNumber = contacts;
    // Sorts a copy, so the payload and the index above keep the caller's order; contacts with
    // equal record numbers stay in that order too.
    std::stable_sort(byNumber.begin(), byNumber.end(),
                     [](ContactXMLItem *a, ContactXMLItem *b) { return a->recordNumber() < b->recordNumber(); });
    const QString text = KTVCardConverter::textFromContacts(QList<const ContactXMLItem *>(byNumber.begin(), byNumber.end()));
    mime->setData(QStringLiteral("text/vcard"), text.toUtf8());
    mime->setData(SourceType, m_source);
    // Replacing the directory deletes the previous drag's file with it.
    m_dir = std::make_unique<QTemporaryDir>();
    if (m_dir->isValid() && !text.isEmpty()) {
        // Only the last suffix is dropped: "a.b.c" gives "a.b.vcf".
        const QString base = QFileInfo(host->displayName()).completeBaseName();
        const QString path = m_dir->filePath((base.isEmpty() ? QStringLiteral("連絡先") : base) + QStringLiteral(".vcf"));
        if (vp::FileIO::writeAtomically(path, text.toUtf8()))
            vp::Pasteboard::setFilePaths(mime, {path});
    }
    return mime;
}

bool KTCMContactDragData::isFromSource(const QMimeData *data) const
{
    // A missing mark reads as an empty array, which never matches: m_source holds at least "0".
    return data && data->data(SourceType) == m_source
        && vp::Pasteboard::hasType(data, QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType));
}
