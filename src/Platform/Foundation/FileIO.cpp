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

ReadResult readWhole(const QString &path, qint64 maxBytes, Links links)
{
    ReadResult r;
    const qint64 cap = maxBytes < 0 ? maximumReadSize() : maxBytes;
    const int noFollow = links == Links::NotFollowed ? O_NOFOLLOW : 0;
    const Descriptor in(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | noFollow));
    if (in.fd < 0) {
        r.errorNumber = errno;
        if (r.errorNumber == ELOOP && noFollow) {
            r.status = ReadStatus::NotAFile;
            return r;
        }
        r.status = ReadStatus::CannotOpen;
        r.openError = (errno == EACCES || errno == EPERM) ? QFileDevice::PermissionsError : QFileDevice::OpenError;
        return r;
    }
    struct stat st {};
    if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        r.status = ReadStatus::NotAFile;
        return r;
    }
    // The size can grow while reading: read at most one byte past the cap to tell.
    if (st.st_size > cap) {
        r.status = ReadStatus::TooLarge;
        return r;
    }
    // A buffer of the file's size, grown in small steps while more comes: one
    // of the whole cap is never reserved for a small file.
    r.bytes.resize(qsizetype(std::min<qint64>(cap + 1, qint64(st.st_size) + 1)));
    qint64 done = 0;
    for (;;) {
        if (done == r.bytes.size()) {
            if (done > cap)
                break;
            r.bytes.resize(qsizetype(std::min<qint64>(cap + 1, done + 64 * 1024)));
        }
        const ssize_t n = ::read(in.fd, r.bytes.data() + done, size_t(r.bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r.errorNumber = errno;
            r.bytes.clear();
            r.status = ReadStatus::ReadFailed;
            return r;
        }
        if (n == 0)
            break;
        done += n;
    }
    if (done > cap) {
        r.bytes.clear();
        r.status = ReadStatus::TooLarge;
        return r;
    }
    r.bytes.truncate(qsizetype(done));
    r.status = ReadStatus::Ok;
    return r;
}

QString moveAsideDamaged(const QString &path)
{
    const QByteArray from = QFile::encodeName(path);
    for (int n = 1; n < 1000; ++n) {
        const QString target = path + (n == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(n));
        const QByteArray to = QFile::encodeName(target);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EINVAL || errno == ENOSYS) { // a file system without that rename
            struct stat st {};
            if (::lstat(to.constData(), &st) == 0)
                continue;
            return std::rename(from.constData(), to.constData()) == 0 ? target : QString();
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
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
    case ReadStatus::NotAFile:
        return QStringLiteral("is not a regular file");
    case ReadStatus::ReadFailed:
        break;
    }
    return QStringLiteral("cannot be read");
}

QString writeProblem(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクに空きがありません。");
    case EROFS:
        return QStringLiteral("ディスクが読み出し専用です。");
    case EACCES:
    case EPERM:
        return QStringLiteral("アクセス権がありません。");
    default:
        break;
    }
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

QString outputTarget(const QString &path, QString *problem)
{
    QString at = QFileInfo(path).absoluteFilePath();
    // The kernel follows at most 40 links in one name.
    for (int hop = 0; hop < 40; ++hop) {
        struct stat link {};
        if (::lstat(QFile::encodeName(at).constData(), &link) != 0 || !S_ISLNK(link.st_mode))
            return at;
        const QString folder = QFileInfo(at).absolutePath();
        struct stat dir {};
        if (::stat(QFile::encodeName(folder).constData(), &dir) != 0)
            return at;
        const bool openSticky = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
        if (openSticky && link.st_uid != ::geteuid() && link.st_uid != dir.st_uid) {
            if (problem)
                *problem = QStringLiteral("“%1”は他のユーザーが置いたリンクです。安全のため、このリンクの先には書き出しません。")
                               .arg(QFileInfo(path).fileName());
            return {};
        }
        const QString target = QFile::symLinkTarget(at);
        if (target.isEmpty())
            return at;
        at = target;
    }
    if (problem)
        *problem = QStringLiteral("“%1”のリンクをたどれません。").arg(QFileInfo(path).fileName());
    return {};
}

bool writeAtomically(const QString &path, const QByteArray &bytes, QString *problem, RenameExisting existing)
{
    // The new file is written beside the name and renamed over the name
    // itself: a link there is replaced, and the file it names left alone.
    QTemporaryFile temporary(temporaryTemplate(path));
    if (!temporary.open()) {
        if (problem)
            *problem = writeProblem(errno);
        return false;
    }
    errno = 0;
    if (temporary.write(bytes) != bytes.size() || !temporary.flush()) {
        const int error = errno;
        if (problem)
            *problem = error ? writeProblem(error) : temporary.errorString();
        return false;
    }
    temporary.close();
    if (!renameOver(temporary.fileName(), path, problem, existing))
        return false;
    temporary.setAutoRemove(false); // its name is gone; the file is at path
    makeOwnedFoldersPrivate(QFileInfo(path).absolutePath());
    return true;
}

bool commitAtomically(QSaveFile &file, QString *problem)
{
    // QSaveFile has written a temporary file beside the target; commit syncs
    // it and renames it over the target. The file is the user's alone,
    // whatever mode an older copy had.
    if (file.handle() >= 0)
        ::fchmod(file.handle(), PrivateFileMode);
    // What is still buffered is written first, so that a full disk is told
    // as such (the commit's own text loses the system's error).
    errno = 0;
    if (!file.flush() || (file.handle() >= 0 && ::fsync(file.handle()) != 0)) {
        const int error = errno;
        if (problem)
            *problem = error ? writeProblem(error) : file.errorString();
        file.cancelWriting();
        file.commit();
        return false;
    }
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
            *problem = writeProblem(errno);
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
