// The selection of the contact list and the window's, kept in step both
// ways: contacts by row, history entries of the selected rows, and what is
// selected after history rows are deleted.
#pragma once

#include "KTCMContactListPart.h"

#include <QItemSelection>
#include <QList>
#include <QSet>
#include <QUuid>

#include <utility>
#include <vector>

class ContactXMLItem;
struct KTCMListNode;
namespace vp {
class ManagedObject;
}

class KTCMContactListSelectionSync : public KTCMContactListPart {
public:
    explicit KTCMContactListSelectionSync(KTCMListTableView &list);

    // Selection, both ways.
    QList<ContactXMLItem *> selectedContacts() const;
    void selectContacts(const QList<ContactXMLItem *> &contacts);
    // The selection by the contacts' identifiers (uuid), in selection order,
    // and back: the shown contacts among the identifiers become the selection.
    QList<QUuid> selectedItemIDs() const;
    void selectItemIDs(const QList<QUuid> &identifiers);
    void syncSelectionFromHost();
    // The window's selection shown in the rows, the window not told back
    // (the list may be idle beside the card, not showing all of it).
    void showHostSelection();
    // Whether the window's selection came while the rows waited for a
    // reload (it is shown once they are built again); asking clears it.
    bool takeHostSelectionDue() { return std::exchange(m_hostSelectionDue, false); }
    // The history entries of the selected rows, in row order, each once: a
    // history row's entry, and a contact row's first entry.
    QList<vp::ManagedObject *> selectedHistoryItems() const;
    // The totals of the selected entries: gift amounts in the gift view,
    // invitation quantities in the invitation view; 0 elsewhere.
    qint64 sumOfAmount() const;
    qint64 sumOfInvitationQuantitiy() const;
    QList<vp::ManagedObject *> selectedHistoryRowItems() const;
    void widenSelectionToContactTrees();
    void dropHiddenContactsFromHostSelection();
    void pushSelectionToHost();
    struct HistoryRowToSelect {
        ContactXMLItem *contact = nullptr;
        vp::ManagedObject *historyItem = nullptr; // null: the contact's own row
    };
    QList<HistoryRowToSelect> historySelectionAfterDeletion() const;
    void reselectHistoryRows(const QList<HistoryRowToSelect> &rows);

private:
    // Selects the rows of the contacts shown, the window not told.
    void showContacts(const QList<ContactXMLItem *> &contacts);
    // The rows wholly selected, in one pass over the selection's ranges.
    QSet<const KTCMListNode *> selectedNodes() const;
    // The rows as whole-row ranges, neighbours joined.
    QItemSelection rowRanges(std::vector<const KTCMListNode *> nodes) const;
    void widenSelectionToContactTrees(const QSet<const KTCMListNode *> &selectedNodes);

    bool m_pushingSelection = false;
    // The window is being told the rows' selection.
    bool m_pushingToHost = false;
    bool m_hostSelectionDue = false;
};
