// The four buckets of a sync run (add, update, without change, remove) that
// the run, the pairing step and the confirmation file items into. Items are
// shared; whoever files an item sets the sync type of its bucket.
#pragma once

#include "KTSyncItem.h"
#include "KTSyncItemMasters.h"

#include <QList>

#include <array>

#include <memory>

using KTSyncItemPtr = std::shared_ptr<KTSyncItem>;

class KTSyncItemList {
public:
    void addAddItem(const KTSyncItemPtr &item) { m_addItems.append(item); }
    void addUpdateItem(const KTSyncItemPtr &item) { m_updateItems.append(item); }
    void addWithoutChangeItems(const KTSyncItemPtr &item) { m_withoutChangeItems.append(item); }
    void addRemoveItem(const KTSyncItemPtr &item) { m_removeItems.append(item); }
    // Take every occurrence of the item (by identity) out of that bucket.
    void removeAddItem(const KTSyncItemPtr &item) { m_addItems.removeAll(item); }
    void removeUpdateItem(const KTSyncItemPtr &item) { m_updateItems.removeAll(item); }
    void removeWithoutChangeItems(const KTSyncItemPtr &item) { m_withoutChangeItems.removeAll(item); }
    void removeRemoveItem(const KTSyncItemPtr &item) { m_removeItems.removeAll(item); }
    void removeAllItems();
    // Each bucket in ascending plain order of the items' confirmation readings.
    void sortAllItems();

    const QList<KTSyncItemPtr> &addItems() const { return m_addItems; }
    const QList<KTSyncItemPtr> &updateItems() const { return m_updateItems; }
    const QList<KTSyncItemPtr> &withoutChangeItems() const { return m_withoutChangeItems; }
    const QList<KTSyncItemPtr> &removeItems() const { return m_removeItems; }

private:
    QList<KTSyncItemPtr> m_addItems;
    QList<KTSyncItemPtr> m_updateItems;
    QList<KTSyncItemPtr> m_withoutChangeItems;
    QList<KTSyncItemPtr> m_removeItems;
};
