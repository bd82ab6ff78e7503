// What an address book shows: its contacts in record order, the selected
// group and the extra filter, the contacts they leave (both lists kept until
// a change of the book's objects makes them stale), and the selected
// contacts. It follows the book's object context and posts the book's
// "arranged contacts changed" and "selection changed" notifications.
#pragma once

#include "Platform/Store/Predicate.h"

#include <QList>
#include <QVariantMap>

#include <memory>
#include <optional>

class ContactXMLItem;
class GroupInfItem;
class KTCMAddressBook;

namespace vp {
class EntityDescription;
class ManagedObjectContext;
}

class KTCMBookViewState {
public:
    explicit KTCMBookViewState(KTCMAddressBook &book) : m_book(book) {}

    // Follows (or stops following) the changes of the book's context.
    void observe(vp::ManagedObjectContext &context);
    void stopObserving(vp::ManagedObjectContext &context);

    QList<ContactXMLItem *> contacts() const;
    QList<ContactXMLItem *> arrangedContacts() const;
    // The contacts are read again at the next question (added, removed or renumbered).
    void forgetContacts()
    {
        m_contactsCache.reset();
        m_lastMatch.reset();
    }
    // The shown contacts are worked out again (unless shownKept: a change
    // the shown contacts' query does not read); observers are told.
    void postArrangedChanged(const QVariantMap &userInfo = {}, bool shownKept = false);
    // Whether the query of the shown contacts (the group's, the filter's)
    // may read a slot record (a phone, an e-mail address ...): then a change
    // of slot values alone may change the contacts shown.
    bool shownQueryReadsSlotRecords() const;
    // While held, a change still makes the lists stale, but its notice
    // waits: one notice (as for a change of everything) goes out when the
    // last hold ends. An import holds it over its turns under its sheet, so
    // the window follows the import once, at its end, not after each batch
    // of contacts (each would build the list over the whole book again).
    // The hold may outlive the book.
    std::shared_ptr<void> holdArrangedChanges();
    // Orders the lists again after record numbers were changed in place.
    void resort()
    {
        forgetContacts();
        postArrangedChanged();
    }

    // An extra filter of the shown contacts (search field, history filter); null: none.
    void setFilterPredicate(const vp::Predicate &filter);
    vp::Predicate filterPredicate() const { return m_filter; }

    // The number of the selected stored group (the search group aside).
    qint64 selectedGroupID() const { return m_selectedGroupID; }
    void setSelectedGroupID(qint64 groupID)
    {
        m_selectedGroupID = groupID;
        m_queryReadsSlots.reset();
    }
    GroupInfItem *selectedGroup() const;
    // Shows this group's contacts (the search group too).
    void selectGroup(GroupInfItem *group);

    // Marks the duplicates (the duplicates group's contacts).
    void findDuplicates();

    QList<ContactXMLItem *> selectedContacts() const { return m_selection; }
    void setSelectedContacts(const QList<ContactXMLItem *> &contacts);

private:
    void contextDidChange(const QVariantMap &info);
    const vp::EntityDescription *contactEntity() const;
    vp::Predicate shownQuery() const;
    void keepSelectionOfArranged();

    KTCMAddressBook &m_book;
    bool m_observing = false;
    qint64 m_selectedGroupID = 0;
    vp::Predicate m_filter;
    mutable std::optional<QList<ContactXMLItem *>> m_contactsCache;
    mutable std::optional<QList<ContactXMLItem *>> m_arrangedCache;
    mutable std::optional<bool> m_queryReadsSlots;
    // The contacts the last query kept, in record order, when it read only
    // the contacts' own values: a query that can only keep fewer (the next
    // key of a search) tests these alone. Kept while the book's objects
    // change in nothing such a query reads.
    struct LastMatch {
        vp::Predicate query;
        QList<ContactXMLItem *> contacts;
    };
    mutable std::optional<LastMatch> m_lastMatch;
    QList<ContactXMLItem *> m_selection;
    int m_holds = 0;
    bool m_changedWhileHeld = false;
    // What a hold's end checks: the state is still there.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};
