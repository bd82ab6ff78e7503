/*
 * Groups form one sidebar order in which a group's groupID is its position, and each membership
 * holds both a link to its group and a copy of that number. Placing, moving or deleting a group
 * renumbers the list from 0 and then refreshes the copies through the links. That second step
 * matters because predicateForGroup and contactBelongsToGroup match by number. No list is cached:
 * methods fetch the groups again, sorted by groupID, so a number must be set before a later fetch
 * can rely on the order. The two convert methods bring older layouts into this order.
 */
#include "KTCMGroupListUtil.h"

#include "ContactXMLItem.h"
#include "GroupAndListItem.h"
#include "KTCMFetch.h"

#include "Classes/SearchCore/KTCMPredicUtil.h"
#include "Classes/SearchCore/KTCMPredicate.h"
#include "Platform/Foundation/Bundle.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// A new membership of the contact in the group.
void addMembership(ContactXMLItem *contact, GroupInfItem *group)
{
    auto *m = contact->managedObjectContext()->insertNewObject<GroupAndListItem>(GroupAndListItem::entityName());
    if (!m)
        return;
    // Number and link must agree: the number is what predicates match, the link is what
    // updateGroupAndListItems follows to correct the number after a renumbering.
    m->setGroupIDValue(qint32(group->groupIDValue()));
    m->setGroupInfo(group);
    contact->addGroupAndListItemsObject(m);
}

QString loc(const QString &key)
{
    return vp::localizedString(key);
}

void setIfChanged(GroupInfItem *g, quint32 id)
{
    // Writes only a number that differs, so renumbering leaves groups that kept their place
    // untouched.
    if (g->groupIDValue() != id)
        g->setGroupIDValue(id);
}

GroupInfItem *insertGroup(vp::ManagedObjectContext *moc, const QString &name, const QString &type, int typeID,
                          int subTypeID)
{
    // The new group gets no number here. The caller must set one, directly or through renumber,
    // before the sidebar order means anything for it.
    auto *g = moc->insertNewObject<GroupInfItem>(GroupInfItem::entityName());
    if (!g)
        return nullptr;
    g->setGroupName(name);
    g->setGroupType(type);
    g->setGroupTypeIDValue(typeID);
    g->setGroupSubTypeIDValue(subTypeID);
    return g;
}

// Where a new group of a kind goes in the sidebar order.
qsizetype insertionIndex(const QList<GroupInfItem *> &list, int typeID)
{
    auto lastOf = [&](int kind) -> qsizetype {
        for (qsizetype i = list.size() - 1; i >= 0; --i)
            if (list[i]->groupTypeIDValue() == kind)
                return i;
        // With -1 for a missing kind, the "+ 1" below gives index 0 when no group of the wanted
        // kinds exists.
        return -1;
    };
    if (typeID == GroupInfItem::Folder) {
        const qsizetype f = lastOf(GroupInfItem::Folder);
        // Folders stay together: a new one follows the last. The first folder goes to index 1, so
        // with three system groups and nothing else it lands between the first and the second of
        // them.
        return f >= 0 ? f + 1 : (list.isEmpty() ? 0 : 1);
    }
    // Other kinds follow the last system group, tags also the last tag, and smart groups also the
    // last smart group. With system groups at 0 to 2, tags at 3 and 4 and a smart group at 5, a
    // new tag goes to 5 and a new smart group to 6.
    qsizetype at = lastOf(GroupInfItem::System);
    if (typeID == GroupInfItem::Tag || typeID == GroupInfItem::Smart)
        at = std::max(at, lastOf(GroupInfItem::Tag));
    if (typeID == GroupInfItem::Smart)
        at = std::max(at, lastOf(GroupInfItem::Smart));
    return at + 1;
}

void renumber(const QList<GroupInfItem *> &ordered)
{
    for (qsizetype i = 0; i < ordered.size(); ++i)
        setIfChanged(ordered[i], quint32(i));
}

GroupInfItem *addAtSidebarPlace(vp::ManagedObjectContext *moc, GroupInfItem *g)
{
    QList<GroupInfItem *> list = KTCMGroupListUtil::groups(moc);
    // The group is already inserted in the context, so the fetch may return it. Left in, it could
    // count as the last of its own kind and stand in the list twice.
    list.removeAll(g);
    list.insert(insertionIndex(list, g->groupTypeIDValue()), g);
    renumber(list);
    // The groups behind the new one have moved up by one, so the numbers held by their memberships
    // are now stale.
    KTCMGroupListUtil::updateGroupAndListItems(moc);
    return g;
}

} // namespace

