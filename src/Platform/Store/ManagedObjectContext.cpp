// The object graph: the context's stores, inserting and deleting objects,
// change tracking, saving and rollback.
#include "ManagedObjectContextImpl.h"
#include "ReadCancel.h"
#include "ReadGatePass.h"

#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Store/ContextDisposal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <future>
#include <iterator>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace vp {

namespace {

// The identifiers of a list of objects, to be put back unchanged: per object
// its key and temporary flag in one word, and the store identifiers as runs
// (where a run starts and the identifier it has).
class PreviousIDs {
public:
    explicit PreviousIDs(const std::vector<ManagedObject *> &objects)
    {
        m_keys.reserve(objects.size());
        for (size_t i = 0; i < objects.size(); ++i) {
            const ObjectID &id = objects[i]->objectID();
            m_keys.push_back((quint64(id.key()) << 1) | quint64(id.isTemporaryID()));
            if (m_stores.empty() || !(m_stores.back().second == id.sharedStoreIdentifier()))
                m_stores.emplace_back(i, id.sharedStoreIdentifier());
        }
    }
    ObjectID at(size_t i, const EntityDescription *entity) const
    {
        const auto run = std::upper_bound(m_stores.begin(), m_stores.end(), i,
                                          [](size_t index, const auto &r) { return index < r.first; });
        const quint64 w = m_keys[i];
        return ObjectID(entity, qint64(w >> 1), w & 1, std::prev(run)->second);
    }

private:
    std::vector<quint64> m_keys;
    std::vector<std::pair<size_t, ObjectID::StoreIdentifier>> m_stores;
};

// The threads that read deferred rows and the object their word comes to,
// made on the application's thread with the first read and gone as the
// application goes, before anything of it: the reads still running are
// stopped and waited for first, so a worker never asks for an application
// being destroyed nor posts to an object that is gone.
class StoreReaders {
public:
    static StoreReaders *shared()
    {
        if (!s_readers && QCoreApplication::instance()) {
            s_readers = new StoreReaders;
            qAddPostRoutine(stopAll);
        }
        return s_readers;
    }
    QThreadPool pool;
    QObject receiver;

    void watch(const std::shared_ptr<std::atomic<bool>> &flag)
    {
        const std::lock_guard lock(m_mutex);
        std::erase_if(m_flags, [](const auto &f) { return f.expired(); });
        m_flags.push_back(flag);
    }

private:
    static void stopAll()
    {
        StoreReaders *readers = std::exchange(s_readers, nullptr);
        if (!readers)
            return;
        {
            const std::lock_guard lock(readers->m_mutex);
            for (const auto &weak : readers->m_flags)
                if (const auto flag = weak.lock())
                    flag->store(true);
        }
        StoreReadGate::wake();
        readers->pool.waitForDone();
        delete readers;
    }

    static inline StoreReaders *s_readers = nullptr;
    std::mutex m_mutex;
    std::vector<std::weak_ptr<std::atomic<bool>>> m_flags;
};

// How long a worker's rows wait to be taken in while a modal loop or a
// hold runs, before the next look.
constexpr int kTakeInRetryMs = 50;
// A slice of the taking-in ends after this many steps or milliseconds,
// whichever comes first; the store is asked for this many steps at a time.
size_t g_takeInStepsPerSlice = 100000;
constexpr qint64 kTakeInSliceMs = 20;
constexpr size_t kTakeInChunk = 512;

ManagedObjectContext::WrongThreadHandler &wrongThreadHandler()
{
    static ManagedObjectContext::WrongThreadHandler handler;
    return handler;
}

} // namespace

ManagedObjectContext::ManagedObjectContext(std::shared_ptr<const ObjectModel> model)
    : m_model(std::move(model)), d(std::make_unique<Impl>())
{
    d->q = this;
    d->thread = QThread::currentThread();
    d->byEntity.resize(m_model->entities().size());
}

ManagedObjectContext::~ManagedObjectContext()
{
    *d->alive = false;
    // A read still running on its worker is stopped and waited for: it
    // uses the model.
    if (d->backgroundRows) {
        d->backgroundCancelled->store(true);
        StoreReadGate::wake();
        d->backgroundRows->wait();
    }
    if (m_undoManager)
        m_undoManager->removeAllActionsWithTarget(this);
    // The graph, and the rows of a read not taken in yet, are freed after
    // the context: a big book's window closes without waiting for that.
    std::shared_ptr<const void> rows;
    if (d->takingIn)
        rows = std::move(d->takingIn->rows);
    ContextDisposal::dispose(std::move(d->owned), m_model, std::move(rows));
}

// --- store ---

