// The kit configuration beside the kit's programs: "KVMTDAT.plist" (a plain
// property list) or "KVMT.DAT" (the same bytes scrambled by KVCrypt), with
// the update server's address and the application identifier of the
// service-message state, and the applications message pages may start.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class KVMTDATFile {
public:
    // From the kit folder (KVMTCommon::getExecutableDirectoryPath).
    vp::Error load();
    vp::Error loadFromBundle();
    // The plain file when it exists, else the scrambled one; error 7 "File
    // not found." when neither does.
    vp::Error selectFileAndLoad(const QString &plistFilePath, const QString &datFilePath);
    // Parses property-list bytes (root a dictionary) and keeps the values that pass.
    vp::Error loadProc(const QByteArray &data);

    // A present, non-null text of length above zero goes to *target.
    static bool validAndSetData(const QVariant &data, QString *target);

    // Null when absent or invalid.
    const QString &appId() const { return m_appId; }
    const QString &updateServerUrl() const { return m_updateServerUrl; }
    // "AllowedApplications": the applications a message page may start,
    // identifier -> program (an absolute path or a name in the kit folder);
    // text entries only. None when the key is absent or not a dictionary.
    const std::optional<QVariantMap> &allowedApplications() const { return m_allowedApplications; }

private:
    QString m_appId;
    QString m_updateServerUrl;
    std::optional<QVariantMap> m_allowedApplications;
};
