// One contact of an address book: the stored class over the generated base,
// with stamping setters, the date forms and the key-value access of its
// derived keys. Its derived names (ContactNames), birth-date readings
// (ContactBirthReadings), the addresses of its default print location
// (ContactPrintLocation), its history entries (ContactHistoryCache) and its
// shown-item lists (ContactShownItems) are parts it owns or uses; callers
// reach them through the accessors below. The lists, the search and
// the card keep their working state with the contact in its attachments, and
// answer their keys of it through registered transient keys.
#pragma once

#include "ContactBirthReadings.h"
#include "ContactHistoryCache.h"
#include "ContactLocations.h"
#include "ContactNames.h"
#include "ContactPrintLocation.h"
#include "ContactShownItems.h"
#include "ContactXMLItemBase.h"

#include "Platform/Store/ObjectAttachments.h"

#include <QDateTime>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class ContactXMLItem : public ContactXMLItemBase {
public:
    ContactXMLItem();
    ~ContactXMLItem() override;

    // Process-wide last-update switch (initially on).
    static bool enableUpdateLastUpdate();
    static void setEnableUpdateLastUpdate(bool enable);
    // Sets lastUpdate to now when the switch is on, except while the
    // context's undo manager undoes or redoes.
    void updateLastUpdate();

    // Key-value access with the contact's derived keys and stamping setters.
    QVariant valueForKey(const QString &key) const override;
    int storedAttributeIndex(const QString &key) const override;
    bool setValueForKey(const QVariant &value, const QString &key) override;
    // Writes by key, first registering the reverse write with the context's
    // undo manager when registerUndo is set.
    void setValueForKeyUndoRegistration(const QVariant &value, const QString &key, bool registerUndo);
    void swapValueForKeyForValueForKey(const QString &a, const QString &b, bool registerUndo);

    // Dates (int64 seconds in the store; plain dates in models up to 10).
    QDateTime dateOfBirth() const;
    void setDateOfBirth(const QDateTime &date);
    QDateTime dateOfCreation() const;
    void setDateOfCreation(const QDateTime &date);
    QDateTime lastUpdate() const;
    void setLastUpdate(const QDateTime &date);

    // Attributes without generated accessors.
    QString uniqueID() const;
    void setUniqueID(const QString &uniqueID); // written once
    QByteArray imageRegisterData() const;
    void setImageRegisterData(const QByteArray &data);

    // Relationship changes that stamp.
    void addGroupAndListItemsObject(GroupAndListItem *item);
    void removeGroupAndListItemsObject(GroupAndListItem *item);
    void addOccupationHistoryObject(OccupationHistory *item);
    void removeOccupationHistoryObject(OccupationHistory *item);
    void addEventItemsObject(EventItem *item);
    void removeEventItemsObject(EventItem *item); // does not stamp

    // Cuts over-long fields; returns the labels of the cut fields joined by ",".
    QString checkLength();

    // Sender.
    bool hasIndivisualSender() const;
    void setAsBlankSender();

    // Groups: number of folder memberships.
    int groupCount() const;

    // Identity and list state.
    QUuid uuid() const;
    static ContactXMLItem *contactWithHashInContacts(quint64 hash, const QList<ContactXMLItem *> &contacts);
    quint64 hashValue() const { return quint64(reinterpret_cast<quintptr>(this)); }
    qint64 recordNumber() const { return m_recordNumber.load(); }
    void setRecordNumber(qint64 n) { m_recordNumber.store(n); }
    bool isUsedMatchSync() const { return m_usedMatchSync; }
    void setUsedMatchSync(bool used) { m_usedMatchSync = used; }

    // The parts, made on first use.
    const ContactNames &names() const;
    const ContactBirthReadings &birthReadings() const;
    const ContactPrintLocation &printLocation() const;
    ContactPrintLocation &printLocation();
    const ContactHistoryCache &historyCache() const;
    ContactHistoryCache &historyCache();

    // The working state that the lists, the search and the card keep with
    // this contact (freed with it).
    vp::ObjectAttachments &attachments() const { return m_attachments; }
    // Keys that code above the model answers for every contact by key path
    // (sort descriptors, predicates, valueForKey); registered once, before
    // the first contact is asked. A key without a setter is read-only.
    // "duplicateName" answers here, never from its stored attribute.
    using TransientGetter = std::function<QVariant(const ContactXMLItem *)>;
    using TransientSetter = std::function<void(ContactXMLItem *, const QVariant &)>;
    static void registerTransientKey(const QString &key, TransientGetter getter, TransientSetter setter = {});

    // Fetches every contact of the context (all values are in memory already).
    static void loadRealData(vp::ManagedObjectContext *context);

    // Whether entry is the last of the shown history entries; asks no part
    // the contact has not made yet.
    bool isLastHistoryItemInCache(const vp::ManagedObject *entry) const;
    // Empties the history entries kept for printing; makes no part the
    // contact has not made yet.
    void clearHistoryPrintCache();
    // The same for the history entries a list shows.
    void clearHistoryItemCache();

    void awakeFromInsert() override;
    void awakeFromFetch() override;
    void prepareForDeletion() override;

private:
    // The parts and the identity, kept in a block of their own made on
    // first use, so that a contact nobody looked at holds none of it; made
    // and used on the main thread only (asserted in debug builds).
    struct Caches;
    Caches &caches() const;

    mutable std::unique_ptr<Caches> m_caches;
    mutable vp::ObjectAttachments m_attachments;
    bool m_usedMatchSync = false;
    std::atomic<qint64> m_recordNumber{0};
};