bool ManagedObjectContext::addStore(StoreType type, const QString &path, const StoreOptions &options, Error *error)
{
    if (m_store)
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), StoreError::PersistentStoreOperation,
                                     QStringLiteral("The context already has a store.")));
    auto store = PersistentStore::create(type, path, options);
    if (store->fileExists()) {
        if (!store->load(*this, error)) {
            ContextAccess::abortLoading(*this);
            return false;
        }
        // The store is the context's before the objects awake, so that
        // their IDs carry its identifier.
        m_store = std::move(store);
        // Known before the objects awake, so that what they follow is read.
        if (type == StoreType::SQLite && !options.deferredEntities.isEmpty())
            ContextAccess::deferEntities(*this, options.deferredEntities);
        ContextAccess::finishLoading(*this);
        d->metadataChanged = false;
        return true;
    }
    if (options.readOnly)
        return setError(error, storeFileError(FileNoSuchFileError,
                                              QStringLiteral("The file “%1” does not exist.").arg(path), path));
    store->m_identifier = RandomSource::shared().uuidString();
    store->m_metadata = d->pendingMetadata;
    d->metadataChanged = true;
    m_store = std::move(store);
    // Objects already in the context keep their temporary identifiers until
    // the first save writes them.
    return true;
}

bool ManagedObjectContext::needsDeferredFor(const EntityDescription *entity, int relationship) const
{
    if (!entity || entity->model() != m_model.get() || entity->index() < 0)
        return false;
    const size_t e = size_t(entity->index());
    if (e >= d->deferredEntity.size())
        return false;
    if (relationship == OwnObjects)
        return d->deferredEntity[e];
    const std::vector<char> &leads = d->relationLeadsToDeferred[e];
    if (relationship == AnyRelationship)
        return std::find(leads.begin(), leads.end(), 1) != leads.end();
    return size_t(relationship) < leads.size() && leads[size_t(relationship)];
}

void ManagedObjectContext::setWrongThreadHandler(WrongThreadHandler handler)
{
    wrongThreadHandler() = std::move(handler);
}

void ManagedObjectContext::checkThread() const
{
    if (QThread::currentThread() == d->thread)
        return;
    qCritical("A context made on one thread is used on another: its objects belong to the thread it was made on.");
    if (const WrongThreadHandler &handler = wrongThreadHandler())
        handler(*this);
    else
        Q_ASSERT_X(false, "ManagedObjectContext", "used from a thread other than its own");
}

bool ManagedObjectContext::loadDeferredObjects(Error *error) const
{
    checkThread();
    // The rows a worker reads (waited for), then whatever is left.
    if (!applyBackgroundRows(error))
        return false;
    if (d->deferredError)
        return setError(error, *d->deferredError);
    if (!m_deferredPending)
        return true;
    // Cleared first: the read itself follows relationships through ContextAccess.
    m_deferredPending = false;
    Error failed;
    const bool read = m_store && m_store->loadDeferred(*d->q, &failed);
    return finishDeferredRead(read, failed, {}, error);
}

void ManagedObjectContext::loadDeferredNeeded(const EntityDescription *entity, int relationship, bool change) const
{
    checkThread();
    if (isLoadingDeferredObjectsInBackground()) {
        // A look while the worker reads, or while its rows are taken in,
        // sees what is in.
        if (!change)
            return;
        applyBackgroundRows(nullptr);
        if (!m_deferredPending || !needsDeferredFor(entity, relationship))
            return;
    }
    loadDeferredObjects();
}

bool ManagedObjectContext::waitForBackgroundRows(Error *error) const
{
    checkThread();
    return applyBackgroundRows(error);
}