QList<GroupInfItem *> KTCMGroupListUtil::groups(vp::ManagedObjectContext *moc)
{
    // The order by groupID is the sidebar order, which the index arithmetic in the other methods
    // depends on. A fetch without a result looks the same to callers as a book without groups.
    auto all = KTCMFetch::fetchAll<GroupInfItem>(moc, 0, QStringLiteral("groupID"));
    return all.value_or(QList<GroupInfItem *>());
}

QList<GroupInfItem *> KTCMGroupListUtil::groupsOfTypeID(int typeID, vp::ManagedObjectContext *moc)
{
    QList<GroupInfItem *> out;
    for (GroupInfItem *g : groups(moc))
        if (g->groupTypeIDValue() == typeID)
            out << g;
    return out;
}

KTCMGroupListUtil::Counts KTCMGroupListUtil::getEachGroupNum(vp::ManagedObjectContext *moc)
{
    Counts c;
    for (GroupInfItem *g : groups(moc))
        switch (g->groupTypeIDValue()) {
        case GroupInfItem::System: ++c.sys; break;
        case GroupInfItem::Tag: ++c.user; break;
        case GroupInfItem::Smart: ++c.smart; break;
        case GroupInfItem::Search: ++c.search; break;
        case GroupInfItem::Folder: ++c.folder; break;
        default: break;
        }
    return c;
}

GroupInfItem *KTCMGroupListUtil::findGroupInfItemByID(qint64 groupID, vp::ManagedObjectContext *moc)
{
    for (GroupInfItem *g : groups(moc))
        if (qint64(g->groupIDValue()) == groupID)
            return g;
    return nullptr;
}

int KTCMGroupListUtil::divisionOfSystemGroup(const GroupInfItem *group)
{
    return group ? group->systemDivision() : -1;
}

QString KTCMGroupListUtil::shownGroupName(const GroupInfItem *group)
{
    if (!group)
        return {};
    if (group->groupTypeIDValue() == GroupInfItem::System) {
        // A system group is shown by its division, whatever name is stored in the book. A division
        // outside the range falls through to the stored name.
        if (const int division = divisionOfSystemGroup(group); division >= AllContacts && division <= Duplicates)
            return loc(QStringLiteral("SysGroup%1").arg(division));
    }
    // Books written by other tools may store the key instead of its text.
    static const QRegularExpression groupKey(QStringLiteral(
        "^(SysGroup[0-9]|SysGroupAllVarnoData|DefaultSmartGroup[0-9]|DefaultSmartGroupUnprinted|"
        "OldDefaultSmartGroup1|OldDefaurlSmartGroup0|NewUserGroup|NewFolderGroup|NewSmartGroup|NewSearchGroup)$"));
    // Only a name that is a key as a whole is replaced: "NewUserGroup" is, "NewUserGroup 2" is
    // shown as stored. A key with an empty translation is shown as stored too.
    const QString name = group->groupName();
    if (groupKey.match(name).hasMatch()) {
        const QString text = loc(name);
        if (!text.isEmpty())
            return text;
    }
    return name;
}

GroupInfItem *KTCMGroupListUtil::systemGroupForDivision(int division, vp::ManagedObjectContext *moc)
{
    if (division < AllContacts || division > Duplicates)
        return nullptr;
    const QList<GroupInfItem *> sys = groupsOfTypeID(GroupInfItem::System, moc);
    // The division is used as an index among the system groups in sidebar order, so their order
    // relative to each other must not change. A book with fewer system groups gives null for the
    // later divisions.
    return division < sys.size() ? sys[division] : nullptr;
}

qint64 KTCMGroupListUtil::systemGroupIDForDivision(int division, vp::ManagedObjectContext *moc)
{
    GroupInfItem *g = systemGroupForDivision(division, moc);
    return g ? qint64(g->groupIDValue()) : -1;
}

bool KTCMGroupListUtil::isDistinctGroup(const GroupInfItem *group)
{
    // These are the groups that exclude one another for a contact: putting it in one takes it out
    // of the folder it was in.
    return group && (group->groupTypeIDValue() == GroupInfItem::Folder || divisionOfSystemGroup(group) == Unclassified);
}

