// The earlier versions of one document file. A save that replaces the file
// first keeps what was there as a version: a private copy (0600) in a
// private folder of the program's data folder keyed by the document's path,
// named by the time that content was saved and the digest of its bytes.
// Only the newest MaximumCount versions stay. A copy whose bytes no longer
// match its digest, or that is not a plain file of this user (a link, say),
// is never offered, so a damaged version cannot take a document's place.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace vp {

struct DocumentVersion {
    QString path;    // the kept copy
    QDateTime saved; // when that content was saved (UTC)
};

class DocumentVersions {
public:
    static constexpr int MaximumCount = 20;

    // The versions of the document file at documentPath.
    explicit DocumentVersions(const QString &documentPath);

    // <application support>/TESSARO/VARNO_common/Versions: one folder per document.
    static QString rootFolder();
    // This document's folder in it (it may not exist yet).
    QString folder() const { return m_folder; }

    // Keeps the file now at the document's path as its newest version,
    // dated by its modification time. Answers the kept copy, or an empty
    // string when there is no file or the newest version holds the same
    // bytes already; problem says why when the copy failed.
    QString keepCurrentFile(QString *problem = nullptr) const;
    // Keeps the file at source (a state of the document that was never its
    // file, such as unsaved changes written elsewhere) dated saved.
    QString keep(const QString &source, const QDateTime &saved, QString *problem = nullptr) const;

    // The versions that can be offered, newest first.
    QList<DocumentVersion> versions() const;
    // Whether versionPath is one of versions().
    bool offers(const QString &versionPath) const;
    // Removes a version of this document (a save that failed after keeping it).
    void remove(const QString &versionPath) const;

    // How a version is named to the user: its date, "2026/12/30 15:02:07".
    static QString title(const QDateTime &saved);

private:
    QString prv_keep(const QString &source, const QDateTime *saved, QString *problem) const;
    void prv_dropOldest() const;

    QString m_documentPath;
    QString m_folder;
};

} // namespace vp
