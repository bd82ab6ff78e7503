// The contact list's item model.
#include "KTCMContactListModel.h"

#include "KTCMContactListColumns.h"
#include "KTCMContactPayload.h"
#include "KTCMListRowSelection.h"

#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "Classes/ContactManager/History/KTCMHistoryParsedColumnIdentifier.h"
#include "ContactXMLItem.h"
#include "Platform/Foundation/Background.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/RowDiff.h"

#include <QColor>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QThreadPool>

#include <algorithm>
#include <iterator>

KTCMContactListModel::KTCMContactListModel(QObject *parent) : QAbstractItemModel(parent)
{
    m_root = std::make_unique<KTCMListNode>();
    m_root->kind = KTCMListNode::Root;
}

void KTCMContactListModel::indexContacts(const KTCMListNode &node)
{
    for (const auto &c : node.children) {
        if (c->kind == KTCMListNode::Contact)
            m_nodeOfContact.insert(c->contact, c.get());
        else
            indexContacts(*c);
    }
}

namespace {

// What a row stands for across rebuilds: its object, else its title.
quintptr identityKey(const KTCMListNode &n)
{
    switch (n.kind) {
    case KTCMListNode::Contact:
        return reinterpret_cast<quintptr>(n.contact);
    case KTCMListNode::History:
        return reinterpret_cast<quintptr>(n.historyItem);
    default:
        return quintptr(qHash(n.name, size_t(n.kind)));
    }
}

bool sameRow(const KTCMListNode &a, const KTCMListNode &b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case KTCMListNode::Contact:
        return a.contact == b.contact;
    case KTCMListNode::History:
        return a.contact == b.contact && a.historyItem == b.historyItem;
    default:
        return a.name == b.name;
    }
}

// A node's own values, without its children and place.
void takeValues(KTCMListNode &to, const KTCMListNode &from)
{
    to.name = from.name;
    to.index = from.index;
    to.priority = from.priority;
    to.organizationNamePronunciation = from.organizationNamePronunciation;
    to.printStatus = from.printStatus;
    to.customIndexes = from.customIndexes;
}

KTCMListTree cloneTree(const KTCMListNode &node)
{
    auto copy = std::make_unique<KTCMListNode>();
    copy->kind = node.kind;
    copy->contact = node.contact;
    copy->historyItem = node.historyItem;
    takeValues(*copy, node);
    for (const auto &c : node.children)
        copy->append(cloneTree(*c));
    return copy;
}

} // namespace

struct KTCMContactListModel::TreeFollower {
    KTCMContactListModel &m;
    // What one present node's children need to become its counterpart's.
    struct Step {
        KTCMListNode *present;
        KTCMListNode *incoming;
        vp::RowDiff diff;
    };
    std::vector<Step> steps;

    // beforeFirstMove runs once, before the first row moves (if any does).
    void moveContactsToTheirNewParents(const KTCMListNode &incoming, const std::function<void()> &beforeFirstMove);
    // Matches the children of a present node with those of its new
    // counterpart, and the children of the kept ones in turn.
    void plan(KTCMListNode &present, KTCMListNode &incoming);
    // The rows go, then the rows that stay take their new order, all
    // parents in one layout change, then the new rows come in, then the
    // kept rows take their new values.
    void removeRows(Step &step);
    void reorderRows();
    void insertRows(Step &step);
    void keepValues(Step &step);
};

namespace {

// Each run of rows removed or inserted costs the views a pass over every
// persistent index (the expanded and spanned rows, the selection) and the
// model a renumbering of its parent's rows; past this many steps of that
// kind the views start again from the new rows.
constexpr qint64 kResetBudget = 1'000'000;
// Most rows of a big list going in this many runs or more (a search's key
// over it): the views lay out every row again either way, and a reset
// spares them a pass per run.
constexpr qint64 kManyRemovalRuns = 256;
// From this many contacts on, a new tree that keeps no more than half of
// its contacts from the present rows replaces them in one layout change
// (as each step of a big list's gradual fill, which doubles its rows: the
// new contacts come in runs all over the list, each run a pass of the
// views over their rows).
constexpr qsizetype kManyContacts = 2048;

// What a section or organization row stands for across trees: the kinds and
// titles of its path from the top.
QList<std::pair<int, QString>> titlePath(const KTCMListNode *n)
{
    QList<std::pair<int, QString>> path;
    for (; n && n->kind != KTCMListNode::Root; n = n->parent)
        path.prepend({int(n->kind), n->name});
    return path;
}

} // namespace

