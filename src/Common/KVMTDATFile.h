// The kit configuration beside the kit's programs: "KVMTDAT.plist" (a plain
// property list) or "KVMT.DAT" (the same bytes scrambled by KVCrypt), with
// the update server's address and the application identifier of the
// service-message state.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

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

private:
    QString m_appId;
    QString m_updateServerUrl;
};
