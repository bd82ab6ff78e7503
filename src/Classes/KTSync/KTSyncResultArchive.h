// The stored form of a run's results: a keyed archive (binary property list)
// whose root is a list of "KTSyncResult" records holding "KTSyncItemPair"
// objects and plain values, kept in the book's SyncResult record.
#pragma once

#include "KTSyncResult.h"

#include "Platform/Foundation/Error.h"

class SyncResult;

namespace KTSyncResultArchive {

vp::Result<QByteArray> archivedData(const QList<KTSyncResultPtr> &results);
// Only the two record classes and the plain kinds are read; anything else, or
// damaged data, is an error.
vp::Result<QList<KTSyncResultPtr>> resultsFromData(const QByteArray &data);

// Replaces the record's archive; on failure the previous archive stays and
// the error says why.
bool storeResults(SyncResult *record, const QList<KTSyncResultPtr> &results, vp::Error *error);
// The stored results; none for a record without an archive.
vp::Result<QList<KTSyncResultPtr>> loadResults(const SyncResult *record);

} // namespace KTSyncResultArchive