namespace {

// Rows no view points into any more are freed on a worker: a big list's
// tree is some 70,000 nodes and their titles, milliseconds of the window's
// thread. The nodes hold texts and plain pointers only.
void freeBeside(std::vector<KTCMListTree> rows)
{
    if (rows.empty() || !QCoreApplication::instance())
        return;
    auto held = std::make_shared<std::vector<KTCMListTree>>(std::move(rows));
    vp::startOnPool(vp::workerPool(), [held] { held->clear(); });
}

} // namespace

bool KTCMContactListModel::setTree(KTCMListTree tree, KTCMListTree *present)
{
    if (!tree)
        tree = std::make_unique<KTCMListNode>();
    tree->kind = KTCMListNode::Root;
    freeBeside(std::exchange(m_retiredRows, {}));
    const QScopedValueRollback changing(m_changingTree, true);
    const qsizetype contactsBefore = m_nodeOfContact.size();
    {
        // Most rows new in a big list (another group's contacts shown): the
        // row-by-row changes would tell the views of every run of them.
        std::vector<ContactXMLItem *> incoming;
        tree->collectContacts(incoming);
        const qsizetype kept = std::count_if(incoming.begin(), incoming.end(),
                                             [this](ContactXMLItem *c) { return m_nodeOfContact.contains(c); });
        if (qsizetype(incoming.size()) >= kManyContacts && kept * 2 <= qsizetype(incoming.size())) {
            replaceInOneLayoutChange(std::move(tree));
            if (present) {
                *present = std::move(m_retiredRows.back());
                m_retiredRows.pop_back();
            }
            return false;
        }
    }
    // The rows shown are copied for the caller before they first change:
    // when they go whole, the caller takes them as they are.
    const auto copyPresent = [&] {
        if (present && !*present)
            *present = cloneTree(*m_root);
    };
    TreeFollower follower {*this, {}};
    follower.moveContactsToTheirNewParents(*tree, copyPresent);
    // The contacts' rows are found again once the rows have changed.
    m_nodeOfContact.clear();
    follower.plan(*m_root, *tree);
    const qint64 persistent = persistentIndexList().size();
    qint64 cost = 0, removalRuns = 0;
    for (const TreeFollower::Step &step : follower.steps) {
        if (step.present->kind == KTCMListNode::History)
            continue;
        cost += (step.diff.removals.size() + step.diff.insertions.size())
            * (persistent + qint64(step.present->children.size()));
        removalRuns += step.diff.removals.size();
    }
    std::vector<ContactXMLItem *> after;
    tree->collectContacts(after);
    const bool mostGo = removalRuns >= kManyRemovalRuns && qsizetype(after.size()) * 2 < contactsBefore;
    if (cost > kResetBudget || mostGo) {
        // A search over a big list: most rows go or come, under many parents.
        beginResetModel();
        KTCMListTree before = std::exchange(m_root, std::move(tree));
        endResetModel();
        if (present && !*present)
            *present = std::move(before);
        else
            m_retiredRows.push_back(std::move(before));
        indexContacts(*m_root);
        emit treeReplaced();
        return true;
    }
    copyPresent();
    for (TreeFollower::Step &step : follower.steps)
        follower.removeRows(step);
    follower.reorderRows();
    for (TreeFollower::Step &step : follower.steps)
        follower.insertRows(step);
    for (TreeFollower::Step &step : follower.steps)
        follower.keepValues(step);
    indexContacts(*m_root);
    emit treeReplaced();
    return false;
}


