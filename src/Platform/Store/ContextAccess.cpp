// ContextAccess: what the stores and migrations do to a context's objects
// (making loaded objects, adopting, retyping, raw relationship writes).
#include "DeferredEntities.h"
#include "ManagedObjectContextImpl.h"

#include <algorithm>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vp {

// Loads of at least this many objects give malloc's free memory back when they end.
constexpr size_t TrimAfterLoading = 10000;

// The store's identifier joins the ID once the load is finished.
void ContextAccess::placeLoaded(ManagedObjectContext &context, ManagedObject *o, qint64 key)
{
    auto *d = context.d.get();
    o->m_id = ObjectID(o->entity(), key, false);
    d->permanent.insert(key, o);
    d->registerObject(o);
    d->loadedSinceFinish.push_back(o);
}

ManagedObject *ContextAccess::makeLoadedObject(ManagedObjectContext &context, const EntityDescription *entity, qint64 key,
                                               const QVariant *values)
{
    auto *d = context.d.get();
    if (!d->loadArena)
        d->loadArena = std::make_unique<BlockArena>();
    ManagedObject *o = nullptr;
    {
        const BlockArena::Scope placed(d->loadArena.get());
        o = d->make(entity, values);
    }
    placeLoaded(context, o, key);
    return o;
}

ManagedObject *ContextAccess::makeDetachedObject(const ManagedObjectFactory &factory, const EntityDescription *entity,
                                                 qint64 key, const QVariant *values)
{
    ManagedObject *o = ManagedObjectContext::Impl::construct(factory, entity, values);
    o->m_id = ObjectID(entity, key, false);
    return o;
}

void ContextAccess::adoptLoadedObject(ManagedObjectContext &context, std::unique_ptr<ManagedObject> object)
{
    auto *d = context.d.get();
    ManagedObject *o = object.get();
    d->owned.push_back(std::move(object));
    o->m_context = &context;
    // Its ID and its place now, while its memory is at hand: a walk over
    // every object at the finish would hold the event loop.
    if (context.m_store)
        o->m_id = ObjectID(o->entity(), o->m_id.key(), false, d->sharedIdentifier(context.m_store->identifier()));
    d->permanent.insert(o->m_id.key(), o);
    // Fetches find it once the load is finished: a load taken in over
    // several turns of the event loop shows its objects all at once.
    o->m_registered = true;
    const size_t e = size_t(o->entity()->index());
    if (e >= d->unlisted.size())
        d->unlisted.resize(d->byEntity.size());
    d->unlisted[e].push_back(o);
    d->adoptedSinceFinish.push_back(o);
}

void ContextAccess::awakeAdopted(ManagedObjectContext &context, ManagedObject *object)
{
    auto *d = context.d.get();
    ++d->undoSuppressed;
    object->awakeFromFetch();
    --d->undoSuppressed;
}

void ContextAccess::finishLoading(ManagedObjectContext &context)
{
    auto *d = context.d.get();
    const std::vector<ManagedObject *> loaded = std::move(d->loadedSinceFinish);
    d->loadedSinceFinish.clear();
    d->loadArena.reset();
    const ObjectID::StoreIdentifier store =
        context.m_store ? d->sharedIdentifier(context.m_store->identifier()) : ObjectID::StoreIdentifier();
    for (ManagedObject *o : loaded)
        o->m_id = ObjectID(o->entity(), o->m_id.key(), false, store);
    std::vector<char> grown(d->byEntity.size(), 0);
    // The adopted objects join their entities' lists whole; nothing takes
    // one out before the load is finished (a change takes the rest in first).
    const std::vector<std::vector<ManagedObject *>> unlisted = std::exchange(d->unlisted, {});
    const size_t adopted = std::exchange(d->adoptedSinceFinish, {}).size();
    for (size_t e = 0; e < unlisted.size() && e < grown.size(); ++e)
        if (!unlisted[e].empty()) {
            d->byEntity[e].insert(d->byEntity[e].end(), unlisted[e].begin(), unlisted[e].end());
            grown[e] = 1;
        }
    // The tables grew by doubling while the store was read; a book's objects
    // stay for as long as it is open. Only the lists of the entities read
    // change: a read of deferred rows may run inside a scan of another list.
    d->owned.shrink_to_fit();
    for (ManagedObject *o : loaded)
        if (const int e = o->entity()->index(); e >= 0 && size_t(e) < grown.size())
            grown[size_t(e)] = 1;
    for (size_t e = 0; e < grown.size(); ++e)
        if (grown[e])
            d->byEntity[e].shrink_to_fit();
    ++d->undoSuppressed;
    for (ManagedObject *o : loaded)
        o->awakeFromFetch();
    --d->undoSuppressed;
#ifdef __GLIBC__
    // What the read needed only while it ran (the file's pages, the links
    // waiting for their objects, the tables' earlier sizes) left free memory
    // between the texts that stay; the objects themselves lie in chunks, so
    // nothing fills it: it goes back to the system.
    if (loaded.size() + adopted >= TrimAfterLoading && !d->memoryGivenBack)
        giveBackFreeMemory();
#endif
}

