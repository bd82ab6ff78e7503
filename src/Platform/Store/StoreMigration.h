// Migration primitives: copying an object graph into a context of another
// model version by entity and property name, running a chain of such steps
// with a conversion after each copy, and putting the result in place of a
// store file atomically, with a backup, so the source file never changes
// when anything fails.
#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/Store/ManagedObjectContext.h"

#include <QHash>
#include <QList>

#include <functional>
#include <memory>

namespace vp {

// Called after the attributes of each copied object are set.
using EntityCopyHook = std::function<void(ManagedObject *source, ManagedObject *destination, const QString &entityName)>;

// Copies every object of source into destination: for each entity of the
// source model (in model order) that is not abstract and that the destination
// model has, every object (of its sub-entities too) gets a new object of the
// same entity name; attributes present in both with the same name are copied
// without conversion; then relationships present in both with the same name
// and to-many-ness are linked to the copies (to-many in the source's order).
// Properties the destination lacks are dropped; new ones keep their defaults.
// Returns the map from source objects to their copies.
QHash<ManagedObject *, ManagedObject *> copyObjects(ManagedObjectContext &destination, const ManagedObjectContext &source,
                                                    const EntityCopyHook &didCopy = {});
// The same copy without the map (for migration steps, which do not need it).
void copyObjectGraph(ManagedObjectContext &destination, const ManagedObjectContext &source,
                     const EntityCopyHook &didCopy = {});

struct MigrationStep {
    // The model of the version this step migrates into.
    std::shared_ptr<const ObjectModel> model;
    // The conversion run after the copy (source, destination); false stops
    // the migration. May be empty.
    std::function<bool(ManagedObjectContext &source, ManagedObjectContext &destination)> afterCopy;
};

// Runs the steps in order, each copying the previous context into a new
// in-memory context of the step's model and then running its conversion.
// Undo registration is off during the copy (the contexts have no undo
// manager). Returns the last context (no store; give it one to save), or an
// error when a step fails. The source context is left as it was.
Result<std::shared_ptr<ManagedObjectContext>> migrateThroughSteps(const ManagedObjectContext &source,
                                                                  const QList<MigrationStep> &steps,
                                                                  const EntityCopyHook &didCopy = {});

// Writes the context's whole graph as a new store file beside path, copies
// the file at path to backupPath (when backupPath is not empty; an existing
// file there is an error), and then renames the new file over path in one
// step. The context's store becomes the file at path. On any failure the
// file at path is left as it was and the partial new file is removed.
bool replaceStoreAtomically(ManagedObjectContext &context, const QString &path, StoreType type,
                            const QString &backupPath, const StoreOptions &options = {}, Error *error = nullptr);

} // namespace vp