void KTCMContactListModel::replaceInOneLayoutChange(KTCMListTree tree)
{
    // Rows go, come and move whole (every column alike), as in a sort: the
    // selection keeps one index per selected row through the change.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Where every row the views hold on to (selection, open rows, spans,
    // current row) stands in the new tree: a contact's or history entry's row
    // by its objects, a section's or organization's by its titles; rows
    // without a counterpart are gone.
    QHash<const ContactXMLItem *, const KTCMListNode *> contacts;
    QHash<QList<std::pair<int, QString>>, KTCMListNode *> containers;
    const std::function<void(KTCMListNode &)> collect = [&](KTCMListNode &node) {
        for (size_t i = 0; i < node.children.size(); ++i) {
            node.prefetchChildAhead(i);
            const auto &c = node.children[i];
            if (c->kind == KTCMListNode::Contact) {
                contacts.insert(c->contact, c.get());
            } else if (c->kind == KTCMListNode::Section || c->kind == KTCMListNode::Organization) {
                containers.insert(titlePath(c.get()), c.get());
                collect(*c);
            }
        }
    };
    collect(*tree);
    const auto counterpart = [&](const KTCMListNode *n) -> const KTCMListNode * {
        switch (n->kind) {
        case KTCMListNode::Contact:
            return contacts.value(n->contact);
        case KTCMListNode::History:
            if (const KTCMListNode *owner = contacts.value(n->contact)) {
                for (auto &h : owner->children)
                    if (h->kind == KTCMListNode::History && h->historyItem == n->historyItem)
                        return h.get();
            }
            return nullptr;
        case KTCMListNode::Section:
        case KTCMListNode::Organization:
            return containers.value(titlePath(n));
        default:
            return nullptr;
        }
    };
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before) {
        const auto *node = static_cast<const KTCMListNode *>(i.internalPointer());
        const KTCMListNode *now = node ? counterpart(node) : nullptr;
        after << (now ? createIndex(now->row, i.column(), now) : QModelIndex());
    }
    // The present rows stay until the next change: the views hold their
    // indexes until they lay out again.
    m_retiredRows.push_back(std::exchange(m_root, std::move(tree)));
    m_nodeOfContact = std::move(contacts);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit treeReplaced();
}

void KTCMContactListModel::TreeFollower::moveContactsToTheirNewParents(const KTCMListNode &incoming,
                                                                       const std::function<void()> &beforeFirstMove)
{
    // A contact that changes its section or organization moves there
    // before the rows of each parent are matched, so that the views keep
    // it; into a parent that is new it is removed and inserted.
    const auto pathOf = [](const KTCMListNode *n) {
        QList<std::pair<int, QString>> path;
        for (; n && n->kind != KTCMListNode::Root; n = n->parent)
            path.prepend({int(n->kind), n->name});
        return path;
    };
    QHash<QList<std::pair<int, QString>>, KTCMListNode *> containers;
    std::function<void(KTCMListNode &)> collect = [&](KTCMListNode &node) {
        for (auto &c : node.children) {
            if (c->kind == KTCMListNode::Section || c->kind == KTCMListNode::Organization) {
                containers.insert(pathOf(c.get()), c.get());
                collect(*c);
            }
        }
    };
    collect(*m.m_root);
    bool firstMove = true;
    std::function<void(const KTCMListNode &)> walk = [&](const KTCMListNode &node) {
        // The present parent of the same title path, once per parent.
        const auto wanted = pathOf(&node);
        KTCMListNode *to = wanted.isEmpty() ? m.m_root.get() : containers.value(wanted);
        for (const auto &c : node.children) {
            if (c->kind != KTCMListNode::Contact) {
                walk(*c);
                continue;
            }
            KTCMListNode *present = const_cast<KTCMListNode *>(m.m_nodeOfContact.value(c->contact));
            if (!to || !present || !present->parent || present->parent == to)
                continue;
            if (std::exchange(firstMove, false) && beforeFirstMove)
                beforeFirstMove();
            KTCMListNode *from = present->parent;
            const int row = present->row;
            const int at = int(to->children.size());
            if (!m.beginMoveRows(m.indexForNode(from), row, row, m.indexForNode(to), at))
                continue;
            auto moving = std::move(from->children[size_t(row)]);
            from->children.erase(from->children.begin() + row);
            from->renumberChildren();
            to->children.push_back(std::move(moving));
            to->renumberChildren();
            m.endMoveRows();
        }
    };
    walk(incoming);
}