bool KTCMGroupListUtil::canAssignContactsToGroup(const GroupInfItem *group)
{
    // The other kinds take no contacts by hand, because predicateForGroup works out what they show
    // without looking at memberships.
    return group && (group->groupTypeIDValue() == GroupInfItem::Tag || isDistinctGroup(group));
}

void KTCMGroupListUtil::makeDefaultSysGroup(vp::ManagedObjectContext *moc)
{
    // The numbers 0 to 2 are set without moving groups that already have them, so a caller with
    // other groups in the book must renumber afterwards.
    for (int i = 0; i < 3; ++i)
        if (GroupInfItem *g = insertGroup(moc, loc(QStringLiteral("SysGroup%1").arg(i)), QStringLiteral("sys"),
                                          GroupInfItem::System, 0))
            g->setGroupIDValue(quint32(i));
}

void KTCMGroupListUtil::makeDefaultSmartGroup(vp::ManagedObjectContext *moc)
{
    // Counted once, before any smart group is made, so that the start of the numbering stays fixed
    // during the loop. With 3 system groups, 1 folder and 2 tags the nine groups get 6 to 14.
    // Existing smart and search groups are not in the sum, so the method suits a book that has
    // none yet.
    const Counts c = getEachGroupNum(moc);
    for (int i = 0; i < 9; ++i) {
        GroupInfItem *g = insertGroup(moc, loc(QStringLiteral("DefaultSmartGroup%1").arg(i)), QStringLiteral("smart"),
                                      GroupInfItem::Smart, 0);
        if (!g)
            continue;
        g->setGroupIDValue(quint32(c.sys + c.folder + c.user + i));
        if (auto rules = KTCMPredicUtil::defaultSmartGroupPredicate(i))
            g->setGroupPredicate(rules->toVariant());
    }
}

QString KTCMGroupListUtil::uniqueNewGroupName(int typeID, vp::ManagedObjectContext *moc)
{
    QString base;
    if (typeID == GroupInfItem::Tag)
        base = loc(QStringLiteral("NewUserGroup"));
    else if (typeID == GroupInfItem::Folder)
        base = loc(QStringLiteral("NewFolderGroup"));
    else if (typeID == GroupInfItem::Smart)
        base = loc(QStringLiteral("NewSmartGroup"));
    // Only names of the same kind count as taken, so a folder and a tag may both have the same
    // name.
    QSet<QString> taken;
    for (GroupInfItem *g : groupsOfTypeID(typeID, moc))
        if (g->groupName().startsWith(base))
            taken.insert(g->groupName());
    if (!taken.contains(base))
        return base;
    // The lowest free number is used: with "A" and "A 3" taken the result is "A 2". The loop ends
    // because the taken names are finite.
    for (quint64 n = 2;; ++n) {
        const QString name = QStringLiteral("%1 %2").arg(base).arg(n);
        if (!taken.contains(name))
            return name;
    }
}

bool KTCMGroupListUtil::isUniqueName(const QString &name, const GroupInfItem *group, vp::ManagedObjectContext *moc)
{
    // The group must not be null. It is skipped by identity, so keeping its own name is allowed.
    // The comparison is exact, including case, and stays within its kind.
    for (GroupInfItem *g : groupsOfTypeID(group->groupTypeIDValue(), moc))
        if (g != group && g->groupName() == name)
            return false;
    return true;
}

GroupInfItem *KTCMGroupListUtil::newUserGroup(vp::ManagedObjectContext *moc)
{
    GroupInfItem *g = insertGroup(moc, uniqueNewGroupName(GroupInfItem::Tag, moc), QStringLiteral("user"),
                                  GroupInfItem::Tag, 10);
    return g ? addAtSidebarPlace(moc, g) : nullptr;
}

