// The data of a drag of contacts out of a contact list: the contact payload,
// the contacts by identity (what a group of the sidebar reads), the contacts
// as vCard text and as a .vcf file for the file manager, and the mark of the
// list the drag left, so that a list knows its own rows when they come back.
#pragma once

#include <QByteArray>
#include <QList>

#include <memory>

class ContactXMLItem;
class KTCMContactListHost;
class QMimeData;
class QTemporaryDir;

class KTCMContactDragData {
public:
    // `source` identifies the list (its address; never read through).
    explicit KTCMContactDragData(const void *source);
    ~KTCMContactDragData();

    // The drag data of the contacts in the given order; the vCard file
    // lists them by record number and lives until the next drag.
    QMimeData *mimeDataForContacts(const QList<ContactXMLItem *> &contacts, KTCMContactListHost *host);
    // Whether the data is a drag of contacts that left this list.
    bool isFromSource(const QMimeData *data) const;

private:
    QByteArray m_source;
    std::unique_ptr<QTemporaryDir> m_dir;
};
