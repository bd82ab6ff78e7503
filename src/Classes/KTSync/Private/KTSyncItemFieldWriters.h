// The writers of a sync item's single-valued fields in the apply sequence:
// each writes the decided value of its fields to the side that lost (the own
// contact or the person's copy), as far as the item applies to that side.
// Of a pair, a field whose two values differ only in form (as the
// confirmation compares them) is written to neither side: a run changes
// what it announces and nothing else. Owned by the item, which it reads and
// writes.
#pragma once

#include "Classes/KTSync/KTSyncItemMasters.h"

#include "Platform/Contacts/ContactsPerson.h"

#include <QString>

class KTSyncItem;

class KTSyncItemFieldWriters {
public:
    explicit KTSyncItemFieldWriters(KTSyncItem &item) : m_item(item) {}
    KTSyncItemFieldWriters(const KTSyncItemFieldWriters &) = delete;
    KTSyncItemFieldWriters &operator=(const KTSyncItemFieldWriters &) = delete;

    void syncName();
    void syncPersonalInfo();
    void syncCompanyInfo();
    // The three locations' lines and post codes; a post code is written only
    // when its digits changed.
    void syncAddress();
    void syncFromABDefaultPrintTargetLocation();
    void syncToABDefaultPrintTargetLocation();
    // Clears the contact's stable slot ids.
    void saveSyncPairs();

private:
    // Whether the field is left as it is: a pair whose values agree.
    bool prv_unchanged(bool differs) const;
    void prv_applyTextField(KTSyncMasters::Field flag, const QString &key, QString vp::contacts::Person::*member);

    KTSyncItem &m_item;
};
