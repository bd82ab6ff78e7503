// Fetching: the objects of an entity that a fetch request's predicate
// accepts, in its order, read in place with loads started ahead.
#include "ManagedObjectContextImpl.h"

namespace vp {

namespace {

// Objects of a large book lie far apart in memory, and reading one value of
// an object is a chain of dependent loads: the object, its attribute block,
// the value's slot, the text's characters. A scan asks for each link a few
// objects ahead of the one it evaluates, each stage once the previous link
// has had time to arrive, so that many objects' loads are under way at once.
constexpr size_t ObjectAhead = 16;
constexpr size_t CellsAhead = 12;
constexpr size_t SlotAhead = 8;
constexpr size_t TextAhead = 4;

} // namespace

Result<QList<ManagedObject *>> ManagedObjectContext::executeFetchRequest(const FetchRequest &request) const
{
    const EntityDescription *entity = m_model->entity(request.entityName);
    if (!entity)
        return Error(QString::fromLatin1(CocoaErrorDomain), StoreError::PersistentStoreOperation,
                     QStringLiteral("The model %1 has no entity named “%2”.").arg(m_model->name(), request.entityName));
    std::vector<const EntityDescription *> entities = request.includesSubentities
        ? entity->selfAndDescendants()
        : std::vector<const EntityDescription *>{entity};
    for (const EntityDescription *e : entities)
        loadDeferredOf(e);
    QList<ManagedObject *> out;
    const bool sorted = !request.sortDescriptors.isEmpty();
    const qsizetype wanted = request.fetchLimit > 0 && !sorted
        ? qsizetype(request.fetchLimit) + std::max(0, request.fetchOffset)
        : -1;
    const bool filtered = !request.predicate.isNull();
    auto selectable = [&](const ManagedObject *o) {
        return o->m_registered && !o->m_deleted && (request.includesPendingChanges || !o->m_inserted);
    };
    for (const EntityDescription *e : entities) {
        const std::vector<ManagedObject *> &list = d->byEntity[size_t(e->index())];
        if (list.empty())
            continue;
        // The keys the entity's class answers with stored values are resolved
        // once; objects of another class (should a factory change) are asked.
        const ManagedObject *first = list.front();
        const std::type_info &boundClass = typeid(*first);
        std::optional<ScanPredicate> scan;
        if (filtered) {
            scan.emplace(request.predicate, [first](const QString &key) { return first->storedAttributeIndex(key); });
            if (scan->storedAttributes().empty())
                scan.reset();
        }
        const int leading = scan ? scan->leadingAttribute() : -1;
        for (size_t i = 0; i < list.size(); ++i) {
            const size_t n = list.size();
            if (i + ObjectAhead < n) {
                const ManagedObject *ahead = list[i + ObjectAhead];
                __builtin_prefetch(ahead);
                __builtin_prefetch(&ahead->m_attributes);
                __builtin_prefetch(&ahead->m_registered);
            }
            // Only the value read for every object: the others are read for
            // some objects only, and their loads would compete with its loads.
            if (leading >= 0) {
                if (i + CellsAhead < n)
                    list[i + CellsAhead]->m_attributes.prefetchCell(leading);
                if (i + SlotAhead < n)
                    list[i + SlotAhead]->m_attributes.prefetchEntry(leading);
                if (i + TextAhead < n)
                    list[i + TextAhead]->m_attributes.prefetchText(leading);
            }
            ManagedObject *o = list[i];
            if (!selectable(o))
                continue;
            if (filtered) {
                const QVariant object = QVariant::fromValue(o);
                const bool match = scan && typeid(*o) == boundClass ? scan->evaluate(object, o->m_attributes)
                                                                     : request.predicate.evaluate(object);
                if (!match)
                    continue;
            }
            out.append(o);
            if (wanted >= 0 && out.size() >= wanted)
                break;
        }
        if (wanted >= 0 && out.size() >= wanted)
            break;
    }
    if (sorted)
        sortObjects(out, request.sortDescriptors);
    if (request.fetchOffset > 0)
        out = request.fetchOffset >= out.size() ? QList<ManagedObject *>{} : out.mid(request.fetchOffset);
    if (request.fetchLimit > 0 && out.size() > request.fetchLimit)
        out.resize(request.fetchLimit);
    return out;
}

QList<ManagedObject *> ManagedObjectContext::fetch(const QString &entityName, const Predicate &predicate,
                                                   const QList<SortDescriptor> &sort) const
{
    auto r = executeFetchRequest(FetchRequest(entityName, predicate, sort));
    return r ? *r : QList<ManagedObject *>{};
}

Result<int> ManagedObjectContext::countForFetchRequest(const FetchRequest &request) const
{
    FetchRequest plain = request;
    plain.sortDescriptors.clear();
    auto r = executeFetchRequest(plain);
    if (!r)
        return r.error();
    return int(r->size());
}

QList<ManagedObject *> ManagedObjectContext::registeredObjects() const
{
    loadDeferredObjects();
    QList<ManagedObject *> out;
    for (const auto &list : d->byEntity)
        for (ManagedObject *o : list)
            if (o->m_registered && !o->m_deleted)
                out.append(o);
    return out;
}

} // namespace vp
