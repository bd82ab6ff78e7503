// What a sync run does with its items: making them from a contact and a
// person, reading their sides, applying the update, remove and add buckets
// through the item's own operations, and writing the pair's id for items
// without change. Owned by the run, whose book and last error it uses.
#pragma once

#include "Classes/KTSync/KTSyncItemList.h"

#include "Platform/Contacts/ContactsStore.h"

#include <memory>
#include <optional>

class ContactXMLItem;
class KTABPerson;
class KTSyncAddressBook;

class KTSyncRunItems {
public:
    explicit KTSyncRunItems(KTSyncAddressBook &run) : m_run(run) {}
    KTSyncRunItems(const KTSyncRunItems &) = delete;
    KTSyncRunItems &operator=(const KTSyncRunItems &) = delete;

    static KTSyncItemPtr makeItem(ContactXMLItem *contact, const std::shared_ptr<KTABPerson> &person);
    static ContactXMLItem *itemContact(const KTSyncItemPtr &item);
    static bool itemHasPerson(const KTSyncItemPtr &item);
    static std::optional<vp::contacts::Person> itemPerson(const KTSyncItemPtr &item);

    void applyUpdate(const KTSyncItemPtr &item, vp::contacts::ContactsStore &store);
    void applyRemove(const KTSyncItemPtr &item, vp::contacts::ContactsStore &store);
    bool applyAdd(const KTSyncItemPtr &item, vp::contacts::ContactsStore &store);
    static void markUnchanged(const KTSyncItemPtr &item);

private:
    KTSyncAddressBook &m_run;
};
