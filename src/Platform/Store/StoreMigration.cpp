// Copying graphs between model versions and replacing store files safely.
#include "Platform/Store/StoreMigration.h"

#include "ContextAccess.h"
#include "ObjectTable.h"
#include "PropertyMaps.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Store/StoreErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


namespace vp {

namespace {

// The copy itself; order gets each source object with its copy.
void copyGraph(ManagedObjectContext &destination, const ManagedObjectContext &source, const EntityCopyHook &didCopy,
               std::vector<std::pair<ManagedObject *, ManagedObject *>> &order)
{
    // Holds each source object's copy. The first pass asks it whether an object has been copied
    // already, and the second uses it to turn relationship targets into their copies.
    ObjectTable map(source.registeredObjects().size());
    PropertyMaps maps;
    std::vector<QVariant> row;
    for (const auto &entityPtr : source.model().entities()) {
        const EntityDescription *e = entityPtr.get();
        if (e->isAbstract())
            continue;
        // An entity that is unknown or abstract in the destination is skipped here. Its objects
        // can still be copied through a concrete parent entity that the destination has, as
        // objects of that parent, because the fetch below includes sub-entities.
        const EntityDescription *de = destination.model().entity(e->name());
        if (!de || de->isAbstract())
            continue;
        FetchRequest request(e->name());
        request.includesSubentities = true;
        const auto objects = source.executeFetchRequest(request);
        if (!objects)
            continue;
        for (ManagedObject *o : *objects) {
            if (map.value(o))
                continue; // already copied as an object of its own entity
            ManagedObject *copy = destination.insertNewObject(e->name());
            if (!copy)
                continue;
            // No conversion of type: the step's conversion sets what must change.
            const PropertyMap &pm = maps.of(o->entity(), copy->entity());
            AttributeValues &values = ContextAccess::attributes(copy);
            // The row starts as the copy's present values, so an attribute with no counterpart in
            // the source keeps its default. The buffer is reused for each object and resized to
            // fit the copy's entity.
            row.resize(size_t(values.size()));
            for (qsizetype i = 0; i < values.size(); ++i)
                row[size_t(i)] = values.at(i);
            // pm.attributes is indexed by the source attribute and gives the destination's index,
            // negative when there is none. With {1, -1, 0}, source attribute 0 goes to slot 1,
            // attribute 1 is dropped and attribute 2 goes to slot 0.
            for (size_t i = 0; i < pm.attributes.size(); ++i)
                if (pm.attributes[i] >= 0)
                    row[size_t(pm.attributes[i])] = o->attributeValueAt(int(i));
            values.assign(row.data(), qsizetype(row.size()));
            // The hook sees the copy with its attributes set, but the source's relationships are
            // linked only in the second pass, after all hooks have run.
            if (didCopy)
                didCopy(o, copy, e->name());
            map.insert(o, copy);
            order.emplace_back(o, copy);
        }
    }
    // Linking waits until the first pass has made all the copies, since a relationship may lead to
    // an object that is copied later than its owner. The pairs are walked in the order the copies
    // were made.
    QList<ManagedObject *> members;
    for (const auto &[o, copy] : order) {
        const PropertyMap &pm = maps.of(o->entity(), copy->entity());
        const auto &from = ContextAccess::relations(static_cast<const ManagedObject *>(o));
        const auto &to = ContextAccess::relations(copy);
        for (size_t i = 0; i < pm.relationships.size(); ++i) {
            const int di = pm.relationships[i];
            if (di < 0)
                continue;
            // As setToOne and setToMany do: a target of the wrong entity
            // leaves the relationship as it is.
            const RelationshipDescription &dr = copy->entity()->relationships()[size_t(di)];
            // The map only shows that a target has a copy. Its entity must still be checked,
            // because the destination model may lead the same relationship name to a different
            // entity.
            auto fits = [&](const ManagedObject *c) { return c->entity()->isKindOfEntity(dr.destination); };
            // Members without a copy are left out, but one copy of the wrong entity leaves the
            // whole list unset. Of three members with one uncopied, the other two are linked; if
            // one of those two does not fit, neither is.
            if (dr.toMany) {
                members.clear();
                bool allFit = true;
                for (ManagedObject *m : from[i].many)
                    if (ManagedObject *c = map.value(m)) {
                        members.append(c);
                        allFit = allFit && fits(c);
                    }
                // Setting an empty list on an empty relationship changes nothing.
                if (allFit && (!members.isEmpty() || !to[size_t(di)].many.isEmpty()))
                    ContextAccess::setToMany(copy, di, members);
            } else {
                // c is null when the target has no copy. Null skips the entity check and is still
                // set, whereas a copy of the wrong entity is not.
                ManagedObject *c = map.value(from[i].one);
                if (!c || fits(c))
                    ContextAccess::setToOne(copy, di, c);
            }
        }
    }
}

} // namespace

// Builds the returned map from the pairs copyGraph collects, because copyGraph's own lookup table
// ends with that call.
QHash<ManagedObject *, ManagedObject *> copyObjects(ManagedObjectContext &destination, const ManagedObjectContext &source,
                                                    const EntityCopyHook &didCopy)
{
    std::vector<std::pair<ManagedObject *, ManagedObject *>> order;
    copyGraph(destination, source, didCopy, order);
    QHash<ManagedObject *, ManagedObject *> map;
    map.reserve(qsizetype(order.size()));
    for (const auto &[o, copy] : order)
        map.insert(o, copy);
    return map;
}

// The pairs are needed even though they are not returned: copyGraph links relationships by walking
// them.
void copyObjectGraph(ManagedObjectContext &destination, const ManagedObjectContext &source,
                     const EntityCopyHook &didCopy)
{
    std::vector<std::pair<ManagedObject *, ManagedObject *>> order;
    copyGraph(destination, source, didCopy, order);
}

// Each step reads the context the step before it filled, and only the first reads the caller's
// source. With two steps, the source is copied into A and A into B, B is returned, and A is
// released once B takes its place.
Result<std::shared_ptr<ManagedObjectContext>> migrateThroughSteps(const ManagedObjectContext &source,
                                                                  const QList<MigrationStep> &steps,
                                                                  const EntityCopyHook &didCopy)
{
    std::shared_ptr<ManagedObjectContext> current;
    const ManagedObjectContext *from = &source;
    // from is a raw pointer, so the previous step's context needs an owner while the next one is
    // filled from it.
    std::shared_ptr<ManagedObjectContext> fromHolder;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const MigrationStep &step = steps[i];
        // Checked as each step is reached, so earlier steps may have run by then; their contexts
        // are dropped with the error. The message counts from 1, so index 0 is reported as step 1.
        if (!step.model)
            return Error(QString::fromLatin1(CocoaErrorDomain), StoreError::Migration,
                         QStringLiteral("Migration step %1 has no model.").arg(i + 1));
        auto destination = std::make_shared<ManagedObjectContext>(step.model);
        copyObjectGraph(*destination, *from, didCopy);
        // The conversion takes a source it could change, hence the cast. In the first step that is
        // the caller's own context, so a conversion must only read it for the caller's graph to
        // stay as it was.
        if (step.afterCopy && !step.afterCopy(const_cast<ManagedObjectContext &>(*from), *destination))
            return Error(QString::fromLatin1(CocoaErrorDomain), StoreError::Migration,
                         QStringLiteral("The conversion into %1 version %2 failed.")
                             .arg(step.model->name())
                             .arg(step.model->version()));
        // Comes after the conversion, so that the conversion's changes are processed too before
        // this context serves as the next step's source or is returned.
        destination->processPendingChanges();
        fromHolder = destination;
        from = destination.get();
        current = destination;
    }
    // An empty list of steps is an error; the source itself is never handed back as the result.
    if (!current)
        return Error(QString::fromLatin1(CocoaErrorDomain), StoreError::Migration,
                     QStringLiteral("There is no migration step to run."));
    return current;
}