void ContextAccess::giveBackFreeMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void ContextAccess::deferEntities(ManagedObjectContext &context, const QStringList &entityNames)
{
    auto *d = context.d.get();
    const ObjectModel &model = context.model();
    d->deferredEntity = deferredEntityFlags(model, entityNames);
    d->relationLeadsToDeferred.assign(model.entities().size(), {});
    d->deferredError.reset();
    for (const auto &e : model.entities()) {
        if (e->index() < 0)
            continue;
        std::vector<char> &leads = d->relationLeadsToDeferred[size_t(e->index())];
        leads.assign(e->relationships().size(), 0);
        for (size_t i = 0; i < leads.size(); ++i)
            leads[i] = reachesDeferred(e->relationships()[i], d->deferredEntity);
    }
    context.m_deferredPending =
        std::find(d->deferredEntity.begin(), d->deferredEntity.end(), 1) != d->deferredEntity.end();
}

ManagedObject *ContextAccess::storedObject(const ManagedObjectContext &context, qint64 key)
{
    return context.d->permanent.value(key);
}

void ContextAccess::expectKeysBelow(ManagedObjectContext &context, qint64 keyLimit)
{
    context.d->permanent.reserveBelow(keyLimit);
}

void ContextAccess::abortLoading(ManagedObjectContext &context)
{
    auto *d = context.d.get();
    for (const std::vector<ManagedObject *> *made : {&d->loadedSinceFinish, &d->adoptedSinceFinish})
        for (ManagedObject *o : *made) {
            o->m_registered = false;
            d->needsCompact = true;
            d->permanent.remove(o->m_id.key());
        }
    d->loadedSinceFinish.clear();
    d->adoptedSinceFinish.clear();
    d->unlisted.clear();
    d->loadArena.reset();
    d->compact();
}

std::vector<std::unique_ptr<ManagedObject>> ContextAccess::takeObjects(ManagedObjectContext &context,
                                                                       std::shared_ptr<const ObjectModel> model)
{
    // The objects handed over are the whole graph.
    context.loadDeferredObjects();
    auto *d = context.d.get();
    std::vector<std::unique_ptr<ManagedObject>> objects = std::move(d->owned);
    d->owned.clear();
    context.m_store.reset();
    context.m_model = std::move(model);
    d->byEntity.assign(context.m_model->entities().size(), {});
    d->factories.clear();
    d->permanent.clear();
    d->temporary.clear();
    d->nextTemporary = 1;
    d->changed.clear();
    d->pending.clear();
    d->loadedSinceFinish.clear();
    d->pendingMetadata.clear();
    d->metadataChanged = false;
    d->needsCompact = false;
    return objects;
}

void ContextAccess::adoptInserted(ManagedObjectContext &context, std::unique_ptr<ManagedObject> object,
                                  const EntityDescription *entity)
{
    auto *d = context.d.get();
    ManagedObject *o = object.get();
    d->owned.push_back(std::move(object));
    o->setEntity(entity);
    o->m_context = &context;
    const qint64 key = d->nextTemporary++;
    o->m_id = ObjectID(entity, key, true);
    d->temporary.insert(key, o);
    o->m_committed.reset();
    o->m_inserted = true;
    o->m_deleted = o->m_updated = false;
    o->m_registered = false;
    o->m_pendingInsert = o->m_pendingUpdate = o->m_pendingDelete = false;
    d->changed.push_back(o);
    d->registerObject(o);
    d->markPending(o);
    o->m_pendingInsert = true;
    d->scheduleNotification();
}

