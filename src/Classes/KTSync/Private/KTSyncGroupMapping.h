// The memberships of the records a sync run created (see the .cpp). Owned by
// the run, whose windows choose a folder when several fit.
#pragma once

#include "Classes/KTSync/KTSyncItemList.h"

#include "Platform/Contacts/ContactsStore.h"

#include <QHash>
#include <QList>
#include <QString>

class ContactXMLItem;
class GroupInfItem;
class KTSyncAddressBook;

class KTSyncGroupMapping {
public:
    explicit KTSyncGroupMapping(KTSyncAddressBook &run) : m_run(run) {}
    KTSyncGroupMapping(const KTSyncGroupMapping &) = delete;
    KTSyncGroupMapping &operator=(const KTSyncGroupMapping &) = delete;

    // The groups chosen for the run on either side.
    void setGroups(const QList<vp::contacts::Group> &addressBookGroups, const QList<GroupInfItem *> &varnoGroups);
    const QList<vp::contacts::Group> &addressBookGroups() const { return m_addressBookGroups; }
    const QList<GroupInfItem *> &varnoGroups() const { return m_varnoGroups; }
    // Puts the contacts and persons the run created into the chosen groups.
    void applyToCreated(const QList<KTSyncItemPtr> &createdContacts, const QList<KTSyncItemPtr> &createdPersons);

    static QHash<QString, QList<vp::contacts::Group>> addressBookPersonToGroupsDictFromGroups(
        const QList<vp::contacts::Group> &groups);
    void applyVarnoFolders(const QList<KTSyncItemPtr> &items, const QList<GroupInfItem *> &varnoGroups,
                           const QHash<QString, QList<vp::contacts::Group>> &addressGroupInfo);
    void applyVarnoTags(const QList<KTSyncItemPtr> &items, const QList<GroupInfItem *> &varnoGroups,
                        const QHash<QString, QList<vp::contacts::Group>> &addressGroupInfo);
    void applyAddressBookGroups(const QList<KTSyncItemPtr> &items, const QList<vp::contacts::Group> &addressBookGroups);

private:
    GroupInfItem *prv_targetFolder(ContactXMLItem *contact, const QList<GroupInfItem *> &varnoGroups,
                                   const QList<vp::contacts::Group> &addressBookGroups);
    static void assignToGroup(ContactXMLItem *contact, GroupInfItem *group);

    KTSyncAddressBook &m_run;
    QList<vp::contacts::Group> m_addressBookGroups;
    QList<GroupInfItem *> m_varnoGroups;
};
