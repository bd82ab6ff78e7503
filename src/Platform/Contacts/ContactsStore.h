// The desktop address book behind one interface: people, groups and their
// members, the owner card, and add, change, remove and save. A store belongs to
// the thread that made it (the main thread): work prepared elsewhere runs on
// the snapshots that people() and groups() return, never on the store.
#pragma once

#include "Platform/Contacts/ContactsPerson.h"
#include "Platform/Foundation/Error.h"

#include <memory>

namespace vp::contacts {

// Error domain of the stores; the text is under the localised description.
inline constexpr const char *ContactsErrorDomain = "VPContactsErrorDomain";
enum ContactsErrorCode : long {
    ContactsServiceUnavailable = 1, // the address-book service cannot be reached
    ContactsBookNotFound = 2,       // no such address book
    ContactsReadFailed = 3,
    ContactsWriteFailed = 4,
    ContactsNoSuchRecord = 5,
};

class ContactsStore {
public:
    virtual ~ContactsStore();

    // Every person, in the store's order, or why they cannot be read (never an
    // empty list for a failed read: a sync would take that for deletions).
    virtual Result<QList<Person>> people() const = 0;
    virtual std::optional<Person> personForUniqueId(const QString &uniqueId) const = 0;
    // The owner card's unique id; empty when the book has none.
    virtual QString meUniqueId() const = 0;
    virtual Result<QList<Group>> groups() const = 0;
    // Makes the person the owner card (empty: none).
    virtual bool setMeUniqueId(const QString &uniqueId, Error *error = nullptr) = 0;

    // Adds the person; on success its uniqueId, modificationDate and entry
    // identifiers are those the store gave.
    virtual bool addPerson(Person &person, Error *error = nullptr) = 0;
    // Replaces the stored person of the same uniqueId; fresh modification date.
    virtual bool changePerson(Person &person, Error *error = nullptr) = 0;
    virtual bool removePerson(const QString &uniqueId, Error *error = nullptr) = 0;
    // A new, empty group; its id on success, empty on failure.
    virtual QString addGroup(const QString &name, Error *error = nullptr) = 0;
    virtual bool addMember(const QString &groupId, const QString &personId, Error *error = nullptr) = 0;
    virtual bool removeMember(const QString &groupId, const QString &personId, Error *error = nullptr) = 0;
    // Makes every change durable. Both stores write through, so this reports
    // only what a write-back store would have left.
    virtual bool save(Error *error = nullptr) = 0;

    // Helpers over the operations above.
    std::optional<Person> me() const;
    // With no group ids every person; otherwise the members of the groups,
    // each person once, in the order of the store's people.
    Result<QList<Person>> peopleInGroups(const QStringList &groupIds) const;
    // The groups whose name is in the list.
    Result<QList<Group>> groupsByNames(const QStringList &names) const;
};

// A store that keeps everything in memory (tests, and a book without service).
std::unique_ptr<ContactsStore> makeMemoryContactsStore();

// The desktop's address book over Evolution Data Server: the user's default
// book, or the source whose uid (or display name) is given. Null with the error
// when the service or the book cannot be reached within timeoutSeconds.
std::unique_ptr<ContactsStore> openDesktopContactsStore(const QString &sourceUid, int timeoutSeconds,
                                                        Error *error);

} // namespace vp::contacts
