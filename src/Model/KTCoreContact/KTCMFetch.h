// Fetch helpers: create and fetch the objects of the entity named like a
// stored class, with an order on one key, a range (skip, limit) and a query.
#pragma once

#include "Platform/Store/ManagedObjectContext.h"

#include <QList>
#include <QString>

namespace KTCMFetch {

struct Range {
    quint64 location = 0; // leading results skipped (0: none)
    quint64 length = 0;   // most results (0: no limit)
};

// A new object of the entity, or null when the model has no such entity.
vp::ManagedObject *objectWithManagedObjectContext(vp::ManagedObjectContext *moc, const QString &entity);
// Null (and a logged error) when the fetch fails.
std::optional<QList<vp::ManagedObject *>> fetchAllWithMoc(vp::ManagedObjectContext *moc, const QString &entity,
                                                          const QList<vp::SortDescriptor> &sort, Range range = {},
                                                          const vp::Predicate &predicate = {});
// order 0 ascending, any other value descending; an empty key sorts nothing.
std::optional<QList<vp::ManagedObject *>> fetchAllWithMoc(vp::ManagedObjectContext *moc, const QString &entity,
                                                          int order = 0, const QString &key = {}, Range range = {},
                                                          const vp::Predicate &predicate = {});
vp::ManagedObject *fetchFirstWithMoc(vp::ManagedObjectContext *moc, const QString &entity, int order = 0,
                                     const QString &key = {}, const vp::Predicate &predicate = {});

// Typed forms: the entity is T::entityName().
template <typename T>
T *objectWithManagedObjectContext(vp::ManagedObjectContext *moc)
{
    return dynamic_cast<T *>(objectWithManagedObjectContext(moc, T::entityName()));
}
template <typename T>
std::optional<QList<T *>> fetchAll(vp::ManagedObjectContext *moc, int order = 0, const QString &key = {},
                                   Range range = {}, const vp::Predicate &predicate = {})
{
    auto r = fetchAllWithMoc(moc, T::entityName(), order, key, range, predicate);
    if (!r)
        return std::nullopt;
    QList<T *> out;
    out.reserve(r->size());
    for (vp::ManagedObject *o : *r)
        if (T *t = dynamic_cast<T *>(o))
            out.append(t);
    return out;
}
template <typename T>
T *fetchFirst(vp::ManagedObjectContext *moc, int order = 0, const QString &key = {},
              const vp::Predicate &predicate = {})
{
    return dynamic_cast<T *>(fetchFirstWithMoc(moc, T::entityName(), order, key, predicate));
}

} // namespace KTCMFetch
