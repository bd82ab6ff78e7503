/*
 * Unpacks a zip archive in one pass with minizip, checking each entry's name, type, flags and
 * declared size before its bytes are written. The list of files opened so far serves both as the
 * result and as the list of what to remove when a later entry fails. extractInBackground runs the
 * same extract on a pool worker and brings its outcome back to the main thread.
 */
#include "KTZipExtractor/KTZipExtractor.h"

#include "KTCommon/KTThreadManager.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Foundation/FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <minizip/unzip.h>

#include <cerrno>

namespace KTZipExtractor {
namespace {

// Returns false whatever happens, so a caller can fill in the error and leave in one statement;
// error may be null.
bool fail(vp::Error *error, const QString &archive, const QString &why)
{
    if (error)
        *error = vp::Error(QString::fromLatin1(vp::KTErrorDomain), 2,
                           QStringLiteral("“%1”を展開できません。%2").arg(QFileInfo(archive).fileName(), why));
    return false;
}

// A relative path that stays inside the folder.
bool isSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        name.contains(QLatin1Char('\\')) || name.contains(QChar(0)) ||
        (name.size() > 1 && name.at(1) == QLatin1Char(':')))
        return false;
    // Whole parts are compared: "a/../b" is refused, while "a..b/c" passes.
    for (const QString &part : name.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return false;
    return true;
}

// Why an entry could not be written, with the system's cause (a full disk).
QString cannotWrite(const QString &name, const QFile &out)
{
    // Read before anything else, since a later call could overwrite errno. Zero means the system
    // gave no cause, and the file object's own text is used.
    const int error = errno;
    return QStringLiteral("項目“%1”を書き込めません: %2")
        .arg(name, error ? vp::FileIO::writeProblem(error) : out.errorString());
}

bool isSymlink(const unz_file_info64 &info)
{
    // Unix mode bits live in the high half of the external attributes when
    // the archive was made on a Unix system (version made by, high byte 3).
    const unsigned long mode = (info.external_fa >> 16) & 0xF000u;
    // The mask keeps the file type only: attributes 0xA1FF0000 give 0xA1FF, then 0xA000, a link.
    // With another host system in the high byte of version these bits are not read as a Unix mode.
    return (info.version >> 8) == 3 && mode == 0xA000u;
}

} // namespace

bool extract(const QString &archive, const QString &folder, QStringList *written, vp::Error *error, qint64 maxBytes)
{
    unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
    if (!zip)
        return fail(error, archive, QStringLiteral("ZIP ファイルではありません。"));
    QDir().mkpath(folder);
    const QDir root(folder);
    QStringList done;
    qint64 total = 0;
    // Names in done are relative to root and include the entry in hand, so its partly written file
    // goes as well.
    auto abort = [&](const QString &why) {
        unzClose(zip);
        for (const QString &f : done)
            QFile::remove(root.filePath(f));
        return fail(error, archive, why);
    };
    int rc = unzGoToFirstFile(zip);
    while (rc == UNZ_OK) {
        unz_file_info64 info{};
        char nameBuffer[1024];
        // minizip cuts a name that does not fit the buffer, so a name of 1024 bytes or more is
        // refused instead of being unpacked under a shortened one.
        if (unzGetCurrentFileInfo64(zip, &info, nameBuffer, sizeof nameBuffer, nullptr, 0, nullptr, 0) != UNZ_OK ||
            info.size_filename >= sizeof nameBuffer)
            return abort(QStringLiteral("中の項目が壊れています。"));
        // The length is passed explicitly, so a NUL inside the name reaches isSafeEntryName
        // instead of silently ending the name there.
        const QString name = QString::fromUtf8(nameBuffer, int(info.size_filename));
        if (!isSafeEntryName(name))
            return abort(QStringLiteral("項目“%1”は展開先のフォルダの外を指しています。").arg(name));
        if (isSymlink(info))
            return abort(QStringLiteral("項目“%1”はリンクです。").arg(name));
        if (info.flag & 1u)
            return abort(QStringLiteral("項目“%1”は暗号化されています。").arg(name));
        if (name.endsWith(QLatin1Char('/'))) {
            root.mkpath(name);
        } else {
            // The declared size counts before the entry is opened: with a limit of 512 MiB, the
            // second of two 300 MiB entries is refused before any of it is written.
            total += qint64(info.uncompressed_size);
            if (total > maxBytes)
                return abort(QStringLiteral("展開した大きさが上限を超えます。"));
            const QString target = root.filePath(name);
            QDir().mkpath(QFileInfo(target).absolutePath());
            // Checks the resolved path as well as the name. The closing slash matters: for root
            // /a/out, /a/out2/x must not pass as lying inside.
            if (!QFileInfo(target).absoluteFilePath().startsWith(root.absolutePath() + QLatin1Char('/')))
                return abort(QStringLiteral("項目“%1”は展開先のフォルダの外を指しています。").arg(name));
            QFile out(target);
            if (unzOpenCurrentFile(zip) != UNZ_OK || !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return abort(QStringLiteral("項目“%1”を読み込めません。").arg(name));
            // Listed once open but before the first byte, so that a failure halfway removes it.
            done << name;
            char buffer[65536];
            qint64 entryBytes = 0;
            int n;
            // Ends on 0 (end of entry) and on a negative n (read error); the two are told apart
            // after the loop.
            while ((n = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
                entryBytes += n;
                // The header's size is not trusted: the bytes are counted.
                if (entryBytes > qint64(info.uncompressed_size)) {
                    unzCloseCurrentFile(zip);
                    return abort(QStringLiteral("項目“%1”が壊れています。").arg(name));
                }
                // Cleared so that cannotWrite does not report a cause left by an earlier call.
                errno = 0;
                if (out.write(buffer, n) != n) {
                    unzCloseCurrentFile(zip);
                    return abort(cannotWrite(name, out));
                }
            }
            // Closing an entry that was read to its end also reports a checksum mismatch, so the
            // result counts even when each read succeeded.
            if (unzCloseCurrentFile(zip) != UNZ_OK || n < 0)
                return abort(QStringLiteral("項目“%1”が壊れています。").arg(name));
            // What is still buffered goes out now: a full disk is told as such.
            errno = 0;
            if (!out.flush())
                return abort(cannotWrite(name, out));
        }
        rc = unzGoToNextFile(zip);
    }
    unzClose(zip);
    // Any code but the end of the list means the walk broke off early. The archive is already
    // closed here, so abort, which closes it, cannot be used.
    if (rc != UNZ_END_OF_LIST_OF_FILE) {
        for (const QString &f : done)
            QFile::remove(root.filePath(f));
        return fail(error, archive, QStringLiteral("項目の一覧が壊れています。"));
    }
    if (written)
        *written = done;
    return true;
}

// The worker holds copies of the arguments, as the caller's may be gone when it runs. done is
// called on failure too, with an empty list and the error set.
void extractInBackground(const QString &archive, const QString &folder, Prepare prepare, Completion done,
                         qint64 maxBytes, QThreadPool *pool)
{
    (pool ? pool : &vp::workerPool())->start([=] {
        QStringList written;
        vp::Error error = prepare ? prepare() : vp::Error();
        if (error.isNull())
            extract(archive, folder, &written, &error, maxBytes);
        KTThreadManager::performOnMainThreadLater([done, written, error] { done(written, error); });
    });
}

} // namespace KTZipExtractor
