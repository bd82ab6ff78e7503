// Migration of a context's graph into another model version in place, with
// the result of the copy (copyObjectGraph) into a new context.
//
// What the copy does, and so what is reproduced here: objects are visited
// entity by entity in the older model's order, each entity's objects in the
// context's order; each becomes a new object (defaults, awakeFromInsert,
// then the attributes both versions have, then the hook). Links are set
// afterwards in the same order, through the context, so inverses are kept:
// a member of an unordered to-many relationship that was visited before the
// owner has been added already by its own inverse link, and the rest follow
// in the older order. That order is what the to-many lists get here.
//
// Two ways there: when both versions have the same entities in the same
// order and the same relationships, objects keep their places in the
// context and get their new keys in one pass (the usual step); otherwise
// they are taken out of the context and put back one by one in the copy's
// order.
#include "Platform/Store/InPlaceMigration.h"

#include "ContextAccess.h"
#include "ObjectTable.h"
#include "PropertyMaps.h"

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
    const QList<ManagedObject *> &members = many.list();
    for (qsizetype i = 0; i < members.size(); ++i) {
        // Members lie far apart in memory: ask for those a few places ahead.
        if (i + 8 < members.size())
            __builtin_prefetch(&members[i + 8]->objectID());
        ManagedObject *m = members[i];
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

// The links of one object as the copy leaves them (keys are final).
void normaliseLinks(ManagedObject *o, bool anyGone)
{
    const qint64 self = ContextAccess::key(o);
    const auto &rels = o->entity()->relationships();
    Relations &links = ContextAccess::relations(o);
    for (size_t i = 0; i < links.size(); ++i) {
        RelationSlot &slot = links[i];
        if (!rels[i].toMany) {
            if (anyGone && slot.one && !slot.one->managedObjectContext())
                slot.one = nullptr;
        } else if (!slot.many.isEmpty()) {
            normalise(slot.many, self, rels[i].inverse && !rels[i].ordered, anyGone);
        }
    }
}

// Whether every entity of `to` has the name, kind and relationships of the
// entity at the same place in `from` (attributes may differ): objects then
// keep their places.
bool sameEntitiesAndLinks(const ObjectModel &from, const ObjectModel &to, PropertyMaps &maps)
{
    if (from.entities().size() != to.entities().size())
        return false;
    for (size_t i = 0; i < from.entities().size(); ++i) {
        const EntityDescription *a = from.entities()[i].get(), *b = to.entities()[i].get();
        if (a->name() != b->name() || a->isAbstract() != b->isAbstract() || !sameAncestry(a, b) ||
            !maps.of(a, b).sameRelationships)
            return false;
    }
    return true;
}

// Gives an object now of entity `to` the attributes the copy gives it:
// the newer version's defaults, what awakeFromInsert sets, then the older
// values of the attributes both versions have. Returns the older values.
// The object's links are to be aside (the copy has none at that point).
class AttributeSetter {
public:
    AttributeValues set(ManagedObject *o, const EntityDescription *to, const PropertyMap &pm)
    {
        AttributeValues &values = ContextAccess::attributes(o);
        AttributeValues previous = std::move(values);
        if (size_t(to->index()) >= m_defaults.size())
            m_defaults.resize(size_t(to->index()) + 1);
        auto &start = m_defaults[size_t(to->index())];
        if (!start) {
            start = std::make_unique<AttributeValues>();
            const auto &attrs = to->attributes();
            start->reset(qsizetype(attrs.size()));
            for (size_t i = 0; i < attrs.size(); ++i)
                start->set(qsizetype(i), attrs[i].defaultValue);
        }
        values = *start;
        o->awakeFromInsert();
        m_row.resize(size_t(values.size()));
        for (qsizetype i = 0; i < values.size(); ++i)
            m_row[size_t(i)] = values.at(i);
        for (size_t i = 0; i < pm.attributes.size(); ++i)
            if (pm.attributes[i] >= 0)
                m_row[size_t(pm.attributes[i])] = previous.at(qsizetype(i));
        values.assign(m_row.data(), qsizetype(m_row.size()));
        return previous;
    }

private:
    std::vector<std::unique_ptr<AttributeValues>> m_defaults;
    std::vector<QVariant> m_row;
};

// Fits an object, now of an entity of the newer version, to it as the copy
// does once the object is made: attributes that differ get what the copy
// gives, then the hook runs; both see the object without links, as in the
// copy (they are put back after).
class Fitter {
public:
    Fitter(const ObjectModel &old, PropertyMaps &maps, const EntityCopyHook &hook, std::vector<char> hooked)
        : m_old(old), m_maps(maps), m_hook(hook), m_hooked(std::move(hooked)), m_views(old.entities().size())
    {
    }
    void fit(ManagedObject *o, const EntityDescription *from, const EntityDescription *to)
    {
        const PropertyMap &pm = m_maps.of(from, to);
        const bool hooks = m_hooked[size_t(from->index())];
        if (pm.sameAttributes && !hooks)
            return;
        Relations links = std::move(ContextAccess::relations(o));
        ContextAccess::relations(o) = Relations(to->relationships().size());
        AttributeValues previous;
        if (!pm.sameAttributes)
            previous = m_setter.set(o, to, pm);
        if (hooks) {
            // The hook reads the older object: a stand-in of its class with
            // its older entity, values and links.
            ManagedObject *view = this->view(from);
            ContextAccess::attributes(view) = pm.sameAttributes ? ContextAccess::attributes(o) : std::move(previous);
            ContextAccess::relations(view) = std::move(links);
            m_hook(view, o, from->name());
            links = std::move(ContextAccess::relations(view));
            ContextAccess::attributes(view) = AttributeValues();
        }
        ContextAccess::relations(o) = std::move(links);
    }

private:
    ManagedObject *view(const EntityDescription *from)
    {
        auto &view = m_views[size_t(from->index())];
        if (!view) {
            const ManagedObjectFactory make = managedObjectClass(m_old.name(), from->name());
            view.reset(make ? make() : nullptr);
            if (!view)
                view = std::make_unique<ManagedObject>();
            ContextAccess::setDetachedEntity(view.get(), from, ObjectID());
        }
        return view.get();
    }

    const ObjectModel &m_old;
    PropertyMaps &m_maps;
    const EntityCopyHook &m_hook;
    std::vector<char> m_hooked;
    AttributeSetter m_setter;
    std::vector<std::unique_ptr<ManagedObject>> m_views;
};

} // namespace

