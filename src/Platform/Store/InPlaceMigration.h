// Migrating a graph into the next model version without a second graph in
// memory: the objects of a context are retyped to the newer model's entities
// of the same name, with the result a copy into a new context gives.
#pragma once

#include "Platform/Store/StoreMigration.h"

namespace vp {

// Brings every object of context into model (another version of the
// context's model) in place, leaving the context as copyObjectGraph into a
// new, empty context of model would leave that one: the same objects in the
// copy's order, each a newly inserted object with a temporary key;
// attributes and relationships kept by name without conversion, properties
// model lacks dropped, new ones as insertion sets them; objects of entities
// model lacks, and deleted objects, removed; no store and no metadata (the
// file the context was read from is never written).
//
// didMigrate is called as the copy calls its hook, once per object after its
// attributes are set (only for objects of the entities `hooked` names, when
// given): source is an object outside any context, of the older object's
// class, holding its values and links of the older version (read it; setting
// values on it does nothing; it has no object identifier). Like the copy,
// awakeFromInsert and the hook see the object without links; unlike the
// copy they may find the other objects of the context already there, so
// code run there reads the object itself only.
//
// Returns false and leaves the context as it was when the in-place form
// cannot promise the copy's result (the context records undo; an object
// would change its entity name or class; a relationship's destination or
// inverse differs between the versions); the caller then copies.
bool migrateContextInPlace(ManagedObjectContext &context, std::shared_ptr<const ObjectModel> model,
                           const EntityCopyHook &didMigrate = {},
                           const std::function<bool(const QString &entityName)> &hooked = {});

} // namespace vp
