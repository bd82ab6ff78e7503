#include "Platform/Foundation/FileIO.h"

#include "Platform/Foundation/ErrorTexts.h"
#include "Platform/Foundation/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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

// Copies what is left to read from in to out; 0, or the errno of the read
// or write that failed (with readFailed telling which).
int copyBytes(int in, int out, bool *readFailed = nullptr)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (readFailed)
                *readFailed = true;
            return errno;
        }
        if (n == 0)
            return 0;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                return errno;
            done += w;
        }
    }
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
        return result.openError == QFileDevice::PermissionsError ? writeProblem(EACCES)
                                                                 : QStringLiteral("ファイルを開けません。");
    case ReadStatus::TooLarge:
        return QStringLiteral("ファイルが大きすぎます（%1 バイトまで読み込めます）。").arg(maximumReadSize());
    case ReadStatus::NotAFile:
        return QStringLiteral("通常のファイルではありません。");
    case ReadStatus::ReadFailed:
        break;
    }
    return QStringLiteral("ファイルを読み込めません。");
}

QString openProblem(const QFileDevice &file)
{
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return QStringLiteral("ファイルが見つかりません。");
    if (info.isDir())
        return QStringLiteral("ファイルではなくフォルダです。");
    if (!info.isReadable() || file.error() == QFileDevice::PermissionsError)
        return writeProblem(EACCES);
    if (file.error() == QFileDevice::ResourceError)
        return QStringLiteral("開いているファイルが多すぎるため、開けません。");
    // Qt words an open that failed in the system's text, Japanese under ja_JP.
    const QString text = file.errorString();
    return isJapaneseText(text) ? text : QStringLiteral("ファイルを開けません。");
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
    case ENOENT:
    case ENOTDIR:
        // A file is made where its folder is: nothing there means no folder.
        return QStringLiteral("フォルダがありません。");
    default:
        break;
    }
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

QString writeProblem(const QFileDevice &file)
{
    switch (file.error()) {
    case QFileDevice::ResourceError:
        return writeProblem(ENOSPC);
    case QFileDevice::PermissionsError:
        return writeProblem(EACCES);
    default:
        break;
    }
    return file.errorString();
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

OutputFile::OutputFile(const QString &path) : m_path(path) {}

OutputFile::~OutputFile()
{
    cancel();
}

bool OutputFile::open()
{
    m_problem.clear();
    m_errorNumber = 0;
    m_target = outputTarget(m_path, &m_problem);
    if (m_target.isEmpty())
        return false;
    // Created with O_EXCL and mode 0600 beside the file it replaces, so the
    // rename at the end stays on one file system and is atomic.
    auto file = std::make_unique<QTemporaryFile>(temporaryTemplate(m_target));
    errno = 0;
    if (!file->open()) {
        m_errorNumber = errno;
        m_problem = m_errorNumber ? writeProblem(m_errorNumber) : file->errorString();
        return false;
    }
    m_file = std::move(file);
    return true;
}

bool OutputFile::isOpen() const
{
    return m_file && m_file->isOpen();
}

QIODevice *OutputFile::device() const
{
    return m_file.get();
}

bool OutputFile::fail(int errorNumber)
{
    m_errorNumber = errorNumber;
    m_problem = errorNumber ? writeProblem(errorNumber) : m_file ? m_file->errorString() : QString();
    if (m_problem.isEmpty())
        m_problem = writeProblem(EIO);
    return false;
}

bool OutputFile::write(const QByteArray &bytes)
{
    if (!isOpen())
        return fail(EBADF);
    errno = 0;
    if (m_file->write(bytes) != bytes.size())
        return fail(errno);
    return true;
}

bool OutputFile::writeFrom(const QString &from)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        m_problem = QStringLiteral("“%1”を読み込めません: %2").arg(QFileInfo(from).fileName(), in.errorString());
        return false;
    }
    for (QByteArray block = in.read(1 << 20); !block.isEmpty(); block = in.read(1 << 20))
        if (!write(block))
            return false;
    if (in.error() != QFileDevice::NoError) {
        m_problem = QStringLiteral("“%1”を読み込めません: %2").arg(QFileInfo(from).fileName(), in.errorString());
        return false;
    }
    return true;
}

bool OutputFile::sync()
{
    if (!isOpen())
        return fail(EBADF);
    errno = 0;
    if (!m_file->flush() || ::fdatasync(m_file->handle()) != 0)
        return fail(errno);
    return true;
}

bool OutputFile::commit()
{
    if (!isOpen())
        return fail(EBADF);
    // What is still buffered is written first, so that a full disk is told
    // as such.
    errno = 0;
    if (!m_file->flush() || ::fsync(m_file->handle()) != 0) {
        fail(errno);
        cancel();
        return false;
    }
    m_file->close();
    if (!renameOver(m_file->fileName(), m_target, &m_problem)) {
        m_errorNumber = errno;
        cancel();
        return false;
    }
    m_file->setAutoRemove(false); // its name is gone; the file is at the target
    m_file.reset();
    return true;
}

void OutputFile::cancel()
{
    m_file.reset(); // removes the temporary file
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
    const auto fail = [&](const QString &why) {
        if (problem)
            *problem = why;
        return false;
    };
    // O_NONBLOCK: a FIFO at the name does not hold the open; only a regular
    // file is copied.
    const Descriptor in(::open(QFile::encodeName(from).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.fd < 0)
        return fail(systemProblem());
    struct stat st {};
    if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return fail(QStringLiteral("“%1”は通常のファイルではありません。").arg(QFileInfo(from).fileName()));
    const QByteArray out = QFile::encodeName(to);
    const Descriptor copy(::open(out.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (copy.fd < 0)
        return fail(writeProblem(errno));
    bool readFailed = false;
    int error = copyBytes(in.fd, copy.fd, &readFailed);
    if (!error && ::fsync(copy.fd) != 0)
        error = errno;
    if (error) {
        ::unlink(out.constData());
        return fail(readFailed ? QString::fromLocal8Bit(std::strerror(error)) : writeProblem(error));
    }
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
    if (const int error = copyBytes(in.fd, to.fd); error != 0)
        return abandon(QString::fromLocal8Bit(std::strerror(error)));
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
