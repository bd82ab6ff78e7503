// A text of a context's whole state for tests that compare two ways of
// reaching one graph: entity by entity in model order, each object in fetch
// order with its key, change state and attribute values, and its links as
// the positions of their targets (to-many lists in their stored order, not
// sorted), then the order of the inserted objects and the store.
#pragma once

#include "Platform/Store/ManagedObjectContext.h"

#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

inline QString graphSnapshot(const vp::ManagedObjectContext &context)
{
    QHash<const vp::ManagedObject *, QString> names;
    QList<QList<vp::ManagedObject *>> lists;
    for (const auto &e : context.model().entities()) {
        vp::FetchRequest request(e->name());
        request.includesSubentities = false;
        const auto objects = context.executeFetchRequest(request);
        lists << (objects ? *objects : QList<vp::ManagedObject *>{});
        for (qsizetype i = 0; i < lists.last().size(); ++i)
            names.insert(lists.last()[i], e->name() + QLatin1Char('#') + QString::number(i));
    }
    auto name = [&](const vp::ManagedObject *o) { return o ? names.value(o, QStringLiteral("(gone)")) : QStringLiteral("-"); };
    QString out;
    QDebug text(&out);
    text.nospace().noquote();
    for (const auto &list : lists)
        for (vp::ManagedObject *o : list) {
            text << name(o) << " key " << o->objectID().key() << (o->objectID().isTemporaryID() ? "t" : "p")
                 << (o->isInserted() ? " inserted" : "") << (o->isUpdated() ? " updated" : "")
                 << (o->isDeleted() ? " deleted" : "") << '\n';
            for (const vp::AttributeDescription &a : o->entity()->attributes())
                text << "  " << a.name << " = " << o->primitiveValueForKey(a.name) << '\n';
            for (const vp::RelationshipDescription &r : o->entity()->relationships()) {
                QStringList targets;
                if (r.toMany)
                    for (const vp::ManagedObject *t : o->toMany(r.name))
                        targets << name(t);
                else
                    targets << name(o->toOne(r.name));
                text << "  " << r.name << " -> " << targets.join(QLatin1Char(',')) << '\n';
            }
        }
    QStringList inserted;
    for (const vp::ManagedObject *o : context.insertedObjects())
        inserted << name(o);
    text << "inserted " << inserted.join(QLatin1Char(',')) << '\n';
    text << "store " << (context.store() ? context.store()->path() : QStringLiteral("none")) << '\n';
    text << "metadata " << context.metadata() << '\n';
    // Fresh identifiers differ from run to run.
    static const QRegularExpression uuid(QStringLiteral("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}"));
    return out.replace(uuid, QStringLiteral("<uuid>"));
}
