/*
 * Puts the program's fonts into the user's fonts folder when they are missing and registers them.
 * installFont() drives the rest: it clears folders left by killed starts, asks whether the fonts
 * folder needs filling, and if so deciphers the package to a zip archive, unpacks it and copies
 * the files over. The intermediate files live in a locked temporary folder whose lifetime is that
 * of a local object. Removal and locking work as a pair across processes: a folder whose lock can
 * be taken belongs to no running installation. Failures travel through the vp::Error argument, and
 * some false answers are told apart by whether it was set.
 */
#include "Classes/Common/KTCryptorUtil.h"

#include "KTZipExtractor/KTZipExtractor.h"
#include "Classes/Network/KTCryptor.h"
#include "Classes/Network/KTDownloadUtil.h"
#include "Classes/Util/KTFontUtil.h"
#include "KTLog/KTLogLevel.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/ErrorTexts.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <unistd.h>

namespace {

const QStringList &legacyFontNames()
{
    static const QStringList names{QStringLiteral("NIS_KBN.ttf"),  QStringLiteral("NIS_SAI8N.ttf"), QStringLiteral("NIS_CMS4N.ttf"),
                                   QStringLiteral("NIS_JYAMN.ttf"), QStringLiteral("NIS_KAGN.ttf"),  QStringLiteral("NIS_R10N.ttf")};
    return names;
}

const QString packageName = QStringLiteral(".font-package-1.0.ktmg");

bool writable(const QString &path) { return ::access(QFile::encodeName(path).constData(), W_OK) == 0; }

} // namespace

// The reason is stored twice, as the description and under the failure-reason key, so a reader of
// either finds the same text.
vp::Error KTCryptorUtil::errorWithCode(long code, const QString &reason)
{
    return vp::Error(QString::fromLatin1(ErrorDomain), code, reason,
                     {{QString::fromLatin1(vp::LocalizedFailureReasonKey), reason}});
}

QString KTCryptorUtil::fontIntallDirectory() { return KTFontUtil::fontFolderPath(); }

QString KTCryptorUtil::fontPackagePath()
{
    const QString path = vp::Bundle::mainBundle().pathForResource(packageName);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

// False has two meanings here: with no error set the folder is simply missing, with one set it
// exists but cannot be used. Callers must look at the error to tell them apart.
bool KTCryptorUtil::fontDirectoryExists(vp::Error *error)
{
    const QString path = fontIntallDirectory();
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    if (!info.isDir())
        return vp::setError(error, errorWithCode(FontDirectoryError,
                                                 QStringLiteral("フォントのフォルダ %1 がファイルになっています。").arg(path)));
    if (!writable(path))
        return vp::setError(error, errorWithCode(FontDirectoryError,
                                                 QStringLiteral("フォントのフォルダ %1 に書き込めません。").arg(path)));
    return true;
}

// False means either that fonts are in place or that the check failed, so installFont() tests the
// error after it. This is more than a query: finding a font of the older set deletes the whole
// fonts folder.
bool KTCryptorUtil::needsFontInstallationWithError(vp::Error *error)
{
    // A fresh local error is used because the caller's may be null or already filled, and the
    // missing folder is recognised by this one staying null.
    vp::Error failure;
    if (!fontDirectoryExists(&failure)) {
        if (!failure.isNull())
            return vp::setError(error, failure);
        return true;
    }
    const QString folder = fontIntallDirectory();
    bool hasFont = false;
    // Hidden entries and subfolders are searched too, so a font lying deeper in the folder also
    // counts.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        // One exact name from the old list is enough. Returning at once matters, as the iterator
        // is walking the folder that has just been removed; installFont() creates it again.
        if (legacyFontNames().contains(entry.fileName())) {
            // Fonts of an older set: the folder is filled anew.
            QDir(folder).removeRecursively();
            return true;
        }
        const QString suffix = entry.suffix();
        hasFont = hasFont || suffix == QLatin1String("ttf") || suffix == QLatin1String("otf");
    }
    // One file ending in ttf or otf is enough to skip the installation; an empty folder, or one
    // with other files only, asks for it.
    return !hasFont;
}

