// File and folder helpers over the POSIX calls of the system.
#include "Classes/Util/KTFileUtil.h"

#include "Classes/Util/KTPathComponents.h"
#include "Classes/Util/KTUtilStrings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char *kHiddenExtensionAttribute = "user.varno.extension-hidden";

vp::Error generalError(long code, const QString &description = QString(), const QVariantMap &info = {})
{
    return vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), code, description, info);
}

// The encoded bytes are a temporary: constData() on the result is valid only until the end of the
// full expression, which is why each system call encodes the path inline.
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Follows symbolic links, so a link to a folder counts as a folder; a dangling link does not.
bool isFolder(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && ::stat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool userInGroup(gid_t gid)
{
    // The list from getgroups need not contain the effective group, so both primary IDs are
    // compared first.
    if (gid == getegid() || gid == getgid())
        return true;
    // A size of 0 asks only for the count, which then sizes the buffer. If the second call fails
    // it gives -1 and the loop does not run.
    const int n = getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<size_t>(n));
    const int got = getgroups(n, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[size_t(i)] == gid)
            return true;
    return false;
}

// The access list of the item allows the user to add files: a named-user entry
// for the user, or a named-group entry for one of the user's groups, with the
// write right (limited by the list's mask).
bool aclAllowsWrite(const QString &path)
{
    // The attribute is a 4-byte version followed by 8-byte entries: tag (2), permissions (2), ID
    // (4). A length of 44 therefore means (44 - 4) / 8 = 5 entries. A missing attribute gives -1
    // and ends as "not allowed".
    unsigned char buf[4096];
    const ssize_t len = getxattr(native(path).constData(), "system.posix_acl_access", buf, sizeof buf);
    if (len < 4)
        return false;
    quint32 version;
    std::memcpy(&version, buf, 4);
    if (version != 2)
        return false;
    constexpr quint16 tagUser = 0x02, tagGroup = 0x08, tagMask = 0x10;
    constexpr quint16 permWrite = 0x02;
    const size_t count = size_t(len - 4) / 8;
    // Starts with all rights, so a list without a mask entry limits nothing. The mask needs its
    // own pass because it can stand after the entries it limits.
    quint16 mask = 0x07;
    for (size_t i = 0; i < count; ++i) {
        quint16 tag;
        std::memcpy(&tag, buf + 4 + i * 8, 2);
        if (tag == tagMask)
            std::memcpy(&mask, buf + 4 + i * 8 + 2, 2);
    }
    for (size_t i = 0; i < count; ++i) {
        quint16 tag, perm;
        quint32 id;
        std::memcpy(&tag, buf + 4 + i * 8, 2);
        std::memcpy(&perm, buf + 4 + i * 8 + 2, 2);
        std::memcpy(&id, buf + 4 + i * 8 + 4, 4);
        const bool forUser = (tag == tagUser && id == geteuid()) || (tag == tagGroup && userInGroup(gid_t(id)));
        // All three must share the write bit: permissions 6 under mask 5 give 6 & 5 & 2 = 0, so
        // that entry grants nothing and the search goes on.
        if (forUser && (perm & mask & permWrite))
            return true;
    }
    return false;
}

// Holds the one provider for the process; returning a reference lets the setter assign to it and
// the query call it.
std::function<QStringList()> &openDocumentsProvider()
{
    static std::function<QStringList()> provider;
    return provider;
}

} // namespace

bool KTHasFreeSpace(const QString &folderPath, quint64 needed, int *status)
{
    if (!status)
        return false;
    *status = -1;
    if (folderPath.isEmpty())
        return false;
    struct statvfs vfs;
    if (::statvfs(native(folderPath).constData(), &vfs) != 0)
        return false;
    *status = 0;
    // f_bavail counts the blocks open to ordinary users, without those reserved for root, in units
    // of f_frsize. With 1,000 blocks of 4,096 bytes, a need of exactly 4,096,000 still fits.
    const quint64 freeBytes = quint64(vfs.f_bavail) * quint64(vfs.f_frsize);
    return freeBytes >= needed;
}