bool migrateContextInPlace(ManagedObjectContext &context, std::shared_ptr<const ObjectModel> model,
                           const EntityCopyHook &didMigrate, const std::function<bool(const QString &)> &hooked)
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
    std::vector<char> hook(old.entities().size(), 0);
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
        hook[size_t(s->index())] = didMigrate && (!hooked || hooked(s->name()));
    }

    PropertyMaps maps;
    // What objects of each entity need (by index, the same in both versions
    // on the short way): fitting, and a look at their to-many lists.
    struct Work {
        bool fit = false, toMany = false;
    };
    std::vector<Work> work(old.entities().size());
    if (sameEntitiesAndLinks(old, *model, maps))
        for (size_t i = 0; i < work.size(); ++i) {
            const EntityDescription *from = old.entities()[i].get(), *to = model->entities()[i].get();
            work[i].fit = !maps.of(from, to).sameAttributes || hook[i];
            for (const RelationshipDescription &r : to->relationships())
                work[i].toMany = work[i].toMany || r.toMany;
        }
    Fitter fitter(old, maps, didMigrate, hook);
    // A step that keeps every entity and link, from a context where nothing
    // was deleted or changed since it was read or inserted: objects keep
    // their places and are fitted one by one. Conversions see the context
    // with every object in it, each already of the newer version.
    if (sameEntitiesAndLinks(old, *model, maps) &&
        ContextAccess::retypeInOrder(context, model, [&](ManagedObject *o) {
            const size_t e = size_t(o->entity()->index());
            if (work[e].fit)
                fitter.fit(o, old.entities()[e].get(), o->entity());
            if (work[e].toMany)
                normaliseLinks(o, false);
        }))
        return true;

    // Otherwise each object is taken out and put back in the copy's order.
    struct Move {
        ManagedObject *object;
        const EntityDescription *from;
        const EntityDescription *to;
    };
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
            order.push_back({o, e.get(), to});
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
    for (const Move &m : order) {
        ContextAccess::adoptInserted(context, std::unique_ptr<ManagedObject>(m.object), m.to);
        fitter.fit(m.object, m.from, m.to);
    }
    // Links once every object is in place (keys are final).
    const bool anyGone = !gone.empty();
    for (const Move &m : order) {
        const PropertyMap &pm = maps.of(m.from, m.to);
        Relations &current = ContextAccess::relations(m.object);
        if (!pm.sameRelationships) {
            Relations links = std::move(current);
            current = Relations(m.to->relationships().size());
            for (size_t i = 0; i < pm.relationships.size(); ++i)
                if (pm.relationships[i] >= 0)
                    current[size_t(pm.relationships[i])] = std::move(links[i]);
        }
        normaliseLinks(m.object, anyGone);
    }
    return true;
}

} // namespace vp
