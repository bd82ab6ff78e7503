// A design document's file and names: the path and type of its file, the
// name a design read from an older file format shows until it is saved
// under a name of its own, and the type name of current design files. The
// document owns one (KTDEDocument::file()).
#pragma once
#include <QString>

class KTDEDocumentFile {
public:
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &path) { m_fileName = path; }
    QString fileType() const { return m_fileType; }
    void setFileType(const QString &type) { m_fileType = type; }
    // After a file was read: files whose extension is not exactly "vrd29"
    // become untitled documents named after the old file.
    void didOpenFile(const QString &path, const QString &currentTypeName);
    QString defaultDraftName() const;
    QString migratedDisplayName() const { return m_migratedDisplayName; }
    void setMigratedDisplayName(const QString &name) { m_migratedDisplayName = name; }
    // The document type name of the current design files: the declared type
    // ("CFBundleDocumentTypes" of the application's Info.plist) whose
    // extensions hold "vrd29"; empty when none does.
    static QString currentVersionDocumentTypeName();

private:
    QString m_migratedDisplayName;
    QString m_fileName;
    QString m_fileType;
};
