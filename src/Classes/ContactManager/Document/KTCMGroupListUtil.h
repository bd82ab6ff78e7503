// Operations on the groups of one address book: finding the system groups,
// the default groups of a new book, new tags, smart groups and folders with
// unique names and dense numbers, moving groups, memberships, folders, the
// filter a group puts on the contact list, and deleting a folder's contacts.
//
// The groups of a book carry the numbers 0..n-1 in sidebar order: all
// contacts, the folders, unclassified, duplicates, the tags, the smart groups.
// System groups are found by a fixed identity, their rank among the system
// groups in number order (0 all contacts, 1 unclassified, 2 duplicates),
// never by their localised name. Every membership carries its group's number.
#pragma once

#include "GroupInfItem.h"

#include "Platform/Store/ManagedObjectContext.h"

#include <QList>
#include <QSet>
#include <QString>

class ContactXMLItem;
class GroupAndListItem;
class KTCMPredicate;

class KTCMGroupListUtil {
public:
    enum Division { AllContacts = 0, Unclassified = 1, Duplicates = 2 };

    // Every stored group, in number order (the sidebar order).
    static QList<GroupInfItem *> groups(vp::ManagedObjectContext *moc);
    static QList<GroupInfItem *> groupsOfTypeID(int typeID, vp::ManagedObjectContext *moc);
    struct Counts {
        int sys = 0, user = 0, smart = 0, search = 0, folder = 0;
    };
    static Counts getEachGroupNum(vp::ManagedObjectContext *moc);
    static GroupInfItem *findGroupInfItemByID(qint64 groupID, vp::ManagedObjectContext *moc);

    // System groups.
    static int divisionOfSystemGroup(const GroupInfItem *group);
    static GroupInfItem *systemGroupForDivision(int division, vp::ManagedObjectContext *moc);
    // The group's number, or -1 when there is no such group.
    static qint64 systemGroupIDForDivision(int division, vp::ManagedObjectContext *moc);
    static bool isDistinctGroup(const GroupInfItem *group);
    // The name a window shows: a system group's localised name by its
    // division, a stored name that is one of the string table's group keys
    // ("DefaultSmartGroupUnprinted", ...) as its text, any other as stored.
    static QString shownGroupName(const GroupInfItem *group);
    static bool canAssignContactsToGroup(const GroupInfItem *group);

    // Default groups of a new book: the three system groups, the nine smart groups.
    static void makeDefaultSysGroup(vp::ManagedObjectContext *moc);
    static void makeDefaultSmartGroup(vp::ManagedObjectContext *moc);

    // New groups (numbers as the sidebar order needs; later groups and their
    // memberships are renumbered).
    static GroupInfItem *newUserGroup(vp::ManagedObjectContext *moc);
    // New tags of these names, in this order, where newUserGroup one after
    // the other would put them; the sidebar is renumbered once for them all,
    // so that thousands of tags are added in one pass.
    static QList<GroupInfItem *> newUserGroups(const QStringList &names, vp::ManagedObjectContext *moc);
    static GroupInfItem *newSmartGroup(vp::ManagedObjectContext *moc, const KTCMPredicate &ruleSet);
    static GroupInfItem *newFolderGroup(vp::ManagedObjectContext *moc);
    static QString uniqueNewGroupName(int typeID, vp::ManagedObjectContext *moc);
    static bool isUniqueName(const QString &name, const GroupInfItem *group, vp::ManagedObjectContext *moc);

    // Moves the group at sidebar position `from` to `to` (positions as in
    // groups()); every group and membership takes its new number.
    static void moveGroupFrom(int from, int to, vp::ManagedObjectContext *moc);
    // Gives every group its position as number and every membership its group's number.
    static void renumberGroups(vp::ManagedObjectContext *moc);
    static void updateGroupAndListItems(vp::ManagedObjectContext *moc);

    // Memberships.
    static void assignContactToGroup(ContactXMLItem *contact, GroupInfItem *group);
    // The contacts (each once) into a tag made just now, as assignContactToGroup
    // one after the other would: none of them can belong to it yet, so their
    // memberships are not searched and a large import stays linear.
    static void assignContactsToNewTag(const QList<ContactXMLItem *> &contacts, GroupInfItem *tag);
    static void removeContactFromGroup(ContactXMLItem *contact, GroupInfItem *group);
    static bool contactBelongsToGroup(const ContactXMLItem *contact, const GroupInfItem *group);
    static GroupInfItem *folderForContact(const ContactXMLItem *contact);
    // The contacts' folders; a null entry stands for contacts in no folder.
    static QSet<GroupInfItem *> uniqueFoldersForContacts(const QList<ContactXMLItem *> &contacts);
    static bool contactsAreInSingleFolder(const QList<ContactXMLItem *> &contacts);
    static GroupInfItem *folderWithName(const QString &name, vp::ManagedObjectContext *moc);
    // Finds or creates a tag per name and puts every contact into it; returns the tags.
    static QList<GroupInfItem *> addTagsWithNames(const QStringList &names, const QList<ContactXMLItem *> &contacts,
                                                  vp::ManagedObjectContext *moc);

    // Deleting a folder: how many contacts go with it, and the deletion
    // (the folder's contacts with all their memberships, then the folder;
    // later numbers close the gap).
    static QList<ContactXMLItem *> contactsInFolder(const GroupInfItem *folder);
    static int deleteFolderWithContacts(GroupInfItem *folder, vp::ManagedObjectContext *moc);
    // Deletes a tag or smart group (memberships go with it; numbers close the gap).
    static void deleteGroup(GroupInfItem *group, vp::ManagedObjectContext *moc);

    // The filter a group puts on the contact list, narrowed by `filter` (null:
    // none); baseYear is the book's current year for greeting rules.
    static vp::Predicate predicateForGroup(GroupInfItem *group, const vp::Predicate &filter, int baseYear);

    // Books of the first group layout (system groups "system" numbered 0..7,
    // user groups from 8): the user groups become tags, memberships of the
    // old system groups go, the three system groups and the default smart
    // groups are made, and the old all-contacts columns and order move to
    // the new all-contacts group.
    static void convertFirstGroupLayout(vp::ManagedObjectContext *moc);
    // Books of the older layout with one system group get the unclassified and
    // duplicates groups after the all-contacts group; numbers follow.
    static void convertOneSystemGroupLayout(vp::ManagedObjectContext *moc);

    // Diagnostic: every membership carries its group's number.
    static bool validateGroupRelations(vp::ManagedObjectContext *moc, QString *mismatch = nullptr);
};
