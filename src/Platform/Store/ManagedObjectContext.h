// The object context: owns the managed objects of one object graph, inserts,
// deletes (with the model's delete rules), fetches, saves to and rolls back
// from its store, records undo and posts change notifications.
//
// A context has at most one store. The whole graph of a store is read when
// the store is added, but for the entities the store's options defer: those
// are read the first time anything may see them (see
// StoreOptions::deferredEntities). A save writes only the changes. A context
// without a store keeps its objects in memory; it is given a store with
// addStore (a path without a file: the file is created by the first save) or
// migrateStore.
//
// Notifications (through the context's notification centre, object = the
// context; user info "inserted", "updated", "deleted" = lists of objects,
// read with changedObjects):
//   "NSManagedObjectContextObjectsDidChangeNotification" when pending changes
//       are processed (processPendingChanges, before a save, and once per
//       turn of the event loop after a change when an application object runs)
//   "NSManagedObjectContextWillSaveNotification" before a save (no user info)
//   "NSManagedObjectContextDidSaveNotification" after a successful save
//   "VPManagedObjectContextDidLoadDeferredObjectsNotification" from the event
//       loop after the deferred rows were read, or their read failed (no
//       user info; loadDeferredObjects then gives the error)
//
// A context and its objects are used from one thread, the one it was made
// on: every entry point that reads deferred rows checks it (see
// setWrongThreadHandler).
#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/ObjectModel.h"
#include "Platform/Store/Predicate.h"
#include "Platform/Store/SortDescriptor.h"
#include "Platform/Store/Store.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace vp {

class NotificationCenter;
class UndoManager;

inline constexpr const char *ManagedObjectContextObjectsDidChangeNotification =
    "NSManagedObjectContextObjectsDidChangeNotification";
inline constexpr const char *ManagedObjectContextWillSaveNotification = "NSManagedObjectContextWillSaveNotification";
inline constexpr const char *ManagedObjectContextDidSaveNotification = "NSManagedObjectContextDidSaveNotification";
inline constexpr const char *ManagedObjectContextDidLoadDeferredObjectsNotification =
    "VPManagedObjectContextDidLoadDeferredObjectsNotification";
inline constexpr const char *InsertedObjectsKey = "inserted";
inline constexpr const char *UpdatedObjectsKey = "updated";
inline constexpr const char *DeletedObjectsKey = "deleted";

// The objects a change notification lists under key (InsertedObjectsKey,
// UpdatedObjectsKey, DeletedObjectsKey); none when it lists none. The
// context posts each list as a QList<ManagedObject *>, shared here without
// a copy: a quarter of the memory of a QVariantList of the same objects,
// which a big undo or import would fill with millions of them (toList()
// still reads it as one). A QVariantList posted by others is read too.
QList<ManagedObject *> changedObjects(const QVariantMap &info, const char *key);

struct FetchRequest {
    FetchRequest() = default;
    explicit FetchRequest(const QString &entity, const Predicate &predicate = {},
                          const QList<SortDescriptor> &sort = {})
        : entityName(entity), predicate(predicate), sortDescriptors(sort)
    {
    }
    QString entityName;
    Predicate predicate;                 // null: every object
    QList<SortDescriptor> sortDescriptors;
    int fetchLimit = 0;                  // 0: no limit
    int fetchOffset = 0;                 // leading results skipped
    bool includesSubentities = true;
    bool includesPendingChanges = true;  // inserted objects are found before their save
    bool returnsObjectsAsFaults = false; // kept for callers; objects are always fully loaded
};

class ManagedObjectContext {
public:
    explicit ManagedObjectContext(std::shared_ptr<const ObjectModel> model);
    ~ManagedObjectContext();
    ManagedObjectContext(const ManagedObjectContext &) = delete;
    ManagedObjectContext &operator=(const ManagedObjectContext &) = delete;

    const ObjectModel &model() const { return *m_model; }
    std::shared_ptr<const ObjectModel> sharedModel() const { return m_model; }