// The order protects the file at path: the new store is written completely under a temporary name,
// then the old file is backed up, and only the final rename touches path. Each failure after the
// temporary file is written removes it before returning.
bool replaceStoreAtomically(ManagedObjectContext &context, const QString &path, StoreType type,
                            const QString &backupPath, const StoreOptions &options, Error *error)
{
    const QFileInfo target(path);
    // Refused before anything is written, so an earlier backup is never overwritten.
    if (!backupPath.isEmpty() && QFileInfo::exists(backupPath))
        return setError(error, storeFileError(FileWriteUnknownError,
                                              QStringLiteral("The backup “%1” already exists.").arg(backupPath), backupPath));
    QString problem;
    // The temporary file has to be in the target's folder, because a rename replaces a file in one
    // step only within one file system.
    const QString temporary = FileIO::temporaryPathBeside(path, &problem);
    if (temporary.isEmpty())
        return setError(error, storeFileError(FileWriteNoPermissionError,
                                              QStringLiteral("The folder of “%1” is not writable.").arg(target.fileName()),
                                              path));
    if (!context.migrateStore(temporary, type, options, error)) {
        QFile::remove(temporary);
        return false;
    }
    // With no file at path yet there is nothing to back up, and the new store is simply moved into
    // place. The copy is made only once the new store has been written, so a failed write leaves
    // no backup behind.
    if (!backupPath.isEmpty() && target.exists()) {
        QDir().mkpath(QFileInfo(backupPath).absolutePath());
        if (!vp::FileIO::copyFile(path, backupPath)) {
            QFile::remove(temporary);
            return setError(error, storeFileError(FileWriteUnknownError,
                                                  QStringLiteral("The backup “%1” could not be written.").arg(backupPath),
                                                  backupPath));
        }
    }
    // The store is closed on disk (synced, its journal gone) before the
    // rename; the rename and the folder are synced too.
    if (!FileIO::renameOver(temporary, target.absoluteFilePath(), &problem)) {
        QFile::remove(temporary);
        return setError(error, storeFileError(FileWriteUnknownError,
                                              QStringLiteral("“%1” could not be replaced (%2).").arg(target.fileName(), problem),
                                              path));
    }
    // The context wrote its store under the temporary name, which no longer exists after the
    // rename, so it must be pointed at the final path.
    ContextAccess::setStorePath(context, target.absoluteFilePath());
    return true;
}

} // namespace vp