void KTCMContactListModel::setSelectionToCarry(QItemSelectionModel *selection)
{
    m_carriedSelection = selection;
}

void KTCMContactListModel::carryingSelection(const std::function<void()> &reorder)
{
    if (m_carriedSelection && m_carriedSelection->model() == this)
        KTCMListRowSelection::keepSelectionThroughReorder(*m_carriedSelection, *this, reorder);
    else
        reorder();
}

void KTCMContactListModel::reorderRows(const std::function<void(KTCMListNode &parent)> &order)
{
    const QScopedValueRollback changing(m_changingTree, true);
    carryingSelection([&] {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        std::function<void(KTCMListNode &)> walk = [&](KTCMListNode &parent) {
            if (parent.kind == KTCMListNode::History || parent.children.empty())
                return;
            order(parent);
            parent.renumberChildren();
            for (auto &c : parent.children)
                walk(*c);
        };
        walk(*m_root);
        // Each persistent index follows its node to the row it has now.
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &i : before) {
            const auto *node = static_cast<const KTCMListNode *>(i.internalPointer());
            after << (node ? createIndex(node->row, i.column(), i.internalPointer()) : i);
        }
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    });
}

void KTCMContactListModel::retireRows(KTCMListTree rows)
{
    if (rows)
        m_retiredRows.push_back(std::move(rows));
}

bool KTCMContactListModel::editTree(const std::function<void(KTCMListNode &)> &edit)
{
    KTCMListTree copy = cloneTree(*m_root);
    edit(*copy);
    return setTree(std::move(copy));
}

void KTCMContactListModel::emitRowsChanged(const KTCMListNode &parent, int first, int last)
{
    if (m_columns.isEmpty() || first > last)
        return;
    const QModelIndex p = indexForNode(&parent);
    emit dataChanged(index(first, 0, p), index(last, int(m_columns.size()) - 1, p));
}

void KTCMContactListModel::TreeFollower::plan(KTCMListNode &present, KTCMListNode &incoming)
{
    auto &old = present.children;
    auto &now = incoming.children;
    QList<quintptr> oldKeys, newKeys;
    oldKeys.reserve(qsizetype(old.size()));
    newKeys.reserve(qsizetype(now.size()));
    for (const auto &c : old)
        oldKeys << identityKey(*c);
    for (const auto &c : now)
        newKeys << identityKey(*c);
    vp::RowDiff diff = vp::RowDiff::compute(
        oldKeys, newKeys, [&](int i, int j) { return sameRow(*old[size_t(i)], *now[size_t(j)]); });
    // The kept children's own children, before any row moves.
    for (int j = 0; j < int(now.size()); ++j) {
        const int i = diff.oldOfNew.at(j);
        if (i >= 0 && (!old[size_t(i)]->children.empty() || !now[size_t(j)]->children.empty()))
            plan(*old[size_t(i)], *now[size_t(j)]);
    }
    steps.push_back(Step {&present, &incoming, std::move(diff)});
}

namespace {

// A history row's parent counts no rows of its own (rowCount): its rows
// change without telling the views.
bool countsRows(const KTCMListNode &parent)
{
    return parent.kind != KTCMListNode::History;
}

} // namespace

void KTCMContactListModel::TreeFollower::removeRows(Step &step)
{
    KTCMListNode &present = *step.present;
    auto &old = present.children;
    const bool counted = countsRows(present);
    const QModelIndex parentIndex = m.indexForNode(&present);
    for (const auto &[first, last] : step.diff.removals) {
        if (counted)
            m.beginRemoveRows(parentIndex, first, last);
        old.erase(old.begin() + first, old.begin() + last + 1);
        for (size_t k = size_t(first); k < old.size(); ++k)
            old[k]->row = int(k);
        if (counted)
            m.endRemoveRows();
    }
}

