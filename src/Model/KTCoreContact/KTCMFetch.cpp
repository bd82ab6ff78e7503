// The helpers build a fetch request for the entity, with its sort, range and
// predicate, and return the context's answer or nothing on a failed fetch.

#include "KTCMFetch.h"

namespace KTCMFetch {

vp::ManagedObject *objectWithManagedObjectContext(vp::ManagedObjectContext *moc, const QString &entity)
{
    if (!moc || !moc->model().entity(entity))
        return nullptr;
    return moc->insertNewObject(entity);
}

std::optional<QList<vp::ManagedObject *>> fetchAllWithMoc(vp::ManagedObjectContext *moc, const QString &entity,
                                                          const QList<vp::SortDescriptor> &sort, Range range,
                                                          const vp::Predicate &predicate)
{
    if (!moc)
        return std::nullopt;
    vp::FetchRequest request(entity, predicate, sort);
    request.returnsObjectsAsFaults = false;
    if (range.length != 0)
        request.fetchLimit = int(qMin<quint64>(range.length, quint64(INT_MAX)));
    if (range.location != 0)
        request.fetchOffset = int(qMin<quint64>(range.location, quint64(INT_MAX)));
    if (!moc->model().entity(entity)) {
        qCritical("%s fetch request was failed. error is :unknown entity %s", "fetchAllWithMoc", qPrintable(entity));
        return std::nullopt;
    }
    auto r = moc->executeFetchRequest(request);
    if (!r) {
        qCritical("%s fetch request was failed. error is :%s", "fetchAllWithMoc",
                  qPrintable(r.error().localizedDescription()));
        return std::nullopt;
    }
    return *r;
}

std::optional<QList<vp::ManagedObject *>> fetchAllWithMoc(vp::ManagedObjectContext *moc, const QString &entity,
                                                          int order, const QString &key, Range range,
                                                          const vp::Predicate &predicate)
{
    QList<vp::SortDescriptor> sort;
    if (!key.isEmpty())
        sort << vp::SortDescriptor(key, order == 0);
    return fetchAllWithMoc(moc, entity, sort, range, predicate);
}

vp::ManagedObject *fetchFirstWithMoc(vp::ManagedObjectContext *moc, const QString &entity, int order,
                                     const QString &key, const vp::Predicate &predicate)
{
    auto r = fetchAllWithMoc(moc, entity, order, key, Range{0, 1}, predicate);
    return r && !r->isEmpty() ? r->first() : nullptr;
}

} // namespace KTCMFetch
