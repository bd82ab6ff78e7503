// The in-memory store: the same contract as the desktop's address book, with
// modification dates from the injectable clock.
#include "Platform/Contacts/ContactsStore.h"
#include "Platform/Foundation/Clock.h"

#include <QUuid>

namespace vp::contacts {
namespace {

// Gives an uppercase UUID without braces, 36 characters long; people and groups both take their
// ids from here.
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Records live in two lists and are looked up by id with a linear scan. The changing methods check
// the ids first, so a refused call leaves the lists as they were.
class MemoryContactsStore final : public ContactsStore {
public:
    Result<QList<Person>> people() const override { return m_people; }

    std::optional<Person> personForUniqueId(const QString &uniqueId) const override
    {
        int i = indexOf(uniqueId);
        if (i < 0)
            return std::nullopt;
        return m_people.at(i);
    }

    // The stored id is checked at each read because removePerson leaves m_me alone: once that
    // person is gone, the answer is an empty string.
    QString meUniqueId() const override { return indexOf(m_me) >= 0 ? m_me : QString(); }
    Result<QList<Group>> groups() const override { return m_groups; }

    bool setMeUniqueId(const QString &uniqueId, Error *error) override
    {
        // An empty id passes and clears the setting; an unknown one is refused and the previous
        // choice stays.
        if (!uniqueId.isEmpty() && indexOf(uniqueId) < 0)
            return noSuchRecord(uniqueId, error);
        m_me = uniqueId;
        return true;
    }

    bool addPerson(Person &person, Error *) override
    {
        // An id the caller had set is replaced. The id, date and entry identifiers go into the
        // caller's object before the append, so the stored copy and the caller's agree.
        person.uniqueId = newId();
        person.modificationDate = Clock::now();
        person.stampEntryIdentifiers();
        m_people.append(person);
        return true;
    }

    bool changePerson(Person &person, Error *error) override
    {
        int i = indexOf(person.uniqueId);
        if (i < 0)
            return noSuchRecord(person.uniqueId, error);
        person.modificationDate = Clock::now();
        person.stampEntryIdentifiers();
        m_people[i] = person;
        return true;
    }

    bool removePerson(const QString &uniqueId, Error *error) override
    {
        int i = indexOf(uniqueId);
        if (i < 0)
            return noSuchRecord(uniqueId, error);
        m_people.removeAt(i);
        // Groups refer to people by id, so the id is taken out of each group too; otherwise a
        // group would list a member that no longer exists.
        for (Group &g : m_groups)
            g.memberIds.removeAll(uniqueId);
        return true;
    }

    QString addGroup(const QString &name, Error *) override
    {
        m_groups.append({newId(), name, {}});
        return m_groups.last().uniqueId;
    }

    bool addMember(const QString &groupId, const QString &personId, Error *error) override
    {
        Group *g = group(groupId);
        if (!g)
            return noSuchRecord(groupId, error);
        if (indexOf(personId) < 0)
            return noSuchRecord(personId, error);
        // Adding a member twice succeeds and leaves one entry.
        if (!g->memberIds.contains(personId))
            g->memberIds.append(personId);
        return true;
    }

    bool removeMember(const QString &groupId, const QString &personId, Error *error) override
    {
        Group *g = group(groupId);
        if (!g)
            return noSuchRecord(groupId, error);
        // A person who is not in the group is no error; only an unknown group fails.
        g->memberIds.removeAll(personId);
        return true;
    }

    bool save(Error *) override { return true; }


private:
    int indexOf(const QString &id) const
    {
        // An empty id matches nobody, which lets meUniqueId work while no one has been chosen.
        if (id.isEmpty())
            return -1;
        for (int i = 0; i < m_people.size(); ++i)
            if (m_people.at(i).uniqueId == id)
                return i;
        return -1;
    }

    // The pointer leads into m_groups, so use it before the list is changed again. An unknown id
    // gives null.
    Group *group(const QString &id)
    {
        for (Group &g : m_groups)
            if (g.uniqueId == id)
                return &g;
        return nullptr;
    }

    static bool noSuchRecord(const QString &id, Error *error)
    {
        return setError(error, Error(ContactsErrorDomain, ContactsNoSuchRecord,
                                     QStringLiteral("連絡先 %1 が見つかりません。").arg(id)));
    }

    QList<Person> m_people;
    QList<Group> m_groups;
    QString m_me;
};

} // namespace

std::unique_ptr<ContactsStore> makeMemoryContactsStore()
{
    return std::make_unique<MemoryContactsStore>();
}

} // namespace vp::contacts