void KTCMContactListModel::TreeFollower::reorderRows()
{
    const bool any = std::any_of(steps.begin(), steps.end(), [](const Step &s) { return !s.diff.order.isEmpty(); });
    if (!any)
        return;
    // One layout change for every parent whose rows move: the views' rows
    // follow their nodes (an index's node is its internal pointer).
    m.carryingSelection([&] {
        emit m.layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        for (Step &step : steps) {
            if (step.diff.order.isEmpty())
                continue;
            auto &old = step.present->children;
            std::vector<std::unique_ptr<KTCMListNode>> reordered;
            reordered.reserve(old.size());
            for (int r : step.diff.order)
                reordered.push_back(std::move(old[size_t(r)]));
            old = std::move(reordered);
            step.present->renumberChildren();
        }
        const QModelIndexList before = m.persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex &i : before) {
            const auto *node = static_cast<const KTCMListNode *>(i.internalPointer());
            after << (node ? m.createIndex(node->row, i.column(), i.internalPointer()) : i);
        }
        m.changePersistentIndexList(before, after);
        emit m.layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    });
}

void KTCMContactListModel::TreeFollower::insertRows(Step &step)
{
    KTCMListNode &present = *step.present;
    auto &old = present.children;
    auto &now = step.incoming->children;
    const bool counted = countsRows(present);
    const QModelIndex parentIndex = m.indexForNode(&present);
    for (const auto &[first, last] : step.diff.insertions) {
        if (counted)
            m.beginInsertRows(parentIndex, first, last);
        // The run goes in at once: row by row, every insertion would move the rows after it.
        old.insert(old.begin() + first, std::make_move_iterator(now.begin() + first),
                   std::make_move_iterator(now.begin() + last + 1));
        for (size_t k = size_t(first); k < old.size(); ++k) {
            old[k]->parent = &present;
            old[k]->row = int(k);
        }
        if (counted)
            m.endInsertRows();
    }
}

void KTCMContactListModel::TreeFollower::keepValues(Step &step)
{
    // The rows that stayed take the new values.
    KTCMListNode &present = *step.present;
    auto &old = present.children;
    auto &now = step.incoming->children;
    for (int j = 0; j < int(now.size()); ++j) {
        if (step.diff.oldOfNew.at(j) >= 0)
            takeValues(*old[size_t(j)], *now[size_t(j)]);
    }
    if (countsRows(present) && step.diff.anyKept())
        m.emitRowsChanged(present, 0, int(old.size()) - 1);
}

void KTCMContactListModel::setColumns(const QStringList &identifiers)
{
    beginResetModel();
    m_columns = identifiers;
    m_columnTraits.clear();
    for (const QString &id : identifiers) {
        ColumnTraits t;
        t.history = isHistoryCell(id);
        t.contactFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
        const KTCMColumnInfo info = KTCMContactListColumns::columnInfo(id);
        if (info.kind == KTCMCellKind::StarCheckBox || info.kind == KTCMCellKind::CheckBox)
            t.contactFlags |= Qt::ItemIsUserCheckable;
        const bool popUp = info.kind == KTCMCellKind::PrintStatus || info.kind == KTCMCellKind::Location
            || info.kind == KTCMCellKind::BloodType || info.kind == KTCMCellKind::Folder
            || info.kind == KTCMCellKind::LegacyMark;
        if ((info.editable || popUp) && info.kind != KTCMCellKind::History && id != QLatin1String("index"))
            t.contactFlags |= Qt::ItemIsEditable;
        m_columnTraits.push_back(t);
    }
    endResetModel();
}

void KTCMContactListModel::refreshValues()
{
    std::function<void(const KTCMListNode &)> walk = [&](const KTCMListNode &node) {
        if (node.children.empty() || node.kind == KTCMListNode::History)
            return;
        emitRowsChanged(node, 0, int(node.children.size()) - 1);
        for (const auto &c : node.children)
            walk(*c);
    };
    walk(*m_root);
}

