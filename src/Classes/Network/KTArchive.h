// gzip data in memory, and the "KTMA" multi-file container: a header, a
// table of contents (packed, gzip-compressed and put in a "KTMG" container,
// see KTCryptor) and the files' blobs, each compressed and enciphered on its
// own. Integers are little-endian.
//
// Everything read from a container is checked before use: lengths against
// the container's size, entries against the data part, names as single
// safe file names; inflating stops at a limit, so a small blob cannot grow
// without end. Failures are errors of "KTArchiveErrorDomain" (codes 1 to 4)
// or passed on from KTCryptor and the file system.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

struct KTArchiveMetaData {
    QString fileName;
    QDateTime created, updated;
    quint64 offset = 0, length = 0, originalLength = 0;
};

class KTArchive {
public:
    static constexpr const char *ErrorDomain = "KTArchiveErrorDomain";
    enum ErrorCode { InvalidMagic = 1, InvalidDataLength = 2, InvalidVersion = 3, CorruptedData = 4 };
    // The most one inflate may produce unless the caller says otherwise.
    static constexpr qint64 DefaultInflateLimit = qint64(256) * 1024 * 1024;

    static bool isGzippedData(const QByteArray &data);
    // Empty data comes back unchanged; none on damaged data or when the
    // output would pass limit bytes.
    static std::optional<QByteArray> gzipInflate(const QByteArray &data, qint64 limit = DefaultInflateLimit);
    static std::optional<QByteArray> gzipDeflate(const QByteArray &data);

    // Packs regular files (others are skipped; a later file of the same name
    // replaces the entry of an earlier one).
    static std::optional<QByteArray> archiveFilesToData(const QStringList &paths, const QString &password,
                                                        vp::Error *error);
    static bool archiveFiles(const QStringList &paths, const QString &destination, const QString &password,
                             vp::Error *error);
    static QByteArray packMataData(const QMap<QString, KTArchiveMetaData> &entries);
    // None when the table is damaged or its entries leave dataLength.
    static std::optional<QMap<QString, KTArchiveMetaData>> unpackMataData(const QByteArray &table, quint64 dataLength);

    // An opened container in memory.
    static std::optional<KTArchive> unarchiverWithData(const QByteArray &data, const QString &password, vp::Error *error);
    static std::optional<KTArchive> unarchiverWithURL(const QString &path, const QString &password, vp::Error *error);
    // Writes every file into the folder (which must exist); names that are
    // not single safe file names are refused before anything is written.
    static bool unarchiveFromURL(const QString &path, const QString &folder, const QString &password, vp::Error *error);

    QStringList fileList() const { return m_metaData.keys(); }
    const QMap<QString, KTArchiveMetaData> &metaData() const { return m_metaData; }
    std::optional<QByteArray> unarchiveData(const QString &name, vp::Error *error) const;

    static vp::Error errorForErrorCode(long code, const QString &message);
    static QString errorCodeString(long code);

    // "-pack password outfile infile…" or "-unpack password infile outdir";
    // the password argument names its source (KTContainerPassword).
    static int runArchiverWithArgc(int argc, const char *const *argv);

private:
    QString m_password;
    QByteArray m_data;
    quint64 m_dataOffset = 0;
    QMap<QString, KTArchiveMetaData> m_metaData;
};