QList<GroupInfItem *> KTCMGroupListUtil::newUserGroups(const QStringList &names, vp::ManagedObjectContext *moc)
{
    QList<GroupInfItem *> made;
    if (names.isEmpty())
        return made;
    // Fetched before the new tags are inserted, so the list holds none of them and the index
    // worked out from it stays right. The names are used as given, without a check for duplicates.
    QList<GroupInfItem *> list = groups(moc);
    // Each new tag would go after the last tag: all of them go there in order.
    const qsizetype at = insertionIndex(list, GroupInfItem::Tag);
    made.reserve(names.size());
    for (const QString &name : names)
        if (GroupInfItem *g = insertGroup(moc, name, QStringLiteral("user"), GroupInfItem::Tag, 10))
            made << g;
    // Opens the gap in one step, sized by the tags really made, and fills it at once. Renumbering
    // and the membership pass then run once for the whole batch instead of once per tag. No null
    // may remain when renumber runs.
    list.insert(at, made.size(), nullptr);
    std::copy(made.cbegin(), made.cend(), list.begin() + at);
    renumber(list);
    updateGroupAndListItems(moc);
    return made;
}

GroupInfItem *KTCMGroupListUtil::newSmartGroup(vp::ManagedObjectContext *moc, const KTCMPredicate &ruleSet)
{
    GroupInfItem *g = insertGroup(moc, uniqueNewGroupName(GroupInfItem::Smart, moc), QStringLiteral("smart"),
                                  GroupInfItem::Smart, 10);
    if (!g)
        return nullptr;
    g->setGroupPredicate(ruleSet.toVariant());
    return addAtSidebarPlace(moc, g);
}

GroupInfItem *KTCMGroupListUtil::newFolderGroup(vp::ManagedObjectContext *moc)
{
    GroupInfItem *g = insertGroup(moc, uniqueNewGroupName(GroupInfItem::Folder, moc), QStringLiteral("folder"),
                                  GroupInfItem::Folder, 10);
    return g ? addAtSidebarPlace(moc, g) : nullptr;
}

void KTCMGroupListUtil::moveGroupFrom(int from, int to, vp::ManagedObjectContext *moc)
{
    QList<GroupInfItem *> list = groups(moc);
    if (from == to || from < 0 || from >= list.size() || to < 0)
        return;
    GroupInfItem *g = list.takeAt(from);
    // The target is the gap in the list as it was before the removal, so moving down loses one. In
    // A B C D, from 0 to 2 gives B A C D, and from 3 to 1 gives A D B C. A target past the end
    // appends.
    const qsizetype target = from < to ? to - 1 : to;
    if (target >= list.size())
        list.append(g);
    else
        list.insert(target, g);
    renumber(list);
    updateGroupAndListItems(moc);
}

void KTCMGroupListUtil::renumberGroups(vp::ManagedObjectContext *moc)
{
    // Closes gaps while keeping the order: the numbers 0, 1, 3 become 0, 1, 2.
    renumber(groups(moc));
    updateGroupAndListItems(moc);
}

void KTCMGroupListUtil::updateGroupAndListItems(vp::ManagedObjectContext *moc)
{
    // Walks every membership in the book, so it is best run once after a batch of changes. A
    // membership without a linked group keeps its number, as there is nothing to correct it from.
    for (vp::ManagedObject *o : moc->fetch(GroupAndListItem::entityName())) {
        auto *m = static_cast<GroupAndListItem *>(o);
        if (GroupInfItem *g = m->groupInfo(); g && m->groupIDValue() != qint32(g->groupIDValue()))
            m->setGroupIDValue(qint32(g->groupIDValue()));
    }
}

void KTCMGroupListUtil::assignContactToGroup(ContactXMLItem *contact, GroupInfItem *group)
{
    // A contact already in the group is left alone, which keeps it to one membership per group.
    if (!contact || !canAssignContactsToGroup(group) || contactBelongsToGroup(contact, group))
        return;
    vp::ManagedObjectContext *moc = contact->managedObjectContext();
    // Past the check above, a group that is no tag is either a folder or the unclassified group.
    // Tags of the contact are untouched by the move.
    if (group->groupTypeIDValue() != GroupInfItem::Tag) {
        // A contact is in at most one folder; being in none is being unclassified.
        for (GroupAndListItem *m : contact->groupAndListItems())
            if (m->groupInfo() && m->groupInfo()->groupTypeIDValue() == GroupInfItem::Folder) {
                // Unlinked before it is deleted, so that the contact is not left holding a deleted
                // membership.
                contact->removeGroupAndListItemsObject(m);
                moc->deleteObject(m);
            }
        // Being unclassified is not stored as a membership, so leaving the folder is the whole
        // change.
        if (divisionOfSystemGroup(group) == Unclassified)
            return;
    }
    addMembership(contact, group);
}