KTCMListNode *KTCMContactListModel::nodeForIndex(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<KTCMListNode *>(index.internalPointer()) : m_root.get();
}

QModelIndex KTCMContactListModel::indexForNode(const KTCMListNode *node, int column) const
{
    if (!node || node == m_root.get() || !node->parent)
        return {};
    return createIndex(node->row, column, const_cast<KTCMListNode *>(node));
}

QModelIndex KTCMContactListModel::indexForContact(const ContactXMLItem *contact, int column) const
{
    return indexForNode(m_nodeOfContact.value(contact), column);
}

QModelIndex KTCMContactListModel::index(int row, int column, const QModelIndex &parent) const
{
    const KTCMListNode *p = nodeForIndex(parent);
    if (!p || row < 0 || size_t(row) >= p->children.size() || column < 0 || column >= columnCount())
        return {};
    // The views ask row after row (a layout asks each row's flags next).
    p->prefetchChildAhead(size_t(row));
    return createIndex(row, column, p->children[size_t(row)].get());
}

QModelIndex KTCMContactListModel::parent(const QModelIndex &child) const
{
    const KTCMListNode *n = nodeForIndex(child);
    if (!child.isValid() || !n || !n->parent || n->parent == m_root.get())
        return {};
    return createIndex(n->parent->row, 0, n->parent);
}

int KTCMContactListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const KTCMListNode *n = nodeForIndex(parent);
    return n && n->kind != KTCMListNode::History ? int(n->children.size()) : 0;
}

int KTCMContactListModel::columnCount(const QModelIndex &) const
{
    return int(m_columns.size());
}

QVariant KTCMContactListModel::data(const QModelIndex &index, int role) const
{
    const KTCMListNode *n = nodeForIndex(index);
    if (!index.isValid() || !n)
        return {};
    const QString id = m_columns.value(index.column());
    if (role == IdentifierRole)
        return id;
    if (role == NodeRole)
        return QVariant::fromValue(static_cast<void *>(const_cast<KTCMListNode *>(n)));
    if (role == CellKindRole)
        return int(KTCMContactListColumns::columnInfo(id).kind);
    // Rows of contacts a deletion under way took already show nothing until
    // the list shows the deletion.
    if (n->contact && n->contact->isDeleted())
        return {};
    if (isHistoryCell(id) && (n->kind == KTCMListNode::Contact || n->kind == KTCMListNode::History))
        return historyData(*n, id, role);
    if (n->kind == KTCMListNode::History)
        return {};
    if (n->kind != KTCMListNode::Contact) {
        // A section or organization row shows its title in the first column.
        if ((role == Qt::DisplayRole || role == Qt::ToolTipRole) && index.column() == 0)
            return n->name;
        if (role == Qt::ForegroundRole && n->kind == KTCMListNode::Section)
            return QColor(137, 149, 162); // the section header rows
        return {};
    }
    const KTCMColumnInfo info = KTCMContactListColumns::columnInfo(id);
    KTCMCellContext ctx = m_context;
    ctx.row = m_positions.value(n->contact, -1);
    switch (role) {
    case Qt::DisplayRole:
        if (info.kind == KTCMCellKind::StarCheckBox || info.kind == KTCMCellKind::CheckBox)
            return {};
        return KTCMContactListCellValues::displayText(n->contact, id, ctx);
    case Qt::EditRole:
        if (info.kind == KTCMCellKind::Date)
            return KTCMContactListCellValues::displayText(n->contact, id, ctx);
        return KTCMContactListCellValues::objectValue(n->contact, id, ctx);
    case Qt::CheckStateRole:
        if (info.kind == KTCMCellKind::StarCheckBox || info.kind == KTCMCellKind::CheckBox)
            return KTCMContactListCellValues::objectValue(n->contact, id, ctx).toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case PopUpTitlesRole:
        return KTCMContactListCellValues::popUpTitles(id, ctx);
    case CellKindRole:
        return int(info.kind);
    case ComboEntriesRole:
        return KTCMContactListCellValues::comboEntries(KTCMContactListCellValues::slotItem(n->contact, id, ctx));
    case Qt::ForegroundRole:
        // The print status to print in blue, the others in grey.
        if (info.kind == KTCMCellKind::PrintStatus) {
            const int i = KTCMContactListCellValues::objectValue(n->contact, id, ctx).toInt();
            return i == 0 ? QColor(0, 122, 255) : QColor(142, 142, 147);
        }
        return {};
    default:
        return {};
    }
}

