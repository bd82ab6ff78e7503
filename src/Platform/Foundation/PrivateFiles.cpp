// Modes and checks of private files and folders.
#include "Platform/Foundation/PrivateFiles.h"

#include "Platform/Foundation/Paths.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vp {

// Makes, tightens and checks files and folders that only the current user can use, with plain
// POSIX calls. The folder functions work on a cleaned absolute path: missing parents are made
// first, then mode 0700 is set, and isPrivateFolder has the last word by reading the owner and
// mode back with lstat. The file functions work through an open descriptor instead. An empty path
// is refused, or ignored where there is no result to give.
bool isPrivateFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

namespace {

// Sets mode 0700 on a folder of this user, without following a link.
bool tightenFolder(const QByteArray &encoded)
{
    struct stat st {};
    if (::lstat(encoded.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // Compares all twelve mode bits, so a setgid or sticky folder is reset too; chmod is skipped
    // when the mode already matches.
    return (st.st_mode & 07777) == PrivateFolderMode || ::chmod(encoded.constData(), PrivateFolderMode) == 0;
}

// Makes the folder and the missing ones above it, each of mode 0700.
bool makeFolders(const QString &clean)
{
    const QByteArray encoded = QFile::encodeName(clean);
    // EEXIST also covers a plain file or a link of that name; the caller's later check decides
    // whether it is a folder.
    if (::mkdir(encoded.constData(), PrivateFolderMode) == 0 || errno == EEXIST)
        return true;
    if (errno != ENOENT)
        return false;
    const QString parent = QDir::cleanPath(clean + QStringLiteral("/.."));
    // Cleaning "/.." gives "/" again, which ends the recursion at the root.
    if (parent == clean || !makeFolders(parent))
        return false;
    return ::mkdir(encoded.constData(), PrivateFolderMode) == 0 || errno == EEXIST;
}

// True when path is root or lies inside it.
bool isInside(const QString &path, const QString &root)
{
    // The added slash keeps "/a/bc" from counting as inside "/a/b".
    return !root.isEmpty() && (path == root || path.startsWith(root + QLatin1Char('/')));
}

} // namespace

unsigned makeNewFilesPrivate()
{
    // umask can only be read by setting it, so the strict mask goes in first and the union
    // follows: 022 becomes 077.
    const mode_t before = ::umask(077);
    ::umask(before | 077);
    return unsigned(before);
}

QStringList ownedFolders()
{
    QStringList out;
    for (const QString &folder : {Paths::configHome(), Paths::stateHome(),
                                  Paths::applicationSupportDirectory() + QStringLiteral("/TESSARO"),
                                  Paths::userDictionariesDirectory()})
        if (!folder.isEmpty())
            out << QDir::cleanPath(QDir(folder).absolutePath());
    return out;
}

void makeOwnedFoldersPrivate(const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    for (const QString &root : ownedFolders()) {
        if (!isInside(clean, root))
            continue;
        for (QString step = clean; isInside(step, root); step = QDir::cleanPath(step + QStringLiteral("/.."))) {
            tightenFolder(QFile::encodeName(step));
            if (step == root)
                break;
        }
    }
}

bool makePrivateFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QByteArray encoded = QFile::encodeName(clean);
    // The result is not needed: the next line judges what is really there.
    makeFolders(clean);
    return tightenFolder(encoded) && isPrivateFolder(clean);
}

bool createPrivateFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    // O_EXCL makes the call fail when the name exists, so success means this call made the file.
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
    // Changed through the descriptor that was just examined, not by looking the path up again.
    if (ok && (st.st_mode & 07777) != PrivateFileMode)
        ok = ::fchmod(fd, PrivateFileMode) == 0;
    ::close(fd);
    return ok;
}

} // namespace vp
