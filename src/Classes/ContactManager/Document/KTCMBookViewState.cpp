// The shown contacts, the selected group and the selection of an address book.
#include "KTCMBookViewState.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMAddressBook.h"
#include "KTCMBookSearchGroup.h"
#include "KTCMDuplicateFinder.h"
#include "KTCMGroupListUtil.h"
#include "KTCMShownContactsQuery.h"

#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/Store/ObjectModel.h"

#include <QSet>

#include <algorithm>
#include <utility>

void KTCMBookViewState::observe(vp::ManagedObjectContext &context)
{
    m_observing = true;
    context.notificationCenter().addObserver(
        this, QString::fromLatin1(vp::ManagedObjectContextObjectsDidChangeNotification), &context,
        [this](const vp::Notification &n) { contextDidChange(n.userInfo); });
}

void KTCMBookViewState::stopObserving(vp::ManagedObjectContext &context)
{
    if (m_observing)
        context.notificationCenter().removeObserver(this);
    m_observing = false;
}

void KTCMBookViewState::contextDidChange(const QVariantMap &info)
{
    // Inserted or deleted contacts change the lists; any change may change
    // what a group shows.
    // The lists are read in place (never copied: after a large import they
    // hold millions of objects), and only until a contact is found.
    for (const char *key : {vp::InsertedObjectsKey, vp::DeletedObjectsKey}) {
        const QList<vp::ManagedObject *> objects = vp::changedObjects(info, key);
        for (vp::ManagedObject *o : objects)
            if (dynamic_cast<ContactXMLItem *>(o)) {
                forgetContacts();
                break;
            }
    }
    // Values the last query never reads (a slot's number or label) leave
    // the contacts it kept as they are, and the shown contacts too when the
    // group's query reads no slot record (a smart group may read phones).
    const bool slotValuesOnly = KTCMShownContactsQuery::onlySlotValuesChanged(info);
    if (!slotValuesOnly)
        m_lastMatch.reset();
    const bool shownKept = slotValuesOnly && m_arrangedCache && !shownQueryReadsSlotRecords();
    bool selectionLost = false;
    if (!m_contactsCache) {
        const auto gone = std::remove_if(m_selection.begin(), m_selection.end(),
                                         [](ContactXMLItem *c) { return c->isDeleted() || !c->managedObjectContext(); });
        selectionLost = gone != m_selection.end();
        m_selection.erase(gone, m_selection.end());
    }
    postArrangedChanged({{QString::fromLatin1(KTCMDocumentContextChangesKey), info}}, shownKept);
    // Whoever shows the selection (the card, the status line) hears that a
    // deleted contact left it.
    if (selectionLost)
        vp::NotificationCenter::defaultCenter().postNotification(
            QString::fromLatin1(KTCMDocumentAddressSelectionChangedNotification), &m_book);
}

void KTCMBookViewState::postArrangedChanged(const QVariantMap &userInfo, bool shownKept)
{
    if (!shownKept) {
        m_arrangedCache.reset();
        m_queryReadsSlots.reset();
    }
    if (m_holds > 0) {
        m_changedWhileHeld = true;
        return;
    }
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(KTCMDocumentArrangedContactsChangedNotification), &m_book, userInfo);
}

std::shared_ptr<void> KTCMBookViewState::holdArrangedChanges()
{
    ++m_holds;
    return std::shared_ptr<void>(nullptr, [this, alive = std::weak_ptr<char>(m_alive)](void *) {
        if (alive.expired())
            return;
        if (--m_holds == 0 && std::exchange(m_changedWhileHeld, false))
            postArrangedChanged();
    });
}

const vp::EntityDescription *KTCMBookViewState::contactEntity() const
{
    vp::ManagedObjectContext *context = m_book.managedObjectContext();
    return context ? context->model().entity(ContactXMLItem::entityName()) : nullptr;
}

QList<ContactXMLItem *> KTCMBookViewState::contacts() const
{
    vp::ManagedObjectContext *context = m_book.managedObjectContext();
    if (!context)
        return {};
    if (!m_contactsCache) {
        QList<ContactXMLItem *> list;
        for (vp::ManagedObject *o : context->fetch(ContactXMLItem::entityName()))
            if (!o->isDeleted())
                list << static_cast<ContactXMLItem *>(o);
        std::stable_sort(list.begin(), list.end(), [](const ContactXMLItem *a, const ContactXMLItem *b) {
            return a->recordNumber() < b->recordNumber();
        });
        // What a window read while the contacts were still in the file is
        // not kept: the next reader may need them all.
        if (m_book.isLoadingContacts())
            return list;
        m_contactsCache = list;
    }
    return *m_contactsCache;
}

