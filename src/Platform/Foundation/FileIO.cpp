#include "Platform/Foundation/FileIO.h"

#include "Platform/Foundation/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vp::FileIO {

namespace {

std::atomic<qint64> g_maximumReadSize{qint64(256) * 1024 * 1024};

// Syncs a file, or a folder (O_DIRECTORY), to the disk: a folder's sync
// makes a rename in it durable.
bool syncPath(const QString &path, int flags = 0)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool syncFolder(const QString &folder)
{
    return syncPath(folder, O_DIRECTORY);
}

// The template of a temporary file beside target: ".<name>.saving-XXXXXX".
QString temporaryTemplate(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".saving-XXXXXX");
}

QString systemProblem()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

std::optional<PlainFile> plainFileOf(const struct stat &st)
{
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != ::geteuid())
        return std::nullopt;
    return PlainFile{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Closes a descriptor at the end of its scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int d) : fd(d) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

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

bool writeAtomically(const QString &path, const QByteArray &bytes, QString *problem, RenameExisting existing)
{
    if (existing == RenameExisting::Keep) {
        QTemporaryFile temporary(temporaryTemplate(path));
        if (!temporary.open() || temporary.write(bytes) != bytes.size() || !temporary.flush()) {
            if (problem)
                *problem = temporary.errorString();
            return false;
        }
        temporary.close();
        if (!renameOver(temporary.fileName(), path, problem, RenameExisting::Keep))
            return false;
        temporary.setAutoRemove(false); // its name is gone; the file is at path
        makeOwnedFoldersPrivate(QFileInfo(path).absolutePath());
        return true;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        if (problem)
            *problem = f.errorString();
        f.cancelWriting();
        return false;
    }
    return commitAtomically(f, problem);
}

bool commitAtomically(QSaveFile &file, QString *problem)
{
    // QSaveFile has written a temporary file beside the target; commit syncs
    // it and renames it over the target. The file is the user's alone,
    // whatever mode an older copy had.
    if (file.handle() >= 0)
        ::fchmod(file.handle(), PrivateFileMode);
    if (!file.commit()) {
        if (problem)
            *problem = file.errorString();
        return false;
    }
    const QString folder = QFileInfo(file.fileName()).absolutePath();
    syncFolder(folder);
    makeOwnedFoldersPrivate(folder);
    return true;
}

QString temporaryPathBeside(const QString &target, QString *problem)
{
    // Created to reserve a unique name in the target's folder (so the final
    // rename stays on one file system and is atomic), then removed again:
    // stores and printers create their file themselves.
    QTemporaryFile reserve(temporaryTemplate(target));
    if (!reserve.open()) {
        if (problem)
            *problem = reserve.errorString();
        return {};
    }
    return reserve.fileName();
}

bool renameOver(const QString &from, const QString &to, QString *problem, RenameExisting existing)
{
    const QString target = QFileInfo(to).absoluteFilePath();
    const QByteArray source = QFile::encodeName(from);
    const QByteArray destination = QFile::encodeName(target);
    const auto rename = [&] {
        if (existing == RenameExisting::Replace)
            return std::rename(source.constData(), destination.constData()) == 0;
        // Never replaces; where the file system lacks that rename, a hard
        // link (which never replaces either) and the temporary name goes.
        if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, destination.constData(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EINVAL && errno != ENOSYS)
            return false;
        return ::link(source.constData(), destination.constData()) == 0 && ::unlink(source.constData()) == 0;
    };
    // A finished file takes the private mode before it appears at its name.
    if (QFileInfo(from).isFile())
        makePrivateFile(from);
    if (!syncPath(from) || !rename()) {
        if (problem)
            *problem = systemProblem();
        return false;
    }
    syncFolder(QFileInfo(target).absolutePath());
    makeOwnedFoldersPrivate(QFileInfo(target).absolutePath());
    return true;
}

bool copyFile(const QString &from, const QString &to, QString *problem)
{
    QFile source(from);
    // QFile::copy gives the copy the source's mode; the copy is then made
    // private (it is never more open than its source meanwhile).
    if (!source.copy(to)) {
        if (problem)
            *problem = source.errorString();
        return false;
    }
    makePrivateFile(to);
    makeOwnedFoldersPrivate(QFileInfo(to).absolutePath());
    return true;
}

QStringList leftoversBeside(const QString &target)
{
    const QFileInfo info(target);
    const QString name = info.fileName();
    if (name.isEmpty())
        return {};
    const QRegularExpression pattern(QStringLiteral("^\\.%1\\.(replaced|saving-[A-Za-z0-9]{6})$")
                                         .arg(QRegularExpression::escape(name)));
    QFileInfoList found;
    const QDir folder(info.absolutePath());
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks))
        if (pattern.match(entry.fileName()).hasMatch())
            found << entry;
    std::stable_sort(found.begin(), found.end(),
                     [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() > b.lastModified(); });
    QStringList out;
    for (const QFileInfo &entry : found)
        out << entry.absoluteFilePath();
    return out;
}

std::optional<PlainFile> ownPlainFile(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return plainFileOf(st);
}

bool copyOwnPlainFile(const QString &source, const QString &target, PlainFile *copied, QString *problem)
{
    const auto fail = [&](const QString &why) {
        if (problem)
            *problem = why;
        return false;
    };
    const QFileInfo info(source);
    const Descriptor folder(::open(QFile::encodeName(info.absolutePath()).constData(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd < 0)
        return fail(systemProblem());
    // O_NONBLOCK: a FIFO put at the name must not hold the open.
    const Descriptor in(::openat(folder.fd, QFile::encodeName(info.fileName()).constData(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (in.fd < 0)
        return fail(systemProblem());
    struct stat st {};
    if (::fstat(in.fd, &st) != 0)
        return fail(systemProblem());
    const std::optional<PlainFile> before = plainFileOf(st);
    if (!before)
        return fail(QStringLiteral("not a plain file of this user"));
    const QByteArray out = QFile::encodeName(target);
    const Descriptor to(::open(out.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (to.fd < 0)
        return fail(systemProblem());
    const auto abandon = [&](const QString &why) {
        ::unlink(out.constData());
        return fail(why);
    };
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return abandon(systemProblem());
        if (n == 0)
            break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to.fd, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                return abandon(systemProblem());
            done += w;
        }
    }
    if (::fsync(to.fd) != 0)
        return abandon(systemProblem());
    // Changed while it was read: the copy is not the file that was checked.
    if (::fstat(in.fd, &st) != 0 || plainFileOf(st) != before)
        return abandon(QStringLiteral("the file changed while it was copied"));
    if (copied)
        *copied = *before;
    return true;
}

} // namespace vp::FileIO
