// One contact of an address book: the stored class over the generated base,
// with stamping setters, the date forms, derived names, birth date readings,
// the addresses of the default print location and the stored lists of shown
// contact items per location. The lists, the search and the card keep their
// working state with the contact in its attachments, and answer their keys of
// it through registered transient keys.
#pragma once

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

    // Composed names (the contact's own buffers, rewritten by every call).
    const QString &compName() const;
    const QString &compNamePronunciation() const;
    const QString &compNameNonSpace() const;
    const QString &compNamePronunciationNonSpace() const;
    QString fullnameAndOrganization() const;
    QString organizationNamePronunciationWithoutCompanyTitle() const;
    int localizedStandardSpaceSweepingCompare(const ContactXMLItem *other) const;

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

    // Birth-date readings.
    std::optional<int> age() const;
    QString constellation() const;
    QString eto() const;

    // Locations: 0 home, 1 office, 2 other.
    static QStringList locationTypes();
    static QString locationTypeStr(int index);
    static QString itemsOrderKeyFromLocation(const QString &location);
    // The key of the stored shown-item order of location 0 to 2 ("homeContactItemsOrder" ...).
    static const QString &itemsOrderKey(int location);
    int locationType() const; // -1 when not listed
    QString postCode() const;
    void setPostCode(const QString &v);
    QString addressLine1() const;
    void setAddressLine1(const QString &v);
    QString addressLine2() const;
    void setAddressLine2(const QString &v);
    QString addressLine3() const;
    void setAddressLine3(const QString &v);
    QString address() const;
    QVariant specialNum() const;
    const QString &homeAddress() const;
    const QString &officeAddress() const;
    const QString &etcAddress() const;
    QStringList homeAddressesWithin(unsigned n) const;
    QStringList officeAddressesWithin(unsigned n) const;
    QStringList etcAddressesWithin(unsigned n) const;
    QStringList addressesWithin(unsigned n) const;
    QStringList departmentsWithin(unsigned n) const;
    vp::ManagedObject *phoneItems() const;
    vp::ManagedObject *eMailItems() const;
    vp::ManagedObject *instantMessageItems() const;
    vp::ManagedObject *urlItems() const;
    vp::ManagedObject *socialItems() const;
    QString defaultFax() const;
    QString homeFax() const;
    QString officeFax() const;
    QString etcFax() const;
    static QVariantMap faxPhoneDictionary();

    // Shown contact item kinds per location (index 0 home, 1 office, 2 other).
    QStringList displayAddressItemList(int location) const;
    void setDisplayAddressItemList(int location, const std::optional<QStringList> &list);
    QStringList homeDisplayAddressItemList() const { return displayAddressItemList(0); }
    QStringList officeDisplayAddressItemList() const { return displayAddressItemList(1); }
    QStringList etcDisplayAddressItemList() const { return displayAddressItemList(2); }

    // Fetches every contact of the context (all values are in memory already).
    static void loadRealData(vp::ManagedObjectContext *context);

    // History caches: the entries of one history kind (entity name of the
    // entry, e.g. "HistoryGiftItem") shown or printed for this contact.
    std::optional<QList<vp::ManagedObject *>> historyItemCache() const;
    void setHistoryItemCache(const std::optional<QList<vp::ManagedObject *>> &cache);
    std::optional<QList<vp::ManagedObject *>> historyItemPrintCache() const;
    void setHistoryItemPrintCache(const std::optional<QList<vp::ManagedObject *>> &cache);
    std::optional<QList<vp::ManagedObject *>> historyItemForCacheFilterPredicate(const QString &entryEntity,
                                                                                 const vp::Predicate &filter) const;
    void buildHistoryItemCache(const QString &entryEntity, const QList<vp::SortDescriptor> &sort,
                               const vp::Predicate &filter);
    void buildHistoryItemPrintCache(const QString &entryEntity, const QList<vp::SortDescriptor> &sort,
                                    const vp::Predicate &filter);
    void clearCacheOfClass(const QString &entryEntity);
    void updateCacheOfClassObjects(const QString &entryEntity, const QList<vp::ManagedObject *> &entries);
    void deleteHistoryItemFromCache(const QList<vp::ManagedObject *> &entries);
    bool isLastHistoryItemInCache(const vp::ManagedObject *entry) const;
    void clearPrintCache();
    static const QVariantMap &historyPropertyNameDictionary();
    static const QVariantMap &printHistoryPropertyNameDictionary();
    static bool isHistoryFieldName(const QString &key);
    static bool isPrintHistoryFieldName(const QString &key);
    QVariant historyValueForKey(const QString &key) const;
    QVariant printHistoryValueForKey(const QString &key) const;
    // The greeting history answers greeting column values (contact, column
    // identifier without "print"); until it is installed they are none.
    using GreetingColumnResolver = std::function<QVariant(const ContactXMLItem *, const QString &)>;
    static void setGreetingColumnResolver(GreetingColumnResolver resolver);

    void awakeFromInsert() override;
    void awakeFromFetch() override;
    void prepareForDeletion() override;

private:
    static bool isStampingKey(const QString &key);
    QString prefixed(const char *suffix) const; // key of the default print location, or empty
    QStringList addressesWithin(const char *prefix, unsigned n) const;
    QString faxOf(vp::ManagedObject *phone) const;

    // Name and address buffers, readings and history caches, kept in a block
    // of their own made on first use (ContactXMLItem.cpp).
    struct Caches;
    Caches &caches() const;
    const Caches &cachesOrNone() const;

    mutable std::unique_ptr<Caches> m_caches;
    mutable vp::ObjectAttachments m_attachments;
    bool m_usedMatchSync = false;
    std::atomic<qint64> m_recordNumber{0};
};
