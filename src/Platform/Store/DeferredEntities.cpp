/*
 * Turns a list of entity names into flags by entity index, and tells from such flags whether a
 * relationship can lead to a flagged entity.
 */
#include "DeferredEntities.h"

#include "Platform/Store/ObjectModel.h"

namespace vp {

std::vector<char> deferredEntityFlags(const ObjectModel &model, const QStringList &names)
{
    std::vector<char> out(model.entities().size(), 0);
    for (const QString &name : names)
        if (const EntityDescription *e = model.entity(name); e && !e->isAbstract() && e->index() >= 0)
            out[size_t(e->index())] = 1;
    return out;
}

bool reachesDeferred(const RelationshipDescription &relationship, const std::vector<char> &deferred)
{
    if (!relationship.destination)
        return false;
    // Descendants count too: a link to a parent entity may hold an object of a flagged child.
    for (const EntityDescription *kind : relationship.destination->selfAndDescendants())
        if (kind->index() >= 0 && deferred[size_t(kind->index())])
            return true;
    return false;
}

} // namespace vp
