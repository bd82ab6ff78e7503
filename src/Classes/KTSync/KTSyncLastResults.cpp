/*
 * Loads the previous run's results into a list and an id index, and gathers the current run's
 * results from the item buckets for archiving. Both directions go through KTSyncResultArchive and
 * log its errors.
 */
#include "KTSyncLastResults.h"

#include "KTSyncItemList.h"
#include "KTSyncResultArchive.h"

#include "KTLog/KTLogLevel.h"
#include "Platform/Foundation/Clock.h"
#include "SyncResult.h"

bool KTSyncLastResults::load(const SyncResult *row)
{
    // Cleared before reading, so a failed load cannot leave results of an earlier load behind.
    clear();
    auto loaded = KTSyncResultArchive::loadResults(row);
    if (!loaded) {
        // An unreadable stored result leaves the run without last results.
        KTLogError(QStringLiteral("Error Occurs During Initializing Unarchiver code=%1 description=%2 ")
                       .arg(loaded.error().code())
                       .arg(loaded.error().localizedDescription()));
        return false;
    }
    m_lastSyncResults = *loaded;
    for (const KTSyncResultPtr &r : std::as_const(m_lastSyncResults))
        if (r && !r->abUniqueId().isEmpty() && !m_lastResultById.contains(r->abUniqueId()))
            m_lastResultById.insert(r->abUniqueId(), r);
    return true;
}

void KTSyncLastResults::clear()
{
    m_lastSyncResults.clear();
    m_lastResultById.clear();
}

KTSyncResultPtr KTSyncLastResults::lastResultForUniqueId(const QString &uniqueId) const
{
    return uniqueId.isEmpty() ? KTSyncResultPtr() : m_lastResultById.value(uniqueId);
}

// The error pointer must not be null, since the failure path reads it for the log.
bool KTSyncLastResults::storeResults(SyncResult *row, const KTSyncItemList &items, vp::Error *error)
{
    // Taken once, so all results of a run carry the same time.
    const QDateTime now = vp::Clock::now();
    QList<KTSyncResultPtr> results;
    for (const QList<KTSyncItemPtr> *bucket : {&items.updateItems(), &items.addItems(), &items.withoutChangeItems()})
        for (const KTSyncItemPtr &item : *bucket)
            if (KTSyncResultPtr r = item->syncResult()) {
                r->setLastUpdate(now);
                results << r;
            }
    if (!KTSyncResultArchive::storeResults(row, results, error)) {
        KTLogError(QStringLiteral("Error Occurs During Archiving code=%1 description=%2 ")
                       .arg(error->code())
                       .arg(error->localizedDescription()));
        return false;
    }
    return true;
}