void KTCMGroupListUtil::assignContactsToNewTag(const QList<ContactXMLItem *> &contacts, GroupInfItem *tag)
{
    if (!tag || tag->groupTypeIDValue() != GroupInfItem::Tag)
        return;
    // Stands in for the search through each contact's memberships that assignContactToGroup makes.
    // It catches repeats within the list only, so the tag must have no members yet. For the
    // contacts a, b, a it makes two memberships.
    QSet<const ContactXMLItem *> added;
    added.reserve(contacts.size());
    for (ContactXMLItem *c : contacts)
        if (c && !added.contains(c)) {
            added.insert(c);
            addMembership(c, tag);
        }
}

void KTCMGroupListUtil::removeContactFromGroup(ContactXMLItem *contact, GroupInfItem *group)
{
    if (!contact || !group)
        return;
    // Goes on after a match, so that repeated memberships of the same group all go. Matching is by
    // link here, not by number.
    for (GroupAndListItem *m : contact->groupAndListItems())
        if (m->groupInfo() == group) {
            contact->removeGroupAndListItemsObject(m);
            contact->managedObjectContext()->deleteObject(m);
        }
}

bool KTCMGroupListUtil::contactBelongsToGroup(const ContactXMLItem *contact, const GroupInfItem *group)
{
    if (!contact || !group)
        return false;
    // Compares numbers, so the answer is right only while the copies are current. After a
    // renumbering without updateGroupAndListItems, a contact could seem to be in a neighbouring
    // group.
    for (GroupAndListItem *m : contact->groupAndListItems())
        if (m->groupIDValue() == qint32(group->groupIDValue()))
            return true;
    return false;
}

GroupInfItem *KTCMGroupListUtil::folderForContact(const ContactXMLItem *contact)
{
    if (!contact)
        return nullptr;
    for (GroupAndListItem *m : contact->groupAndListItems())
        if (m->groupInfo() && m->groupInfo()->groupTypeIDValue() == GroupInfItem::Folder)
            return m->groupInfo();
    return nullptr;
}

QSet<GroupInfItem *> KTCMGroupListUtil::uniqueFoldersForContacts(const QList<ContactXMLItem *> &contacts)
{
    QSet<GroupInfItem *> out;
    // A contact in no folder puts a null in the set, and callers must expect it. One contact in a
    // folder and one in none therefore give two entries.
    for (ContactXMLItem *c : contacts)
        out.insert(folderForContact(c));
    return out;
}

bool KTCMGroupListUtil::contactsAreInSingleFolder(const QList<ContactXMLItem *> &contacts)
{
    // Contacts that are all in no folder also count as being together, since the set then holds
    // just the null. An empty list gives false.
    return uniqueFoldersForContacts(contacts).size() == 1;
}

GroupInfItem *KTCMGroupListUtil::folderWithName(const QString &name, vp::ManagedObjectContext *moc)
{
    // The unclassified group is tried first and wins over a folder of the same name. Stored names
    // are compared, not the ones shownGroupName gives.
    GroupInfItem *unclassified = systemGroupForDivision(Unclassified, moc);
    if (unclassified && unclassified->groupName() == name)
        return unclassified;
    for (GroupInfItem *g : groupsOfTypeID(GroupInfItem::Folder, moc))
        if (g->groupName() == name)
            return g;
    return nullptr;
}

QList<GroupInfItem *> KTCMGroupListUtil::addTagsWithNames(const QStringList &names,
                                                          const QList<ContactXMLItem *> &contacts,
                                                          vp::ManagedObjectContext *moc)
{
    QList<GroupInfItem *> tags;
    for (const QString &name : names) {
        GroupInfItem *tag = nullptr;
        // The tags are fetched anew for each name, so that a tag made for an earlier name can be
        // found when that name comes again.
        for (GroupInfItem *g : groupsOfTypeID(GroupInfItem::Tag, moc))
            if (g->groupName() == name)
                tag = g; // the last of that name
        if (!tag) {
            tag = newUserGroup(moc);
            if (!tag)
                continue;
            // Replaces the placeholder name newUserGroup gave it, before the next name is looked
            // up.
            tag->setGroupName(name);
        }
        for (ContactXMLItem *c : contacts)
            assignContactToGroup(c, tag);
        tags << tag;
    }
    return tags;
}

