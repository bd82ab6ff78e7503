// The shown contacts, the selected group and the selection of an address book.
#include "KTCMBookViewState.h"

#include "ContactXML.h"
#include "ContactXMLItem.h"
#include "GroupInfItem.h"
#include "KTCMAddressBook.h"
#include "KTCMBookSearchGroup.h"
#include "KTCMDuplicateFinder.h"
#include "KTCMGroupListUtil.h"

#include "Classes/ContactManager/History/KTCMHistoryDataManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QSet>

#include <algorithm>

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
        const QVariantList objects = info.value(QString::fromLatin1(key)).toList();
        for (const QVariant &v : objects)
            if (dynamic_cast<ContactXMLItem *>(v.value<vp::ManagedObject *>())) {
                m_contactsCache.reset();
                break;
            }
    }
    bool selectionLost = false;
    if (!m_contactsCache) {
        const auto gone = std::remove_if(m_selection.begin(), m_selection.end(),
                                         [](ContactXMLItem *c) { return c->isDeleted() || !c->managedObjectContext(); });
        selectionLost = gone != m_selection.end();
        m_selection.erase(gone, m_selection.end());
    }
    postArrangedChanged({{QString::fromLatin1(KTCMDocumentContextChangesKey), info}});
    // Whoever shows the selection (the card, the status line) hears that a
    // deleted contact left it.
    if (selectionLost)
        vp::NotificationCenter::defaultCenter().postNotification(
            QString::fromLatin1(KTCMDocumentAddressSelectionChangedNotification), &m_book);
}

void KTCMBookViewState::postArrangedChanged(const QVariantMap &userInfo)
{
    m_arrangedCache.reset();
    vp::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(KTCMDocumentArrangedContactsChangedNotification), &m_book, userInfo);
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
        const ContactXML *r = m_book.root();
        const int baseYear = r ? r->nowYear().toInt() : 0;
        const vp::Predicate p = KTCMGroupListUtil::predicateForGroup(selectedGroup(), m_filter, baseYear);
        // A search over greeting entries sees every contact's entries, empty
        // ones included.
        if (!p.isNull())
            KTCMHistoryDataManager::makeGreetingItemsForQuery(m_book.managedObjectContext(), p.predicateFormat());
        QList<ContactXMLItem *> out;
        // Every contact (the whole book's group, no search): nothing to
        // evaluate, which a big book's window asks after every change.
        if (p.kind() == vp::Predicate::Kind::True)
            out = contacts();
        else
            for (ContactXMLItem *c : contacts())
                if (p.evaluate(QVariant::fromValue(static_cast<vp::ManagedObject *>(c))))
                    out << c;
        if (m_book.isLoadingContacts())
            return out;
        m_arrangedCache = out;
    }
    return *m_arrangedCache;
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
    if (division == KTCMGroupListUtil::Duplicates)
        KTCMDuplicateFinder::findDuplicates(contacts());
    postArrangedChanged();
    keepSelectionOfArranged();
    if (notify)
        center.postNotification(QString::fromLatin1(KTCMEndSearchNotification), &m_book);
}

void KTCMBookViewState::findDuplicates()
{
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
