// The joint names of a sync item: the contact's twenty joint-name slots and
// the person's related names merged by name into the item's result, written
// back to both sides, and the pairs of slot and related name kept for the
// next run. Owned by the item, which it reads and writes.
#pragma once

#include "Classes/KTSync/KTSyncItemMasters.h"

#include "Platform/Contacts/ContactsPerson.h"

#include <QList>

class KTSyncItem;
class SyncMultiValueIds;

class KTSyncItemJointNameSync {
public:
    explicit KTSyncItemJointNameSync(KTSyncItem &item) : m_item(item) {}
    KTSyncItemJointNameSync(const KTSyncItemJointNameSync &) = delete;
    KTSyncItemJointNameSync &operator=(const KTSyncItemJointNameSync &) = delete;

    void prepareSyncJointName();
    void syncJointName();
    // Derives this run's joint-name pairs from the ids and stores them in the result.
    void saveJointNameSyncPairsWithIdStore(SyncMultiValueIds *ids);
    // Which related name became which joint-name slot in the last rebuild.
    const QList<KTSyncElement> &jointNameSyncInfo() const { return m_jointNameSyncInfo; }
    void setJointNameSyncInfo(const QList<KTSyncElement> &info) { m_jointNameSyncInfo = info; }

private:
    void prepareSyncJointNameUsingLastResultWithAddressBookValue(const vp::contacts::MultiValue &values);

    KTSyncItem &m_item;
    QList<KTSyncElement> m_jointNameSyncInfo;
};
