// The row tree of the contact list: builds the sectioned rows of the
#include "KTCMContactListRowTree.h"

#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMContactListChanges.h"
#include "KTCMContactListColumnLayout.h"
#include "KTCMContactListHost.h"
#include "KTCMContactListModel.h"
#include "KTCMContactListOperationHelper.h"
#include "KTCMContactListSectionManager.h"
#include "KTCMContactListSelectionSync.h"
#include "KTCMContentsSteps.h"
#include "KTCMEventFilters.h"
#include "KTCMIndexStrip.h"
#include "KTCMListSortOrder.h"
#include "KTCMListTableView.h"
#include "KTCMSectioningUtil.h"
#include "KTCMTableView.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QScopedValueRollback>
#include <QTimer>

#include <utility>

namespace {

std::vector<ContactXMLItem *> toVector(const QList<ContactXMLItem *> &l)
{
    return std::vector<ContactXMLItem *>(l.begin(), l.end());
}

// Orders contact rows by their contacts' positions, each looked up once (a
// comparison that looked them up would do so at every step of the sort).
void orderRowsByPosition(std::vector<std::unique_ptr<KTCMListNode>> &rows,
                         const QHash<const ContactXMLItem *, int> &position)
{
    std::vector<std::pair<int, size_t>> keyed(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        keyed[i] = {position.value(rows[i]->contact), i};
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::unique_ptr<KTCMListNode>> ordered;
    ordered.reserve(rows.size());
    for (const auto &k : keyed)
        ordered.push_back(std::move(rows[k.second]));
    rows = std::move(ordered);
}

} // namespace

KTCMContactListRowTree::KTCMContactListRowTree(KTCMListTableView &list) : KTCMContactListPart(list)
{
    m_tagObserver = vp::ScopedObserver(u"KTCMContactListOperationHelperDidRemoveContactsFromTagNotification"_qs,
                                       m_host->document(), [this](const vp::Notification &n) {
                                           operationHelperDidRemoveContactsFromTag(n.userInfo);
                                       });
    // The context's own report of every change (also of those the list is
    // not told of while the card hides it); without a context every reload builds.
    m_observedContext = m_host->managedObjectContext();
    if (m_observedContext)
        m_contextObserver = m_observedContext->notificationCenter().observe(
            QString::fromLatin1(vp::ManagedObjectContextObjectsDidChangeNotification), m_observedContext,
            [this](const vp::Notification &n) {
                if (KTCMContactListChanges::mayChangeRows(n.userInfo)) {
                    m_builtFrom.reset();
                    m_aside.drop(*m_model);
                    m_building.markStale();
                }
            });
}

void KTCMContactListRowTree::reload()
{
    vp::ManagedObjectContext *context = m_host->managedObjectContext();
    if (!context || m_reloading)
        return;
    if (m_holding) {
        m_reloadDue = true;
        m_dueMayKeepRows = m_dueMayKeepRows && m_mayKeepRows;
        return;
    }
    {
        // The changes reported on the way need no redisplay of their own:
        // the rows are shown again below.
        const QScopedValueRollback reloading(m_reloading, true);
        context->processPendingChanges();
    }
    bool reset = false;
    if (m_rebuildEnabled) {
        const QList<ContactXMLItem *> arranged = m_host->arrangedContacts();
        refreshCellContext();
        const auto descriptors = KTCMListSortOrder::withoutSectionPriority(m_columns->listSortDescriptors());
        // The entries first: a sort by a history column reads each contact's first entry.
        m_history->setHistoryType(m_host->viewType());
        // The entries the shown history view's stored filter keeps.
        const auto filter = KTCMEventFilters::eventFilterByHistoryType(rootOf(context), m_host->viewType());
        m_history->setEventFilterPredicate(filter && filter->isSetPredicate()
                                               ? filter->historyPredicate().value_or(vp::Predicate())
                                               : vp::Predicate());
        m_history->rebuildHistoryCache(arranged, descriptors);
        // Rows of history entries or sorted by them follow the entries and
        // the stored filter: those are always built again.
        const bool plainRows = context == m_observedContext && !m_history->needsShowHistory()
            && m_history->historyEntity().isEmpty();
        const bool same = m_mayKeepRows && plainRows && m_rowsCurrent && m_builtFrom && m_builtFrom->arranged == arranged
            && m_builtFrom->descriptors == descriptors && m_builtFrom->rows == rowsFor();
        if (same) {
            // Rows being built for other inputs are no longer wanted.
            m_building.drop();
            // Another list of the book may have numbered the contacts in its
            // order and written its sections over the rows' own.
            KTCMContactListOperationHelper::renumberingRecordNumberInContacts(*m_model->root());
            if (m_builtFrom->sectionsWritten != KTCMContactListSectionManager::sectionsWritten()) {
                KTCMContactListSectionManager::writeSectionsOfContents(*m_model->root());
                m_builtFrom->sectionsWritten = KTCMContactListSectionManager::sectionsWritten();
            }
        } else if (plainRows && rebuildInTurns(arranged, descriptors)) {
            return;
        } else {
            m_building.drop();
            reset = rebuild(arranged, descriptors, plainRows);
        }
    } else {
        m_rowsCurrent = false;
        m_builtFrom.reset();
        KTCMContactListOperationHelper::renumberingRecordNumberInContacts(*m_model->root());
        m_model->refreshValues();
    }
    showRows(reset);
}

bool KTCMContactListRowTree::rebuildInTurns(const QList<ContactXMLItem *> &arranged,
                                            const QList<vp::SortDescriptor> &descriptors)
{
    const BuiltFrom inputs {arranged, descriptors, rowsFor()};
    // One step of the user often asks for the same rows more than once.
    if (m_building.isBuildingFor(inputs, &buildsSameRows))
        return true;
    m_building.drop();
    if (!KTCMListBuildInTurns::buildsInTurns(arranged.size()))
        return false;
    // The rows kept aside for a search's end come back, their contacts
    // learning their sections in parts.
    KTCMListTree kept = m_host->isSearchShown() ? KTCMListTree() : m_aside.take(inputs, &buildsSameRows);
    auto steps = kept ? KTCMContactListSectionManager::restoreInParts(std::move(kept))
                      : m_sections->contentsInParts(toVector(arranged), descriptors, false);
    m_building.start(m_outline, std::move(steps), inputs, [this](BuiltFrom from, KTCMListTree tree, bool stale) {
        // Values changed while the rows were built: they are shown, but
        // a sort reads them again.
        rebuild(from.arranged, from.descriptors, !stale, std::move(tree));
        if (stale)
            m_rowsCurrent = false;
        // The window's selection may have changed meanwhile.
        showRows(true);
    });
    return true;
}

bool KTCMContactListRowTree::buildsSameRows(const BuiltFrom &a, const BuiltFrom &b)
{
    return a.arranged == b.arranged && a.descriptors == b.descriptors && a.rows == b.rows;
}

void KTCMContactListRowTree::finishBuild()
{
    m_building.finish();
}

void KTCMContactListRowTree::showRows(bool reset)
{
    m_outline->decorateSections();
    m_columns->applyColumnWidths();
    m_columns->synchronizeColumnVisibilityWithSelectedGroup();
    m_columns->updateSortIndicator();
    m_selection->dropHiddenContactsFromHostSelection();
    // Rows made anew lost their selection, and one that came while they
    // waited may name contacts they hold only now: the window's shows again.
    if (m_selection->takeHostSelectionDue() || reset)
        m_selection->showHostSelection();
    updateIndexView();
    emit m_list.reloaded();
}

void KTCMContactListRowTree::holdingReloads(const std::function<void()> &step, const std::function<bool()> &reloadAnyway)
{
    finishBuild();
    if (m_holding) {
        step();
        return;
    }
    m_holding = true;
    step();
    endHold(reloadAnyway);
}

std::shared_ptr<void> KTCMContactListRowTree::holdReloads(std::function<bool()> reloadAnyway)
{
    finishBuild();
    if (m_holding)
        return {};
    m_holding = true;
    return std::shared_ptr<void>(nullptr, [this, alive = std::weak_ptr<char>(m_alive),
                                          reloadAnyway = std::move(reloadAnyway)](void *) {
        if (!alive.expired())
            endHold(reloadAnyway);
    });
}

void KTCMContactListRowTree::endHold(const std::function<bool()> &reloadAnyway)
{
    m_holding = false;
    const bool due = std::exchange(m_reloadDue, false);
    const bool mayKeep = std::exchange(m_dueMayKeepRows, true);
    const bool values = std::exchange(m_valuesDue, false);
    if (reloadAnyway() || (due && !mayKeep)) {
        reload();
    } else if (due) {
        reloadForShownContacts();
    } else if (values) {
        refreshCellContext();
        m_model->refreshValues();
    }
}

void KTCMContactListRowTree::reloadForShownContacts()
{
    const QScopedValueRollback keep(m_mayKeepRows, true);
    reload();
}

bool KTCMContactListRowTree::rebuild(const QList<ContactXMLItem *> &arranged,
                                     const QList<vp::SortDescriptor> &descriptors, bool rememberInputs,
                                     KTCMListTree built)
{
    const bool searching = m_host->isSearchShown();
    // Leaving a search, the list comes back around the contacts chosen in it.
    const bool searchEnded = m_searchBuilt && !searching;
    m_searchBuilt = searching;
    // Going into a search, the rows shown are kept aside for its end (the
    // model hands them over as it replaces them).
    std::optional<BuiltFrom> asideFrom;
    if (searching && rememberInputs && m_builtFrom && !m_aside.holds())
        asideFrom = *m_builtFrom;
    KTCMListTree tree;
    if (!built && !searching && rememberInputs)
        tree = m_aside.take(BuiltFrom {arranged, descriptors, rowsFor()}, &buildsSameRows);
    if (built) {
        tree = std::move(built);
    } else if (tree) {
        KTCMContactListSectionManager::restoreSections(*tree);
    } else {
        tree = m_sections->contentsUsingPredicateInContacts(toVector(arranged), descriptors, false);
        // In the event views every contact's further entries are rows under it.
        if (m_history->needsShowHistory())
            addHistoryRows(*tree);
    }
    if (!searching)
        m_aside.drop(*m_model);
    KTCMContactListOperationHelper::renumberingRecordNumberInContacts(*tree);
    QHash<const ContactXMLItem *, int> positions;
    std::vector<ContactXMLItem *> order;
    tree->collectContacts(order);
    positions.reserve(qsizetype(order.size()));
    for (size_t i = 0; i < order.size(); ++i)
        positions.insert(order[i], int(i));
    m_model->setPositions(positions);
    KTCMListTree shownBefore;
    const bool reset = m_model->setTree(std::move(tree), asideFrom ? &shownBefore : nullptr);
    if (asideFrom)
        m_aside.keep(std::move(shownBefore), *asideFrom);
    m_rowsCurrent = true;
    m_builtFor = rowsFor();
    if (rememberInputs)
        m_builtFrom = BuiltFrom {arranged, descriptors, m_builtFor, KTCMContactListSectionManager::sectionsWritten()};
    else
        m_builtFrom.reset();
    return reset || searchEnded;
}

void KTCMContactListRowTree::sortInPlace()
{
    vp::ManagedObjectContext *context = m_host->managedObjectContext();
    if (!context || m_reloading)
        return;
    {
        const QScopedValueRollback reloading(m_reloading, true);
        context->processPendingChanges();
    }
    // Rows still being built take the new order as they are built again.
    if (m_building.isBuilding()) {
        reload();
        return;
    }
    const auto descriptors = KTCMListSortOrder::withoutSectionPriority(m_columns->listSortDescriptors());
    const bool byHistory = std::any_of(descriptors.begin(), descriptors.end(), [](const vp::SortDescriptor &d) {
        return d.key().startsWith(QLatin1String("historyItem."));
    });
    const QList<ContactXMLItem *> arranged = m_host->arrangedContacts();
    const QList<ContactXMLItem *> shown = displayedContacts();
    QHash<const ContactXMLItem *, int> arrangedPosition;
    arrangedPosition.reserve(arranged.size());
    for (qsizetype i = 0; i < arranged.size(); ++i)
        arrangedPosition.insert(arranged[i], int(i));
    const bool sameContacts = shown.size() == arranged.size()
        && std::all_of(shown.begin(), shown.end(), [&](ContactXMLItem *c) { return arrangedPosition.contains(c); });
    // The views with history entries keep each contact's entries in an
    // order that follows the sort, which a rebuild reads again; organization
    // items are not sorted here.
    std::function<bool(const KTCMListNode &)> plain = [&](const KTCMListNode &node) {
        for (const auto &c : node.children)
            if (c->kind == KTCMListNode::Organization || c->kind == KTCMListNode::History || !plain(*c))
                return false;
        return true;
    };
    if (!m_rebuildEnabled || !m_rowsCurrent || m_builtFor != rowsFor() || byHistory || m_history->needsShowHistory()
        || !m_history->historyEntity().isEmpty() || !sameContacts
        || !plain(*m_model->root())) {
        reload();
        return;
    }
    // The rows no longer stand as the remembered inputs built them.
    m_builtFrom.reset();
    m_model->reorderRows([&](KTCMListNode &parent) {
        auto &rows = parent.children;
        if (rows.empty() || rows.front()->kind != KTCMListNode::Contact)
            return;
        // A rebuild sorts each section's contacts stably from the arranged
        // order: the same start gives the same order among equal keys.
        orderRowsByPosition(rows, arrangedPosition);
        if (parent.kind == KTCMListNode::Section) {
            KTCMSectioningUtil::sortNodes(rows, descriptors);
            return;
        }
        // The list without sections sorts its contacts as objects.
        std::vector<ContactXMLItem *> contacts;
        contacts.reserve(rows.size());
        for (const auto &r : rows)
            contacts.push_back(r->contact);
        KTCMSectioningUtil::sortContacts(contacts, descriptors);
        QHash<const ContactXMLItem *, int> sorted;
        sorted.reserve(qsizetype(contacts.size()));
        for (size_t i = 0; i < contacts.size(); ++i)
            sorted.insert(contacts[i], int(i));
        orderRowsByPosition(rows, sorted);
    });
    KTCMContactListOperationHelper::renumberingRecordNumberInContacts(*m_model->root());
    QHash<const ContactXMLItem *, int> positions;
    positions.reserve(shown.size());
    const QList<ContactXMLItem *> order = displayedContacts();
    for (qsizetype i = 0; i < order.size(); ++i)
        positions.insert(order[i], int(i));
    m_model->setPositions(positions);
    m_outline->decorateSections();
    m_columns->updateSortIndicator();
    emit m_list.reloaded();
}

std::array<qint64, 3> KTCMContactListRowTree::rowsFor() const
{
    return {m_sections->sectionMode(), qint64(m_sections->displayMode()), qint64(m_host->viewType())};
}

void KTCMContactListRowTree::refreshCellContext()
{
    vp::ManagedObjectContext *context = m_host->managedObjectContext();
    KTCMCellContext ctx;
    ctx.locationTypes = KTCMContactDefaults::locationType();
    if (ctx.locationTypes.size() < 3)
        ctx.locationTypes = KTCMCellContext().locationTypes;
    const QStringList blood = KTCMContactDefaults::infoValueForKey(u"BloodType"_qs);
    if (!blood.isEmpty())
        ctx.bloodTypes = blood;
    ctx.folders = KTCMGroupListUtil::groupsOfTypeID(GroupInfItem::Folder, context);
    ctx.unclassified = KTCMGroupListUtil::systemGroupForDivision(KTCMGroupListUtil::Unclassified, context);
    m_model->setCellContext(ctx);
}

void KTCMContactListRowTree::removeFromTree(const QSet<const ContactXMLItem *> &gone)
{
    finishBuild();
    m_rowsCurrent = false;
    m_builtFrom.reset();
    const bool reset = m_model->editTree([&](KTCMListNode &root) {
        KTCMContactListOperationHelper::removeContactsFromSections(gone, root);
        KTCMContactListOperationHelper::renumberingRecordNumberInContacts(root);
    });
    QHash<const ContactXMLItem *, int> positions;
    const QList<ContactXMLItem *> shown = displayedContacts();
    for (qsizetype i = 0; i < shown.size(); ++i)
        positions.insert(shown[i], int(i));
    m_model->setPositions(positions);
    m_outline->decorateSections();
    m_columns->applyColumnWidths();
    m_selection->dropHiddenContactsFromHostSelection();
    if (reset)
        m_selection->showHostSelection();
    updateIndexView();
}

void KTCMContactListRowTree::placeNamedContacts()
{
    if (!std::exchange(m_placeDue, false))
        return;
    if (m_holding || (m_outline && m_outline->isEditingCell())) {
        m_placeDue = true;
        return;
    }
    m_unplaced.clear();
    reload();
}

void KTCMContactListRowTree::notePlacement(const QVariantMap &change)
{
    // A few contacts made at once are those typed in by hand; a paste or an
    // import of many is sorted as it comes.
    QList<const ContactXMLItem *> made;
    for (vp::ManagedObject *o : vp::changedObjects(change, vp::InsertedObjectsKey))
        if (auto *c = dynamic_cast<const ContactXMLItem *>(o); c && made.size() <= 16)
            made << c;
    if (made.size() <= 16)
        for (const ContactXMLItem *c : made)
            m_unplaced.insert(c);
    if (m_unplaced.isEmpty())
        return;
    for (vp::ManagedObject *o : vp::changedObjects(change, vp::DeletedObjectsKey))
        m_unplaced.remove(dynamic_cast<const ContactXMLItem *>(o));
    // Named in the same turn it was made, or later.
    const QList<vp::ManagedObject *> updated = vp::changedObjects(change, vp::UpdatedObjectsKey);
    const bool named = !made.isEmpty() || std::any_of(updated.begin(), updated.end(), [this](vp::ManagedObject *o) {
        return m_unplaced.contains(dynamic_cast<const ContactXMLItem *>(o));
    });
    if (!named)
        return;
    // It moves to its place once no cell is in editing (the list's
    // editorClosed asks again).
    m_placeDue = true;
    if (m_outline && !m_outline->isEditingCell())
        QTimer::singleShot(0, m_outline, [this, alive = std::weak_ptr<char>(m_alive)] {
            if (alive.lock())
                placeNamedContacts();
        });
}

void KTCMContactListRowTree::contactDataDidUpdate(const QVariantMap &change)
{
    vp::ManagedObjectContext *context = m_host->managedObjectContext();
    if (KTCMContactListChanges::mayChangeRows(change))
        m_rowsCurrent = false;
    notePlacement(change);
    if (!context || (m_reloading && m_rebuildEnabled))
        return;
    if (m_holding) {
        // Contacts that come or go: the rows are built again at the hold's
        // end; changed values only are redrawn then.
        const auto none = [&change](const char *key) { return vp::changedObjects(change, key).isEmpty(); };
        if (none(vp::InsertedObjectsKey) && none(vp::DeletedObjectsKey)) {
            m_valuesDue = true;
        } else {
            m_reloadDue = true;
            m_dueMayKeepRows = false;
        }
        return;
    }
    const QList<vp::ManagedObject *> inserted = vp::changedObjects(change, vp::InsertedObjectsKey);
    const QList<vp::ManagedObject *> deleted = vp::changedObjects(change, vp::DeletedObjectsKey);
    const QList<vp::ManagedObject *> updated = vp::changedObjects(change, vp::UpdatedObjectsKey);
    // Contacts that came or went are looked for among the rows to come.
    if (!inserted.isEmpty() || !deleted.isEmpty())
        finishBuild();
    // The folder pop-ups list the book's folders.
    for (const auto *list : {&inserted, &deleted, &updated})
        if (std::any_of(list->begin(), list->end(), [](vp::ManagedObject *o) { return dynamic_cast<GroupInfItem *>(o); }))
            refreshCellContext();
    if (inserted.isEmpty() && deleted.isEmpty()) {
        m_model->refreshValues();
        return;
    }
    // Rows of deleted history entries, or contacts the list does not hold
    // yet, need the list built again.
    const QSet<const vp::ManagedObject *> deletedSet(deleted.begin(), deleted.end());
    bool rebuild = !inserted.isEmpty();
    std::function<void(const KTCMListNode &)> scan = [&](const KTCMListNode &node) {
        for (const auto &child : node.children) {
            if (child->kind == KTCMListNode::History && deletedSet.contains(child->historyItem))
                rebuild = true;
            scan(*child);
        }
    };
    if (!rebuild)
        scan(*m_model->root());
    const QList<ContactXMLItem *> arranged = m_host->arrangedContacts();
    const QList<ContactXMLItem *> shown = displayedContacts();
    QSet<const ContactXMLItem *> notShown(arranged.begin(), arranged.end());
    notShown.subtract(QSet<const ContactXMLItem *>(shown.begin(), shown.end()));
    if (!notShown.isEmpty())
        rebuild = true;
    if (rebuild) {
        reload();
        return;
    }
    QSet<const ContactXMLItem *> gone;
    const QSet<const ContactXMLItem *> stillArranged(arranged.begin(), arranged.end());
    for (ContactXMLItem *c : shown)
        if (!stillArranged.contains(c) || c->isDeleted())
            gone.insert(c);
    if (gone.isEmpty())
        m_model->refreshValues();
    else
        removeFromTree(gone);
}

void KTCMContactListRowTree::operationHelperDidRemoveContactsFromTag(const QVariantMap &info)
{
    GroupInfItem *group = m_host->selectedGroup();
    if (!group || info.value(u"groupID"_qs).toLongLong() != qint64(group->groupIDValue()))
        return;
    finishBuild();
    QSet<const ContactXMLItem *> gone;
    for (const QVariant &v : info.value(u"contacts"_qs).toList())
        if (auto *c = dynamic_cast<ContactXMLItem *>(v.value<vp::ManagedObject *>()))
            gone.insert(c);
    // The selection stays at the positions it had.
    const QList<ContactXMLItem *> before = displayedContacts();
    QList<qsizetype> positions;
    for (ContactXMLItem *c : m_selection->selectedContacts())
        positions << before.indexOf(c);
    removeFromTree(gone);
    const QList<ContactXMLItem *> after = displayedContacts();
    QList<ContactXMLItem *> reselect;
    for (qsizetype p : positions)
        if (p >= 0 && p < after.size())
            reselect << after[p];
    m_selection->selectContacts(reselect);
}

QList<ContactXMLItem *> KTCMContactListRowTree::displayedContacts() const
{
    std::vector<ContactXMLItem *> order;
    m_model->root()->collectContacts(order);
    return QList<ContactXMLItem *>(order.begin(), order.end());
}

void KTCMContactListRowTree::addHistoryRows(KTCMListNode &node)
{
    for (auto &child : node.children) {
        if (child->kind != KTCMListNode::Contact) {
            addHistoryRows(*child);
            continue;
        }
        const auto cache = child->contact->historyCache().historyItemCache();
        if (!cache)
            continue;
        for (qsizetype i = 1; i < cache->size(); ++i) {
            auto row = std::make_unique<KTCMListNode>();
            row->kind = KTCMListNode::History;
            row->contact = child->contact;
            row->historyItem = cache->at(i);
            child->append(std::move(row));
        }
    }
}

void KTCMContactListRowTree::updateIndexView()
{
    QStringList letters;
    if (m_sections->needIndexView()) {
        for (const auto &s : m_model->root()->children) {
            if (s->kind == KTCMListNode::Section && !s->index.isEmpty())
                letters << s->index;
        }
    }
    m_index->updateSections(letters);
    m_index->setVisible(!letters.isEmpty());
}

void KTCMContactListRowTree::scrollToIndexLetter(const QString &letter)
{
    finishBuild();
    for (const auto &s : m_model->root()->children) {
        if (s->kind == KTCMListNode::Section && s->index == letter) {
            m_outline->scrollTo(m_model->indexForNode(s.get()), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}