bool ManagedObjectContext::backgroundRowsAreRead() const
{
    return !d->backgroundRows || d->backgroundRows->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void ManagedObjectContext::whenBackgroundRowsRead(std::function<void()> then) const
{
    if (backgroundRowsAreRead()) {
        then();
        return;
    }
    d->rowsReadWaiters.push_back(std::move(then));
}

size_t ManagedObjectContext::setTakeInStepsPerSlice(size_t steps)
{
    return std::exchange(g_takeInStepsPerSlice, std::max<size_t>(steps, 1));
}

void ManagedObjectContext::backgroundRowsArrived() const
{
    if (!isLoadingDeferredObjectsInBackground())
        return;
    for (const std::function<void()> &then : std::exchange(d->rowsReadWaiters, {}))
        then();
    // Taken in from the event loop's top level only: a modal dialog's loop
    // or a hold may keep what it took of the graph before.
    const bool later = m_deferredHolds > 0 || QThread::currentThread()->loopLevel() > 1;
    if (!later) {
        takeInBackgroundRows(false, nullptr);
        if (!d->takingIn)
            return;
    }
    // The next slice after what else waits in the event loop: the window
    // answers between slices.
    if (StoreReaders *readers = StoreReaders::shared()) {
        const std::weak_ptr<bool> alive = d->alive;
        QTimer::singleShot(later ? kTakeInRetryMs : 0, &readers->receiver, [alive, self = this] {
            if (const auto live = alive.lock(); live && *live)
                self->backgroundRowsArrived();
        });
    }
}

bool ManagedObjectContext::applyBackgroundRows(Error *error) const
{
    return takeInBackgroundRows(true, error);
}

bool ManagedObjectContext::takeInBackgroundRows(bool whole, Error *error) const
{
    if (!isLoadingDeferredObjectsInBackground())
        return true;
    checkThread();
    if (d->backgroundRows) {
        // Waits for the worker when it is not done yet.
        PersistentStore::DeferredRows rows = d->backgroundRows->get();
        d->backgroundRows.reset();
        for (const std::function<void()> &then : std::exchange(d->rowsReadWaiters, {}))
            then();
        // Stopped as the application went: the rows are read when first needed.
        if (rows.stopped)
            return true;
        if (d->deferredError)
            return setError(error, *d->deferredError);
        if (!m_deferredPending)
            return true;
        d->takingIn = std::move(rows);
    }
    // Cleared while a slice runs: the taking-in itself follows
    // relationships through ContextAccess. Between slices the rows still
    // count as deferred, so that a change takes the rest in first.
    m_deferredPending = false;
    Error failed;
    PersistentStore::TakeIn step = PersistentStore::TakeIn::Failed;
    QElapsedTimer clock;
    clock.start();
    const bool finishing = std::exchange(d->takenInWhole, false);
    if (finishing)
        step = PersistentStore::TakeIn::Done;
    else
        for (size_t taken = 0; m_store;) {
            const size_t chunk = whole ? kTakeInChunk : std::min(kTakeInChunk, g_takeInStepsPerSlice - taken);
            step = m_store->applyDeferredRows(*d->q, *d->takingIn, chunk, &failed);
            taken += chunk;
            if (step != PersistentStore::TakeIn::More
                || (!whole && (taken >= g_takeInStepsPerSlice || clock.elapsed() >= kTakeInSliceMs)))
                break;
        }
    // The finish after the last rows takes a turn of its own: together
    // with a full slice it would hold the loop twice as long.
    if (step == PersistentStore::TakeIn::Done && !whole && !finishing)
        d->takenInWhole = true;
    if (step == PersistentStore::TakeIn::More || d->takenInWhole) {
        m_deferredPending = true;
        return true;
    }
    PersistentStore::DeferredRows rows = std::move(*d->takingIn);
    d->takingIn.reset();
    // What the rows held besides their objects goes before the read ends,
    // where the memory a big read leaves free is given back.
    rows.rows.reset();
    // The worker gave back what its read left free; a walk over the heap
    // here would stop the window for as long.
    d->memoryGivenBack = true;
    const bool read = finishDeferredRead(step == PersistentStore::TakeIn::Done, failed, rows.stillDeferred, error);
    d->memoryGivenBack = false;
    return read;
}

bool ManagedObjectContext::finishDeferredRead(bool read, const Error &failed, const QStringList &stillDeferred,
                                              Error *error) const
{
    if (!read) {
        ContextAccess::abortLoading(*d->q);
        qWarning("%s", qPrintable(failed.localizedDescription()));
        d->deferredError = failed;
    } else {
        // What the read left in the file waits for its own first need.
        if (!stillDeferred.isEmpty())
            ContextAccess::deferEntities(*d->q, stillDeferred);
        ContextAccess::finishLoading(*d->q);
        if (d->afterDeferredLoad) {
            const std::function<void()> then = std::move(d->afterDeferredLoad);
            d->afterDeferredLoad = nullptr;
            then();
        }
    }
    // Told from the event loop, after a failed read too (loadDeferredObjects
    // then gives its error): the read may have run inside a fetch or a
    // change, which a window that reads the book again must not break into.
    // Not in the turn right after: what the finish asked of the loop runs
    // in that one, and with the observers' work it would hold the loop as
    // one long turn.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        const std::weak_ptr<bool> alive = d->alive;
        ManagedObjectContext *self = d->q;
        QMetaObject::invokeMethod(
            app,
            [app, alive, self] {
                QMetaObject::invokeMethod(
                    app,
                    [alive, self] {
                        if (const auto live = alive.lock(); live && *live)
                            self->notificationCenter().postNotification(
                                QString::fromLatin1(ManagedObjectContextDidLoadDeferredObjectsNotification), self, {});
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }
    return read || setError(error, failed);
}

bool ManagedObjectContext::loadDeferredObjectsInBackground(const QStringList &entities)
{
    checkThread();
    StoreReaders *readers = StoreReaders::shared();
    if (!m_deferredPending || d->deferredError || isLoadingDeferredObjectsInBackground() || !m_store || !readers)
        return false;
    PersistentStore::DeferredRowsReader reader = m_store->deferredRowsReader(m_model, entities);
    if (!reader)
        return false;
    const std::weak_ptr<bool> alive = d->alive;
    auto promise = std::make_shared<std::promise<PersistentStore::DeferredRows>>();
    d->backgroundRows = promise->get_future();
    d->backgroundCancelled = std::make_shared<std::atomic<bool>>(false);
    readers->watch(d->backgroundCancelled);
    // The receiver outlives every worker of its pool: it goes after them.
    QObject *receiver = &readers->receiver;
    startOnPool(readers->pool, [reader = std::move(reader), promise, cancelled = d->backgroundCancelled, alive, receiver,
                         path = m_store->path(), self = this] {
        PersistentStore::DeferredRows rows;
        {
            const ReadCancel::Scope stoppable(cancelled.get());
            // Whatever the read throws (no memory for a huge book) comes
            // back as the store's error.
            try {
                rows = reader();
            } catch (const std::bad_alloc &) {
                rows = {nullptr, outOfMemoryError(path), {}};
            } catch (const std::exception &e) {
                rows = {nullptr, storeFileError(StoreError::PersistentStoreOperation,
                                                QStringLiteral("“%1”のデータを読み込めません: %2")
                                                    .arg(path, QString::fromLocal8Bit(e.what())),
                                                path),
                        {}};
            } catch (...) {
                rows = {nullptr, storeFileError(StoreError::PersistentStoreOperation,
                                                QStringLiteral("The rows of “%1” could not be read.").arg(path), path),
                        {}};
            }
            rows.stopped = !rows.rows && cancelled->load();
        }
        // What the read needed only while it ran goes back to the system
        // here, beside the window, before its objects are taken in.
        if (rows.rows)
            ContextAccess::giveBackFreeMemory();
        promise->set_value(std::move(rows));
        // The objects are made on the context's thread, unless something
        // needed them first and made them already.
        queueOnThreadOf(receiver, [alive, self] {
            if (const auto live = alive.lock(); live && *live)
                self->backgroundRowsArrived();
        });
    });
    return true;
}

bool ManagedObjectContext::isLoadingDeferredObjectsInBackground() const
{
    return d->backgroundRows.has_value() || d->takingIn.has_value();
}

ManagedObjectContext::DeferredLoadHold::DeferredLoadHold(const ManagedObjectContext *context) : m_context(context)
{
    if (m_context)
        ++m_context->m_deferredHolds;
}

ManagedObjectContext::DeferredLoadHold::~DeferredLoadHold()
{
    if (m_context)
        --m_context->m_deferredHolds;
}

void ManagedObjectContext::setDeferredLoadHandler(std::function<void()> then)
{
    d->afterDeferredLoad = std::move(then);
}

bool ManagedObjectContext::migrateStore(const QString &path, StoreType type, const StoreOptions &options, Error *error)
{
    if (!loadDeferredObjects(error))
        return false;
    if (QFileInfo::exists(path))
        return setError(error, storeFileError(FileWriteUnknownError,
                                              QStringLiteral("A file already exists at “%1”.").arg(path), path));
    auto store = PersistentStore::create(type, path, options);
    store->m_identifier = RandomSource::shared().uuidString();
    store->m_metadata = metadata();
    StoreSaveRequest request;
    size_t count = 0;
    for (const auto &list : d->byEntity)
        count += size_t(list.size());
    request.all.reserve(count);
    for (const auto &list : d->byEntity)
        for (ManagedObject *o : list)
            if (o->m_registered && !o->m_deleted)
                request.all.push_back(o);
    qint64 next = m_store ? m_store->m_nextKey : 1;
    // New keys only for objects that never had one; stored objects keep theirs.
    for (ManagedObject *o : request.all)
        if (!o->m_id.isTemporaryID())
            next = std::max(next, o->m_id.key() + 1);
    // The identifiers before the save, put back if it fails: the entity
    // stays, so each object keeps its key and flag in one word and the
    // store identifiers as runs (objects of one store share theirs), not a
    // whole ObjectID per object (millions of objects after a large import).
    const PreviousIDs previousIDs(request.all);
    for (ManagedObject *o : request.all)
        if (o->m_id.isTemporaryID())
            o->m_id = ObjectID(o->entity(), next++, false, d->sharedIdentifier(store->m_identifier));
        else
            o->m_id = ObjectID(o->entity(), o->m_id.key(), false, d->sharedIdentifier(store->m_identifier));
    store->m_nextKey = next;
    // Every object of the new file is inserted. An SQLite store writes a new
    // file from `inserted` and reads no `all`, a binary store the reverse:
    // the one list is lent to the field the store reads rather than copied
    // (millions of objects after a large import), and taken back after.
    const bool lend = type == StoreType::SQLite;
    if (lend)
        request.inserted.swap(request.all);
    else
        request.inserted = request.all;
    request.metadata = store->m_metadata;
    request.metadataChanged = true;
    const bool saved = store->save(*this, request, error);
    if (lend)
        request.inserted.swap(request.all);
    if (!saved) {
        for (size_t i = 0; i < request.all.size(); ++i)
            request.all[i]->m_id = previousIDs.at(i, request.all[i]->entity());
        QFile::remove(path); // the partial new file; nothing was there before
        return false;
    }
    // The new file holds the whole graph: nothing is pending any more.
    d->temporary.clear();
    d->permanent.clear();
    d->permanent.reserveBelow(next, qint64(request.all.size()));
    for (ManagedObject *o : request.all) {
        d->permanent.insert(o->m_id.key(), o);
        d->clearChangeState(o);
        o->m_pendingInsert = o->m_pendingUpdate = o->m_pendingDelete = false;
    }
    for (ManagedObject *o : d->changed)
        if (o->m_deleted) {
            o->m_registered = false;
            d->needsCompact = true;
            d->clearChangeState(o);
        }
    d->changed.clear();
    d->pending.clear();
    d->compact();
    m_store = std::move(store);
    d->metadataChanged = false;
    return true;
}

QVariantMap ManagedObjectContext::metadata() const
{
    return m_store ? m_store->m_metadata : d->pendingMetadata;
}

void ManagedObjectContext::setMetadata(const QVariantMap &metadata)
{
    // The same values again (each save stamps the version it writes) are no
    // change: a save with nothing else to write leaves the file alone.
    if (metadata == this->metadata())
        return;
    if (m_store)
        m_store->m_metadata = metadata;
    else
        d->pendingMetadata = metadata;
    d->metadataChanged = true;
}

void ManagedObjectContext::setMetadataValue(const QString &key, const QVariant &value)
{
    QVariantMap m = metadata();
    if (value.isValid())
        m.insert(key, value);
    else
        m.remove(key);
    setMetadata(m);
}

// --- objects ---

ManagedObject *ManagedObjectContext::insertNewObject(const QString &entityName)
{
    const EntityDescription *entity = m_model->entity(entityName);
    if (!entity || entity->isAbstract())
        return nullptr;
    loadDeferredForChange(entity, OwnObjects);
    const AttributeValues *defaults = d->defaultBlock(entity);
    ManagedObject *o = d->make(entity, nullptr, defaults);
    const qint64 key = d->nextTemporary++;
    o->m_id = ObjectID(entity, key, true, m_store ? d->sharedIdentifier(m_store->identifier()) : ObjectID::StoreIdentifier());
    d->temporary.insert(key, o);
    if (!defaults) {
        const auto &attrs = entity->attributes();
        for (size_t i = 0; i < attrs.size(); ++i)
            o->m_attributes.set(qsizetype(i), attrs[i].defaultValue);
    }
    o->m_inserted = true;
    d->changed.push_back(o);
    d->registerObject(o);
    d->markPending(o);
    o->m_pendingInsert = true;
    d->scheduleNotification();
    o->awakeFromInsert();
    if (d->recordsUndo() && m_undoManager->isUndoRegistrationEnabled() && !m_undoManager->isUndoing()
        && !m_undoManager->isRedoing()) {
        d->registerUndo([this, o] { deleteObject(o); });
        o->m_insertUndoGroup = m_undoManager->openGroupSerial();
    } else {
        d->registerUndo([this, o] { deleteObject(o); });
    }
    return o;
}

void ManagedObjectContext::deleteObject(ManagedObject *object)
{
    if (object)
        loadDeferredForChange(object->entity());
    d->deleteObject(object);
}

void ManagedObjectContext::undeleteObject(ManagedObject *o)
{
    if (!o || !o->m_deleted || o->m_context != this)
        return;
    loadDeferredForChange(o->entity());
    // Whether the list of changed objects holds it already: its deletion
    // since the last save left a snapshot (or it is a new object), while a
    // saved deletion left it out of the list. Searching the list for it
    // would make undoing a deletion of many objects quadratic.
    const bool listed = o->m_registered && (o->m_inserted || o->m_committed);
    const bool unlisted = !o->m_registered;
    o->m_deleted = false;
    if (!o->m_registered) {
        // Its deletion was saved: the store no longer holds it, so it is
        // inserted again, under the key it had (a row that comes back keeps
        // its identity) or, never written, under its temporary one.
        d->registerObject(o);
        d->clearChangeState(o);
        o->m_inserted = true;
        if (o->m_id.isTemporaryID()) {
            d->temporary.insert(o->m_id.key(), o);
        } else {
            if (m_store)
                o->m_id = ObjectID(o->entity(), o->m_id.key(), false, d->sharedIdentifier(m_store->identifier()));
            d->permanent.insert(o->m_id.key(), o);
        }
    }
    if (!o->m_inserted)
        d->willModify(o, Impl::AllParts);
    if (o->m_pendingDelete) {
        o->m_pendingDelete = false;
    } else if (!o->m_pendingInsert && o->m_inserted) {
        d->markPending(o);
        o->m_pendingInsert = true;
    }
    if (!listed && (unlisted || std::find(d->changed.begin(), d->changed.end(), o) == d->changed.end()))
        d->changed.push_back(o);
}

ManagedObject *ManagedObjectContext::objectWithID(const ObjectID &id) const
{
    if (id.isNull())
        return nullptr;
    loadDeferredOf(id.entity());
    ManagedObject *o = id.isTemporaryID() ? d->temporary.value(id.key()) : d->permanent.value(id.key());
    return o && o->entity() == id.entity() ? o : nullptr;
}

ManagedObject *ManagedObjectContext::objectWithURI(const QString &uri) const
{
    // x-vpstore://<store>/<Entity>/<t|p><key>
    const QStringList parts = uri.split(QLatin1Char('/'));
    if (parts.size() != 5 || parts[0] != QLatin1String("x-vpstore:") || parts[4].size() < 2)
        return nullptr;
    const EntityDescription *e = m_model->entity(parts[3]);
    bool ok = false;
    const qint64 key = parts[4].mid(1).toLongLong(&ok);
    if (!e || !ok)
        return nullptr;
    loadDeferredOf(e);
    const bool temp = parts[4].startsWith(QLatin1Char('t'));
    ManagedObject *o = temp ? d->temporary.value(key) : d->permanent.value(key);
    if (!o || o->entity() != e)
        return nullptr;
    if (!temp && m_store && parts[2] != m_store->identifier())
        return nullptr;
    return o;
}

// --- changes ---

bool ManagedObjectContext::hasChanges() const
{
    for (ManagedObject *o : d->changed)
        if ((o->m_inserted && !o->m_deleted) || (o->m_deleted && !o->m_inserted) || o->m_updated)
            return true;
    return d->metadataChanged && m_store && m_store->m_created;
}

QList<ManagedObject *> ManagedObjectContext::insertedObjects() const
{
    QList<ManagedObject *> out;
    for (ManagedObject *o : d->changed)
        if (o->m_inserted && !o->m_deleted)
            out.append(o);
    return out;
}

QList<ManagedObject *> ManagedObjectContext::updatedObjects() const
{
    QList<ManagedObject *> out;
    for (ManagedObject *o : d->changed)
        if (o->m_updated && !o->m_inserted && !o->m_deleted)
            out.append(o);
    return out;
}

QList<ManagedObject *> ManagedObjectContext::deletedObjects() const
{
    QList<ManagedObject *> out;
    for (ManagedObject *o : d->changed)
        if (o->m_deleted && !o->m_inserted)
            out.append(o);
    return out;
}

QList<ManagedObject *> changedObjects(const QVariantMap &info, const char *key)
{
    const QVariant listed = info.value(QString::fromLatin1(key));
    if (listed.metaType() == QMetaType::fromType<QList<ManagedObject *>>())
        return listed.value<QList<ManagedObject *>>();
    QList<ManagedObject *> out;
    const QVariantList values = listed.toList();
    out.reserve(values.size());
    for (const QVariant &v : values)
        if (auto *o = v.value<ManagedObject *>())
            out.append(o);
    return out;
}

void ManagedObjectContext::processPendingChanges()
{
    d->notificationScheduled = false;
    if (d->pending.empty())
        return;
    const std::vector<ManagedObject *> pending = std::move(d->pending);
    d->pending.clear();
    // One pass over the objects (after a large import or deletion a million
    // of them, far apart in memory) tells what each one is and clears its
    // marks; the lists are then made at their sizes from that alone: growing
    // them step by step would hold them twice.
    enum Kind : quint8 { Deleted, Inserted, Updated, Unchanged };
    std::vector<quint8> kinds(pending.size());
    qsizetype counts[4] = {0, 0, 0, 0};
    constexpr size_t Ahead = 8;
    for (size_t i = 0; i < pending.size(); ++i) {
        if (i + Ahead < pending.size())
            __builtin_prefetch(&pending[i + Ahead]->m_pendingInsert, 1);
        ManagedObject *o = pending[i];
        Kind kind = Unchanged;
        if (o->m_pendingDelete && !o->m_pendingInsert)
            kind = Deleted;
        else if (o->m_pendingInsert && !o->m_pendingDelete)
            kind = Inserted;
        else if (o->m_pendingUpdate && !o->m_pendingInsert && !o->m_pendingDelete)
            kind = Updated;
        kinds[i] = kind;
        ++counts[kind];
        o->m_pendingInsert = o->m_pendingUpdate = o->m_pendingDelete = false;
    }
    QList<ManagedObject *> lists[3];
    for (int k = 0; k < 3; ++k)
        lists[k].reserve(counts[k]);
    for (size_t i = 0; i < pending.size(); ++i)
        if (kinds[i] != Unchanged)
            lists[kinds[i]].append(pending[i]);
    const QList<ManagedObject *> &deleted = lists[Deleted], &inserted = lists[Inserted], &updated = lists[Updated];
    if (inserted.isEmpty() && updated.isEmpty() && deleted.isEmpty())
        return;
    QVariantMap info;
    if (!inserted.isEmpty())
        info.insert(QString::fromLatin1(InsertedObjectsKey), QVariant::fromValue(inserted));
    if (!updated.isEmpty())
        info.insert(QString::fromLatin1(UpdatedObjectsKey), QVariant::fromValue(updated));
    if (!deleted.isEmpty())
        info.insert(QString::fromLatin1(DeletedObjectsKey), QVariant::fromValue(deleted));
    notificationCenter().postNotification(QString::fromLatin1(ManagedObjectContextObjectsDidChangeNotification), this,
                                          info);
}

bool ManagedObjectContext::save(Error *error)
{
    // The worker's rows first (they are of the file as it was before this
    // save). What else is deferred stays in the file: only changes are
    // written, and a change reads what it reaches first; but a store that
    // writes the whole graph needs every row.
    if (!applyBackgroundRows(error))
        return false;
    if (d->deferredError)
        return setError(error, *d->deferredError);
    if (m_store && (m_store->type() == StoreType::Binary || (m_store->m_created && !m_store->fileExists()))
        && !loadDeferredObjects(error))
        return false;
    processPendingChanges();
    if (!m_store)
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), StoreError::PersistentStoreSave,
                                     QStringLiteral("The objects cannot be saved: the context has no store.")));
    if (m_store->isReadOnly())
        return setError(error, storeFileError(FileWriteNoPermissionError,
                                              QStringLiteral("The store “%1” is read-only.").arg(m_store->path()),
                                              m_store->path()));
    const bool anyObjects = std::any_of(d->changed.begin(), d->changed.end(), [](ManagedObject *o) {
        return (o->m_inserted && !o->m_deleted) || (o->m_deleted && !o->m_inserted) || o->m_updated;
    });
    if (!anyObjects && !d->metadataChanged && m_store->m_created) {
        // Nothing to write; drop bookkeeping of changes that cancelled out.
        for (ManagedObject *o : d->changed) {
            if (o->m_deleted) {
                o->m_registered = false;
                d->needsCompact = true;
            }
            d->clearChangeState(o);
        }
        d->changed.clear();
        d->compact();
        return true;
    }
    if (!d->validate(error))
        return false;
    notificationCenter().postNotification(QString::fromLatin1(ManagedObjectContextWillSaveNotification), this);
    {
        // willSave may change objects; those changes join this save.
        const std::vector<ManagedObject *> changedNow = d->changed;
        for (ManagedObject *o : changedNow)
            if (!o->m_deleted)
                o->willSave();
        processPendingChanges();
    }

    StoreSaveRequest request;
    std::vector<std::pair<ManagedObject *, ObjectID>> renamed;
    const qint64 nextBefore = m_store->m_nextKey;
    for (ManagedObject *o : d->changed) {
        if (o->m_inserted && !o->m_deleted) {
            // An object whose saved deletion was undone is written back
            // under its own key.
            if (o->m_id.isTemporaryID()) {
                renamed.emplace_back(o, o->m_id);
                o->m_id = ObjectID(o->entity(), m_store->m_nextKey++, false, d->sharedIdentifier(m_store->identifier()));
            }
            request.inserted.push_back(o);
        } else if (o->m_deleted && !o->m_inserted) {
            request.deleted.push_back(o);
        } else if (o->m_updated && !o->m_deleted) {
            request.updated.push_back(o);
        }
    }
    // The binary store writes the whole graph; so does the SQLite store when
    // its file vanished since it was read (nothing is lost then).
    if (m_store->type() == StoreType::Binary || (m_store->m_created && !m_store->fileExists()))
        for (const auto &list : d->byEntity)
            for (ManagedObject *o : list)
                if (o->m_registered && !o->m_deleted)
                    request.all.push_back(o);
    request.metadata = m_store->m_metadata;
    request.metadataChanged = d->metadataChanged || !m_store->m_created;
    if (!m_store->save(*this, request, error)) {
        for (auto &[o, id] : renamed)
            o->m_id = id;
        m_store->m_nextKey = nextBefore;
        return false;
    }
    m_store->m_created = true;
    for (auto &[o, id] : renamed) {
        d->temporary.remove(id.key());
        d->permanent.insert(o->m_id.key(), o);
    }
    const auto listed = [](const auto &objects) {
        return QVariant::fromValue(QList<ManagedObject *>(objects.begin(), objects.end()));
    };
    const QVariant inserted = listed(request.inserted), updated = listed(request.updated),
                   deleted = listed(request.deleted);
    for (ManagedObject *o : d->changed) {
        if (o->m_deleted) {
            o->m_registered = false;
            d->needsCompact = true;
            d->permanent.remove(o->m_id.key());
            if (o->m_id.isTemporaryID())
                d->temporary.remove(o->m_id.key());
        }
        d->clearChangeState(o);
    }
    const std::vector<ManagedObject *> saved = std::move(d->changed);
    d->changed.clear();
    d->metadataChanged = false;
    d->compact();
    for (ManagedObject *o : saved)
        if (!o->m_deleted)
            o->didSave();
    QVariantMap info;
    info.insert(QString::fromLatin1(InsertedObjectsKey), inserted);
    info.insert(QString::fromLatin1(UpdatedObjectsKey), updated);
    info.insert(QString::fromLatin1(DeletedObjectsKey), deleted);
    notificationCenter().postNotification(QString::fromLatin1(ManagedObjectContextDidSaveNotification), this, info);
    return true;
}

void ManagedObjectContext::rollback()
{
    d->inRollback = true;
    const std::vector<ManagedObject *> changed = std::move(d->changed);
    d->changed.clear();
    for (ManagedObject *o : changed) {
        if (o->m_inserted) {
            // Not in the store: it leaves the context.
            o->m_registered = false;
            d->needsCompact = true;
            o->m_deleted = true;
            o->m_inserted = false;
            if (o->m_id.isTemporaryID())
                d->temporary.remove(o->m_id.key());
            else
                d->permanent.remove(o->m_id.key());
            continue;
        }
        if (ManagedObject::Snapshot *snap = o->m_committed.get()) {
            for (const auto &[index, saved] : snap->attributes)
                o->m_attributes.set(index, saved);
            // A deletion's relations go with its undo step, which this
            // rollback drops below.
            if (snap->deletedWith && !snap->deletedWith->givenBack)
                o->m_relations = std::move(snap->deletedWith->relations[snap->deletedAt]);
            else if (snap->hasRelations)
                o->m_relations = std::move(snap->relations);
        }
        o->m_deleted = false;
        if (!o->m_registered)
            d->registerObject(o);
        d->clearChangeState(o);
    }
    // Relationships of restored objects may still name objects that left.
    for (ManagedObject *o : changed) {
        if (!o->m_registered || o->m_relations.isEmptyShared())
            continue;
        for (auto &slot : o->m_relations) {
            if (slot.one && !slot.one->m_registered)
                slot.one = nullptr;
            slot.many.removeIf([](ManagedObject *m) { return !m->m_registered; });
        }
    }
    for (ManagedObject *o : changed)
        o->m_pendingInsert = o->m_pendingUpdate = o->m_pendingDelete = false;
    d->pending.clear();
    d->compact();
    if (m_store)
        d->metadataChanged = false;
    d->inRollback = false;
    if (m_undoManager)
        m_undoManager->removeAllActionsWithTarget(this);
}

void ManagedObjectContext::setNotificationCenter(NotificationCenter *center)
{
    m_center = center;
}

NotificationCenter &ManagedObjectContext::notificationCenter() const
{
    return m_center ? *m_center : NotificationCenter::defaultCenter();
}

int ManagedObjectContext::addKeyObserver(KeyObserver observer)
{
    const int token = d->nextObserver++;
    d->keyObservers.insert(token, std::move(observer));
    return token;
}

void ManagedObjectContext::removeKeyObserver(int token)
{
    d->keyObservers.remove(token);
}

} // namespace vp
