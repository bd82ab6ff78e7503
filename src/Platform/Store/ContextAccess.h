// Internal: what stores and the migration helpers may touch inside a context
// and its objects (loading objects without change tracking, reading the
// values as last saved). Not part of the public interface.
#pragma once

#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <vector>

namespace vp {

struct ContextAccess {
    using RelationSlot = ManagedObject::RelationSlot;

    // A new object read from the store: registered, not inserted, no undo.
    static ManagedObject *makeLoadedObject(ManagedObjectContext &context, const EntityDescription *entity, qint64 key);
    // Calls awakeFromFetch on every object made by makeLoadedObject since the
    // last call.
    static void finishLoading(ManagedObjectContext &context);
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
    static std::vector<RelationSlot> &relations(ManagedObject *o) { return o->m_relations; }
    static const std::vector<RelationSlot> &relations(const ManagedObject *o) { return o->m_relations; }
    // A relationship change by index, as setToOne and setToMany make it
    // (inverses, change tracking, notification and undo), for callers that
    // have checked the objects against the relationship already.
    static void setToOne(ManagedObject *o, int relationship, ManagedObject *target);
    static void setToMany(ManagedObject *o, int relationship, const QList<ManagedObject *> &members);
    static qint64 key(const ManagedObject *o) { return o->m_id.key(); }

    // The attribute and relationship values as last saved, or null when the
    // object has not changed since (or was inserted).
    static const AttributeValues *committedAttributes(const ManagedObject *o)
    {
        return o->m_committed ? &o->m_committed->attributes : nullptr;
    }
    static const std::vector<RelationSlot> *committedRelations(const ManagedObject *o)
    {
        return o->m_committed ? &o->m_committed->relations : nullptr;
    }
};

} // namespace vp
