// The memberships of the records a sync run created: a contact made from a
// person goes into the chosen folder and tags named like the person's groups
// in the desktop's address book, and a person made from a contact into the
// chosen desktop groups named like the contact's own groups. Names compare
// exactly; only the groups chosen for the run take part, and records the
// run only updated keep their memberships.
#include "KTSyncGroupMapping.h"
#include "KTSyncRunItems.h"

#include "Classes/KTSync/KTSyncAddressBook.h"

#include "Classes/ContactManager/Document/KTCMGroupListUtil.h"
#include "ContactXMLItem.h"
#include "GroupAndListItem.h"
#include "GroupInfItem.h"

namespace {

// Keeps the order of the input and passes over null entries, so callers can use the results
// without testing them.
QList<GroupInfItem *> ofType(const QList<GroupInfItem *> &groups, int typeID)
{
    QList<GroupInfItem *> out;
    for (GroupInfItem *g : groups)
        if (g && g->groupTypeIDValue() == typeID)
            out << g;
    return out;
}

} // namespace

// The desktop groups are copied with their member ids, so applyToCreated works with the
// memberships as they were at this call. The own groups are kept as bare pointers and have to
// outlive their use here.
void KTSyncGroupMapping::setGroups(const QList<vp::contacts::Group> &addressBookGroups,
                                   const QList<GroupInfItem *> &varnoGroups)
{
    m_addressBookGroups = addressBookGroups;
    m_varnoGroups = varnoGroups;
}

// Needs setGroups first: with both lists empty, each of the three steps returns without doing
// anything. The person-to-groups lookup is built once and serves folders and tags alike.
void KTSyncGroupMapping::applyToCreated(const QList<KTSyncItemPtr> &createdContacts,
                                        const QList<KTSyncItemPtr> &createdPersons)
{
    const auto groupsOfPerson = addressBookPersonToGroupsDictFromGroups(m_addressBookGroups);
    applyVarnoFolders(createdContacts, m_varnoGroups, groupsOfPerson);
    applyVarnoTags(createdContacts, m_varnoGroups, groupsOfPerson);
    applyAddressBookGroups(createdPersons, m_addressBookGroups);
}

// Turns the groups' member lists around into person id to groups. With Family holding A and B, and
// Work holding B, the result is A: Family and B: Family, Work. A person in no group has no entry,
// and value() then gives an empty list.
QHash<QString, QList<vp::contacts::Group>> KTSyncGroupMapping::addressBookPersonToGroupsDictFromGroups(
    const QList<vp::contacts::Group> &groups)
{
    QHash<QString, QList<vp::contacts::Group>> out;
    for (const vp::contacts::Group &g : groups)
        for (const QString &member : g.memberIds)
            out[member] << g;
    return out;
}

void KTSyncGroupMapping::assignToGroup(ContactXMLItem *contact, GroupInfItem *group)
{
    // Tags and folders take contacts; a folder takes the contact out of its earlier one.
    KTCMGroupListUtil::assignContactToGroup(contact, group);
}

// Collects the chosen folders whose name equals that of one of the person's groups, in the order
// the folders were chosen. Null means that no folder fits or that the chooser returned none; the
// caller then leaves the contact where it is.
GroupInfItem *KTSyncGroupMapping::prv_targetFolder(ContactXMLItem *contact, const QList<GroupInfItem *> &varnoGroups,
                                                  const QList<vp::contacts::Group> &addressBookGroups)
{
    QList<GroupInfItem *> entries;
    for (GroupInfItem *folder : ofType(varnoGroups, GroupInfItem::Folder))
        for (const vp::contacts::Group &g : addressBookGroups)
            if (g.name == folder->groupName())
                entries << folder;
    if (entries.isEmpty())
        return nullptr;
    // Without a window to ask in, the first fitting folder is taken, so the order of the chosen
    // folders matters in silent runs.
    if (entries.size() == 1 || m_run.isSilent() || !m_run.ui())
        return entries.first();
    return m_run.ui()->chooseFolder(contact, entries);
}

