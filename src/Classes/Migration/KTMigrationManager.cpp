// The migration driver: the store's version read from its metadata, then one
// step per neighbouring pair of versions, copying or retyping the objects by
// entity and attribute name, the subclass's copy hooks and conversion
// command after each step, with stamping off while objects are copied.

#include "KTMigrationManager.h"

#include "KTCMModelSupport.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Store/InPlaceMigration.h"
#include "Platform/Store/StoreMigration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

vp::StoreOptions KTMigrationStoreOptions(const QString &path, vp::StoreType /*type*/)
{
    vp::StoreOptions o;
    const QFileInfo fi(path);
    // A path that does not exist yet is not marked read-only, so a new file can still be created
    // with these options.
    o.readOnly = fi.exists() && !fi.isWritable();
        o.ignoreModelVersion = false;
    return o;
}

KTMigrationManager::KTMigrationManager(const QString &sourcePath) : m_source(sourcePath) {}

KTMigrationManager::KTMigrationManager(const QString &sourcePath, const QString &configPath)
    : m_source(sourcePath), m_config(KTMigrationConfig::configWithPath(configPath))
{
}

KTMigrationManager::~KTMigrationManager() = default;

std::shared_ptr<KTMigrationConfig> KTMigrationManager::config() const
{
    // A configuration given by path comes before the class's own. When that path did not load,
    // m_config is null and the class configuration is used instead; the result can still be null,
    // so callers test it.
    return m_config ? m_config : classConfig();
}

QString KTMigrationManager::getSchemaVersionFromFilePath(const QString &path) const
{
    auto md = vp::PersistentStore::metadataForStoreAtPath(path);
    if (!md)
        return {};
    const QVariant v = md->value(QStringLiteral("Version"));
    // The number is normalised through an integer, so that the text can match a version key such
    // as "21" exactly. A missing value gives an empty string, not "0".
    return v.isValid() ? QString::number(v.toLongLong()) : QString();
}

KTMigrationManager::Command KTMigrationManager::selectorForMigrationCommand(const QString &)
{
    // The empty function makes invokeMigrationCommandByName fail, so a subclass whose
    // configuration names commands must override this.
    return {};
}

void KTMigrationManager::entityCopyingDidEnd(vp::ManagedObject *, vp::ManagedObject *, const QString &) {}

bool KTMigrationManager::needsEntityCopyingHook(const QString &) const
{
    return true;
}

bool KTMigrationManager::validateSourceURL() const
{
    return !m_source.isEmpty() && QFileInfo(m_source).isReadable();
}

bool KTMigrationManager::needsMigration(int *status)
{
    // The return value is true for an older file alone; the reason for a false is in *status,
    // which is set on each path and must not be null.
    auto cfg = config();
    if (!cfg || m_source.isEmpty()) {
        *status = NotInitialized;
        return false;
    }
    // A file whose metadata cannot be read is damaged, not old: it is
    // reported with the store's error and never migrated.
    auto md = vp::PersistentStore::metadataForStoreAtPath(m_source);
    if (!md) {
        m_lastError = md.error();
        *status = FailedToReadSource;
        return false;
    }
    // The version goes through the virtual method, so a subclass can decide what counts as a
    // file's version. An empty one converts to 0 and therefore ranks below any positive current
    // version.
    const int file = getSchemaVersionFromFilePath(m_source).toInt();
    const int current = cfg->currentVersionKey().toInt();
    if (file == current) {
        *status = SchemaEqual;
        return false;
    }
    if (file > current) {
        *status = SchemaNewer;
        return false;
    }
    *status = SchemaOlder;
    return true;
}

std::shared_ptr<const vp::ObjectModel> KTMigrationManager::createManagedObjectModelFromName(const QString &name)
{
    // Splits at the last slash: "Book/21" gives the model "Book" and version 21. A name without a
    // slash, with nothing before it, or with a tail that is not a number gives null.
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0)
        return nullptr;
    bool ok = false;
    const int version = name.mid(slash + 1).toInt(&ok);
    if (!ok)
        return nullptr;
    auto m = vp::ObjectModel::named(name.left(slash), version);
    return m ? *m : nullptr;
}

std::shared_ptr<const vp::ObjectModel> KTMigrationManager::modelForVersion(const QString &version) const
{
    auto cfg = config();
    if (!cfg)
        return nullptr;
    const QString name = cfg->modelNameForVersion(version);
    return name.isEmpty() ? nullptr : createManagedObjectModelFromName(name);
}

