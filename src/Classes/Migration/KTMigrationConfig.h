// The migration configuration of one document kind: a property list naming
// every model version ("ModelInfo") and the current one ("CurrentModel"),
// with the conversion command run after a store was copied into a version.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class KTMigrationConfig {
public:
    // The file "<name>.plist" in the resources (also under Models/*/); null when it does not load.
    static std::shared_ptr<KTMigrationConfig> configWithName(const QString &name);
    static std::shared_ptr<KTMigrationConfig> configWithPath(const QString &path);

    explicit KTMigrationConfig(const QString &name = {}, const QString &path = {});
    bool loadConfig();

    QString configName() const { return m_name; }
    QString configPath() const { return m_path; }
    QVariantMap modelInfo() const { return m_modelInfo; }
    QString currentVersionKey() const { return m_current; }

    QString currentModelVersion() const { return m_loaded ? m_current : QString(); }
    QString currentModelName() const { return modelNameForVersion(m_current); }
    // The version keys in numeric order.
    QStringList availableModelVersions() const;
    QString modelNameForVersion(const QString &version) const;
    // type 1: "BeforeMigrationCommandName", 2: "AfterMigrationCommandName".
    QString commandNameForVersion(const QString &version, int type) const;

private:
    QString m_name, m_path, m_current;
    QVariantMap m_modelInfo;
    bool m_loaded = false;
};
