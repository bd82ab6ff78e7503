// Copying graphs between model versions and replacing store files safely.
#include "Platform/Store/StoreMigration.h"

#include "Platform/Store/ContextAccess.h"
#include "Platform/Store/StoreErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vp {

QHash<ManagedObject *, ManagedObject *> copyObjects(ManagedObjectContext &destination, const ManagedObjectContext &source,
                                                    const EntityCopyHook &didCopy)
{
    QHash<ManagedObject *, ManagedObject *> map;
    std::vector<std::pair<ManagedObject *, ManagedObject *>> order;
    for (const auto &entityPtr : source.model().entities()) {
        const EntityDescription *e = entityPtr.get();
        if (e->isAbstract())
            continue;
        const EntityDescription *de = destination.model().entity(e->name());
        if (!de || de->isAbstract())
            continue;
        FetchRequest request(e->name());
        request.includesSubentities = true;
        const auto objects = source.executeFetchRequest(request);
        if (!objects)
            continue;
        for (ManagedObject *o : *objects) {
            if (map.contains(o))
                continue; // already copied as an object of its own entity
            ManagedObject *copy = destination.insertNewObject(e->name());
            if (!copy)
                continue;
            for (const AttributeDescription &a : o->entity()->attributes()) {
                const AttributeDescription *da = de->attribute(a.name);
                if (!da)
                    continue;
                // No conversion of type: the step's conversion sets what must change.
                ContextAccess::attributes(copy)[size_t(de->attributeIndex(a.name))] =
                    o->attributeValueAt(o->entity()->attributeIndex(a.name));
            }
            if (didCopy)
                didCopy(o, copy, e->name());
            map.insert(o, copy);
            order.emplace_back(o, copy);
        }
    }
    for (const auto &[o, copy] : order) {
        for (const RelationshipDescription &r : o->entity()->relationships()) {
            const RelationshipDescription *dr = copy->entity()->relationship(r.name);
            if (!dr || dr->toMany != r.toMany)
                continue;
            if (r.toMany) {
                QList<ManagedObject *> members;
                for (ManagedObject *m : o->toMany(r.name))
                    if (ManagedObject *c = map.value(m))
                        members.append(c);
                copy->setToMany(r.name, members);
            } else {
                copy->setToOne(r.name, map.value(o->toOne(r.name)));
            }
        }
    }
    return map;
}

Result<std::shared_ptr<ManagedObjectContext>> migrateThroughSteps(const ManagedObjectContext &source,
                                                                  const QList<MigrationStep> &steps,
                                                                  const EntityCopyHook &didCopy)
{
    std::shared_ptr<ManagedObjectContext> current;
    const ManagedObjectContext *from = &source;
    std::shared_ptr<ManagedObjectContext> fromHolder;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const MigrationStep &step = steps[i];
        if (!step.model)
            return Error(QString::fromLatin1(CocoaErrorDomain), StoreError::Migration,
                         QStringLiteral("Migration step %1 has no model.").arg(i + 1));
        auto destination = std::make_shared<ManagedObjectContext>(step.model);
        copyObjects(*destination, *from, didCopy);
        if (step.afterCopy && !step.afterCopy(const_cast<ManagedObjectContext &>(*from), *destination))
            return Error(QString::fromLatin1(CocoaErrorDomain), StoreError::Migration,
                         QStringLiteral("The conversion into %1 version %2 failed.")
                             .arg(step.model->name())
                             .arg(step.model->version()));
        destination->processPendingChanges();
        fromHolder = destination;
        from = destination.get();
        current = destination;
    }
    if (!current)
        return Error(QString::fromLatin1(CocoaErrorDomain), StoreError::Migration,
                     QStringLiteral("There is no migration step to run."));
    return current;
}

bool replaceStoreAtomically(ManagedObjectContext &context, const QString &path, StoreType type,
                            const QString &backupPath, const StoreOptions &options, Error *error)
{
    const QFileInfo target(path);
    if (!backupPath.isEmpty() && QFileInfo::exists(backupPath))
        return setError(error, storeFileError(FileWriteUnknownError,
                                              QStringLiteral("The backup “%1” already exists.").arg(backupPath), backupPath));
    QString temporary;
    {
        // A unique name in the target's folder, so the final rename stays on
        // one file system and is atomic.
        QTemporaryFile reserve(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
        if (!reserve.open())
            return setError(error, storeFileError(FileWriteNoPermissionError,
                                                  QStringLiteral("The folder of “%1” is not writable.").arg(target.fileName()),
                                                  path));
        temporary = reserve.fileName();
    } // removed again here; the store creates it
    if (!context.migrateStore(temporary, type, options, error)) {
        QFile::remove(temporary);
        return false;
    }
    if (!backupPath.isEmpty() && target.exists()) {
        QDir().mkpath(QFileInfo(backupPath).absolutePath());
        if (!QFile::copy(path, backupPath)) {
            QFile::remove(temporary);
            return setError(error, storeFileError(FileWriteUnknownError,
                                                  QStringLiteral("The backup “%1” could not be written.").arg(backupPath),
                                                  backupPath));
        }
    }
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporary);
        return setError(error, storeFileError(FileWriteUnknownError,
                                              QStringLiteral("“%1” could not be replaced (%2).").arg(target.fileName(), reason),
                                              path));
    }
    ContextAccess::setStorePath(context, target.absoluteFilePath());
    return true;
}

} // namespace vp
