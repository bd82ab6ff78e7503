// The contacts of an import made one after the other: each new contact takes
// the record number after the book's own and those made before it, goes into
// the result, and after every batch of them (and at the end, the last part
// batch) the progress handler hears how far the import got. Its false stops
// the import: the result is then cancelled, holding what was made.
#pragma once

#include "KTCSV.h"
#include "KTImportProgress.h"

class ContactXMLItem;

namespace vp {
class ManagedObjectContext;
}

class KTImportContactMaker {
public:
    // existing: the book's contacts before the import; total: those the file holds.
    KTImportContactMaker(vp::ManagedObjectContext *context, qint64 existing, qint64 total,
                         const KTImportProgressHandler &progress, KTCSVImportResult &result);

    // The next new contact, for the caller to fill; null when none can be
    // made, which stops the import.
    ContactXMLItem *make();
    // After the contact is filled: false when the import stops here.
    bool made(ContactXMLItem *contact);
    // At the end of the read: the last part batch, unless the import was cancelled.
    void finish();
    // The import stopped (cancelled, or no contact could be made).
    bool stopped() const { return m_stopped; }

private:
    vp::ManagedObjectContext *m_context;
    qint64 m_existing;
    qint64 m_total;
    const KTImportProgressHandler &m_progress;
    KTCSVImportResult &m_result;
    qint64 m_made = 0;
    bool m_stopped = false;
};