bool KTCheckFreeSpaceForSave(const QString &filePath, quint64 needed, vp::Error *error)
{
    // Cleared first, so that an error left from an earlier call does not survive a success.
    if (error)
        *error = vp::Error();
    int status = 0;
    // The folder is measured, not the file, because the file to be saved may not exist yet.
    if (KTHasFreeSpace(KTPath::deletingLastComponent(filePath), needed, &status))
        return true;
    const QString description =
        KTUtilLocalizedString(QStringLiteral("Save Not Enough Space 10_5")).replace(QStringLiteral("%@"), KTPath::lastComponent(filePath));
    return vp::setError(error, generalError(vp::FileWriteOutOfSpaceError, description));
}

bool KTCheckReadableFile(const QUrl &fileURL, vp::Error *error)
{
    // A URL that is not a local file gives an empty path and so ends in the error below.
    const QString path = fileURL.toLocalFile();
    struct stat st;
    if (!path.isEmpty() && ::stat(native(path).constData(), &st) == 0 && ::access(native(path).constData(), R_OK) == 0)
        return true;
    return vp::setError(error, generalError(vp::FileReadNoPermissionError, QString(),
                                          {{QString::fromLatin1(vp::FilePathErrorKey), path}}));
}

bool KTSetExtensionHidden(const QString &path, bool hidden)
{
    if (path.isEmpty())
        return false;
    const char value = hidden ? '1' : '0';
    // Flags of 0 create the attribute or replace the one already there.
    if (::setxattr(native(path).constData(), kHiddenExtensionAttribute, &value, 1, 0) == 0)
        return true;
    // Without extended attributes nothing can be hidden, so "shown" holds already.
    return !hidden && errno == ENOTSUP && QFileInfo::exists(path);
}

int KTExtensionShownState(const QString &path)
{
    // lstat accepts a dangling link, but getxattr follows it and fails with ENOENT, so such a link
    // still ends as unknown.
    struct stat st;
    if (path.isEmpty() || ::lstat(native(path).constData(), &st) != 0)
        return KTExtensionStateUnknown;
    char value = 0;
    const ssize_t n = ::getxattr(native(path).constData(), kHiddenExtensionAttribute, &value, 1);
    if (n == 1)
        return value == '1' ? KTExtensionHidden : KTExtensionShown;
    // No attribute, or a file system without them, means the extension shows. Other failures are
    // unknown, among them ERANGE for a value longer than the one-byte buffer.
    if (n < 0 && errno != ENODATA && errno != ENOTSUP)
        return KTExtensionStateUnknown;
    return KTExtensionShown;
}

QString KTDisplayNameOfPath(const QString &path)
{
    if (path.isNull())
        return QString();
    const int state = KTExtensionShownState(path);
    if (state == KTExtensionStateUnknown)
        return QString();
    const QString name = KTPath::lastComponent(path);
    if (state == KTExtensionHidden) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        // Only the last extension goes: "a.tar.gz" becomes "a.tar". A dot at position 0 is part of
        // the name, so ".profile" stays whole.
        if (dot > 0)
            return name.left(dot);
    }
    return name;
}

QString KTDocumentDisplayName(const QString &documentDisplayName)
{
    if (documentDisplayName.isEmpty())
        return QString();
    return KTDisplayNameOfPath(documentDisplayName);
}

void KTSetOpenDocumentPathsProvider(std::function<QStringList()> provider)
{
    openDocumentsProvider() = std::move(provider);
}

bool KTHasOpenDocumentWithExtension(const QString &extension)
{
    // Calling an empty std::function would throw, so no provider means no open documents.
    if (!openDocumentsProvider())
        return false;
    for (const QString &p : openDocumentsProvider()()) {
        // The comparison is case-sensitive: "PDF" does not match "pdf".
        if (KTPath::extension(p) == extension)
            return true;
    }
    return false;
}

bool KTIsParentOnLocalVolume(const QString &path)
{
    return KTIsOnLocalVolume(KTPath::deletingLastComponent(path));
}

bool KTIsOnLocalVolume(const QString &path)
{
    struct statfs fs;
    if (path.isEmpty() || ::statfs(native(path).constData(), &fs) != 0)
        return false;
    // f_type is a signed word; where it has 32 bits, an ID such as 0xFF534D42 would be negative
    // and match no case without the cast.
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFE534D42UL: // SMB2
    case 0xFF534D42UL: // CIFS
    case 0x73757245UL: // Coda
    case 0x5346414FUL: // AFS
    case 0x564CUL:     // NCP
    case 0x00C36400UL: // Ceph
    case 0x01021997UL: // 9P
        return false;
    default:
        return true;
    }
}

