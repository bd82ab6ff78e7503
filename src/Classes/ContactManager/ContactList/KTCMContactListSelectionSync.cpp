// The selection of the contact list and the window's, kept in step both
#include "KTCMContactListSelectionSync.h"

#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "ContactXMLItem.h"
#include "KTCMContactListHost.h"
#include "KTCMContactListModel.h"
#include "KTCMContactListRowTree.h"
#include "KTCMListTableView.h"
#include "KTCMTableView.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QScopedValueRollback>

KTCMContactListSelectionSync::KTCMContactListSelectionSync(KTCMListTableView &list) : KTCMContactListPart(list) {}

QList<ContactXMLItem *> KTCMContactListSelectionSync::selectedContacts() const
{
    QList<ContactXMLItem *> out;
    const QModelIndexList rows = m_outline->selectionModel()->selectedRows();
    QSet<ContactXMLItem *> chosen;
    for (const QModelIndex &i : rows) {
        KTCMListNode *n = m_model->nodeForIndex(i);
        if (n && n->kind == KTCMListNode::Contact)
            chosen.insert(n->contact);
    }
    // In display order.
    for (ContactXMLItem *c : m_rows->displayedContacts()) {
        if (chosen.contains(c))
            out << c;
    }
    return out;
}

void KTCMContactListSelectionSync::selectContacts(const QList<ContactXMLItem *> &contacts)
{
    showContacts(contacts);
    pushSelectionToHost();
}

void KTCMContactListSelectionSync::showHostSelection()
{
    showContacts(m_host->selectedContacts());
}

void KTCMContactListSelectionSync::showContacts(const QList<ContactXMLItem *> &contacts)
{
    m_pushingSelection = true;
    QItemSelection selection;
    QModelIndex last;
    for (ContactXMLItem *c : contacts) {
        const QModelIndex i = m_model->indexForContact(c);
        if (!i.isValid())
            continue; // no longer shown
        selection.select(i, m_model->index(i.row(), m_model->columnCount() - 1, i.parent()));
        last = i;
    }
    m_outline->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (last.isValid()) {
        // The current cell stays in its column; only the rows scroll, so a
        // click far right in the list keeps the columns where they were.
        const QModelIndex current = m_outline->currentIndex();
        const int column = current.isValid() ? current.column() : m_outline->header()->logicalIndexAt(0);
        const QModelIndex at = m_model->index(last.row(), std::max(column, 0), last.parent());
        m_outline->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        const int left = m_outline->horizontalScrollBar()->value();
        m_outline->scrollTo(at);
        m_outline->horizontalScrollBar()->setValue(left);
    }
    m_pushingSelection = false;
}

QList<QUuid> KTCMContactListSelectionSync::selectedItemIDs() const
{
    QList<QUuid> out;
    for (ContactXMLItem *c : m_host->selectedContacts())
        out << c->uuid();
    return out;
}

void KTCMContactListSelectionSync::selectItemIDs(const QList<QUuid> &identifiers)
{
    const QSet<QUuid> wanted(identifiers.begin(), identifiers.end());
    QList<ContactXMLItem *> contacts;
    for (ContactXMLItem *c : m_rows->displayedContacts())
        if (wanted.contains(c->uuid()))
            contacts << c;
    selectContacts(contacts);
}

void KTCMContactListSelectionSync::syncSelectionFromHost()
{
    selectContacts(m_host->selectedContacts());
}

QList<vp::ManagedObject *> KTCMContactListSelectionSync::selectedHistoryItems() const
{
    QList<vp::ManagedObject *> out;
    if (!m_history->needsShowHistory())
        return out;
    QItemSelectionModel *sel = m_outline->selectionModel();
    QSet<const vp::ManagedObject *> seen;
    std::function<void(const KTCMListNode &)> walk = [&](const KTCMListNode &node) {
        for (const auto &child : node.children) {
            if (child->kind == KTCMListNode::Contact) {
                const auto cache = child->contact->historyCache().historyItemCache();
                if (cache && !cache->isEmpty() && sel->isRowSelected(child->row, m_model->indexForNode(child->parent))
                    && !seen.contains(cache->first())) {
                    seen.insert(cache->first());
                    out << cache->first();
                }
                const QModelIndex parent = m_model->indexForNode(child.get());
                for (const auto &h : child->children) {
                    if (h->kind == KTCMListNode::History && sel->isRowSelected(h->row, parent) && !seen.contains(h->historyItem)) {
                        seen.insert(h->historyItem);
                        out << h->historyItem;
                    }
                }
            } else {
                walk(*child);
            }
        }
    };
    walk(*m_model->root());
    return out;
}

qint64 KTCMContactListSelectionSync::sumOfAmount() const
{
    return m_history->sumOfAmount(selectedHistoryItems());
}

qint64 KTCMContactListSelectionSync::sumOfInvitationQuantitiy() const
{
    return m_history->sumOfInvitationQuantity(selectedHistoryItems());
}

QList<vp::ManagedObject *> KTCMContactListSelectionSync::selectedHistoryRowItems() const
{
    QList<vp::ManagedObject *> out;
    for (const QModelIndex &i : m_outline->selectionModel()->selectedRows()) {
        KTCMListNode *n = m_model->nodeForIndex(i);
        if (n && n->kind == KTCMListNode::History && !out.contains(n->historyItem))
            out << n->historyItem;
    }
    return out;
}