// Walks the path from its start and creates what is missing. For "/a/b/c" with only "/a" present,
// step becomes "/a" (skipped), "/a/b" (created) and "/a/b/c" (created). Folders made before a
// failure stay.
bool KTCryptorUtil::createDirectory(const QString &path, vp::Error *error)
{
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Whole components are compared, so a name such as "a..b" is accepted while "a/../b" is
    // refused before anything is created.
    if (parts.contains(QStringLiteral("..")))
        return vp::setError(error, errorWithCode(CreateDirectoryError,
                                                 QStringLiteral("安全のため、“..”を含むフォルダ %1 は作成しません。").arg(path)));
    // An absolute path starts from an empty step, since each round adds its own slash; a relative
    // one is built on the current folder.
    QString step = path.startsWith(QLatin1Char('/')) ? QString() : QDir::currentPath();
    for (const QString &part : parts) {
        // Only the first round of an absolute path has an empty step, and its parent is the root.
        const QString parent = step.isEmpty() ? QStringLiteral("/") : step;
        step += QLatin1Char('/') + part;
        const QFileInfo info(step);
        // exists() and isDir() follow links, so a link to a folder passes as a folder.
        if (info.exists()) {
            if (!info.isDir())
                return vp::setError(error, errorWithCode(CreateDirectoryError,
                                                         QStringLiteral("フォルダ %1 がファイルになっています。").arg(step)));
            continue;
        }
        if (!writable(parent))
            return vp::setError(error, errorWithCode(CreateDirectoryError,
                                                     QStringLiteral("フォルダ %1 を作成できません。その親フォルダに書き込めません。").arg(step)));
        if (!QDir().mkdir(step))
            return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteUnknownError,
                                                 QStringLiteral("フォルダ %1 を作成できません。").arg(step)));
    }
    return true;
}

QString KTCryptorUtil::decodeFontPackageToURL(const QString &folder, vp::Error *error)
{
    const QString package = fontPackagePath();
    if (package.isEmpty()) {
        vp::setError(error, errorWithCode(PackageNotFoundError, vp::localizedString(QStringLiteral("Font package was not found"))));
        return {};
    }
    const QString password =
        vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("KTFontPackagePassword")).toString();
    // Only the last suffix is replaced: ".font-package-1.0.ktmg" gives ".font-package-1.0.zip".
    const QString archive = QDir(folder).filePath(QFileInfo(package).completeBaseName() + QStringLiteral(".zip"));
    vp::Error failure;
    if (!KTCryptor::decryptFilePath(package, archive, password, &failure)) {
        // A write that failed (a full disk) is told with its cause: the
        // package itself is fine.
        if (failure.domain() == QLatin1String(vp::CocoaErrorDomain)
            && (failure.code() == vp::FileWriteOutOfSpaceError || failure.code() == vp::FileWriteUnknownError)) {
            // Domain, code and user info are kept, so a caller can still recognise a full disk,
            // while the text names the package and the folder.
            vp::setError(error, vp::Error(failure.domain(), failure.code(),
                                          QStringLiteral("フォントパッケージ“%1”を作業用のフォルダ %2 に展開できません: %3")
                                              .arg(QFileInfo(package).fileName(), folder, vp::presentableDescription(failure)),
                                          failure.userInfo()));
            return {};
        }
        // The cipher's own names (English) stay with the error as its cause.
        vp::setError(error, vp::Error(failure.domain(), failure.code(),
                                      QStringLiteral("フォントパッケージ“%1”を復号できません。パッケージが壊れているか、"
                                                     "このアプリケーションのものではありません。")
                                          .arg(QFileInfo(package).fileName()),
                                      {{QString::fromLatin1(vp::UnderlyingErrorKey), failure.localizedDescription()}}));
        return {};
    }
    return archive;
}

// Takes the files directly inside folder, in name order, and does not descend into subfolders. The
// first failed copy ends the loop and leaves the earlier copies in place.
bool KTCryptorUtil::copyFontFilesFrom(const QString &folder, vp::Error *error)
{
    const QString target = fontIntallDirectory();
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString destination = QDir(target).filePath(entry.fileName());
        QString problem;
        if (!vp::FileIO::copyFile(entry.filePath(), destination, &problem))
            return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteUnknownError,
                                                 QStringLiteral("フォント %1 を %2 にコピーできません: %3")
                                                     .arg(entry.fileName(), target, problem),
                                                 {{QString::fromLatin1(vp::FilePathErrorKey), destination}}));
    }
    return true;
}

bool KTCryptorUtil::registerInstalledFont(vp::Error *error) { return KTFontUtil::installFont(error); }

// Guards a recursive delete: a path outside both temporary places is refused without a log entry,
// while a removal that fails is logged. Both answer false.
bool KTCryptorUtil::cleanTemporaryDirectory(const QString &folder)
{
    if (!KTDownloadUtil::isChildAtPath(folder, QDir::tempPath()) &&
        !KTDownloadUtil::isChildAtPath(folder, vp::Paths::runtimeDirectory()))
        return false;
    if (!QDir(folder).removeRecursively()) {
        KTLogWarn(QStringLiteral("The directory could not be deleted : %1").arg(folder));
        return false;
    }
    return true;
}