std::shared_ptr<vp::ManagedObjectContext> KTMigrationManager::createManagedObjectContextFromModel(
    std::shared_ptr<const vp::ObjectModel> model, const QString &path, vp::StoreType type, vp::Error *error,
    const QStringList &deferredEntities)
{
    if (!model)
        return nullptr;
    auto ctx = std::make_shared<vp::ManagedObjectContext>(model);
    // With no path the context has no store; migrateOldModelToLatestOn uses this as the empty
    // destination when it copies a step.
    if (path.isEmpty())
        return ctx;
    // Checked before the store is added, so that a missing file is reported as such together with
    // its path, and the binary fallback is not tried on it.
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileNoSuchFileError,
                               QStringLiteral("The file does not exist."),
                               {{QString::fromLatin1(vp::FilePathErrorKey), path}});
        return nullptr;
    }
    vp::Error e;
    vp::StoreOptions options = KTMigrationStoreOptions(path, type);
    options.deferredEntities = deferredEntities;
    if (ctx->addStore(type, path, options, &e)) {
        // The read-only option applies while the file is opened; afterwards the store is switched
        // to writable, here and in the fallback below.
        ctx->store()->setReadOnly(false);
        return ctx;
    }
    // The second attempt uses a fresh context, not the one whose addStore failed. Its own error is
    // dropped: if both attempts fail, the caller gets the error of the requested store type, which
    // says more about the file. Deferred entities are not passed on, so this store gets the plain
    // options.
    if (type != vp::StoreType::Binary) {
        auto retry = std::make_shared<vp::ManagedObjectContext>(model);
        if (retry->addStore(vp::StoreType::Binary, path, KTMigrationStoreOptions(path, vp::StoreType::Binary),
                            nullptr)) {
            retry->store()->setReadOnly(false);
            return retry;
        }
    }
    if (error)
        *error = e;
    return nullptr;
}

std::shared_ptr<vp::ManagedObjectContext> KTMigrationManager::managedObjectContextWithLatestModelAtPath(
    const QString &path)
{
    auto cfg = config();
    if (!cfg)
        return nullptr;
    // The one open that passes the deferred entities. The contexts that migration steps start from
    // are opened without them, since a step has to reach every row.
    return createManagedObjectContextFromModel(modelForVersion(cfg->currentVersionKey()), path,
                                               migrationManagerStoreType(), &m_lastError, m_deferredEntities);
}

std::shared_ptr<vp::ManagedObjectContext> KTMigrationManager::migrate(int *status)
{
    // The result is carried by *status, so the return value is not needed. An error status ends
    // here, before any store is opened.
    needsMigration(status);
    if (isErrorStatus(*status))
        return nullptr;
    auto cfg = config();
    if (!cfg) {
        *status = NotInitialized;
        return nullptr;
    }
    if (*status == SchemaEqual && shouldStopMigrationForNewestVersion()) {
        auto ctx = managedObjectContextWithLatestModelAtPath(m_source);
        if (!ctx)
            *status = FailedToCreateCurrentSchema;
        return ctx;
    }
    const QString fileVersion = getSchemaVersionFromFilePath(m_source);
    // A newer file is opened with the model of its own version, without conversion. This works
    // just when the configuration lists that version; otherwise the result is null while the
    // status stays SchemaNewer, so callers must test the pointer too.
    if (*status == SchemaNewer) {
        auto model = modelForVersion(fileVersion);
        return model ? createManagedObjectContextFromModel(model, m_source, migrationManagerStoreType(), &m_lastError)
                     : nullptr;
    }
    auto ctx = migrateOldModelToLatestOn(fileVersion, cfg->currentVersionKey(), m_source);
    // Changes made by the hooks and commands are settled before the context is handed out.
    if (ctx)
        ctx->processPendingChanges();
    return ctx;
}

