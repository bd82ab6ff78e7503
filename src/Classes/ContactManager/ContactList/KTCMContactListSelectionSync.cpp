// The selection of the contact list and the window's, kept in step both
#include "KTCMContactListSelectionSync.h"

#include "KTCMListRowSelection.h"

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

namespace {

// The selection's whole rows under each parent, as sorted runs of rows:
// whether a row is selected is then read walking the rows in order.
class SelectedRuns {
public:
    SelectedRuns(const QItemSelectionModel &selection, const KTCMContactListModel &model)
    {
        const int lastColumn = model.columnCount() - 1;
        for (const QItemSelectionRange &range : selection.selection()) {
            const QModelIndex parent = range.parent();
            const KTCMListNode *p = model.nodeForIndex(parent);
            if (!p)
                continue;
            std::vector<std::pair<int, int>> &runs = m_runs[p];
            // A range over some of the columns selects a row only with others.
            if (range.left() <= 0 && range.right() >= lastColumn) {
                runs.emplace_back(range.top(), range.bottom());
                continue;
            }
            for (int r = range.top(); r <= range.bottom(); ++r)
                if (selection.isRowSelected(r, parent))
                    runs.emplace_back(r, r);
        }
        for (auto &runs : m_runs)
            std::sort(runs.begin(), runs.end());
    }
    // Visits every row below the node in display order, with whether it is
    // selected.
    template<typename Visit>
    void walk(const KTCMListNode &node, const Visit &visit) const
    {
        const auto found = m_runs.constFind(&node);
        const std::vector<std::pair<int, int>> *runs = found == m_runs.constEnd() ? nullptr : &found.value();
        size_t at = 0;
        for (size_t r = 0; r < node.children.size(); ++r) {
            const KTCMListNode &child = *node.children[r];
            bool selected = false;
            if (runs) {
                while (at < runs->size() && (*runs)[at].second < int(r))
                    ++at;
                selected = at < runs->size() && (*runs)[at].first <= int(r);
            }
            visit(child, selected);
            if (!child.children.empty())
                walk(child, visit);
        }
    }

private:
    QHash<const KTCMListNode *, std::vector<std::pair<int, int>>> m_runs;
};

} // namespace

KTCMContactListSelectionSync::KTCMContactListSelectionSync(KTCMListTableView &list) : KTCMContactListPart(list) {}

QSet<const KTCMListNode *> KTCMContactListSelectionSync::selectedNodes() const
{
    // Read from the selection's ranges, each row once: asking the selection
    // model row by row costs a pass over all its ranges per row.
    QItemSelectionModel *sel = m_outline->selectionModel();
    const QItemSelection ranges = sel->selection();
    const int lastColumn = m_model->columnCount() - 1;
    QSet<const KTCMListNode *> out;
    for (const QItemSelectionRange &range : ranges) {
        const QModelIndex parent = range.parent();
        const KTCMListNode *p = m_model->nodeForIndex(parent);
        if (!p)
            continue;
        // A range over some of the columns selects a row only with others.
        const bool wholeRows = range.left() <= 0 && range.right() >= lastColumn;
        for (int r = range.top(); r <= range.bottom() && size_t(r) < p->children.size(); ++r) {
            const KTCMListNode *n = p->children[size_t(r)].get();
            if (!out.contains(n) && (wholeRows || sel->isRowSelected(r, parent)))
                out.insert(n);
        }
    }
    return out;
}

QList<ContactXMLItem *> KTCMContactListSelectionSync::selectedContacts() const
{
    // In display order, in one walk of the rows.
    QList<ContactXMLItem *> out;
    SelectedRuns(*m_outline->selectionModel(), *m_model).walk(*m_model->root(), [&](const KTCMListNode &n, bool selected) {
        if (selected && n.kind == KTCMListNode::Contact)
            out << n.contact;
    });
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
    const QScopedValueRollback pushing(m_pushingSelection, true);
    std::vector<const KTCMListNode *> nodes;
    nodes.reserve(size_t(contacts.size()));
    QModelIndex last;
    for (ContactXMLItem *c : contacts) {
        const QModelIndex i = m_model->indexForContact(c);
        if (!i.isValid())
            continue; // no longer shown
        nodes.push_back(m_model->nodeForIndex(i));
        last = i;
    }
    // Whole rows already: no widening to rows, which merges range by range.
    KTCMListRowSelection::selectOnly(*m_outline->selectionModel(), rowRanges(std::move(nodes)));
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
}

QItemSelection KTCMContactListSelectionSync::rowRanges(std::vector<const KTCMListNode *> nodes) const
{
    return KTCMListRowSelection::rowRanges(*m_model, std::move(nodes));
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
    if (m_pushingToHost)
        return;
    // While the rows wait for a reload (an undo under way) or are being
    // built, the window's selection may name contacts they do not hold yet
    // (an undone deletion's, those of the group now shown): it is shown as
    // far as it can be, and whole once the rows are in, not narrowed to the
    // rows of now.
    if (m_rows->isHoldingReloads() || m_rows->isBuilding()) {
        m_hostSelectionDue = true;
        showHostSelection();
        return;
    }
    selectContacts(m_host->selectedContacts());
}

