/*
 * Hands out an import's new contacts in strict turns: make() numbers a contact from the count so
 * far, and made() raises that count once the caller has filled it. A second make() without made()
 * between would therefore repeat the number.
 */
#include "KTImportContactMaker.h"

#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "ContactXMLItem.h"

KTImportContactMaker::KTImportContactMaker(vp::ManagedObjectContext *context, qint64 existing, qint64 total,
                                           const KTImportProgressHandler &progress, KTCSVImportResult &result)
    : m_context(context), m_existing(existing), m_total(total), m_progress(progress), m_result(result)
{
}

ContactXMLItem *KTImportContactMaker::make()
{
    ContactXMLItem *c = KTCMContactDefaults::newRecord(m_context, int(m_existing + m_made));
    if (!c)
        m_stopped = true;
    return c;
}

bool KTImportContactMaker::made(ContactXMLItem *contact)
{
    ++m_made;
    m_result.contacts << contact;
    if (m_made % KTImportBatchSize == 0 && m_progress && !m_progress(m_made, m_total)) {
        m_result.cancelled = m_stopped = true;
        return false;
    }
    return true;
}

void KTImportContactMaker::finish()
{
    // After 2500 contacts, made() has reported 1000 and 2000 and this reports 2500; after exactly
    // 2000 nothing is left to report.
    if (!m_result.cancelled && m_progress && m_made % KTImportBatchSize != 0 && !m_progress(m_made, m_total))
        m_result.cancelled = true;
}
