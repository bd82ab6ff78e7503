// Which entities of a model a store leaves in its file at open (by entity
// index), and which relationships may lead into them: shared by the context,
// which reads them on first need, and the SQLite store, which reads them.
#pragma once

#include <QStringList>

#include <vector>

namespace vp {

class ObjectModel;
struct RelationshipDescription;

// One flag per entity index: set for the named concrete entities.
std::vector<char> deferredEntityFlags(const ObjectModel &model, const QStringList &names);

// Whether an object the relationship leads to may be of a deferred entity.
bool reachesDeferred(const RelationshipDescription &relationship, const std::vector<char> &deferred);

} // namespace vp
