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
// attributes are set and before any relationship is: source is an object
// outside any context that holds the object's values of the older version
// (read it; setting values on it does nothing).
//
// Returns false and leaves the context as it was when the in-place form
// cannot promise the copy's result (the context records undo; an object
// would change its entity name or class; a relationship's inverse differs
// between the versions); the caller then copies.
bool migrateContextInPlace(ManagedObjectContext &context, std::shared_ptr<const ObjectModel> model,
                           const EntityCopyHook &didMigrate = {});

} // namespace vp