bool KTCMContactListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const KTCMListNode *n = nodeForIndex(index);
    if (!index.isValid() || !n)
        return false;
    const QString id = m_columns.value(index.column());
    if (isHistoryCell(id) && (n->kind == KTCMListNode::Contact || n->kind == KTCMListNode::History)) {
        if (role != Qt::EditRole || !m_historyEditor || !historyCellEditable(*n, id))
            return false;
        if (!m_historyEditor(n->contact, n->historyItem, id, value))
            return false;
        emit dataChanged(index, index);
        return true;
    }
    if (n->kind != KTCMListNode::Contact || !m_editor)
        return false;
    QVariant v = value;
    bool typed = true;
    if (role == Qt::CheckStateRole)
        v = value.toInt() == Qt::Checked;
    else if (role == ComboEntriesRole)
        typed = false; // an entry chosen from the list: value is its position
    else if (role != Qt::EditRole)
        return false;
    if (!m_editor(n->contact, id, v, typed))
        return false;
    emit dataChanged(this->index(index.row(), 0, index.parent()),
                     this->index(index.row(), columnCount() - 1, index.parent()));
    return true;
}

KTCMContactListModel::LayingOutRows::LayingOutRows(QAbstractItemModel *model)
    : m_model(qobject_cast<KTCMContactListModel *>(model))
{
    if (m_model)
        ++m_model->m_layingOutRows;
}

KTCMContactListModel::LayingOutRows::~LayingOutRows()
{
    if (m_model)
        --m_model->m_layingOutRows;
}

Qt::ItemFlags KTCMContactListModel::flags(const QModelIndex &index) const
{
    const KTCMListNode *n = nodeForIndex(index);
    if (!index.isValid() || !n || index.column() >= int(m_columnTraits.size()))
        return Qt::ItemIsDropEnabled;
    if (n->kind == KTCMListNode::Section)
        return Qt::ItemIsEnabled | Qt::ItemIsDropEnabled; // never selectable
    if (n->kind == KTCMListNode::Organization)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A contact's row without history rows under it never has any: the
    // view then need not look whether it is expanded.
    const Qt::ItemFlags leaf = n->children.empty() ? Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    if (m_layingOutRows == 0 && n->contact && n->contact->isDeleted())
        return Qt::ItemIsEnabled | leaf;
    const ColumnTraits &column = m_columnTraits[size_t(index.column())];
    if (column.history) {
        // History cells of a contact without an entry there show nothing and
        // cannot be edited.
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | leaf;
        if (n->kind == KTCMListNode::Contact)
            f |= Qt::ItemIsDragEnabled;
        if (historyCellEditable(*n, m_columns[index.column()]))
            f |= Qt::ItemIsEditable;
        return f;
    }
    if (n->kind == KTCMListNode::History)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | leaf; // a history row: its other cells are blank
    return column.contactFlags | leaf;
}

QVariant KTCMContactListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    const QString id = m_columns[section];
    if (role == IdentifierRole)
        return id;
    if (role == Qt::DisplayRole) {
        if (id == QLatin1String("checkMark"))
            return u"★"_qs;
        if (id == QLatin1String("contactInfo"))
            return u"名前"_qs; // the detail list's name and address column
        return m_title ? m_title(id) : id;
    }
    return {};
}

QStringList KTCMContactListModel::mimeTypes() const
{
    return {vp::Pasteboard::mimeTypeForType(QString::fromLatin1(KTCMPasteboardTypes::ContactXMLItemType)),
            vp::Pasteboard::mimeTypeForType(QString::fromLatin1(KTCMPasteboardTypes::ContactXMLIndexType)),
            u"text/uri-list"_qs, u"text/vcard"_qs, u"text/x-vcard"_qs};
}

