// Open-time entry points of the store migration (the version check with its
// alert, migrate-if-needed with its confirmation) and the store-file helpers
// (metadata, paths for new stores, a text dump of an object graph).
#pragma once

#include "KTMigrationManager.h"

#include "Platform/Foundation/Error.h"

#include <QSet>
#include <QStringList>

#include <functional>

class KTMigrationUtilities {
public:
    // Shows an alert (message key, informative key, button titles) and
    // answers the index of the chosen button. The application installs one
    // over its alert panels; without one the first button is taken.
    using AlertPresenter = std::function<int(const QString &message, const QString &informative,
                                             const QStringList &buttons)>;
    static void setAlertPresenter(AlertPresenter presenter);
    // Presents an error (the application's error presentation); default: logged.
    using ErrorPresenter = std::function<void(const vp::Error &)>;
    static void setErrorPresenter(ErrorPresenter presenter);

    // Reads the file's "Version"; answers false for a file newer than
    // currentVersion (after the alert, with no error) or an unreadable one (with the error).
    static bool checkVersion(const QString &path, int currentVersion, int *fileVersion, vp::Error *error);
    // The manager for a file by its extension ("vrb..." address books), or null.
    static std::unique_ptr<KTMigrationManager> prv_migrationManagerForFileAtURL(const QString &path);
    // Migrates as needed (asking first for a file of the current extension
    // unless forced) and hands out the context.
    static bool migrateIfNeed(KTMigrationManager &manager, std::shared_ptr<vp::ManagedObjectContext> *context,
                              int *status, vp::Error *error, bool isForce = false);
};

class MigrationUtilities {
public:
    static QVariant getMetadataForKeyInStoreWithPath(const QString &key, const QString &path,
                                                     const vp::ManagedObjectContext *context = nullptr);
    static bool setMetadataForKeyInStoreWithPath(const QVariant &value, const QString &key, const QString &path,
                                                 vp::ManagedObjectContext *context = nullptr);
    // Prepares path for a new store: refuses folders and unwritable parents,
    // removes an existing file, creates missing parents.
    static bool validatePathForNewStore(const QString &path);
    static bool createPathIfNecessary(const QString &path);
    static void presentErrorWithDescription(const QString &description);
    // A text dump of an object and what it reaches.
    static QString contentDescriptionForManagedObject(const vp::ManagedObject *object, const QString &linePrefix,
                                                      QSet<const vp::ManagedObject *> &visited);
    static QString descriptionForAttributeWithKeyOfObject(const QString &key, const vp::ManagedObject *object);
};
