// The design store's migration: the configuration "KTDEDesignMigration",
// the binary store type, schema 2 for files without a "Version", and the
// after-migration commands that fix what copying by name cannot (window
// status and TIFF pictures at 4, picture flip flags at 9, size codes of the
// automatic items at 12, the sender block's postal code at 17). The template
// variant always migrates into a new in-memory context.
#pragma once
#include "Classes/Migration/KTMigrationManager.h"

#include <QHash>

class KTDEDesignMigrationManager : public KTMigrationManager {
public:
    using KTMigrationManager::KTMigrationManager;

    static std::shared_ptr<KTMigrationConfig> sharedConfig();
    std::shared_ptr<KTMigrationConfig> classConfig() const override { return sharedConfig(); }
    vp::StoreType migrationManagerStoreType() const override { return vp::StoreType::Binary; }
    bool isMinorMigration() const override;
    QString getSchemaVersionFromFilePath(const QString &path) const override;
    Command selectorForMigrationCommand(const QString &name) override;
    bool invokeMigrationCommandByName(const QString &name, vp::ManagedObjectContext &src,
                                      vp::ManagedObjectContext &dest) override;

    // The commands (source in the older model, destination in the newer one).
    static bool convertPropertyValuesOnV16mocToV17moc(vp::ManagedObjectContext &src, vp::ManagedObjectContext &dest);
    static bool convertPropertyValuesOnV20mocToV21moc(vp::ManagedObjectContext &src, vp::ManagedObjectContext &dest);
    static bool convertPropertyValuesOnV23mocToV24moc(vp::ManagedObjectContext &src, vp::ManagedObjectContext &dest);
    static bool convertPropertyValuesOnV28mocToV29moc(vp::ManagedObjectContext &src, vp::ManagedObjectContext &dest);
    static bool succeed(vp::ManagedObjectContext &, vp::ManagedObjectContext &) { return true; }

    // The size value of an old size code (command 12) for an entity.
    static double sizeValueForCode(const QString &entity, qint64 code);
    // Command 12 over a map from old rows to their copies.
    static bool convertSizeCodes(vp::ManagedObjectContext &src,
                                 const QHash<vp::ManagedObject *, vp::ManagedObject *> &copies);
    void entityCopyingDidEnd(vp::ManagedObject *src, vp::ManagedObject *dest, const QString &entityName) override;

private:
    // Old rows and their copies, of the step that runs now.
    QHash<vp::ManagedObject *, vp::ManagedObject *> m_copies;
};

class KTDETemplateDesignMigrationManager : public KTDEDesignMigrationManager {
public:
    using KTDEDesignMigrationManager::KTDEDesignMigrationManager;
    bool shouldStopMigrationForNewestVersion() const override { return false; }
    std::shared_ptr<vp::ManagedObjectContext> migrateOldModelToLatestOn(const QString &from, const QString &to,
                                                                        const QString &path) override;
};