void KTSyncGroupMapping::applyVarnoFolders(const QList<KTSyncItemPtr> &items, const QList<GroupInfItem *> &varnoGroups,
                                          const QHash<QString, QList<vp::contacts::Group>> &addressGroupInfo)
{
    const QList<GroupInfItem *> folders = ofType(varnoGroups, GroupInfItem::Folder);
    if (folders.isEmpty())
        return;
    for (const KTSyncItemPtr &item : items) {
        ContactXMLItem *contact = KTSyncRunItems::itemContact(item);
        const auto person = KTSyncRunItems::itemPerson(item);
        if (!contact)
            continue;
        // A single chosen folder takes every created contact, without comparing names and even
        // when the item has no person.
        if (folders.size() == 1) {
            assignToGroup(contact, folders.first());
            continue;
        }
        // With several folders the names decide, so a contact without a person gets an empty group
        // list and is not moved.
        const QList<vp::contacts::Group> groups = person ? addressGroupInfo.value(person->uniqueId) : QList<vp::contacts::Group>();
        if (GroupInfItem *folder = prv_targetFolder(contact, varnoGroups, groups))
            assignToGroup(contact, folder);
    }
}

void KTSyncGroupMapping::applyVarnoTags(const QList<KTSyncItemPtr> &items, const QList<GroupInfItem *> &varnoGroups,
                                       const QHash<QString, QList<vp::contacts::Group>> &addressGroupInfo)
{
    const QList<GroupInfItem *> tags = ofType(varnoGroups, GroupInfItem::Tag);
    if (tags.isEmpty())
        return;
    // As with folders, a single chosen tag goes to every created contact without comparing names.
    if (tags.size() == 1) {
        for (const KTSyncItemPtr &item : items)
            if (ContactXMLItem *contact = KTSyncRunItems::itemContact(item))
                assignToGroup(contact, tags.first());
        return;
    }
    // Unlike folders, tags add up: a person in the groups Family and Work gives the contact both
    // tags when both were chosen.
    for (GroupInfItem *tag : tags)
        for (const KTSyncItemPtr &item : items) {
            ContactXMLItem *contact = KTSyncRunItems::itemContact(item);
            const auto person = KTSyncRunItems::itemPerson(item);
            if (!contact || !person)
                continue;
            for (const vp::contacts::Group &g : addressGroupInfo.value(person->uniqueId))
                if (g.name == tag->groupName())
                    assignToGroup(contact, tag);
        }
}

void KTSyncGroupMapping::applyAddressBookGroups(const QList<KTSyncItemPtr> &items,
                                               const QList<vp::contacts::Group> &addressBookGroups)
{
    if (addressBookGroups.isEmpty() || !m_run.addressbook())
        return;
    auto join = [this](const vp::contacts::Group &g, const KTSyncItemPtr &item) {
        // Members are added by id, so a person whose id is still empty is passed over; created
        // persons need their ids before this step.
        if (const auto person = KTSyncRunItems::itemPerson(item); person && !person->uniqueId.isEmpty())
            m_run.addressbook()->addMember(g.uniqueId, person->uniqueId);
    };
    // A single chosen group takes every created person, even when the item has no contact whose
    // groups could be compared.
    if (addressBookGroups.size() == 1) {
        for (const KTSyncItemPtr &item : items)
            join(addressBookGroups.first(), item);
        return;
    }
    for (const vp::contacts::Group &g : addressBookGroups)
        for (const KTSyncItemPtr &item : items) {
            ContactXMLItem *contact = KTSyncRunItems::itemContact(item);
            if (!contact)
                continue;
            // Looks at all of the contact's own memberships, whatever their type and whether or
            // not they were chosen for the run; the name has to equal that of a chosen desktop
            // group.
            for (GroupAndListItem *m : contact->groupAndListItems())
                if (m->groupInfo() && m->groupInfo()->groupName() == g.name)
                    join(g, item);
        }
}
