// The row tree of the contact list: builds the sectioned rows of the
#include "KTCMContactListRowTree.h"

#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "Classes/ContactManager/History/KTCMContactListHistoryDataSource.h"
#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMContactListColumnLayout.h"
#include "KTCMContactListHost.h"
#include "KTCMContactListModel.h"
#include "KTCMContactListOperationHelper.h"
#include "KTCMContactListSectionManager.h"
#include "KTCMContactListSelectionSync.h"
#include "KTCMEventFilters.h"
#include "KTCMIndexStrip.h"
#include "KTCMListSortOrder.h"
#include "KTCMListTableView.h"
#include "KTCMTableView.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QScopedValueRollback>

namespace {

std::vector<ContactXMLItem *> toVector(const QList<ContactXMLItem *> &l)
{
    return std::vector<ContactXMLItem *>(l.begin(), l.end());
}

} // namespace

KTCMContactListRowTree::KTCMContactListRowTree(KTCMListTableView &list) : KTCMContactListPart(list)
{
    m_tagObserver = vp::ScopedObserver(u"KTCMContactListOperationHelperDidRemoveContactsFromTagNotification"_qs,
                                       m_host->document(), [this](const vp::Notification &n) {
                                           operationHelperDidRemoveContactsFromTag(n.userInfo);
                                       });
}

void KTCMContactListRowTree::reload()
{
    vp::ManagedObjectContext *context = m_host->managedObjectContext();
    if (!context || m_reloading)
        return;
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
        KTCMListTree tree = m_sections->contentsUsingPredicateInContacts(toVector(arranged), descriptors, false);
        // In the event views every contact's further entries are rows under it.
        if (m_history->needsShowHistory())
            addHistoryRows(*tree);
        KTCMContactListOperationHelper::renumberingRecordNumberInContacts(*tree);
        QHash<const ContactXMLItem *, int> positions;
        std::vector<ContactXMLItem *> order;
        tree->collectContacts(order);
        for (size_t i = 0; i < order.size(); ++i)
            positions.insert(order[i], int(i));
        m_model->setPositions(positions);
        reset = m_model->setTree(std::move(tree));
    } else {
        KTCMContactListOperationHelper::renumberingRecordNumberInContacts(*m_model->root());
        m_model->refreshValues();
    }
    m_outline->decorateSections();
    m_columns->applyColumnWidths();
    m_columns->synchronizeColumnVisibilityWithSelectedGroup();
    m_columns->updateSortIndicator();
    m_selection->dropHiddenContactsFromHostSelection();
    // Rows made anew lost their selection: the window's shows again.
    if (reset)
        m_selection->showHostSelection();
    updateIndexView();
    emit m_list.reloaded();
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

void KTCMContactListRowTree::contactDataDidUpdate(const QVariantMap &change)
{
    vp::ManagedObjectContext *context = m_host->managedObjectContext();
    if (!context || (m_reloading && m_rebuildEnabled))
        return;
    const auto objects = [&change](const char *key) {
        QList<vp::ManagedObject *> out;
        for (const QVariant &v : change.value(QString::fromLatin1(key)).toList())
            if (auto *o = v.value<vp::ManagedObject *>())
                out << o;
        return out;
    };
    const QList<vp::ManagedObject *> inserted = objects(vp::InsertedObjectsKey);
    const QList<vp::ManagedObject *> deleted = objects(vp::DeletedObjectsKey);
    const QList<vp::ManagedObject *> updated = objects(vp::UpdatedObjectsKey);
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
    for (const auto &s : m_model->root()->children) {
        if (s->kind == KTCMListNode::Section && s->index == letter) {
            m_outline->scrollTo(m_model->indexForNode(s.get()), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}
