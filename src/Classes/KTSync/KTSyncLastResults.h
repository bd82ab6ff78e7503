// The results a sync run reads from the book at its start and stores there
// at its end: the list of the last run's results with an index by person id
// (the first result of an id counts), and the storing of this run's results
// (every item of the update, add and without-change buckets, stamped now).
#pragma once

#include "KTSyncResult.h"

#include "Platform/Foundation/Error.h"

#include <QHash>
#include <QList>
#include <QString>

class KTSyncItemList;
class SyncResult;

class KTSyncLastResults {
public:
    // Reads the stored results; false (and none) when they cannot be read.
    bool load(const SyncResult *row);
    void clear();
    const QList<KTSyncResultPtr> &lastSyncResults() const { return m_lastSyncResults; }
    // The last run's result stored for a person id (null when none).
    KTSyncResultPtr lastResultForUniqueId(const QString &uniqueId) const;

    // Stores the run's results in the row; false with the error when the
    // archive failed (the previous results stay then).
    static bool storeResults(SyncResult *row, const KTSyncItemList &items, vp::Error *error);

private:
    QList<KTSyncResultPtr> m_lastSyncResults;
    QHash<QString, KTSyncResultPtr> m_lastResultById;
};
