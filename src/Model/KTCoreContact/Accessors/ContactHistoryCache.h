// The history entries a contact shows and prints: the entries of one history
// kind (entity name of the entry, e.g. "HistoryGiftItem") that pass the
// list's filter, kept for the list and, sorted, for printing, and the values
// of the history columns read from the newest of them. Greeting columns are
// answered by the greeting history through a resolver it installs; until
// then they are none. Owned by the contact.
#pragma once

#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/Predicate.h"
#include "Platform/Store/SortDescriptor.h"

#include <QList>
#include <QVariant>

#include <functional>
#include <optional>

class ContactXMLItem;

class ContactHistoryCache {
public:
    using Entries = QList<vp::ManagedObject *>;
    using GreetingColumnResolver = std::function<QVariant(const ContactXMLItem *, const QString &)>;

    explicit ContactHistoryCache(const ContactXMLItem &contact) : m_contact(contact) {}
    ContactHistoryCache(const ContactHistoryCache &) = delete;
    ContactHistoryCache &operator=(const ContactHistoryCache &) = delete;

    std::optional<Entries> historyItemCache() const { return m_cache; }
    void setHistoryItemCache(const std::optional<Entries> &cache) { m_cache = cache; }
    std::optional<Entries> historyItemPrintCache() const { return m_printCache; }
    void setHistoryItemPrintCache(const std::optional<Entries> &cache) { m_printCache = cache; }
    // The contact's entries of the kind that pass the filter (a null filter
    // passes all); none for a kind that is not a history.
    std::optional<Entries> historyItemForCacheFilterPredicate(const QString &entryEntity,
                                                              const vp::Predicate &filter) const;
    void buildHistoryItemCache(const QString &entryEntity, const QList<vp::SortDescriptor> &sort,
                               const vp::Predicate &filter);
    void buildHistoryItemPrintCache(const QString &entryEntity, const QList<vp::SortDescriptor> &sort,
                                    const vp::Predicate &filter);
    void clearCacheOfClass(const QString &entryEntity);
    void updateCacheOfClassObjects(const QString &entryEntity, const Entries &entries);
    void deleteHistoryItemFromCache(const Entries &entries);
    bool isLastHistoryItemInCache(const vp::ManagedObject *entry) const;
    void clearPrintCache();

    // History column keys and the entry properties they read ("giftDate" →
    // "date"); the print columns carry "print" after the key.
    static const QVariantMap &historyPropertyNameDictionary();
    static const QVariantMap &printHistoryPropertyNameDictionary();
    static bool isHistoryFieldName(const QString &key);
    static bool isPrintHistoryFieldName(const QString &key);
    QVariant historyValueForKey(const QString &key) const;
    QVariant printHistoryValueForKey(const QString &key) const;
    static void setGreetingColumnResolver(GreetingColumnResolver resolver);

private:
    QVariant columnValue(const std::optional<Entries> &cache, const QVariantMap &table, const QString &key,
                         bool printColumn) const;

    const ContactXMLItem &m_contact;
    std::optional<Entries> m_cache = Entries();
    std::optional<Entries> m_printCache = Entries();
};