void KTCMContactListSelectionSync::widenSelectionToContactTrees()
{
    // A multiple selection holding a contact with some of its history rows
    // takes all of that contact's history rows.
    QItemSelectionModel *sel = m_outline->selectionModel();
    const QModelIndexList rows = sel->selectedRows();
    if (rows.size() < 2)
        return;
    QSet<const KTCMListNode *> selectedNodes;
    for (const QModelIndex &i : rows)
        selectedNodes.insert(m_model->nodeForIndex(i));
    QItemSelection widen;
    for (const KTCMListNode *n : std::as_const(selectedNodes)) {
        const KTCMListNode *contact = n->kind == KTCMListNode::History ? n->parent : n;
        if (!contact || contact->kind != KTCMListNode::Contact || contact->children.empty())
            continue;
        const bool withHistory = n->kind == KTCMListNode::History
            ? selectedNodes.contains(contact)
            : std::any_of(contact->children.begin(), contact->children.end(),
                          [&](const auto &h) { return selectedNodes.contains(h.get()); });
        if (!withHistory)
            continue;
        for (const auto &h : contact->children) {
            if (selectedNodes.contains(h.get()))
                continue;
            const QModelIndex first = m_model->indexForNode(h.get());
            widen.select(first, m_model->index(first.row(), m_model->columnCount() - 1, first.parent()));
        }
    }
    if (!widen.isEmpty()) {
        const QScopedValueRollback pushing(m_pushingSelection, true);
        sel->select(widen, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void KTCMContactListSelectionSync::dropHiddenContactsFromHostSelection()
{
    // The rows kept their selection through the change by themselves; the
    // window's selection loses the contacts the list no longer shows (the
    // list may be idle beside the card, its own selection not the window's).
    if (m_host->isFilling())
        return;
    const QList<ContactXMLItem *> selected = m_host->selectedContacts();
    const QList<ContactXMLItem *> shown = m_rows->displayedContacts();
    const QSet<ContactXMLItem *> visible(shown.begin(), shown.end());
    QList<ContactXMLItem *> kept;
    for (ContactXMLItem *c : selected)
        if (visible.contains(c))
            kept << c;
    if (kept.size() != selected.size())
        m_host->setSelectedContacts(kept);
}

void KTCMContactListSelectionSync::pushSelectionToHost()
{
    if (m_pushingSelection || m_model->isChangingTree())
        return;
    widenSelectionToContactTrees();
    QList<ContactXMLItem *> selected = selectedContacts();
    // A selected history row selects its contact.
    for (const QModelIndex &i : m_outline->selectionModel()->selectedRows()) {
        KTCMListNode *n = m_model->nodeForIndex(i);
        if (n && n->kind == KTCMListNode::History && !selected.contains(n->contact))
            selected << n->contact;
    }
    if (selected != m_host->selectedContacts())
        m_host->setSelectedContacts(selected);
}

QList<KTCMContactListSelectionSync::HistoryRowToSelect> KTCMContactListSelectionSync::historySelectionAfterDeletion() const
{
    // Per contact with selected history rows (the contact itself not
    // selected): the row below its lowest selected one, or, when that was
    // its last, the nearest unselected row above it, at most its own row.
    QList<HistoryRowToSelect> out;
    QItemSelectionModel *sel = m_outline->selectionModel();
    const QList<ContactXMLItem *> shown = m_rows->displayedContacts();
    for (ContactXMLItem *c : shown) {
        const QModelIndex contactRow = m_model->indexForContact(c);
        const KTCMListNode *node = m_model->nodeForIndex(contactRow);
        if (!contactRow.isValid() || sel->isRowSelected(contactRow.row(), contactRow.parent()))
            continue;
        int lowest = -1;
        for (size_t i = 0; i < node->children.size(); ++i)
            if (sel->isRowSelected(int(i), contactRow))
                lowest = int(i);
        if (lowest < 0)
            continue;
        if (size_t(lowest + 1) < node->children.size()) {
            out << HistoryRowToSelect {c, node->children[size_t(lowest + 1)]->historyItem};
            continue;
        }
        HistoryRowToSelect above {c, nullptr};
        for (int i = lowest - 1; i >= 0; --i) {
            if (!sel->isRowSelected(i, contactRow)) {
                above.historyItem = node->children[size_t(i)]->historyItem;
                break;
            }
        }
        out << above;
    }
    return out;
}

void KTCMContactListSelectionSync::reselectHistoryRows(const QList<HistoryRowToSelect> &rows)
{
    QItemSelection selection;
    QModelIndex last;
    for (const HistoryRowToSelect &r : rows) {
        QModelIndex at = m_model->indexForContact(r.contact);
        if (at.isValid() && r.historyItem) {
            const KTCMListNode *node = m_model->nodeForIndex(at);
            for (const auto &h : node->children)
                if (h->historyItem == r.historyItem)
                    at = m_model->indexForNode(h.get());
        }
        if (!at.isValid())
            continue;
        selection.select(at, m_model->index(at.row(), m_model->columnCount() - 1, at.parent()));
        last = at;
    }
    if (selection.isEmpty())
        return;
    m_outline->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_outline->scrollTo(last);
}
