// Brings a store of an older model version up to the current one step by
// step: for each pair of neighbouring versions every object and
// relationship goes by name into the newer model (copied into an empty
// in-memory context, or retyped within the one context when the manager
// migrates in place, with the same result), then the conversion command of
// the newer version runs. The source file is never written; migrateAndSave
// writes a new file beside it and renames it over the source only after a
// backup copy exists.
#pragma once

#include "KTMigrationConfig.h"

#include "Platform/Foundation/Error.h"
#include "Platform/Store/ManagedObjectContext.h"
#include "Platform/Store/Store.h"

#include <functional>
#include <memory>

class KTMigrationManager {
public:
    enum Status {
        NotInitialized = 1,
        SourceNotSpecified = 2,
        FailedToCreateCurrentSchema = 3,
        FailedToBackup = 4,
        FailedToAssignURL = 5,
        FailedToSave = 6,
        // The file's metadata cannot be read: it is damaged or not a store.
        FailedToReadSource = 7,
        SchemaEqual = 16,
        SchemaNewer = 32,
        SchemaOlder = 33,
    };
    using Command = std::function<bool(vp::ManagedObjectContext &src, vp::ManagedObjectContext &dest)>;

    explicit KTMigrationManager(const QString &sourcePath);
    KTMigrationManager(const QString &sourcePath, const QString &configPath);
    virtual ~KTMigrationManager();

    QString sourceURL() const { return m_source; }
    std::shared_ptr<KTMigrationConfig> config() const;
    virtual std::shared_ptr<KTMigrationConfig> classConfig() const { return nullptr; }
    virtual vp::StoreType migrationManagerStoreType() const { return vp::StoreType::Binary; }
    QString backupDirectory() const { return m_backupDirectory; }
    void setBackupDirectory(const QString &dir) { m_backupDirectory = dir; }
    QString srcVersion() const { return m_srcVersion; }
    QString destVersion() const { return m_destVersion; }
    // Entities (by name) whose rows a store of the current version leaves in
    // its file until first needed (StoreOptions::deferredEntities); a store
    // that migrates is read whole. None by default.
    void setDeferredEntities(const QStringList &entities) { m_deferredEntities = entities; }

    // The "Version" metadata of a store file, as text; empty when missing.
    virtual QString getSchemaVersionFromFilePath(const QString &path) const;
    virtual Command selectorForMigrationCommand(const QString &name);
    // Called for each object of a step once its attributes are in the newer
    // version; src holds the object's values in the older one (read it only).
    virtual void entityCopyingDidEnd(vp::ManagedObject *src, vp::ManagedObject *dest, const QString &entityName);
    // Whether entityCopyingDidEnd does anything for objects of entityName in
    // the step running now (srcVersion to destVersion); false spares the
    // per-object call when a step migrates in place.
    virtual bool needsEntityCopyingHook(const QString &entityName) const;
    // Whether each step retypes the graph within one context instead of
    // copying it into a new one. The steps' commands then get that context
    // as both src and dest, so a manager whose commands read src keeps the copy.
    virtual bool migratesInPlace() const { return false; }
    virtual bool isMinorMigration() const { return false; }
    virtual bool shouldStopMigrationForNewestVersion() const { return true; }

    bool validateSourceURL() const;
    bool needsMigration(int *status);
    // The migrated (or opened) context, or null; the source file is left as it was.
    std::shared_ptr<vp::ManagedObjectContext> migrate(int *status);
    // Migrates and writes the result over the source file, after a backup copy.
    std::shared_ptr<vp::ManagedObjectContext> migrateAndSave(int *status, vp::Error *error = nullptr);
    // Copies the source into the backup folder; the backup path or empty.
    QString createBackup(const QString &path);
    // The name the backup of path would get.
    QString backupPathFor(const QString &path) const;

    virtual std::shared_ptr<vp::ManagedObjectContext> migrateOldModelToLatestOn(const QString &from, const QString &to,
                                                                                const QString &path);
    virtual bool invokeMigrationCommandByName(const QString &name, vp::ManagedObjectContext &src,
                                              vp::ManagedObjectContext &dest);
    bool invokeBeforeMigrationCommandForVersion(const QString &version, vp::ManagedObjectContext &src,
                                                vp::ManagedObjectContext &dest);
    bool invokeAfterMigrationCommandForVersion(const QString &version, vp::ManagedObjectContext &src,
                                               vp::ManagedObjectContext &dest);
    bool migrateManagedObjectContextFrom(vp::ManagedObjectContext &dest, const vp::ManagedObjectContext &src);

    static bool isErrorStatus(int status);
    static QString messageForStatus(int status);

    // Models: "ModelName" values are "<model>/<version>", the description
    // resources/Models/<model>/<version>.json.
    static std::shared_ptr<const vp::ObjectModel> createManagedObjectModelFromName(const QString &name);
    std::shared_ptr<const vp::ObjectModel> modelForVersion(const QString &version) const;
    // A context with the file at path added (fallback to the binary store), or
    // with no store when path is empty; an SQLite store leaves the rows of
    // deferredEntities in the file until first needed.
    static std::shared_ptr<vp::ManagedObjectContext> createManagedObjectContextFromModel(
        std::shared_ptr<const vp::ObjectModel> model, const QString &path, vp::StoreType type,
        vp::Error *error = nullptr, const QStringList &deferredEntities = {});
    std::shared_ptr<vp::ManagedObjectContext> managedObjectContextWithLatestModelAtPath(const QString &path);
    // The last error of an open, for callers that report it.
    const vp::Error &lastError() const { return m_lastError; }

protected:
    QString m_source;
    std::shared_ptr<KTMigrationConfig> m_config;
    QString m_backupDirectory;
    QString m_srcVersion, m_destVersion;
    QStringList m_deferredEntities;
    vp::Error m_lastError;
};

// Store options of every path that adds an address book or a design file.
vp::StoreOptions KTMigrationStoreOptions(const QString &path, vp::StoreType type);