QList<vp::ManagedObject *> KTCMContactListSelectionSync::selectedHistoryItems() const
{
    QList<vp::ManagedObject *> out;
    if (!m_history->needsShowHistory())
        return out;
    const QSet<const KTCMListNode *> selected = selectedNodes();
    QSet<const vp::ManagedObject *> seen;
    std::function<void(const KTCMListNode &)> walk = [&](const KTCMListNode &node) {
        for (const auto &child : node.children) {
            if (child->kind == KTCMListNode::Contact) {
                const bool rowSelected = selected.contains(child.get());
                const auto cache = rowSelected ? child->contact->historyCache().historyItemCache() : std::nullopt;
                if (cache && !cache->isEmpty() && !seen.contains(cache->first())) {
                    seen.insert(cache->first());
                    out << cache->first();
                }
                for (const auto &h : child->children) {
                    if (h->kind == KTCMListNode::History && selected.contains(h.get()) && !seen.contains(h->historyItem)) {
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
    // In row order, as the rows stand.
    const QSet<const KTCMListNode *> selected = selectedNodes();
    QList<vp::ManagedObject *> out;
    QSet<const vp::ManagedObject *> seen;
    std::function<void(const KTCMListNode &)> walk = [&](const KTCMListNode &node) {
        for (const auto &child : node.children) {
            if (child->kind == KTCMListNode::History && selected.contains(child.get()) && !seen.contains(child->historyItem)) {
                seen.insert(child->historyItem);
                out << child->historyItem;
            }
            walk(*child);
        }
    };
    walk(*m_model->root());
    return out;
}

void KTCMContactListSelectionSync::widenSelectionToContactTrees()
{
    // A multiple selection holding a contact with some of its history rows
    // takes all of that contact's history rows.
    widenSelectionToContactTrees(selectedNodes());
}

void KTCMContactListSelectionSync::widenSelectionToContactTrees(const QSet<const KTCMListNode *> &selectedNodes)
{
    if (selectedNodes.size() < 2)
        return;
    std::vector<const KTCMListNode *> widen;
    for (const KTCMListNode *n : selectedNodes) {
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
            if (!selectedNodes.contains(h.get()))
                widen.push_back(h.get());
        }
    }
    if (!widen.empty()) {
        const QScopedValueRollback pushing(m_pushingSelection, true);
        m_outline->selectionModel()->select(rowRanges(std::move(widen)), QItemSelectionModel::Select);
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
    // The selected contacts in display order, then those of selected history
    // rows whose own row is not selected, in one walk of the rows.
    QList<ContactXMLItem *> selected;
    QList<ContactXMLItem *> ofHistoryRows;
    bool widens = false;
    const auto collect = [&] {
        selected.clear();
        ofHistoryRows.clear();
        widens = false;
        const KTCMListNode *contactRow = nullptr;
        bool ownRow = false, historySelected = false, historyUnselected = false;
        SelectedRuns(*m_outline->selectionModel(), *m_model).walk(*m_model->root(), [&](const KTCMListNode &n, bool isSelected) {
            if (n.kind == KTCMListNode::Contact) {
                contactRow = &n;
                ownRow = isSelected;
                historySelected = historyUnselected = false;
                if (isSelected)
                    selected << n.contact;
                return;
            }
            if (n.kind != KTCMListNode::History || n.parent != contactRow)
                return;
            // Once per contact whose own row is not selected.
            if (isSelected && !ownRow && !historySelected)
                ofHistoryRows << n.contact;
            (isSelected ? historySelected : historyUnselected) = true;
            // A contact with some of its history rows takes all of them.
            widens = widens || (ownRow && historySelected && historyUnselected);
        });
    };
    collect();
    if (widens) {
        widenSelectionToContactTrees(selectedNodes());
        collect();
    }
    if (!ofHistoryRows.isEmpty()) {
        const QSet<const ContactXMLItem *> inSelection(selected.begin(), selected.end());
        for (ContactXMLItem *c : ofHistoryRows)
            if (!inSelection.contains(c))
                selected << c;
    }
    if (selected == m_host->selectedContacts())
        return;
    {
        // The window's answer names the contacts the rows show already:
        // the rows are not selected again from it.
        const QScopedValueRollback pushing(m_pushingToHost, true);
        m_host->setSelectedContacts(selected);
    }
    // Unless the window took another selection than the rows'.
    const QList<ContactXMLItem *> taken = m_host->selectedContacts();
    if (taken != selected
        && QSet<ContactXMLItem *>(taken.begin(), taken.end()) != QSet<ContactXMLItem *>(selected.begin(), selected.end()))
        showContacts(taken);
}

QList<KTCMContactListSelectionSync::HistoryRowToSelect> KTCMContactListSelectionSync::historySelectionAfterDeletion() const
{
    // Per contact with selected history rows (the contact itself not
    // selected): the row below its lowest selected one, or, when that was
    // its last, the nearest unselected row above it, at most its own row.
    QList<HistoryRowToSelect> out;
    const QSet<const KTCMListNode *> selected = selectedNodes();
    const auto isSelected = [&](const KTCMListNode *n) { return selected.contains(n); };
    const QList<ContactXMLItem *> shown = m_rows->displayedContacts();
    for (ContactXMLItem *c : shown) {
        const QModelIndex contactRow = m_model->indexForContact(c);
        const KTCMListNode *node = m_model->nodeForIndex(contactRow);
        if (!contactRow.isValid() || isSelected(node))
            continue;
        int lowest = -1;
        for (size_t i = 0; i < node->children.size(); ++i)
            if (isSelected(node->children[i].get()))
                lowest = int(i);
        if (lowest < 0)
            continue;
        if (size_t(lowest + 1) < node->children.size()) {
            out << HistoryRowToSelect {c, node->children[size_t(lowest + 1)]->historyItem};
            continue;
        }
        HistoryRowToSelect above {c, nullptr};
        for (int i = lowest - 1; i >= 0; --i) {
            if (!isSelected(node->children[size_t(i)].get())) {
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
