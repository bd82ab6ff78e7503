#include "Platform/Foundation/FileIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <unistd.h>

namespace vp::FileIO {

namespace {

std::atomic<qint64> g_maximumReadSize{qint64(256) * 1024 * 1024};

// Makes a rename in the folder durable: the folder's entry is synced too.
bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

qint64 maximumReadSize()
{
    return g_maximumReadSize.load();
}

void setMaximumReadSize(qint64 bytes)
{
    g_maximumReadSize.store(bytes > 0 ? bytes : 0);
}

ReadResult readWhole(const QString &path, qint64 maxBytes)
{
    ReadResult r;
    const qint64 cap = maxBytes < 0 ? maximumReadSize() : maxBytes;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        r.status = ReadStatus::CannotOpen;
        r.openError = f.error();
        return r;
    }
    // The size can grow while reading (or be unknown for a pipe): read at most
    // one byte past the cap to tell.
    if (f.size() > cap) {
        r.status = ReadStatus::TooLarge;
        return r;
    }
    // Read to the file's size first, then on in small steps while more comes:
    // a buffer of the whole cap is never reserved for a small file.
    r.bytes = f.read(std::min(cap + 1, f.size() + 1));
    while (r.bytes.size() <= cap && f.error() == QFileDevice::NoError) {
        const QByteArray more = f.read(std::min<qint64>(cap + 1 - r.bytes.size(), 64 * 1024));
        if (more.isEmpty())
            break;
        r.bytes += more;
    }
    if (f.error() != QFileDevice::NoError) {
        r.bytes.clear();
        r.status = ReadStatus::ReadFailed;
    } else if (r.bytes.size() > cap) {
        r.bytes.clear();
        r.status = ReadStatus::TooLarge;
    } else {
        r.status = ReadStatus::Ok;
    }
    return r;
}

QString readProblem(const ReadResult &result)
{
    switch (result.status) {
    case ReadStatus::Ok:
        return {};
    case ReadStatus::CannotOpen:
        return result.openError == QFileDevice::PermissionsError ? QStringLiteral("cannot be opened (no permission)")
                                                                 : QStringLiteral("cannot be opened");
    case ReadStatus::TooLarge:
        return QStringLiteral("is too large to read (more than %1 bytes)").arg(maximumReadSize());
    case ReadStatus::ReadFailed:
        break;
    }
    return QStringLiteral("cannot be read");
}

bool writeAtomically(const QString &path, const QByteArray &bytes, QString *problem)
{
    // QSaveFile writes a temporary file beside path, syncs it and renames it.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (problem)
            *problem = f.errorString();
        return false;
    }
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

} // namespace vp::FileIO
