// The plain values of a printout, read from its contacts.
#include "KTCMPrintValues.h"

#include "KTCMDispItem.h"

#include "ContactXMLItem.h"

// Takes a snapshot of the printed cells while the contacts may be read, then answers lookups from
// flat lists without following a contact's pointer. gather() numbers the distinct columns and
// contacts and appends the cells contact by contact and, within each, column by column; cell()
// turns a contact and a column back into that position. gather() also clears the sections, so
// gatherSections() has to run after it.
void KTCMPrintValues::gather(const QList<ContactXMLItem *> &contacts, const QList<KTCMDispItem> &columns,
                             const KTCMPrintValueFetcher &fetcher)
{
    *this = {};
    // The row number follows the contact's place in its block: the drawing
    // makes it, so it is not read here.
    QList<QString> ids;
    for (const KTCMDispItem &item : columns) {
        const QString &id = item.identifier();
        if (id == QLatin1String("index") || m_columns.contains(id))
            continue;
        m_columns.insert(id, ids.size());
        ids << id;
        m_historyColumns << KTCMPrintValueFetcher::isHistoryEventIdentifier(id);
    }
    m_index.reserve(contacts.size());
    m_historyRows.reserve(contacts.size());
    m_first.reserve(contacts.size() * ids.size() + 1);
    m_cells.reserve(contacts.size() * ids.size());
    for (qsizetype k = 0; k < contacts.size(); ++k) {
        ContactXMLItem *contact = contacts.at(k);
        // A contact listed twice keeps its first cells. Numbering by m_index.size() instead of k
        // leaves no gap, which the arithmetic in cell() relies on.
        if (m_index.contains(contact))
            continue;
        m_index.insert(contact, m_index.size());
        const auto cache = contact->historyCache().historyItemPrintCache();
        const qint64 rows = cache ? cache->size() : 0;
        m_historyRows.insert(contact, rows);
        for (qsizetype c = 0; c < ids.size(); ++c) {
            // A history column of a contact without entries adds no cell: two neighbouring starts
            // are then equal and cell() finds a count of 0.
            m_first << m_cells.size();
            for (qint64 j = 0; j < (m_historyColumns.at(c) ? rows : 1); ++j)
                m_cells << fetcher.fetchDrawString(ids.at(c), contact, quint64(k), quint64(j));
        }
    }
    // Closes the last range, as cell() reads the entry at k + 1 as well.
    m_first << m_cells.size();
}

void KTCMPrintValues::gatherSections(int printStyleType, const QList<ContactXMLItem *> &contacts)
{
    m_sections = printStyleType == 0 ? QList<KTCMPrintFilterItem>()
                                     : KTCMPrintVPageCategoryCalculator::sectionsOfPrintStyle(printStyleType, contacts);
}

const KTCMPrintCell *KTCMPrintValues::cell(const ContactXMLItem *contact, const QString &identifier,
                                           quint64 row) const
{
    const auto at = m_index.constFind(contact);
    const auto column = m_columns.constFind(identifier);
    if (at == m_index.constEnd() || column == m_columns.constEnd())
        return nullptr;
    // With 3 columns, contact 2 and column 1 give k = 7.
    const qsizetype k = *at * m_columns.size() + *column;
    const qsizetype first = m_first.at(k), count = m_first.at(k + 1) - first;
    if (m_historyColumns.at(*column)) {
        if (row >= quint64(count))
            return nullptr;
        return &m_cells.at(first + qsizetype(row));
    }
    return count > 0 ? &m_cells.at(first) : nullptr;
}
