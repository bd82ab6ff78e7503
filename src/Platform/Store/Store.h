// Persistent stores: the SQLite store (address books) and the binary store
// (a single file of our own format). A store reads the whole graph into a
// context when it is added and writes the context's changes on save. The
// metadata of a store file (a dictionary of property-list values, e.g.
// "Version" and "SavedVarnoVersion") can be read and written without
// reading the graph.
//
// Metadata read from a file also holds the store's own keys:
//   "StoreType" ("SQLite" or "Binary"), "StoreUUID", "ModelName", "ModelVersion".
#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vp {

class ManagedObject;
class ManagedObjectContext;
class ObjectModel;

enum class StoreType { SQLite, Binary };

QString storeTypeName(StoreType type);

inline constexpr const char *StoreTypeMetadataKey = "StoreType";
inline constexpr const char *StoreUUIDMetadataKey = "StoreUUID";
inline constexpr const char *StoreModelNameMetadataKey = "ModelName";
inline constexpr const char *StoreModelVersionMetadataKey = "ModelVersion";

struct StoreOptions {
    // Opened for reading only: a save fails.
    bool readOnly = false;
    // SQLite "journal_mode" of saves: one with the rollback journal on disk
    // ("DELETE", "TRUNCATE" or "PERSIST"), so a save that is cut off is rolled
    // back on the next open; empty is "DELETE". Other modes are refused.
    QString sqliteJournalMode = QStringLiteral("DELETE");
    // The SQLite VFS the file is opened through; empty is SQLite's default.
    // Tests pass one that stops the program at a chosen write.
    QString sqliteVfs;
    // Open a store whose recorded model version is newer than the context's
    // model (the model name must still match).
    bool ignoreModelVersion = false;
    // How long a save waits for another program's lock on an SQLite file
    // before it fails.
    int sqliteBusyTimeoutMs = 1000;
    // Entities (by name, concrete ones) whose rows an SQLite store leaves in
    // the file at open and reads the first time anything may see them: a
    // fetch of one, a relationship followed or changed on an object whose
    // entity has relationships into one, an object looked up by identifier,
    // a save. Callers see the same objects as with a whole read.
    QStringList deferredEntities;
};

// What a save hands to a store.
struct StoreSaveRequest {
    std::vector<ManagedObject *> inserted;
    std::vector<ManagedObject *> updated;
    std::vector<ManagedObject *> deleted;
    // Every object that remains after the save (for stores that write the
    // whole graph).
    std::vector<ManagedObject *> all;
    QVariantMap metadata;
    bool metadataChanged = false;
};

class PersistentStore {
public:
    virtual ~PersistentStore();

    virtual StoreType type() const = 0;
    const QString &path() const { return m_path; }
    const StoreOptions &options() const { return m_options; }
    bool isReadOnly() const { return m_options.readOnly; }
    void setReadOnly(bool readOnly) { m_options.readOnly = readOnly; }
    // The store's identifier (a UUID text), written into the file.
    const QString &identifier() const { return m_identifier; }
    // The user metadata (without the store's own keys).
    const QVariantMap &metadata() const { return m_metadata; }
    // How many keys the reads so far found naming no object of the kind
    // their relationship leads to (a to-one column or a row of a join table
    // whose object is not in the file): each reads as no object, and the
    // rest of the file is read as it stands.
    qsizetype danglingKeys() const { return m_danglingKeys; }

    // Makes a store object for a path; nothing is read yet.
    static std::unique_ptr<PersistentStore> create(StoreType type, const QString &path, const StoreOptions &options);

    // The kind of store a file holds, judged by its first bytes; none when the
    // file cannot be read or is neither.
    static std::optional<StoreType> detectType(const QString &path);
    // The metadata of a store file (of either type), without reading its graph.
    static Result<QVariantMap> metadataForStoreAtPath(const QString &path);
    // Replaces the user metadata of a store file in place, leaving its graph as it is.
    static bool setMetadataForStoreAtPath(const QString &path, const QVariantMap &metadata, Error *error = nullptr);

protected:
    friend class ManagedObjectContext;
    friend struct ContextAccess;
    PersistentStore(const QString &path, const StoreOptions &options) : m_path(path), m_options(options) {}

    // True when the file exists.
    bool fileExists() const;
    // Reads the whole graph into the context (objects made through ContextAccess).
    virtual bool load(ManagedObjectContext &context, Error *error) = 0;
    // Writes the changes in one transaction.
    virtual bool save(ManagedObjectContext &context, const StoreSaveRequest &request, Error *error) = 0;
    // Reads the rows load left for later (StoreOptions::deferredEntities)
    // and links them with the objects already read; nothing to do by default.
    virtual bool loadDeferred(ManagedObjectContext &context, Error *error);
    // The same read split in two, so that its first half can run on another
    // thread, for the deferred entities named in only (all when empty): the
    // reader touches neither the store nor the context and gives the rows
    // (or the error that stopped it) and the entities still left in the
    // file; applyDeferredRows then makes and links their objects on the
    // context's thread. A store that cannot gives no reader.
    struct DeferredRows {
        std::shared_ptr<const void> rows;
        Error error;
        QStringList stillDeferred;
        // The read was stopped before its end (its rows are not all there).
        bool stopped = false;
    };
    using DeferredRowsReader = std::function<DeferredRows()>;
    virtual DeferredRowsReader deferredRowsReader(std::shared_ptr<const ObjectModel> model,
                                                  const QStringList &only) const;
    // Takes in at most steps of the rows (a step is an object, a link or a
    // member), going on where the last call stopped: More until the last.
    enum class TakeIn { More, Done, Failed };
    virtual TakeIn applyDeferredRows(ManagedObjectContext &context, const DeferredRows &rows, std::size_t steps,
                                     Error *error);

    QString m_path;
    StoreOptions m_options;
    QString m_identifier;
    QVariantMap m_metadata;
    qint64 m_nextKey = 1;
    bool m_created = false; // the file exists and has the store's layout
    qsizetype m_danglingKeys = 0;
};

} // namespace vp