QString KTUserHomeDirectory()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no limit.
    if (size <= 0)
        size = 16384;
    std::vector<char> buf(static_cast<size_t>(size));
    struct passwd pw;
    struct passwd *result = nullptr;
    // A user without an entry is reported as return value 0 with a null result, hence both tests.
    // pw_dir points into buf, so the text is copied before buf goes.
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) != 0 || !result || !result->pw_dir)
        return QString();
    return QString::fromUtf8(result->pw_dir);
}

QStringList KTHyphenCharacters()
{
    static const char16_t codes[] = {0x002D, 0x00AD, 0x2010, 0x2011, 0x2012, 0x2013,
                                     0x2014, 0x2015, 0x2043, 0x2212, 0xFF0D};
    QStringList out;
    for (char16_t c : codes)
        out.append(QString(QChar(c)));
    return out;
}

QString KTFileUtil::makeSafeFilenameForDirWithExtention(const QString &folder, const QString &base,
                                                        const QString &extension)
{
    // A NUL would cut the path short once it is passed as a C string, so it is dropped.
    auto clean = [](QString s) {
        s.replace(QLatin1Char('/'), QLatin1Char('_'));
        s.remove(QChar(0));
        return s;
    };
    const QString b = clean(base);
    const QString e = clean(extension);
    const QString dir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    // With "a_b.txt" present, base "a/b" and extension "txt" give "a_b 1.txt". Nothing is created
    // here.
    for (quint64 counter = 0;; ++counter) {
        QString name = counter == 0 ? b : QStringLiteral("%1 %2").arg(b).arg(counter);
        if (!e.isEmpty())
            name += QLatin1Char('.') + e;
        const QString candidate = dir + name;
        struct stat st;
        // lstat makes a dangling link count as a taken name. Any failure ends the search, so a
        // missing folder returns the first candidate.
        if (::lstat(native(candidate).constData(), &st) != 0)
            return candidate;
    }
}

bool KTFileUtil::checkDirectoryIsWritableAtPath(const QString &path, vp::Error *error)
{
    if (!isFolder(path))
        return vp::setError(error, generalError(vp::FileNoSuchFileError));
    struct stat st;
    bool writable = true;
    if (::stat(native(path).constData(), &st) == 0) {
        const mode_t m = st.st_mode;
        // Adding an entry to a folder takes both write and search rights, hence 3 in each octal
        // digit: for the owner, 0755 & 0300 = 0300 passes, while 0655 gives 0200 and fails.
        writable = (st.st_uid == geteuid() && (m & 0300) == 0300) || (st.st_gid == getgid() && (m & 030) == 030)
            || ((m & 03) == 03);
    }
    if (writable || aclAllowsWrite(path))
        return true;
    return vp::setError(error, generalError(vp::FileWriteNoPermissionError));
}

bool KTFileUtil::checkDirectoryIsNotLockAtPath(const QString &path, vp::Error *error)
{
    if (!isFolder(path))
        return vp::setError(error, generalError(vp::FileNoSuchFileError));
    const int fd = ::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened for reading tells nothing about its flag, so it counts as not
    // locked.
    if (fd < 0)
        return true;
    int flags = 0;
    const bool read = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    ::close(fd);
    if (read && (flags & FS_IMMUTABLE_FL))
        return vp::setError(error, generalError(vp::FileWriteNoPermissionError));
    return true;
}

std::unique_ptr<QFile> KTFileUtil::makeTemporaryFileHandle()
{
    // A writable array, because mkstemp replaces the six X in place; the name is relative and so
    // lands in the current folder.
    char name[] = "dump.XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0)
        return nullptr;
    // mkstemp made the file (mode 0600, exclusively); it is reopened by name so
    // the handle knows its path.
    ::close(fd);
    auto file = std::make_unique<QFile>(QDir::current().absoluteFilePath(QString::fromLatin1(name)));
    // ExistingOnly keeps open from creating a new file in case the one just made is gone.
    // Destroying the handle closes the file but leaves it on disk; removing it is up to the
    // caller.
    if (!file->open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        ::unlink(name);
        return nullptr;
    }
    return file;
}