namespace {

// The installation's private temporary folder (0700), removed through the
// clean-up on every way out of the installation, a failure included, so
// that no deciphered archive stays behind.
class TemporaryFontFolder {
public:
    // The name given here has to go on matching the pattern in removeStaleFontFolders(), or
    // folders left by a killed start would no longer be found.
    TemporaryFontFolder() : m_folder(QStringLiteral("font"))
    {
        // Removal is left to the destructor, which has to delete the folder while the lock is
        // still held.
        m_folder.setAutoRemove(false);
        // Held while the installation runs: another start sees the folder in
        // use and leaves it alone.
        if (m_folder.isValid()) {
            // O_NOFOLLOW refuses a link in the folder's place, and O_CLOEXEC keeps programs
            // started meanwhile from inheriting the descriptor and with it the lock. The system
            // drops the lock when the process dies, which is what makes a left folder
            // recognisable.
            m_lock = ::open(QFile::encodeName(m_folder.path()).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (m_lock >= 0)
                ::flock(m_lock, LOCK_EX | LOCK_NB);
        }
    }
    ~TemporaryFontFolder()
    {
        // The direct removal is a second attempt for when the clean-up refuses the path or fails.
        if (m_folder.isValid() && !KTCryptorUtil::cleanTemporaryDirectory(m_folder.path()))
            QDir(m_folder.path()).removeRecursively();
        if (m_lock >= 0)
            ::close(m_lock);
    }
    // A copy would delete the same folder and close the same descriptor a second time.
    TemporaryFontFolder(const TemporaryFontFolder &) = delete;
    TemporaryFontFolder &operator=(const TemporaryFontFolder &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }
    QString errorString() const { return m_folder.errorString(); }

private:
    vp::PrivateTemporaryDirectory m_folder;
    int m_lock = -1;
};

} // namespace

int KTCryptorUtil::removeStaleFontFolders()
{
    const QString runtime = vp::Paths::runtimeDirectory();
    // The listing's "font-*" is only a coarse filter. The pattern asks for exactly six letters or
    // digits: "font-a1B2c3" passes, "font-cache" does not.
    const QRegularExpression pattern(QStringLiteral("^font-[A-Za-z0-9]{6}$"));
    int removed = 0;
    for (const QString &name : QDir(runtime).entryList({QStringLiteral("font-*")}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks)) {
        if (!pattern.match(name).hasMatch())
            continue;
        const QString folder = QDir(runtime).filePath(name);
        const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // The checks go through the open descriptor rather than the path, so type, owner and lock
        // all concern one and the same folder. The descriptor is closed after the removal, which
        // keeps the lock held during it.
        struct stat st {};
        // Another installation holds its folder locked while it runs.
        const bool stale = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (stale && QDir(folder).removeRecursively()) {
            KTLogInfo(QStringLiteral("A font installation folder left by an earlier start was removed: %1").arg(folder));
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

// The order matters: left folders go first, then the check that may empty the fonts folder, then
// the creation of that folder, and registration comes last so that it finds the copied files.
bool KTCryptorUtil::installFont(vp::Error *error)
{
    removeStaleFontFolders();
    vp::Error failure;
    if (!needsFontInstallationWithError(&failure)) {
        if (!failure.isNull())
            return vp::setError(error, failure);
        return registerInstalledFont(error);
    }
    // The folder may be missing because this is a first start or because the check above has just
    // removed an older set.
    if (!QFileInfo::exists(fontIntallDirectory()) && !createDirectory(fontIntallDirectory(), error))
        return false;
    // Lives until the function returns, so the archive and the unpacked files outlast the copying
    // and every return below cleans up.
    const TemporaryFontFolder temporary;
    if (!temporary.isValid())
        return vp::setError(error, errorWithCode(UnzipError, QStringLiteral("作業用のフォルダを %1 に作成できません。")
                                                                  .arg(vp::Paths::runtimeDirectory())));
    // A missing package is a failure: the fonts folder holds none of the
    // program's fonts, and nothing was installed.
    const QString archive = decodeFontPackageToURL(temporary.path(), error);
    if (archive.isEmpty())
        return false;
    // The fonts get a subfolder of their own because copyFontFilesFrom() copies each visible file
    // it finds, and the archive lies one level up.
    const QString unpacked = QDir(temporary.path()).filePath(QStringLiteral("Fonts"));
    if (!QDir().mkdir(unpacked))
        return vp::setError(error, errorWithCode(UnzipError, QStringLiteral("作業用のフォルダ %1 を作成できません。").arg(unpacked)));
    // In-process, refusing entries that leave the folder, links and bombs.
    QStringList written;
    if (!KTZipExtractor::extract(archive, unpacked, &written, error))
        return false;
    if (!copyFontFilesFrom(unpacked, error))
        return false;
    return registerInstalledFont(error);
}
