// Internal: what stores and the migration helpers may touch inside a context
// and its objects (loading objects without change tracking, reading the
// values as last saved). Not part of the public interface.
#pragma once

#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/Store/ObjectChanges.h"

#include <functional>
#include <memory>
#include <vector>

namespace vp {

struct ContextAccess {
    using RelationSlot = ManagedObject::RelationSlot;
    using Relations = ManagedObject::Relations;

    // A new object read from the store: registered, not inserted, no undo;
    // with its attribute values when given (one for each of the entity's
    // attributes), else with none.
    static ManagedObject *makeLoadedObject(ManagedObjectContext &context, const EntityDescription *entity, qint64 key,
                                           const QVariant *values = nullptr);
    // The same object with its key made apart from any context, on any
    // thread (a later read's worker makes them in its own arena scope):
    // factory is the entity's class (managedObjectClass), or none for a plain
    // object.
    static ManagedObject *makeDetachedObject(const ManagedObjectFactory &factory, const EntityDescription *entity,
                                             qint64 key, const QVariant *values);
    // Takes such an object, with its key, into the context as
    // makeLoadedObject places one, on the context's thread; fetches find it
    // once finishLoading ends the load. It awakes when awakeAdopted is
    // called, once its rows' links are in: a load taken in over several
    // turns of the event loop awakes its objects with them.
    static void adoptLoadedObject(ManagedObjectContext &context, std::unique_ptr<ManagedObject> object);
    static void awakeAdopted(ManagedObjectContext &context, ManagedObject *object);
    // Calls awakeFromFetch on every object made by makeLoadedObject since the
    // last call, and makes those and the adopted ones fetchable.
    static void finishLoading(ManagedObjectContext &context);
    // Gives the free memory between what stays back to the system (a big
    // load leaves much of it): a walk over the whole heap.
    static void giveBackFreeMemory();
    // After the first read of a store: which entities it left for later.
    static void deferEntities(ManagedObjectContext &context, const QStringList &entityNames);
    // Drops the objects made since loading began (a failed load).
    static void abortLoading(ManagedObjectContext &context);
    // The stored object with this key (made by makeLoadedObject or saved),
    // or null.
    static ManagedObject *storedObject(const ManagedObjectContext &context, qint64 key);
    // Before a load: the store's keys are below keyLimit (its next key).
    static void expectKeysBelow(ManagedObjectContext &context, qint64 keyLimit);

    // After the store's file was moved into place under a new name.
    static void setStorePath(ManagedObjectContext &context, const QString &path)
    {
        if (context.m_store)
            context.m_store->m_path = path;
    }

    static AttributeValues &attributes(ManagedObject *o) { return o->m_attributes; }
    // Asks for the memory that reading objects[i]'s values and those of the
    // objects its to-one relationships lead to touches, in steps a few
    // objects ahead: each step reads only what the one before asked for.
    static void prefetchAhead(const QVariantList &objects, qsizetype i);
    // An object's relationship slots, the deferred rows they may lead to read first.
    static Relations &relations(ManagedObject *o)
    {
        if (o->m_context)
            o->m_context->loadDeferredFor(o->entity());
        return o->m_relations;
    }
    static const Relations &relations(const ManagedObject *o) { return relations(const_cast<ManagedObject *>(o)); }
    // The slots as they are, for a caller that reads only some of them and
    // asks for the deferred rows of each with needRelation first.
    static const Relations &slotsAsRead(const ManagedObject *o) { return o->m_relations; }
    static void needRelation(const ManagedObject *o, int relationship)
    {
        if (o->m_context)
            o->m_context->loadDeferredFor(o->entity(), relationship);
    }
    // A relationship change by index, as setToOne and setToMany make it
    // (inverses, change tracking, notification and undo), for callers that
    // have checked the objects against the relationship already.
    static void setToOne(ManagedObject *o, int relationship, ManagedObject *target);
    static void setToMany(ManagedObject *o, int relationship, const QList<ManagedObject *> &members);
    static qint64 key(const ManagedObject *o) { return o->m_id.key(); }

    // For migrating a graph in place, object by object, into another model
    // version. takeObjects empties the context as if it were made anew for
    // model (no store, no metadata, no objects, temporary keys from 1) and
    // hands over the objects it owned, in the order it made them; the
    // objects keep their entity, values and links. adoptInserted puts one of
    // them back as a newly inserted object of entity (a temporary key, change
    // tracking, pending insertion; no awakeFromInsert), with its attribute
    // and relationship values left as they are: the caller sizes them for
    // entity. Neither records undo.
    static std::vector<std::unique_ptr<ManagedObject>> takeObjects(ManagedObjectContext &context,
                                                                   std::shared_ptr<const ObjectModel> model);
    static void adoptInserted(ManagedObjectContext &context, std::unique_ptr<ManagedObject> object,
                              const EntityDescription *entity);
    // The same in one pass when objects keep their places: every object of
    // the context as read or as inserted (nothing deleted or changed since),
    // and model's entities with the names of the context's in the same order
    // (the caller checks that). The context becomes as takeObjects and
    // adoptInserted in per-entity list order (model order) leave it, every
    // object getting model's entity of the same place and a temporary key in
    // that order; then each object, in that order, is passed to `each`
    // (which fits its values to the entity). Returns false, changing
    // nothing, when the context is not in that state.
    static bool retypeInOrder(ManagedObjectContext &context, std::shared_ptr<const ObjectModel> model,
                              const std::function<void(ManagedObject *)> &each);
    // An object outside any context standing for another one's values as
    // they were (read-only: it has no context, so setters do nothing).
    static void setDetachedEntity(ManagedObject *o, const EntityDescription *entity, const ObjectID &id)
    {
        o->m_context = nullptr;
        o->m_id = id;
        o->setEntity(entity);
    }

    // Whether the stored object changed since the last save (then its values
    // as last saved are kept).
    static bool hasCommittedValues(const ManagedObject *o) { return bool(o->m_committed); }
    static bool relationsChanged(const ManagedObject *o) { return o->m_committed && o->m_committed->savedRelations(); }
    // Attribute i as last saved (as it is now when unchanged since).
    static QVariant committedAttribute(const ManagedObject *o, int i)
    {
        return ObjectChanges::committedAttributeValue(*o, i);
    }
    // The relationships as last saved, or null when the object has not
    // changed since (or was inserted).
    static const Relations *committedRelations(const ManagedObject *o)
    {
        return o->m_committed ? &ObjectChanges::committedRelations(*o) : nullptr;
    }

private:
    // A loaded object's key, its entity's list, and the objects that awake
    // when the load finishes.
    static void placeLoaded(ManagedObjectContext &context, ManagedObject *o, qint64 key);
};

} // namespace vp