QMimeData *KTCMContactListModel::mimeData(const QModelIndexList &indexes) const
{
    return m_mime ? m_mime(indexes) : nullptr;
}

bool KTCMContactListModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                                           const QModelIndex &parent) const
{
    if (!data)
        return false;
    if (m_dropValidator)
        return m_dropValidator(data, row, parent);
    for (const QString &t : mimeTypes()) {
        if (data->hasFormat(t))
            return true;
    }
    return false;
}

bool KTCMContactListModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int,
                                        const QModelIndex &parent)
{
    return m_drop && data ? m_drop(data, action, row, parent) : false;
}

namespace {
QString yesNoTitle(const QVariant &v)
{
    return v.isValid() ? (v.toBool() ? u"◯"_qs : u"ー"_qs) : QString();
}

// The pop-up titles of the coded event columns; empty for the others.
QStringList eventPopUpTitles(const QString &id)
{
    if (id == QLatin1String("giftCategory"))
        return {u"贈り物"_qs, u"頂き物"_qs, u"返礼"_qs};
    if (id == QLatin1String("appointmentSent") || id == QLatin1String("appointmentReceived"))
        return {u"ー"_qs, u"◯"_qs};
    if (id == QLatin1String("appointmentResult"))
        return {u"ー"_qs, u"◯"_qs, u"×"_qs};
    return {};
}
} // namespace

bool KTCMContactListModel::isHistoryCell(const QString &identifier)
{
    return identifier.startsWith(QLatin1String("greeting"))
        || KTCMContactListHistoryDataSource::isHistoryColumn(identifier);
}

bool KTCMContactListModel::historyCellEditable(const KTCMListNode &n, const QString &id) const
{
    if (!m_history)
        return false;
    if (id.startsWith(QLatin1String("greeting")))
        return n.kind == KTCMListNode::Contact && m_history->hasGreetingColumn(n.contact, id);
    return m_history->needsShowHistory()
        && !KTCMContactListHistoryDataSource::propertyNameForColumn(id).isEmpty()
        && KTCMContactListHistoryDataSource::entryOfRow(n.contact, n.historyItem) != nullptr;
}

QVariant KTCMContactListModel::historyData(const KTCMListNode &n, const QString &id, int role) const
{
    if (!m_history)
        return {};
    if (id.startsWith(QLatin1String("greeting"))) {
        if (n.kind != KTCMListNode::Contact)
            return {};
        const QStringList states = KTCMContactListHistoryDataSource::greetingStateNames(id);
        const QVariant v = m_history->greetingValue(n.contact, id);
        switch (role) {
        case Qt::DisplayRole:
            return states.isEmpty() ? v.toString() : states.value(v.toInt());
        case Qt::EditRole:
            return states.isEmpty() ? QVariant(v.toString()) : QVariant(v.toInt());
        case PopUpTitlesRole:
            return states;
        case Qt::TextAlignmentRole:
            return states.isEmpty() ? QVariant() : QVariant(int(Qt::AlignCenter));
        default:
            return {};
        }
    }
    const QVariant v = m_history->objectValue(id, n.contact, n.historyItem);
    const QStringList titles = eventPopUpTitles(id);
    switch (role) {
    case Qt::DisplayRole:
        if (!v.isValid())
            return {};
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toLocalTime().toString(u"yyyy/MM/dd"_qs);
        if (id == QLatin1String("appointmentSent") || id == QLatin1String("appointmentReceived"))
            return yesNoTitle(v);
        if (!titles.isEmpty())
            return titles.value(v.toInt());
        return v.toString();
    case Qt::EditRole:
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toLocalTime().toString(u"yyyy/MM/dd"_qs);
        if (!titles.isEmpty())
            return v.toInt();
        return v;
    case PopUpTitlesRole:
        return titles;
    case Qt::TextAlignmentRole:
        if (id == QLatin1String("giftAmount") || id == QLatin1String("invitationQuantity"))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}
