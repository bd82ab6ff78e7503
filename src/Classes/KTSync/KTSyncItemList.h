// The four buckets of a sync run (add, update, without change, remove) that
// the run, the pairing step and the confirmation file items into. Items are
// shared; whoever files an item sets the sync type of its bucket.
#pragma once

#include "KTSyncItem.h"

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

// One paired slot found while an item prepares its multi-value fields: the
// slot group (0 for joint names), the entry's position in the person's
// multi-value and the index of the own slot.
struct KTSyncElement {
    qint32 type = 0;
    qint64 addressBookIndex = 0;
    qint64 varnoIndex = 0;

    static KTSyncElement syncElementWithAddressBookIndexVarnoIndex(qint64 ab, qint64 varno) { return {0, ab, varno}; }
    // The text of {type, addressBookIndex, varnoIndex}.
    QString description() const;
};

// The winner of each of the 25 field groups of an item: 0 the book's value
// (the person is written), 1 the Contacts value (the contact is written), 2 no
// preference, treated like 1.
class KTSyncMasters {
public:
    enum Field : int {
        FirstName, FirstNamePronunciation, LastName, LastNamePronunciation, MiddleName,
        MiddleNamePronunciaion, HonorificName, NickName, FormerName, DateOfBirth,
        DefaultPrintTargetLocation, HomeAddress, OfficeAddress, EtcAddress, OrganizationName,
        DepartmentName, JobTitle, AppendixInf1, Image, JointName, Phone, URL, Email, IM, Social,
        FieldCount
    };

    KTSyncMasters() { setup(); }
    // Every flag back to 2.
    void setup() { m_flags.fill(2); }
    qint32 flag(Field field) const { return m_flags[size_t(field)]; }
    void setFlag(Field field, qint32 value) { m_flags[size_t(field)] = value; }

private:
    std::array<qint32, FieldCount> m_flags{};
};
