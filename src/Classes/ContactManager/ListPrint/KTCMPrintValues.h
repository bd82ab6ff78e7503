// What a laid-out contact list reads of its contacts, read once from the
// contacts on the thread that owns them: the text of every cell of the
// printed columns (each history row of a history column), each contact's
// history rows and the sections of a sectioned style. The layout and the
// drawing, which the preview runs on a worker thread, read only these plain
// values; a contact's pointer is their key and is never followed.
#pragma once

#include "KTCMPrintValueFetcher.h"
#include "KTCMPrintVPageCalculator.h"

#include <QHash>
#include <QList>

class KTCMDispItem;

class KTCMPrintValues {
public:
    // Reads the cells of the columns for each contact with the fetcher
    // (which reads the contacts), and each contact's history rows.
    void gather(const QList<ContactXMLItem *> &contacts, const QList<KTCMDispItem> &columns,
                const KTCMPrintValueFetcher &fetcher);
    // The sections of the sectioned print style (1 to 6) over the contacts;
    // none for the plain style.
    void gatherSections(int printStyleType, const QList<ContactXMLItem *> &contacts);

    // The cell of a column for a contact (row counts for history columns
    // only); null for a contact or column not gathered.
    const KTCMPrintCell *cell(const ContactXMLItem *contact, const QString &identifier, quint64 row) const;
    // The entries of the contact's history printout (0 without one).
    qint64 historyRows(const ContactXMLItem *contact) const { return m_historyRows.value(contact); }
    const QList<KTCMPrintFilterItem> &sections() const { return m_sections; }

private:
    QHash<const ContactXMLItem *, qsizetype> m_index;
    QHash<QString, qsizetype> m_columns;
    QList<bool> m_historyColumns;
    // m_cells[m_first[k]] .. m_cells[m_first[k + 1] - 1] are the rows of
    // contact k / m_columns.size(), column k % m_columns.size().
    QList<qsizetype> m_first;
    QList<KTCMPrintCell> m_cells;
    QHash<const ContactXMLItem *, qint64> m_historyRows;
    QList<KTCMPrintFilterItem> m_sections;
};