QList<ContactXMLItem *> KTCMGroupListUtil::contactsInFolder(const GroupInfItem *folder)
{
    QList<ContactXMLItem *> out;
    if (!folder)
        return out;
    // Memberships without a contact, contacts already deleted and repeats are passed over, so the
    // size of the result is a true count of contacts.
    for (GroupAndListItem *m : folder->groupAndListItems())
        if (ContactXMLItem *c = m->contactXMLItem(); c && !c->isDeleted() && !out.contains(c))
            out << c;
    return out;
}

int KTCMGroupListUtil::deleteFolderWithContacts(GroupInfItem *folder, vp::ManagedObjectContext *moc)
{
    if (!folder || folder->groupTypeIDValue() != GroupInfItem::Folder)
        return 0;
    // Collected in full before anything is deleted, because the loop removes the memberships this
    // list is read from.
    const QList<ContactXMLItem *> contacts = contactsInFolder(folder);
    for (ContactXMLItem *c : contacts) {
        // Every membership of the contact goes, those of tags included, or they would outlive
        // their contact.
        for (GroupAndListItem *m : c->groupAndListItems()) {
            c->removeGroupAndListItemsObject(m);
            moc->deleteObject(m);
        }
        moc->deleteObject(c);
    }
    // Runs last: it clears memberships still linked to the folder, deletes it and renumbers the
    // remaining groups.
    deleteGroup(folder, moc);
    return int(contacts.size());
}

void KTCMGroupListUtil::deleteGroup(GroupInfItem *group, vp::ManagedObjectContext *moc)
{
    // System groups are kept because systemGroupForDivision finds them by their place among each
    // other.
    if (!group || group->groupTypeIDValue() == GroupInfItem::System)
        return;
    for (GroupAndListItem *m : group->groupAndListItems()) {
        if (ContactXMLItem *c = m->contactXMLItem())
            c->removeGroupAndListItemsObject(m);
        moc->deleteObject(m);
    }
    moc->deleteObject(group);
    // Must follow the deletion, so that the groups behind it close up and their memberships get
    // the new numbers.
    renumberGroups(moc);
}

vp::Predicate KTCMGroupListUtil::predicateForGroup(GroupInfItem *group, const vp::Predicate &filter, int baseYear)
{
    auto narrowed = [&](const vp::Predicate &p) {
        return filter.isNull() ? p : vp::Predicate::andPredicate({p, filter});
    };
    // No group means no restriction by group: the whole book, or what the filter leaves of it.
    if (!group)
        return filter.isNull() ? vp::Predicate::truePredicate() : filter;
    switch (group->groupTypeIDValue()) {
    case GroupInfItem::System:
        switch (divisionOfSystemGroup(group)) {
        case Duplicates: return narrowed(vp::Predicate::format(QStringLiteral("duplicateName != nil")));
        case Unclassified: return narrowed(vp::Predicate::format(QStringLiteral("groupCount == 0")));
        default: return filter.isNull() ? vp::Predicate::truePredicate() : filter;
        }
    case GroupInfItem::Tag:
    case GroupInfItem::Folder:
        // Found by number rather than link, so a tag or folder shows the right contacts only while
        // its number and those of its memberships agree.
        return narrowed(vp::Predicate::format(QStringLiteral("ANY groupAndListItems.groupID == %@"),
                                              {qint64(group->groupIDValue())}));
    case GroupInfItem::Smart:
    case GroupInfItem::Search: {
        auto rules = KTCMPredicate::fromVariant(group->groupPredicate());
        // Rules that cannot be read show nothing, and the filter is not needed then. This differs
        // from readable rules that yield no query, which show everything.
        if (!rules)
            return vp::Predicate::falsePredicate();
        // No query (a rule set whose only rule is unused) shows every contact.
        const vp::Predicate query = rules->makePredicate({baseYear, {}});
        return narrowed(query.isNull() ? vp::Predicate::truePredicate() : query);
    }
    default:
        return vp::Predicate::falsePredicate();
    }
}

