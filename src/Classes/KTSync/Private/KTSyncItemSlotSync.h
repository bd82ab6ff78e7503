// The multi-value slots of a sync item: phones, e-mail addresses, URLs,
// messaging and social accounts merged by value between the contact's
// numbered slots of three locations and the person's labelled lists, decided
// into the item's result and written back to both sides. One algorithm
// serves the five kinds; a table of SlotMember says where they differ
// (KTSyncItemSlots.cpp). Owned by the item, which it reads and writes.
#pragma once

class KTSyncItem;

class KTSyncItemSlotSync {
public:
    // One of the five slot kinds as the slot sync sees it.
    struct SlotMember;

    explicit KTSyncItemSlotSync(KTSyncItem &item) : m_item(item) {}
    KTSyncItemSlotSync(const KTSyncItemSlotSync &) = delete;
    KTSyncItemSlotSync &operator=(const KTSyncItemSlotSync &) = delete;

    void prepareSyncPhone();
    void prepareSyncURL();
    void prepareSyncEmail();
    void prepareSyncIM();
    void prepareSyncSocial();
    void syncPhone();
    void syncEmail();
    void syncURL();
    void syncIM();
    void syncSocial();

private:
    void prepareSyncMember(const SlotMember &member);
    void syncMember(const SlotMember &member);

    KTSyncItem &m_item;
};