    // Store.
    // Opens the store file at path (its whole graph is read) or, when no file
    // is there, prepares a new store written by the first save. On failure the
    // context is unchanged and the file untouched.
    bool addStore(StoreType type, const QString &path, const StoreOptions &options = {}, Error *error = nullptr);
    PersistentStore *store() const { return m_store.get(); }
    // Writes the whole graph as a new store of the given type at path and
    // makes it the context's store (save-as). The old file is left as it was.
    bool migrateStore(const QString &path, StoreType type, const StoreOptions &options = {}, Error *error = nullptr);
    // The store's metadata; changes are written by the next save.
    QVariantMap metadata() const;
    void setMetadata(const QVariantMap &metadata);
    void setMetadataValue(const QString &key, const QVariant &value);
    // Whether rows of deferred entities are still to be read (false once
    // read, and once a read of them failed: see loadDeferredObjects).
    bool hasDeferredObjects() const { return m_deferredPending; }
    // Reads them now (saves, exports and migrations do so first). Fails with
    // the store's error when a row is damaged; the objects already read stay
    // as they were, and every later save fails with the same error, so that
    // nothing of the file is lost. Called for you by whatever needs them;
    // `then` of setDeferredLoadHandler runs after a successful read.
    bool loadDeferredObjects(Error *error = nullptr) const;
    void setDeferredLoadHandler(std::function<void()> then);
    // Starts reading the rows of the deferred entities named (all when
    // none) on a worker thread. While it reads, what reads the context sees
    // the objects read so far, as under a DeferredLoadHold, and neither
    // waits for the worker nor reads the file; inserting, deleting and
    // changing relationships, saves and loadDeferredObjects take the
    // worker's rows in first, waiting for it. The objects are taken in from
    // the event loop when the read is done, at its top level and outside
    // holds (a modal dialog's loop or a hold puts that off until it ends),
    // a slice of bounded work per turn, so that the loop answers between
    // slices; until the last, what reads the context sees the objects as
    // they were before, and what needs the rows takes the rest in at once.
    // The objects awake as their rows are taken in; the read's finish
    // (making them fetchable, the load handler) takes the turn after the
    // last rows'.
    // The other deferred entities stay in the file until first needed. The read
    // stops when the context goes, and when the application goes (the rows
    // are then read when first needed). False when nothing is left to read,
    // a read runs already, no application object runs, or the store reads
    // only in place.
    bool loadDeferredObjectsInBackground(const QStringList &entities = {});
    bool isLoadingDeferredObjectsInBackground() const;
    // Takes the worker's rows in now, waiting for it when it is not done (a
    // command that needs them whole); the other deferred entities stay in
    // the file. True when no worker runs; the store's error when its read failed.
    bool waitForBackgroundRows(Error *error = nullptr) const;
    // Whether the worker's rows are there to be taken in (true when none runs).
    bool backgroundRowsAreRead() const;
    // Runs then on the context's thread once the worker's rows are there,
    // before they are taken in; at once when no worker runs.
    void whenBackgroundRowsRead(std::function<void()> then) const;

    // Called, after a message is logged, when a context is used from a
    // thread other than the one it was made on; by default a debug build
    // aborts then. Empty: the default.
    using WrongThreadHandler = std::function<void(const ManagedObjectContext &)>;
    static void setWrongThreadHandler(WrongThreadHandler handler);
    // The most steps (an object, a link or a member each) a slice of the
    // taking-in of a worker's rows takes (the one before is returned); a
    // slice also ends after 20 ms.
    static std::size_t setTakeInStepsPerSlice(std::size_t steps);

    // While a hold on a context lasts, what reads it (fetches, lookups,
    // relationships followed) sees the objects read so far and neither reads
    // nor waits for the deferred rows; inserting, deleting and changing
    // relationships still read them first. For a window that shows a book
    // while its rows load: it reads again on
    // ManagedObjectContextDidLoadDeferredObjectsNotification.
    class DeferredLoadHold {
    public:
        explicit DeferredLoadHold(const ManagedObjectContext *context);
        ~DeferredLoadHold();
        DeferredLoadHold(const DeferredLoadHold &) = delete;
        DeferredLoadHold &operator=(const DeferredLoadHold &) = delete;

    private:
        const ManagedObjectContext *m_context;
    };

    // Objects.
    // A new object of the entity (of the class registered for it), or null
    // when the entity is unknown or abstract.
    ManagedObject *insertNewObject(const QString &entityName);
    template <typename T>
    T *insertNewObject(const QString &entityName)
    {
        return dynamic_cast<T *>(insertNewObject(entityName));
    }
    // Marks the object deleted and applies the delete rules of its
    // relationships; the save removes it from the store.
    void deleteObject(ManagedObject *object);
    // Deletes the objects as deleteObject does each in turn, with one undo
    // step for all of them (its undo and redo also act on all at once): a
    // delete of tens of thousands of contacts with their entries stays linear
    // and its undo keeps no copy per object of what it can take back.
    void deleteObjects(const QList<ManagedObject *> &objects);
    // Brings a deleted object back (undo of a deletion).
    void undeleteObject(ManagedObject *object);
    // The object with this identifier, or null.
    ManagedObject *objectWithID(const ObjectID &id) const;
    ManagedObject *objectWithURI(const QString &uri) const;

