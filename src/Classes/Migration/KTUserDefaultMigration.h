// Carries the settings of the newest earlier release over into the
// application's own user-defaults domain at start-up, through one conversion
// step per release in between, and adds the keys introduced with release 26
// to the live settings.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

namespace vp {
class UserDefaults;
}

// One conversion step from the settings of release n to those of n + 1.
class KTUserDefaultMigrator {
public:
    virtual ~KTUserDefaultMigrator() = default;
    // The converted settings, or none.
    virtual std::optional<QVariantMap> migrate(const std::optional<QVariantMap> &settings) const;
    // Copies key from source into result when the source has it.
    static void copyUserDefaultValueWithDictionaryFromKey(QVariantMap &result, const QVariantMap &source,
                                                          const QString &key);
    // A new dictionary under key with copies of the listed sub-keys (when the source has key).
    static void copySubKeys(QVariantMap &result, const QVariantMap &source, const QString &key,
                            const QStringList &subKeys);
    // The version text stamped as "DefaultVersion".
    static QString versionString();
    // Makes the step of a release pair by its class name, or null.
    static std::unique_ptr<KTUserDefaultMigrator> migratorNamed(const QString &className);
};

class KTUserDefaultMigrationManager {
public:
    // The identifiers of the preference domains: the release number is the
    // first run of digits; the second family shares a prefix; store editions
    // end in a suffix.
    static QString firstFamilyDomain(int release, bool storeEdition = false);
    static QString secondFamilyDomain(int release, bool storeEdition = false);
    static QString currentDomain();
    static bool isTessaroDomain(const QString &identifier);
    static bool isMASDomain(const QString &identifier);
    // The preferences file of a domain under the home folder, or empty.
    static QString userDefaultPathForName(const QString &identifier);
    // The home folder the files are looked up in (the user's home by default).
    static QString homeDirectory();
    static void setHomeDirectory(const QString &path);

    explicit KTUserDefaultMigrationManager(vp::UserDefaults *defaults = nullptr);

    bool needsMigration() const;
    bool migrate();
    bool hasUserDefault(const QString &identifier) const;
    std::optional<QVariantMap> newestDefaultsDict(const QStringList &identifiers) const;
    std::optional<QVariantMap> prv_persistentDomainForName(const QString &identifier) const;

    // Adds the release-26 keys to the live settings when missing.
    static void addNewUserDefaultKeyIfNeed(vp::UserDefaults &defaults);

    struct Order {
        QStringList domains; // examined; the newest of a pair wins
        QString step;        // class name of the step added before
    };
    static const std::vector<Order> &orders();

private:
    vp::UserDefaults *m_defaults;
};
