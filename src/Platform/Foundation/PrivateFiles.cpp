// Modes and checks of private files and folders.
#include "Platform/Foundation/PrivateFiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vp {

bool isPrivateFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

bool makePrivateFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QByteArray encoded = QFile::encodeName(clean);
    if (::mkdir(encoded.constData(), PrivateFolderMode) != 0 && errno == ENOENT) {
        const QString parent = QDir::cleanPath(clean + QStringLiteral("/.."));
        if (parent == clean || !QDir().mkpath(parent))
            return false;
        ::mkdir(encoded.constData(), PrivateFolderMode);
    }
    struct stat st {};
    if (::lstat(encoded.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    if ((st.st_mode & 07777) != PrivateFolderMode && ::chmod(encoded.constData(), PrivateFolderMode) != 0)
        return false;
    return isPrivateFolder(clean);
}

bool createPrivateFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          PrivateFileMode);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool makePrivateFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Opened without following a link, so the mode lands on the file itself.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid();
    if (ok && (st.st_mode & 07777) != PrivateFileMode)
        ok = ::fchmod(fd, PrivateFileMode) == 0;
    ::close(fd);
    return ok;
}

} // namespace vp