QList<ContactXMLItem *> KTCMBookViewState::arrangedContacts() const
{
    if (!m_arrangedCache) {
        const vp::Predicate p = shownQuery();
        // A search over greeting entries sees every contact's entries, empty
        // ones included.
        if (!p.isNull())
            KTCMHistoryDataManager::makeGreetingItemsForQuery(m_book.managedObjectContext(), p.predicateFormat());
        // A query that can only keep fewer contacts than the last one (the
        // next key of a search) tests the last one's contacts alone: when it
        // reads only the contacts' own values, whose every change the
        // context tells (entries and marks of other records may change
        // without that).
        const vp::EntityDescription *contact = contactEntity();
        const bool narrower = m_lastMatch && contact && !p.isNull()
            && KTCMShownContactsQuery::readsOnlyOwnValues(p, *contact)
            && KTCMShownContactsQuery::narrows(p, m_lastMatch->query, *contact);
        const QList<ContactXMLItem *> candidates = narrower ? m_lastMatch->contacts : contacts();
        QList<ContactXMLItem *> out;
        // No query, or the whole book's (no search): nothing to evaluate,
        // which a big book's window asks after every change.
        if (p.isNull() || p.kind() == vp::Predicate::Kind::True)
            out = candidates;
        else
            for (ContactXMLItem *c : candidates)
                if (p.evaluate(QVariant::fromValue(static_cast<vp::ManagedObject *>(c))))
                    out << c;
        if (m_book.isLoadingContacts())
            return out;
        if (!p.isNull() && contact && KTCMShownContactsQuery::readsOnlyOwnValues(p, *contact))
            m_lastMatch = LastMatch {p, out};
        else
            m_lastMatch.reset();
        m_arrangedCache = out;
    }
    return *m_arrangedCache;
}

vp::Predicate KTCMBookViewState::shownQuery() const
{
    const ContactXML *r = m_book.root();
    const int baseYear = r ? r->nowYear().toInt() : 0;
    return KTCMGroupListUtil::predicateForGroup(selectedGroup(), m_filter, baseYear);
}

bool KTCMBookViewState::shownQueryReadsSlotRecords() const
{
    if (!m_queryReadsSlots) {
        const vp::EntityDescription *contact = contactEntity();
        m_queryReadsSlots = !contact || KTCMShownContactsQuery::readsSlotRecords(shownQuery(), *contact);
    }
    return *m_queryReadsSlots;
}

void KTCMBookViewState::setFilterPredicate(const vp::Predicate &filter)
{
    m_filter = filter;
    postArrangedChanged();
}

GroupInfItem *KTCMBookViewState::selectedGroup() const
{
    vp::ManagedObjectContext *context = m_book.managedObjectContext();
    if (!context)
        return nullptr;
    if (m_book.searchGroups().isSelected())
        return m_book.searchGroups().searchGroup();
    if (GroupInfItem *g = KTCMGroupListUtil::findGroupInfItemByID(m_selectedGroupID, context))
        return g;
    const QList<GroupInfItem *> all = KTCMGroupListUtil::groups(context);
    return all.isEmpty() ? nullptr : all.first();
}

void KTCMBookViewState::selectGroup(GroupInfItem *group)
{
    if (!group)
        return;
    if (m_book.searchGroups().isSearchGroup(group)) {
        m_book.searchGroups().setSelected(true);
        postArrangedChanged();
        keepSelectionOfArranged();
        return;
    }
    m_book.searchGroups().setSelected(false);
    m_selectedGroupID = group->groupIDValue();
    const int division = KTCMGroupListUtil::divisionOfSystemGroup(group);
    const bool notify = division == KTCMGroupListUtil::Unclassified || division == KTCMGroupListUtil::Duplicates;
    auto &center = vp::NotificationCenter::defaultCenter();
    if (notify)
        center.postNotification(QString::fromLatin1(KTCMStartSearchNotification), &m_book);
    if (division == KTCMGroupListUtil::Duplicates) {
        // The duplicate marks are values that queries read.
        m_lastMatch.reset();
        KTCMDuplicateFinder::findDuplicates(contacts());
    }
    postArrangedChanged();
    keepSelectionOfArranged();
    if (notify)
        center.postNotification(QString::fromLatin1(KTCMEndSearchNotification), &m_book);
}

void KTCMBookViewState::findDuplicates()
{
    m_lastMatch.reset();
    KTCMDuplicateFinder::findDuplicates(contacts());
    postArrangedChanged();
}

void KTCMBookViewState::keepSelectionOfArranged()
{
    // A contact the chosen group does not show is no longer selected: the
    // card shows nothing of it and no command acts on it unseen.
    if (m_selection.isEmpty())
        return;
    const QList<ContactXMLItem *> shown = arrangedContacts();
    const QSet<ContactXMLItem *> shownSet(shown.begin(), shown.end());
    QList<ContactXMLItem *> kept;
    for (ContactXMLItem *c : m_selection)
        if (shownSet.contains(c))
            kept << c;
    setSelectedContacts(kept);
}

void KTCMBookViewState::setSelectedContacts(const QList<ContactXMLItem *> &list)
{
    if (list == m_selection)
        return;
    m_selection = list;
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(KTCMDocumentAddressSelectionChangedNotification), &m_book);
}
