// One sync item: an own contact, a desktop address-book person, or a pair of
// both. It decides field by field which side's value survives (against the
// result of the previous run, then by modification dates), records the
// winners in its flags and the surviving and replaced values in a fresh
// result, builds the rows the confirmation shows, and applies the decisions
// to both sides. The class-level label, service and location tables are
// KTSyncLabelTables, which the item derives from so that they are also
// named through it. Locations: 0 home, 1 office, 2 other. Texts compare
// exactly (no case folding, no trimming).
//
// Flags: 0 the own value wins and the person is written, 1 the person's value
// wins and the contact is written, 2 no preference (taken like 1).
#pragma once

#include "KTSyncItemMasters.h"
#include "KTSyncLabelTables.h"
#include "KTSyncResult.h"

#include "Platform/Contacts/ContactsPerson.h"
#include "Platform/Foundation/Error.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

class ContactXMLItem;
class KTSyncItemConfirmation;
class KTSyncItemDecisions;
class KTSyncItemFieldWriters;
class KTSyncItemJointNameSync;
class KTSyncItemSlotSync;
class SyncMultiValueIds;
namespace vp::contacts {
class ContactsStore;
}

// What applying an item needs of the address-book document: a new contact
// with the document's default items, and the removal of a contact through the
// document's contact list (so it is undoable like a deletion by hand).
class KTSyncItemDocument {
public:
    virtual ~KTSyncItemDocument() = default;
    virtual ContactXMLItem *newRecord() = 0;
    virtual void removeContact(ContactXMLItem *contact) = 0;
};

class KTSyncItem : public KTSyncLabelTables {
public:
    // Sync types: the bucket an item is filed in.
    enum SyncType : int { Add = 0, Update = 1, Remove = 2, WithoutChange = 3 };

    // Flags all 2, no rows, an empty result, sync type 3, no last result.
    KTSyncItem();
    ~KTSyncItem();
    KTSyncItem(const KTSyncItem &) = delete;
    KTSyncItem &operator=(const KTSyncItem &) = delete;

    // The two sides: the own contact (not owned; may be null) and a copy of
    // the person (none when the item has no person). Applying writes the copy
    // back through the store.
    void setItemAbperson(ContactXMLItem *contact, std::optional<vp::contacts::Person> person);
    ContactXMLItem *contactXMLItem() const { return m_contact; }
    const vp::contacts::Person *abPerson() const { return m_person ? &*m_person : nullptr; }

    int syncType() const { return m_syncType; }
    void setSyncType(int type) { m_syncType = type; }
    bool isMergeContacts() const { return m_isMergeContacts; }
    void setIsMergeContacts(bool merge) { m_isMergeContacts = merge; }
    bool isRetainData() const { return m_isRetainData; }
    void setIsRetainData(bool retain) { m_isRetainData = retain; }
    // The stored result of the previous run for this pair, or null.
    const KTSyncResultPtr &lastSyncResult() const { return m_lastSyncResult; }
    void setLastSyncResult(KTSyncResultPtr result) { m_lastSyncResult = std::move(result); }
    // The result of this run (never null); replaced by every rebuild.
    const KTSyncResultPtr &syncResult() const { return m_syncResult; }
    const KTSyncMasters &syncMasters() const { return m_syncMasters; }

    // Building: the whole decision pass and the confirmation rows.
    void buildSyncListForDataSource();
    void prepareSyncContacts();
    // Rows: a message row is a QStringList {"", message} and the only row; a
    // section row a QVariantMap {"label": title, "item": QVariantList of
    // QStringList change rows}, in the order 更新, 追加, 削除.
    const QVariantList &syncListForDataSource() const { return m_syncListForDataSource; }
    // False for an add item and for one whose data is to be retained.
    bool itemsDeletable() const;

    // The confirmation's part: the row list for one bucket and the name,
    // picture and same-record mark of the item's list entry.
    KTSyncItemConfirmation &confirmation() { return *m_confirmation; }
    const KTSyncItemConfirmation &confirmation() const { return *m_confirmation; }

    // The reading shown and the buckets' sort key: set by every rebuild, or
    // by hand for an item that is never built.
    QString confirmPronunciation() const;
    void setConfirmPronunciation(const QString &reading) { m_confirmPronunciation = reading; }

    // Whether the one record of a leftover item (only one side) differs from
    // what the last result stored for it, by content rather than by time.
    bool isChangedSinceLastSyncResult() const;

    // Applying (after the user confirmed). An item that was never built is
    // built first, so nothing is written from undecided flags. The person
    // side is written through the store: a failed write returns false with
    // the error and leaves the own contact unwritten.
    bool syncTargetItem(vp::contacts::ContactsStore &store, vp::Error *error = nullptr);
    bool syncToAddressBookItem(vp::contacts::ContactsStore &store, vp::Error *error = nullptr);
    // The own contact was just made: writes it (and the person's copy).
    void syncToVarnoItem();
    // Creates the missing side of an add item; removes the existing side of
    // a remove item. Both do nothing for an item with both sides.
    bool addTargetItem(vp::contacts::ContactsStore &store, KTSyncItemDocument &document, vp::Error *error = nullptr);
    bool removeTargetItem(vp::contacts::ContactsStore &store, KTSyncItemDocument &document,
                          vp::Error *error = nullptr);
    // The field writers of the apply sequence.
    // Writes the decided birth date into the stored person once more (for
    // items whose person was created in this run).
    bool updateBirthDate(vp::contacts::ContactsStore &store, vp::Error *error = nullptr);

    // Percent escapes decoded; the text itself when it cannot be decoded.
    static QString decodeURLEscepe(const QString &url);


private:
    void syncTargetItemCore();
    void buildWhenNeverBuilt();
    bool writePerson(vp::contacts::ContactsStore &store, bool add, vp::Error *error);

    ContactXMLItem *m_contact = nullptr;
    std::optional<vp::contacts::Person> m_person;
    int m_syncType = WithoutChange;
    bool m_isMergeContacts = false;
    bool m_isRetainData = false;
    KTSyncResultPtr m_lastSyncResult;
    KTSyncResultPtr m_syncResult;
    KTSyncMasters m_syncMasters;
    QVariantList m_syncListForDataSource;
    QString m_confirmPronunciation;
    bool m_built = false;
    // While applying: which sides the writers touch (the person's copy is
    // written and stored first, the contact only once that succeeded).
    bool m_applyToContact = true;
    bool m_applyToPerson = true;
    // The single-valued fields' decisions.
    friend class KTSyncItemDecisions;
    std::unique_ptr<KTSyncItemDecisions> m_decisions;
    // The single-valued fields' writers of the apply sequence.
    friend class KTSyncItemFieldWriters;
    std::unique_ptr<KTSyncItemFieldWriters> m_fieldWriters;
    // The multi-value slots' decisions and writers.
    friend class KTSyncItemSlotSync;
    std::unique_ptr<KTSyncItemSlotSync> m_slotSync;
    // The joint names' merge and writer.
    friend class KTSyncItemJointNameSync;
    std::unique_ptr<KTSyncItemJointNameSync> m_jointNameSync;
    // The confirmation rows and texts.
    friend class KTSyncItemConfirmation;
    std::unique_ptr<KTSyncItemConfirmation> m_confirmation;
};