std::shared_ptr<vp::ManagedObjectContext> KTMigrationManager::migrateOldModelToLatestOn(const QString &from,
                                                                                        const QString &to,
                                                                                        const QString &path)
{
    auto cfg = config();
    if (!cfg)
        return nullptr;
    const QStringList versions = cfg->availableModelVersions();
    const qsizetype a = versions.indexOf(from), b = versions.indexOf(to);
    // An unlisted source version gives a = -1; an unlisted target, an equal one or an older one is
    // caught by b <= a. With versions 18, 19, 20, 21 and a move from 19 to 21, a is 1 and b is 3,
    // so the loop makes two steps, 19 to 20 and 20 to 21.
    if (a < 0 || b <= a)
        return nullptr;
    // Stamping is off while objects are copied and converted.
    KTCMModel::StampingSuspender noStamping;
    // Carries the graph from step to step: the first pass reads it from the file, and each later
    // pass starts from the destination of the one before. The file is thus opened once, with the
    // model of its own version.
    std::shared_ptr<vp::ManagedObjectContext> source;
    for (qsizetype i = a; i < b; ++i) {
        if (!source) {
            source = createManagedObjectContextFromModel(modelForVersion(versions.at(i)), path,
                                                         migrationManagerStoreType(), &m_lastError);
            if (!source)
                return nullptr;
        }
        auto model = modelForVersion(versions.at(i + 1));
        if (!model)
            return nullptr;
        // Both versions are set before any object is touched, because needsEntityCopyingHook and
        // entityCopyingDidEnd depend on which step is running.
        m_srcVersion = versions.at(i);
        m_destVersion = versions.at(i + 1);
        std::shared_ptr<vp::ManagedObjectContext> destination;
        const vp::EntityCopyHook hook = [this](vp::ManagedObject *from, vp::ManagedObject *to, const QString &entity) {
            entityCopyingDidEnd(from, to, entity);
        };
        const auto hooked = [this](const QString &entity) { return needsEntityCopyingHook(entity); };
        // When the in-place step is not wanted or reports false, the step is done by copying into
        // a new context instead. After an in-place step source and destination are the same
        // context, so the command gets it twice.
        if (migratesInPlace() && vp::migrateContextInPlace(*source, model, hook, hooked)) {
            destination = source;
        } else {
            destination = createManagedObjectContextFromModel(model, QString(), migrationManagerStoreType());
            if (!destination)
                return nullptr;
            migrateManagedObjectContextFrom(*destination, *source);
        }
        // The command runs while the older context is still alive, since it receives both. The
        // reset after it frees that context before the next step, so a copying migration does not
        // pile up one graph per version; after an in-place step the destination pointer still
        // holds it.
        const bool ok = invokeAfterMigrationCommandForVersion(m_destVersion, *source, *destination);
        source.reset();
        // A failed command ends the whole migration, and the partly converted context is dropped
        // instead of being returned.
        if (!ok)
            return nullptr;
        source = destination;
    }
    return source;
}

bool KTMigrationManager::migrateManagedObjectContextFrom(vp::ManagedObjectContext &dest,
                                                        const vp::ManagedObjectContext &src)
{
    // The platform's copy: objects, attributes and relationships by name,
    // with inverses and change tracking kept.
    vp::copyObjectGraph(dest, src, [this](vp::ManagedObject *from, vp::ManagedObject *to, const QString &entity) {
        // Called here for each copied object without asking needsEntityCopyingHook, which is
        // consulted by the in-place path alone. An override of entityCopyingDidEnd must therefore
        // cope with entities and steps it has no work for.
        entityCopyingDidEnd(from, to, entity);
    });
    return true;
}

bool KTMigrationManager::invokeMigrationCommandByName(const QString &name, vp::ManagedObjectContext &src,
                                                      vp::ManagedObjectContext &dest)
{
    // No name means the version needs no conversion and counts as success. A name that
    // selectorForMigrationCommand does not know is a failure, so a misspelt command in the
    // configuration stops the migration instead of skipping a conversion.
    if (name.isEmpty())
        return true;
    const Command c = selectorForMigrationCommand(name);
    return c ? c(src, dest) : false;
}

bool KTMigrationManager::invokeBeforeMigrationCommandForVersion(const QString &version,
                                                                vp::ManagedObjectContext &src,
                                                                vp::ManagedObjectContext &dest)
{
    auto cfg = config();
    return invokeMigrationCommandByName(cfg ? cfg->commandNameForVersion(version, 1) : QString(), src, dest);
}

bool KTMigrationManager::invokeAfterMigrationCommandForVersion(const QString &version, vp::ManagedObjectContext &src,
                                                               vp::ManagedObjectContext &dest)
{
    auto cfg = config();
    return invokeMigrationCommandByName(cfg ? cfg->commandNameForVersion(version, 2) : QString(), src, dest);
}