    // Fetching evaluates the request over the objects in the context.
    Result<QList<ManagedObject *>> executeFetchRequest(const FetchRequest &request) const;
    QList<ManagedObject *> fetch(const QString &entityName, const Predicate &predicate = {},
                                 const QList<SortDescriptor> &sort = {}) const;
    Result<int> countForFetchRequest(const FetchRequest &request) const;
    // Every object of the context not deleted, in the order they were registered.
    QList<ManagedObject *> registeredObjects() const;

    // Changes.
    bool hasChanges() const;
    QList<ManagedObject *> insertedObjects() const;
    QList<ManagedObject *> updatedObjects() const;
    QList<ManagedObject *> deletedObjects() const;
    // Validates and writes the changes to the store in one transaction.
    bool save(Error *error = nullptr);
    // Throws away every change since the last save (and the undo actions).
    void rollback();
    // Posts the change notification for the changes since the last call.
    void processPendingChanges();

    // Undo: every change registers its reverse with the undo manager (target:
    // this context). The manager is not owned; it must outlive the context or
    // be unset first, since the context removes its actions when it goes away.
    void setUndoManager(UndoManager *undoManager) { m_undoManager = undoManager; }
    UndoManager *undoManager() const { return m_undoManager; }

    // Notifications go to this centre (default: the process-wide one).
    void setNotificationCenter(NotificationCenter *center);
    NotificationCenter &notificationCenter() const;

    // Called after every change of a key of an object (key-value observing
    // for controllers). Returns a token for removeKeyObserver.
    using KeyObserver = std::function<void(ManagedObject *, const QString &key)>;
    int addKeyObserver(KeyObserver observer);
    void removeKeyObserver(int token);

private:
    friend class ManagedObject;
    friend struct ContextAccess;
    struct Impl;
    // What of an entity may lie among the rows not read yet: its objects
    // (relationship OwnObjects), the objects one of its relationships leads
    // to (its index), or those any of them leads to (AnyRelationship).
    static constexpr int OwnObjects = -2;
    static constexpr int AnyRelationship = -1;
    bool needsDeferredFor(const EntityDescription *entity, int relationship) const;
    // Reads the deferred rows before the entity's objects are looked at.
    void loadDeferredOf(const EntityDescription *entity) const
    {
        if (m_deferredPending && !m_deferredHolds && needsDeferredFor(entity, OwnObjects))
            loadDeferredNeeded(entity, OwnObjects, false);
    }
    // Reads the deferred rows before a relationship of an object of the
    // entity is followed or changed.
    void loadDeferredFor(const EntityDescription *entity, int relationship = AnyRelationship) const
    {
        if (m_deferredPending && !m_deferredHolds && needsDeferredFor(entity, relationship))
            loadDeferredNeeded(entity, relationship, false);
    }
    // Makes the objects of the rows read on the worker thread, when one ran.
    bool applyBackgroundRows(Error *error) const;
    // Takes the worker's rows in, the whole of what is left or one slice,
    // waiting for the worker when it is not done; finishes the read after
    // the last slice.
    bool takeInBackgroundRows(bool whole, Error *error) const;
    bool finishDeferredRead(bool read, const Error &failed, const QStringList &stillDeferred, Error *error) const;
    // Before an insertion, a deletion or a relationship change: holds or not.
    void loadDeferredForChange(const EntityDescription *entity, int relationship = AnyRelationship) const
    {
        if (m_deferredPending && needsDeferredFor(entity, relationship))
            loadDeferredNeeded(entity, relationship, true);
    }
    // For a change: the rows a worker reads first, when one runs, and the
    // rest only when what is asked for may still lie among them. For a
    // look: nothing while a worker reads, else the rows.
    void loadDeferredNeeded(const EntityDescription *entity, int relationship, bool change) const;
    // The worker's word that its rows are there.
    void backgroundRowsArrived() const;
    // Logs and reports a use from another thread than the context's.
    void checkThread() const;
    mutable bool m_deferredPending = false;
    mutable int m_deferredHolds = 0;
    std::shared_ptr<const ObjectModel> m_model;
    std::unique_ptr<PersistentStore> m_store;
    UndoManager *m_undoManager = nullptr;
    NotificationCenter *m_center = nullptr;
    std::unique_ptr<Impl> d;
};

} // namespace vp
