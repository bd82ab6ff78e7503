// The shared configuration of the process: filled by the application at
// launch, read by the frameworks afterwards.
#pragma once

#include <QString>
#include <QUrl>

class KTCommonConfig {
public:
    // The one instance, made on the first call (also from several threads at once).
    static KTCommonConfig *sharedKTCommonConfig();

    // The content server's base URL followed by "VARNO" and the major version.
    QString contentsServerPath() const { return m_contentsServerPath; }
    void setContentsServerPath(const QString &v) { m_contentsServerPath = v; }
    // "TESSARO/VARNO<major>", relative to the application-support folder.
    QString commonDirectoryPath() const { return m_commonDirectoryPath; }
    void setCommonDirectoryPath(const QString &v) { m_commonDirectoryPath = v; }
    // <application support>/TESSARO/VARNO_common.
    QString varnoCommonPath() const { return m_varnoCommonPath; }
    void setVarnoCommonPath(const QString &v) { m_varnoCommonPath = v; }
    // "VARNO<major>".
    QString version() const { return m_version; }
    void setVersion(const QString &v) { m_version = v; }
    bool isNormalEdition() const { return m_isNormalEdition; }
    void setIsNormalEdition(bool v) { m_isNormalEdition = v; }
    QUrl updatePageURL() const { return m_updatePageURL; }
    void setUpdatePageURL(const QUrl &v) { m_updatePageURL = v; }

private:
    KTCommonConfig() = default;
    QString m_contentsServerPath;
    QString m_commonDirectoryPath;
    QString m_varnoCommonPath;
    QString m_version;
    bool m_isNormalEdition = false;
    QUrl m_updatePageURL;
};
