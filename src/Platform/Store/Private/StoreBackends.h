// Internal: the two store kinds behind PersistentStore.
#pragma once

#include "Platform/Store/Store.h"

#include <optional>

namespace vp {

class SQLiteStore final : public PersistentStore {
public:
    SQLiteStore(const QString &path, const StoreOptions &options) : PersistentStore(path, options) {}
    StoreType type() const override { return StoreType::SQLite; }

    static Result<QVariantMap> readMetadata(const QString &path);
    static bool writeMetadata(const QString &path, const QVariantMap &metadata, Error *error);

protected:
    bool load(ManagedObjectContext &context, Error *error) override;
    bool save(ManagedObjectContext &context, const StoreSaveRequest &request, Error *error) override;
    bool loadDeferred(ManagedObjectContext &context, Error *error) override;
    DeferredRowsReader deferredRowsReader(std::shared_ptr<const ObjectModel> model, const QStringList &only) const override;
    bool applyDeferredRows(ManagedObjectContext &context, const DeferredRows &rows, Error *error) override;

private:
    // Reads the rows of the entities deferred says (true: the deferred ones,
    // false: the others), with the to-one links that start or end in them.
    bool read(ManagedObjectContext &context, bool deferred, Error *error);
    // What a read leaves the store: its identity (the first pass) and its keys.
    void finishRead(bool deferredPass, qint64 maxKey, qint64 nextKey = 1, const QString &uuid = {},
                    const QVariantMap &user = {});

    bool m_schemaChecked = false;
    // The file's change counter at the open or the last save: a read of the
    // deferred rows refuses a file changed by another program since.
    std::optional<quint32> m_changeCounter;
};

class BinaryStore final : public PersistentStore {
public:
    BinaryStore(const QString &path, const StoreOptions &options) : PersistentStore(path, options) {}
    StoreType type() const override { return StoreType::Binary; }

    static Result<QVariantMap> readMetadata(const QString &path);
    static bool writeMetadata(const QString &path, const QVariantMap &metadata, Error *error);

protected:
    bool load(ManagedObjectContext &context, Error *error) override;
    bool save(ManagedObjectContext &context, const StoreSaveRequest &request, Error *error) override;
};

// The first bytes of each kind of file.
inline constexpr char kSQLiteMagic[] = "SQLite format 3";
inline constexpr char kBinaryStoreMagic[] = "VPBSTORE";
// The newest layout this program writes and reads; a file with a higher
// number comes from a newer program.
inline constexpr int kStoreFormatVersion = 1;
// The largest object key (and next key) a file may hold. Keys are handed out
// one by one from 1, so no real file comes near it, and keys counted on from
// it cannot overflow.
inline constexpr qint64 kMaxObjectKey = qint64(1) << 53;

// The metadata a store reports: the user's entries plus the store's own
// (type, UUID, model name and model version), which win over user entries of
// the same name.
QVariantMap withStoreKeys(QVariantMap user, const QString &storeType, const QString &uuid, const QString &model,
                          int modelVersion);
// The user's part of metadata: the store's own entries removed, since the
// store writes those itself.
QVariantMap withoutStoreKeys(QVariantMap metadata);

// Errors shared by the stores.
Error notAStoreError(const QString &path, const QString &detail = {});
Error newerFormatError(const QString &path);
Error wrongModelError(const QString &path, const QString &storeModel, const QString &model);
Error newerModelError(const QString &path, int storeVersion, int modelVersion);

} // namespace vp