QString KTMigrationManager::backupPathFor(const QString &path) const
{
    // Builds "<base>_v<version>.<ext>" and adds a counter until the name is free: "Book.dat" of
    // version 21 becomes "Book_v21.dat", then "Book_v21(1).dat", then "Book_v21(2).dat". A file
    // without a version is named as version 1. The name is not reserved, just free at the time of
    // the check.
    const QFileInfo fi(path);
    const QString dir = m_backupDirectory.isEmpty() ? fi.absolutePath() : m_backupDirectory;
    const QString base = fi.completeBaseName(), ext = fi.suffix();
    const QString version = getSchemaVersionFromFilePath(path).isEmpty() ? QStringLiteral("1")
                                                                         : getSchemaVersionFromFilePath(path);
    QString candidate = QDir(dir).filePath(QStringLiteral("%1_v%2.%3").arg(base, version, ext));
    for (long n = 1; QFileInfo::exists(candidate); ++n)
        candidate = QDir(dir).filePath(QStringLiteral("%1_v%2(%3).%4").arg(base, version).arg(n).arg(ext));
    return candidate;
}

QString KTMigrationManager::createBackup(const QString &path)
{
    const QString target = backupPathFor(path);
    // The backup folder is created on demand. A folder that cannot be made and a failed copy both
    // give an empty string.
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return {};
    return vp::FileIO::copyFile(path, target) ? target : QString();
}

std::shared_ptr<vp::ManagedObjectContext> KTMigrationManager::migrateAndSave(int *status, vp::Error *error)
{
    auto ctx = migrate(status);
    // Nothing is written unless the file was older: an up-to-date or newer file is returned as
    // opened, and an error status comes with null.
    if (*status != SchemaOlder)
        return ctx;
    // A failed step leaves *status at SchemaOlder, the same value a successful save leaves, so the
    // returned pointer is what tells the two apart.
    if (!ctx)
        return nullptr;
    // The name must be worked out before the source is replaced, because it contains the version
    // read from the file that is still there.
    const QString backup = backupPathFor(m_source);
    if (!QDir().mkpath(QFileInfo(backup).absolutePath())) {
        *status = FailedToBackup;
        return nullptr;
    }
    // The other metadata is kept and just "Version" is raised. This has to happen before the save:
    // a file written with its old number would be taken for an old one at the next opening and
    // converted again.
    QVariantMap md = ctx->metadata();
    md.insert(QStringLiteral("Version"), config()->currentVersionKey().toInt());
    ctx->setMetadata(md);
    ctx->processPendingChanges();
    // The backup path was free when it was chosen, so if the replacement fails, a file there means
    // that the backup was made and the saving failed, while none means that the backup itself
    // failed.
    vp::Error e;
    // The new file is written beside the source and renamed over it only
    // after the backup copy exists; on failure the source stays as it was.
    if (!vp::replaceStoreAtomically(*ctx, m_source, migrationManagerStoreType(), backup,
                                    KTMigrationStoreOptions(m_source, migrationManagerStoreType()), &e)) {
        *status = QFileInfo::exists(backup) ? FailedToSave : FailedToBackup;
        if (error)
            *error = e;
        return nullptr;
    }
    return ctx;
}

bool KTMigrationManager::isErrorStatus(int status)
{
    // Tests for the three schema results, not for the error codes, so a status added to the
    // enumeration counts as an error until it is listed here.
    return status != SchemaEqual && status != SchemaNewer && status != SchemaOlder;
}

QString KTMigrationManager::messageForStatus(int status)
{
    // Stays in place for a status without a case of its own, so the caller gets a text for any
    // number.
    const char *text = "Unexpected error.";
    switch (status) {
    case NotInitialized: text = "Has not been initialized yet."; break;
    case SourceNotSpecified: text = "Source file path was not specified."; break;
    case FailedToCreateCurrentSchema: text = "Failed to create current version schema."; break;
    case FailedToBackup: text = "Failed to backup previous version file."; break;
    case FailedToAssignURL: text = "Failed to assign url to migrated file."; break;
    case FailedToSave: text = "Failed to save migrated file."; break;
    case FailedToReadSource: text = "The file is damaged and cannot be read."; break;
    case SchemaEqual: text = "File schema is equal to  current version."; break;
    case SchemaNewer: text = "File schema is newer than current version."; break;
    case SchemaOlder: text = "File schema is older than current version."; break;
    default: break;
    }
    // The English text is what the localisation is looked up with, so a change to a literal above,
    // even to its spacing, must be matched in the translations.
    return vp::localizedString(QString::fromLatin1(text));
}
