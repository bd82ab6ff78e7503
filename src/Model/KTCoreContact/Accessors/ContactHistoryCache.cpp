#include "ContactHistoryCache.h"

#include "ContactXMLItem.h"
#include "KTCMModelSupport.h"

namespace {
ContactHistoryCache::GreetingColumnResolver g_greetingResolver;

QString historyRelationshipFor(const QString &entryEntity)
{
    if (entryEntity == QLatin1String("HistoryGiftItem"))
        return QStringLiteral("historyGiftItems");
    if (entryEntity == QLatin1String("HistoryInvitationItem"))
        return QStringLiteral("historyInvitationItems");
    if (entryEntity == QLatin1String("HistoryCommunicationLogItem"))
        return QStringLiteral("historyCommunicationLogItems");
    if (entryEntity == QLatin1String("HistoryAppointmentItem"))
        return QStringLiteral("historyAppointmentItems");
    return {};
}

QVariant entryProperty(const vp::ManagedObject *entry, const QString &property)
{
    if (property == QLatin1String("date") && entry->entity()->attributeIndex(property) < 0) {
        const QDateTime d = KTCMModel::int64Date(entry, QStringLiteral("dateData"), QStringLiteral("date"));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    return entry->valueForKey(property);
}
} // namespace

std::optional<ContactHistoryCache::Entries>
ContactHistoryCache::historyItemForCacheFilterPredicate(const QString &entryEntity, const vp::Predicate &filter) const
{
    const QString rel = historyRelationshipFor(entryEntity);
    if (rel.isEmpty())
        return std::nullopt;
    Entries out;
    for (vp::ManagedObject *e : m_contact.toMany(rel))
        if (filter.isNull() || filter.evaluate(vp::objectValue(e)))
            out << e;
    return out;
}

void ContactHistoryCache::buildHistoryItemCache(const QString &entryEntity, const QList<vp::SortDescriptor> &,
                                                const vp::Predicate &filter)
{
    if (m_cache)
        m_cache->clear();
    const auto entries = historyItemForCacheFilterPredicate(entryEntity, filter);
    if (!entries)
        return;
    if (!m_cache)
        m_cache = Entries();
    *m_cache += *entries;
}

void ContactHistoryCache::buildHistoryItemPrintCache(const QString &entryEntity,
                                                     const QList<vp::SortDescriptor> &sort,
                                                     const vp::Predicate &filter)
{
    if (m_printCache)
        m_printCache->clear();
    const auto entries = historyItemForCacheFilterPredicate(entryEntity, filter);
    if (!entries)
        return;
    if (!m_printCache)
        m_printCache = Entries();
    *m_printCache += *entries;
    vp::sortObjects(*m_printCache, sort);
}

void ContactHistoryCache::clearCacheOfClass(const QString &)
{
    if (m_cache)
        m_cache->clear();
}

void ContactHistoryCache::updateCacheOfClassObjects(const QString &, const Entries &entries)
{
    if (m_cache)
        *m_cache += entries;
}

void ContactHistoryCache::deleteHistoryItemFromCache(const Entries &entries)
{
    if (!m_cache || m_cache->isEmpty())
        return;
    for (vp::ManagedObject *e : entries)
        m_cache->removeAll(e);
}

bool ContactHistoryCache::isLastHistoryItemInCache(const vp::ManagedObject *entry) const
{
    return m_cache && !m_cache->isEmpty() && entry && m_cache->last() == entry;
}

void ContactHistoryCache::clearPrintCache()
{
    if (m_printCache)
        m_printCache->clear();
}

const QVariantMap &ContactHistoryCache::historyPropertyNameDictionary()
{
    static const QVariantMap table = [] {
        QVariantMap m;
        const char *rows[][2] = {
            {"appointmentDate", "date"}, {"appointmentEventName", "eventName"}, {"appointmentSent", "sent"},
            {"appointmentReceived", "recieved"}, {"appointmentResult", "result"}, {"appointmentMemo", "memo"},
            {"communicationLogDate", "date"}, {"communicationLogEventName", "eventName"},
            {"communicationLogMemo", "memo"}, {"giftDate", "date"}, {"giftEventName", "eventName"},
            {"giftCategory", "category"}, {"giftName", "name"}, {"giftAmount", "amount"}, {"giftMemo", "memo"},
            {"invitationDate", "date"}, {"invitationEventName", "eventName"},
            {"invitationMaterialName", "materialName"}, {"invitationQuantity", "quantity"},
            {"invitationMemo", "memo"}};
        for (auto &r : rows)
            m.insert(QString::fromLatin1(r[0]), QString::fromLatin1(r[1]));
        return m;
    }();
    return table;
}

const QVariantMap &ContactHistoryCache::printHistoryPropertyNameDictionary()
{
    static const QVariantMap table = [] {
        QVariantMap m;
        const QVariantMap &h = historyPropertyNameDictionary();
        for (auto it = h.begin(); it != h.end(); ++it)
            m.insert(it.key() + QStringLiteral("print"), it.value());
        return m;
    }();
    return table;
}

bool ContactHistoryCache::isHistoryFieldName(const QString &key)
{
    return historyPropertyNameDictionary().contains(key) || key.startsWith(QLatin1String("greeting"));
}

bool ContactHistoryCache::isPrintHistoryFieldName(const QString &key)
{
    return printHistoryPropertyNameDictionary().contains(key) ||
           (key.startsWith(QLatin1String("greeting")) && key.endsWith(QLatin1String("print")));
}

QVariant ContactHistoryCache::columnValue(const std::optional<Entries> &cache, const QVariantMap &table,
                                          const QString &key, bool printColumn) const
{
    if (table.contains(key)) {
        if (!cache || cache->isEmpty())
            return {};
        return entryProperty(cache->first(), table.value(key).toString());
    }
    if (!key.startsWith(QLatin1String("greeting")) || !g_greetingResolver)
        return {};
    if (!printColumn)
        return g_greetingResolver(&m_contact, key);
    // The greeting history knows its columns without the "print" of the print columns.
    QString shortened = key;
    shortened.remove(QStringLiteral("print"));
    return g_greetingResolver(&m_contact, shortened);
}

QVariant ContactHistoryCache::historyValueForKey(const QString &key) const
{
    return columnValue(m_cache, historyPropertyNameDictionary(), key, false);
}

QVariant ContactHistoryCache::printHistoryValueForKey(const QString &key) const
{
    return columnValue(m_printCache, printHistoryPropertyNameDictionary(), key, true);
}

void ContactHistoryCache::setGreetingColumnResolver(GreetingColumnResolver resolver)
{
    g_greetingResolver = std::move(resolver);
}