void KTCMGroupListUtil::convertFirstGroupLayout(vp::ManagedObjectContext *moc)
{
    QList<GroupInfItem *> list = groups(moc);
    bool old = false;
    // The type text "system" marks the old layout. The groups made below have "sys" instead, so a
    // second run finds nothing to convert and returns.
    for (GroupInfItem *g : list)
        old = old || g->groupType() == QLatin1String("system");
    if (!old)
        return;
    std::optional<QStringList> columns;
    std::optional<QList<vp::SortDescriptor>> sort;
    // Runs backwards so that removeAt does not shift the entries still to be visited.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        GroupInfItem *g = list[i];
        if (g->groupType() == QLatin1String("system")) {
            // The columns and sort order of the old group numbered 0 are kept aside, because the
            // group is deleted here and its replacement is made only later.
            if (g->groupIDValue() == 0) {
                columns = g->displayItemList();
                sort = g->sortDescriptors();
            }
            for (GroupAndListItem *m : g->groupAndListItems()) {
                if (ContactXMLItem *c = m->contactXMLItem())
                    c->removeGroupAndListItemsObject(m);
                moc->deleteObject(m);
            }
            moc->deleteObject(g);
            list.removeAt(i);
        } else if (g->groupType() == QLatin1String("user")) {
            g->setGroupType(QStringLiteral("user"));
            g->setGroupTypeIDValue(GroupInfItem::Tag);
            g->setGroupSubTypeIDValue(10);
        }
    }
    // Memberships of the tags find their group by its old number.
    for (vp::ManagedObject *o : moc->fetch(GroupAndListItem::entityName())) {
        // This must come before the renumbering, while the tags still have the numbers the
        // memberships know. Once linked, the memberships follow their tag to its new number.
        auto *m = static_cast<GroupAndListItem *>(o);
        if (m->isDeleted() || m->groupInfo())
            continue;
        for (GroupInfItem *g : list)
            if (qint32(g->groupIDValue()) == m->groupIDValue())
                m->setGroupInfo(g);
    }
    makeDefaultSysGroup(moc);
    QList<GroupInfItem *> ordered = groupsOfTypeID(GroupInfItem::System, moc);
    if (GroupInfItem *all = ordered.value(0)) {
        if (columns)
            all->setDisplayItemList(*columns);
        if (sort)
            all->setSortDescriptors(*sort);
    }
    // The remaining groups follow the system groups in their old order. Tags once numbered 2 and 3
    // become 3 and 4 behind the three new system groups.
    for (GroupInfItem *g : list)
        ordered << g;
    renumber(ordered);
    updateGroupAndListItems(moc);
    // Comes last because its numbers start from the count of groups then in the book.
    makeDefaultSmartGroup(moc);
}

void KTCMGroupListUtil::convertOneSystemGroupLayout(vp::ManagedObjectContext *moc)
{
    QList<GroupInfItem *> list = groups(moc);
    // Only a book with exactly one system group is converted, so a book that has the others
    // already is left as it is.
    if (groupsOfTypeID(GroupInfItem::System, moc).size() != 1)
        return;
    const qsizetype all = list.indexOf(groupsOfTypeID(GroupInfItem::System, moc).first());
    // The two missing groups go directly behind the existing one: with that at 0 they take 1 and
    // 2, and a tag at 1 moves to 3.
    for (int i = 1; i <= 2; ++i)
        if (GroupInfItem *g = insertGroup(moc, loc(QStringLiteral("SysGroup%1").arg(i)), QStringLiteral("sys"),
                                          GroupInfItem::System, 0))
            list.insert(all + i, g);
    // The list in hand is used and not a new fetch, because the inserted groups have no number yet
    // to be sorted by.
    renumber(list);
    updateGroupAndListItems(moc);
}

bool KTCMGroupListUtil::validateGroupRelations(vp::ManagedObjectContext *moc, QString *mismatch)
{
    for (vp::ManagedObject *o : moc->fetch(GroupAndListItem::entityName())) {
        auto *m = static_cast<GroupAndListItem *>(o);
        GroupInfItem *g = m->groupInfo();
        // A membership without a group fails as well as one with a stale number. The check changes
        // nothing and stops at the first mismatch, which is described only when the caller passes
        // a string for it.
        if (!g || m->groupIDValue() != qint32(g->groupIDValue())) {
            if (mismatch)
                *mismatch = QStringLiteral("!!!groupID mismatched between GroupInfItem:%1\n and GroupAndListItem:%2")
                                .arg(g ? g->groupName() : QStringLiteral("(none)"))
                                .arg(m->groupIDValue());
            return false;
        }
    }
    return true;
}