bool ContextAccess::retypeInOrder(ManagedObjectContext &context, std::shared_ptr<const ObjectModel> model,
                                  const std::function<void(ManagedObject *)> &each)
{
    // A graph with rows still in the file is not retyped in place.
    if (context.hasDeferredObjects() && !context.loadDeferredObjects())
        return false;
    auto *d = context.d.get();
    if (d->needsCompact || model->entities().size() != d->byEntity.size())
        return false;
    // Objects lie far apart in memory: each pass asks for those a few places ahead.
    constexpr size_t Ahead = 8;
    // Every object is as read or as inserted, and nothing else changed.
    // When the last retyping left the context as it is (nothing inserted
    // since), keys and the change list stay as they are.
    size_t objects = 0, inserted = 0;
    bool keysInPlace = !context.m_store;
    for (const auto &list : d->byEntity)
        for (size_t i = 0; i < list.size(); ++i) {
            ManagedObject *o = list[i];
            if (i + Ahead < list.size())
                __builtin_prefetch(list[i + Ahead]);
            if (!o->m_registered || o->m_deleted || o->m_updated || o->m_committed)
                return false;
            ++objects;
            inserted += o->m_inserted ? 1 : 0;
            keysInPlace = keysInPlace && o->m_inserted && o->m_id.isTemporaryID() && o->m_id.key() == qint64(objects) &&
                          objects <= d->changed.size() && d->changed[objects - 1] == o;
        }
    if (inserted != d->changed.size())
        return false;
    keysInPlace = keysInPlace && d->nextTemporary == qint64(objects) + 1;
    context.m_store.reset();
    context.m_model = std::move(model);
    d->factories.clear();
    d->pending.clear();
    d->loadedSinceFinish.clear();
    d->pendingMetadata.clear();
    d->metadataChanged = false;
    d->pending.reserve(objects);
    if (!keysInPlace) {
        d->permanent.clear();
        d->temporary.clear();
        d->changed.clear();
        d->changed.reserve(objects);
    }
    const auto &entities = context.m_model->entities();
    qint64 key = 0;
    for (size_t e = 0; e < d->byEntity.size(); ++e) {
        const auto &list = d->byEntity[e];
        for (size_t i = 0; i < list.size(); ++i) {
            ManagedObject *o = list[i];
            if (i + Ahead < list.size())
                __builtin_prefetch(list[i + Ahead]);
            o->setEntity(entities[e].get());
            o->m_id = ObjectID(o->entity(), ++key, true);
            o->m_inserted = true;
            o->m_pendingInsert = o->m_pendingUpdate = o->m_pendingDelete = false;
            d->markPending(o);
            o->m_pendingInsert = true;
            if (keysInPlace) {
                // Keys are final already: fit each object as it comes.
                if (each)
                    each(o);
            } else {
                d->temporary.insert(key, o);
                d->changed.push_back(o);
            }
        }
    }
    d->nextTemporary = key + 1;
    d->scheduleNotification();
    if (!keysInPlace && each)
        for (const auto &list : d->byEntity)
            for (ManagedObject *o : list)
                each(o);
    return true;
}

void ContextAccess::setToOne(ManagedObject *o, int relationship, ManagedObject *target)
{
    o->m_context->d->setOne(o, relationship, target);
}

void ContextAccess::setToMany(ManagedObject *o, int relationship, const QList<ManagedObject *> &members)
{
    o->m_context->d->setMany(o, relationship, members);
}

namespace {

ManagedObject *managedAt(const QVariantList &objects, qsizetype i)
{
    return i < objects.size() ? managedObject(objects[i]) : nullptr;
}

} // namespace

void ContextAccess::prefetchAhead(const QVariantList &objects, qsizetype i)
{
    // Five objects ahead the object itself, four ahead its blocks, three
    // ahead the related objects, two ahead their blocks, one ahead the texts.
    if (ManagedObject *o = managedAt(objects, i + 5)) {
        __builtin_prefetch(o);
        __builtin_prefetch(reinterpret_cast<const char *>(o) + 64);
    }
    // The slots are read as they are (a deleted object's shared empty ones
    // stay shared).
    if (ManagedObject *o = managedAt(objects, i + 4)) {
        o->m_attributes.prefetchBlock(16);
        if (const RelationSlot *first = std::as_const(o->m_relations).begin())
            for (int l = 0; l < 8; ++l)
                __builtin_prefetch(reinterpret_cast<const char *>(first) + l * 64);
    }
    if (ManagedObject *o = managedAt(objects, i + 3))
        for (const RelationSlot &slot : std::as_const(o->m_relations))
            if (slot.one)
                __builtin_prefetch(slot.one);
    if (ManagedObject *o = managedAt(objects, i + 2))
        for (const RelationSlot &slot : std::as_const(o->m_relations))
            if (slot.one)
                slot.one->m_attributes.prefetchBlock(8);
    if (ManagedObject *o = managedAt(objects, i + 1)) {
        o->m_attributes.prefetchTexts();
        for (const RelationSlot &slot : std::as_const(o->m_relations))
            if (slot.one)
                slot.one->m_attributes.prefetchTexts();
    }
}

} // namespace vp
