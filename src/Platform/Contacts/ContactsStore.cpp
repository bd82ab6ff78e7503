// The value helpers of persons and multi-values, and the store operations that
// are built from the others.
#include "Platform/Contacts/ContactsStore.h"

#include <QSet>
#include <QUuid>

namespace vp::contacts {

// Implements the identifier handling of multi-values, the choice of a person's multi-value by
// kind, and the store queries that need only the virtual reads. Entries enter a MultiValue through
// add, which keeps a given identifier and makes an upper-case UUID for an empty one;
// stampEntryIdentifiers relies on that. The queries call people, groups or personForUniqueId
// afresh each time, keep no state, and hand a failed list read on as its error.
QString MultiValue::add(const QVariant &value, const QString &label, const QString &identifier)
{
    QString id = identifier.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() : identifier;
    m_entries.append({value, label, id});
    return id;
}

int MultiValue::indexForIdentifier(const QString &identifier) const
{
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).identifier == identifier)
            return i;
    return -1;
}

MultiValue &Person::multiValue(MultiValueKind kind)
{
    // Reuses the switch of the const overload; casting const away is allowed because this object
    // is not const here.
    return const_cast<MultiValue &>(std::as_const(*this).multiValue(kind));
}

const MultiValue &Person::multiValue(MultiValueKind kind) const
{
    switch (kind) {
    case MultiValueKind::Phone: return phones;
    case MultiValueKind::Email: return emails;
    case MultiValueKind::URL: return urls;
    case MultiValueKind::RelatedName: return relatedNames;
    case MultiValueKind::InstantMessage: return instantMessages;
    case MultiValueKind::SocialProfile: return socialProfiles;
    case MultiValueKind::Address: return addresses;
    }
    // Reached only by a value outside the enumerators; a new kind needs its own case above and a
    // place in AllMultiValueKinds.
    return phones;
}

void Person::stampEntryIdentifiers()
{
    for (MultiValueKind kind : AllMultiValueKinds) {
        MultiValue stamped;
        for (const MultiValueEntry &e : multiValue(kind).entries())
            stamped.add(e.value, e.label, e.identifier);
        // Entries keep their order and their existing identifiers, so stamping a second time
        // changes nothing.
        multiValue(kind) = stamped;
    }
}

QString Person::name() const
{
    // Last name "Yamada" and first name "Hanako" give "Yamada Hanako"; the space stays when either
    // is empty.
    return QStringLiteral("%1 %2").arg(lastName, firstName);
}

ContactsStore::~ContactsStore() = default;

std::optional<Person> ContactsStore::me() const
{
    const QString id = meUniqueId();
    if (id.isEmpty())
        return std::nullopt;
    return personForUniqueId(id);
}

Result<QList<Person>> ContactsStore::peopleInGroups(const QStringList &groupIds) const
{
    Result<QList<Person>> all = people();
    if (!all || groupIds.isEmpty())
        return all;
    Result<QList<Group>> gs = groups();
    if (!gs)
        return gs.error();
    // A set, so a person in two of the groups is still returned once; ids that match no group add
    // nothing.
    QSet<QString> members;
    for (const Group &g : gs.value())
        if (groupIds.contains(g.uniqueId))
            for (const QString &m : g.memberIds)
                members.insert(m);
    QList<Person> out;
    for (Person &p : all.value())
        if (members.contains(p.uniqueId))
            out.append(std::move(p));
    return out;
}

// Names must match exactly, and groups sharing a name are all returned. An empty list selects no
// group, unlike peopleInGroups, where it selects everyone.
Result<QList<Group>> ContactsStore::groupsByNames(const QStringList &names) const
{
    Result<QList<Group>> gs = groups();
    if (!gs)
        return gs;
    QList<Group> out;
    for (const Group &g : gs.value())
        if (names.contains(g.name))
            out.append(g);
    return out;
}

} // namespace vp::contacts
