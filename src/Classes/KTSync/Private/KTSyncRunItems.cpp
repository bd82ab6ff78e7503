// Records the run creates or deletes in the book go through the book's
// context like the list's own commands.
#include "KTSyncRunItems.h"

#include "Classes/KTSync/KTSyncAddressBook.h"

#include "Classes/ContactManager/Document/KTCMAddressBook.h"
#include "Classes/ContactManager/Document/KTCMContactDefaults.h"
#include "ContactXMLItem.h"
#include "KTLog/KTLogLevel.h"

namespace {

// The book as the items see it when they create or delete contacts.
class BookForItems : public KTSyncItemDocument {
public:
    // The book is borrowed. The apply methods create this object on the stack for one call, so an
    // item must not hold on to it afterwards.
    explicit BookForItems(KTCMAddressBook *book) : m_book(book) {}

    ContactXMLItem *newRecord() override
    {
        vp::ManagedObjectContext *moc = m_book->managedObjectContext();
        // The count is taken before the new record exists: with five contacts in the book, 5 is
        // passed.
        return KTCMContactDefaults::newRecord(moc, int(m_book->contacts().size()));
    }

    void removeContact(ContactXMLItem *contact) override
    {
        // A null contact or one already deleted is passed over, so asking twice deletes once.
        if (contact && !contact->isDeleted())
            m_book->managedObjectContext()->deleteObject(contact);
    }

private:
    KTCMAddressBook *m_book;
};

void logFailure(const char *what, const vp::Error &error)
{
    KTLogError(QStringLiteral("Contacts sync: %1 failed: %2").arg(QLatin1String(what), error.localizedDescription()));
}

} // namespace

// The item gets its own copy of the person, so what the writers change there does not touch the
// KTABPerson. A null person becomes an empty optional.
KTSyncItemPtr KTSyncRunItems::makeItem(ContactXMLItem *contact, const KTABPersonPtr &person)
{
    auto item = std::make_shared<KTSyncItem>();
    item->setItemAbperson(contact, person ? std::optional<vp::contacts::Person>(person->person()) : std::nullopt);
    return item;
}

ContactXMLItem *KTSyncRunItems::itemContact(const KTSyncItemPtr &item)
{
    return item ? item->contactXMLItem() : nullptr;
}

bool KTSyncRunItems::itemHasPerson(const KTSyncItemPtr &item)
{
    return item && item->abPerson();
}

// Returns a copy, which stays valid when the item changes or goes away.
std::optional<vp::contacts::Person> KTSyncRunItems::itemPerson(const KTSyncItemPtr &item)
{
    if (!item || !item->abPerson())
        return std::nullopt;
    return *item->abPerson();
}

void KTSyncRunItems::applyUpdate(const KTSyncItemPtr &item, vp::contacts::ContactsStore &store)
{
    vp::Error error;
    if (!item->syncTargetItem(store, &error)) {
        logFailure("update", error);
        // The failure is not returned. It stays in the run's last error, where a later failure
        // replaces it.
        m_run.m_lastError = error;
    }
}

void KTSyncRunItems::applyRemove(const KTSyncItemPtr &item, vp::contacts::ContactsStore &store)
{
    BookForItems book(m_run.doc());
    vp::Error error;
    if (!item->removeTargetItem(store, book, &error)) {
        logFailure("remove", error);
        m_run.m_lastError = error;
    }
}

// Unlike update and remove, this one also tells the caller whether it worked. A success leaves an
// earlier error in place.
bool KTSyncRunItems::applyAdd(const KTSyncItemPtr &item, vp::contacts::ContactsStore &store)
{
    BookForItems book(m_run.doc());
    vp::Error error;
    if (!item->addTargetItem(store, book, &error)) {
        logFailure("add", error);
        m_run.m_lastError = error;
        return false;
    }
    return true;
}

// Writes no field values, only the link between the two records, and needs both of them for that.
void KTSyncRunItems::markUnchanged(const KTSyncItemPtr &item)
{
    ContactXMLItem *contact = item->contactXMLItem();
    const vp::contacts::Person *person = item->abPerson();
    if (!contact || !person)
        return;
    // The comparison avoids touching a contact whose id is already right.
    if (contact->abUniqueId() != person->uniqueId)
        contact->setAbUniqueId(person->uniqueId);
    // The result gets the id even when the contact already had it, as later runs look up last
    // results by unique id.
    if (const KTSyncResultPtr &r = item->syncResult())
        r->setAbUniqueId(person->uniqueId);
}
