// Migration of a context's graph into another model version in place, with
// the result of the copy (copyObjectGraph) into a new context.
//
// What the copy does, and so what is reproduced here: objects are visited
// entity by entity in the older model's order, each entity's objects in the
// context's order; each becomes a new object (defaults, awakeFromInsert,
// then the attributes both versions have). Links are set afterwards in the
// same order, through the context, so inverses are kept: a member of an
// unordered to-many relationship that was visited before the owner has been
// added already by its own inverse link, and the rest follow in the older
// order. That order is what the to-many lists get here.
#include "Platform/Store/InPlaceMigration.h"

#include "Platform/Store/ContextAccess.h"
#include "Platform/Store/ObjectTable.h"
#include "Platform/Store/PropertyMaps.h"

#include <QSet>

#include <algorithm>

namespace vp {

namespace {

using RelationSlot = ContextAccess::RelationSlot;
using Relations = ContextAccess::Relations;

// The entity of the newer model objects of `from` go to, or null.
const EntityDescription *counterpart(const ObjectModel &model, const EntityDescription *from)
{
    const EntityDescription *to = model.entity(from->name());
    return to && !to->isAbstract() ? to : nullptr;
}

bool sameAncestry(const EntityDescription *a, const EntityDescription *b)
{
    for (; a && b; a = a->superentity(), b = b->superentity())
        if (a->name() != b->name())
            return false;
    return !a && !b;
}

// Whether remapping the links of objects of `from` by name gives what the
// copy's inverse maintenance gives: each relationship the versions share
// keeps its destination, and where the newer one has an inverse, the older
// one had the same inverse (so no link is filled from the other side).
bool linksCarryOver(const EntityDescription *from, const EntityDescription *to)
{
    if (!sameAncestry(from, to))
        return false;
    for (const RelationshipDescription &r : to->relationships()) {
        const RelationshipDescription *old = from->relationship(r.name);
        if (!old || old->toMany != r.toMany)
            continue; // new: only an inverse the older version shared could fill it, checked on that side
        if (old->destinationName != r.destinationName)
            return false;
        if (r.inverse && (!old->inverse || old->inverse->name != r.inverse->name ||
                          old->inverse->toMany != r.inverse->toMany))
            return false;
    }
    return true;
}

// Puts a to-many list in the order the copy gives it: members that are gone
// (no context) dropped, repeats dropped, and, when the newer relationship
// has an inverse and no order of its own, the members visited before the
// owner (lower keys) first, in the order they were visited. Keys are the
// visiting order here.
void normalise(MemberList &many, qint64 owner, bool inverseFirst, bool anyGone)
{
    qint64 last = -1;
    bool already = true;
    for (ManagedObject *m : many) {
        const qint64 k = ContextAccess::key(m);
        if ((anyGone && !m->managedObjectContext()) || k <= last) {
            already = false;
            break;
        }
        last = k;
    }
    if (already)
        return; // rising keys: no repeats, and the early members lead in visiting order
    QList<ManagedObject *> list;
    list.reserve(many.size());
    QSet<ManagedObject *> seen;
    for (ManagedObject *m : many)
        if ((!anyGone || m->managedObjectContext()) && !seen.contains(m)) {
            seen.insert(m);
            list.append(m);
        }
    if (inverseFirst) {
        auto early = [owner](ManagedObject *m) { return ContextAccess::key(m) < owner; };
        const auto split = std::stable_partition(list.begin(), list.end(), early);
        std::sort(list.begin(), split,
                  [](ManagedObject *a, ManagedObject *b) { return ContextAccess::key(a) < ContextAccess::key(b); });
    }
    if (list != many.list())
        many = std::move(list);
}

// One object on its way into the newer version.
struct Move {
    ManagedObject *object;
    const EntityDescription *from;
    const EntityDescription *to;
    // The older version's links while attributes are set (the copy has no
    // links yet at that point); empty when they stayed on the object.
    Relations links;
    bool linksAside = false;
};

} // namespace

bool migrateContextInPlace(ManagedObjectContext &context, std::shared_ptr<const ObjectModel> model,
                           const EntityCopyHook &didMigrate)
{
    // The class of an object is registered per model name and entity name:
    // under one model name and one entity name it stays right.
    if (!model || context.undoManager() || context.model().name() != model->name())
        return false;
    const std::shared_ptr<const ObjectModel> oldModel = context.sharedModel();
    const ObjectModel &old = *oldModel;

    // The copy puts each object under the first entity, in the older model's
    // order, that it is a kind of and that the newer model has: here that
    // must be the object's own entity.
    std::vector<const EntityDescription *> target(old.entities().size(), nullptr);
    for (const auto &s : old.entities()) {
        if (s->isAbstract())
            continue;
        const EntityDescription *first = nullptr;
        for (const auto &e : old.entities())
            if (!e->isAbstract() && counterpart(*model, e.get()) && s->isKindOfEntity(e.get())) {
                first = e.get();
                break;
            }
        if (!first)
            continue; // its objects go
        if (first != s.get())
            return false;
        const EntityDescription *to = counterpart(*model, s.get());
        if (!linksCarryOver(s.get(), to))
            return false;
        target[size_t(s->index())] = to;
    }

    std::vector<Move> order;
    for (const auto &e : old.entities()) {
        const EntityDescription *to = target[size_t(e->index())];
        if (!to)
            continue;
        FetchRequest request(e->name());
        request.includesSubentities = false;
        const auto objects = context.executeFetchRequest(request);
        if (!objects)
            return false;
        for (ManagedObject *o : *objects)
            order.push_back({o, e.get(), to, {}, false});
    }

    // From here on the context changes. Objects that do not come along (of
    // entities the newer model lacks, deleted ones) leave it: they lose
    // their context, which marks them for the links below.
    std::vector<std::unique_ptr<ManagedObject>> gone;
    {
        ObjectTable kept(qsizetype(order.size()));
        for (const Move &m : order)
            kept.insert(m.object, m.object);
        for (auto &owned : ContextAccess::takeObjects(context, model)) {
            if (kept.contains(owned.get())) {
                (void)owned.release(); // adopted again below, in the copy's order
            } else {
                ContextAccess::setDetachedEntity(owned.get(), owned->entity(), owned->objectID());
                gone.push_back(std::move(owned));
            }
        }
    }

    PropertyMaps maps;
    std::vector<std::unique_ptr<AttributeValues>> defaults(model->entities().size());
    std::vector<std::unique_ptr<ManagedObject>> views(old.entities().size());
    std::vector<QVariant> row;
    for (Move &m : order) {
        ManagedObject *o = m.object;
        const PropertyMap &pm = maps.of(m.from, m.to);
        const ObjectID oldID = didMigrate ? o->objectID() : ObjectID();
        // insertion and the hook see an object without links, as in the copy
        m.linksAside = !pm.sameAttributes || bool(didMigrate);
        if (m.linksAside) {
            m.links = std::move(ContextAccess::relations(o));
            ContextAccess::relations(o) = Relations(m.to->relationships().size());
        }
        ContextAccess::adoptInserted(context, std::unique_ptr<ManagedObject>(o), m.to);
        AttributeValues previous;
        if (!pm.sameAttributes) {
            AttributeValues &values = ContextAccess::attributes(o);
            previous = std::move(values);
            auto &start = defaults[size_t(m.to->index())];
            if (!start) {
                start = std::make_unique<AttributeValues>();
                const auto &attrs = m.to->attributes();
                start->reset(qsizetype(attrs.size()));
                for (size_t i = 0; i < attrs.size(); ++i)
                    start->set(qsizetype(i), attrs[i].defaultValue);
            }
            values = *start;
            o->awakeFromInsert();
            row.resize(size_t(values.size()));
            for (qsizetype i = 0; i < values.size(); ++i)
                row[size_t(i)] = values.at(i);
            for (size_t i = 0; i < pm.attributes.size(); ++i)
                if (pm.attributes[i] >= 0)
                    row[size_t(pm.attributes[i])] = previous.at(qsizetype(i));
            values.assign(row.data(), qsizetype(row.size()));
        }
        if (didMigrate) {
            // The hook reads the older object: a stand-in of its class with
            // its older entity, values and links.
            auto &view = views[size_t(m.from->index())];
            if (!view) {
                const ManagedObjectFactory make = managedObjectClass(old.name(), m.from->name());
                view.reset(make ? make() : nullptr);
                if (!view)
                    view = std::make_unique<ManagedObject>();
            }
            ContextAccess::setDetachedEntity(view.get(), m.from, oldID);
            ContextAccess::attributes(view.get()) = pm.sameAttributes ? ContextAccess::attributes(o) : std::move(previous);
            ContextAccess::relations(view.get()) = std::move(m.links);
            didMigrate(view.get(), o, m.from->name());
            m.links = std::move(ContextAccess::relations(view.get()));
            ContextAccess::attributes(view.get()) = AttributeValues();
        }
    }

    const bool anyGone = !gone.empty();
    for (Move &m : order) {
        ManagedObject *o = m.object;
        const PropertyMap &pm = maps.of(m.from, m.to);
        Relations &current = ContextAccess::relations(o);
        if (m.linksAside || !pm.sameRelationships) {
            Relations links = m.linksAside ? std::move(m.links) : std::move(current);
            if (pm.sameRelationships) {
                current = std::move(links);
            } else {
                current = Relations(m.to->relationships().size());
                for (size_t i = 0; i < pm.relationships.size(); ++i)
                    if (pm.relationships[i] >= 0)
                        current[size_t(pm.relationships[i])] = std::move(links[i]);
            }
        }
        const qint64 self = ContextAccess::key(o);
        const auto &rels = m.to->relationships();
        for (size_t i = 0; i < current.size(); ++i) {
            RelationSlot &slot = current[i];
            if (!rels[i].toMany) {
                if (anyGone && slot.one && !slot.one->managedObjectContext())
                    slot.one = nullptr;
            } else if (!slot.many.isEmpty()) {
                normalise(slot.many, self, rels[i].inverse && !rels[i].ordered, anyGone);
            }
        }
    }
    return true;
}

} // namespace vp
