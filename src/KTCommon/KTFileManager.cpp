// File operations over QFile and QDir.
#include "KTCommon/KTFileManager.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace {

// Something is there, a dangling link included.
bool occupied(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool copyItem(const QString &from, const QString &to)
{
    const QFileInfo info(from);
    if (info.isSymLink())
        return QFile::link(info.symLinkTarget(), to);
    if (info.isDir()) {
        // Copies in the user's home are private, whatever the source's mode.
        if (!QDir().mkdir(to) || !vp::makePrivateFolder(to))
            return false;
        const QDir dir(from);
        const auto entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString &name : entries) {
            if (!copyItem(dir.filePath(name), to + QLatin1Char('/') + name))
                return false;
        }
        return true;
    }
    return vp::FileIO::copyFile(from, to);
}

bool removeItem(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir())
        return QFile::remove(path);
    return QDir(path).removeRecursively();
}

} // namespace

bool KTFileManager::isFileExist(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

bool KTFileManager::createDirectory(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (occupied(path))
        return true;
    return QDir().mkpath(path);
}

bool KTFileManager::deleteFile(const QString &path)
{
    if (path.isEmpty() || !occupied(path))
        return false;
    return removeItem(path);
}

bool KTFileManager::moveFileToPathIsExclutionSameItemError(const QUrl &fileURL, const QString &toPath,
                                                           bool isExclutionSameItemError)
{
    if (!fileURL.isLocalFile() || toPath.isEmpty())
        return false;
    const QString from = fileURL.toLocalFile();
    if (!occupied(from))
        return false;
    if (occupied(toPath))
        return isExclutionSameItemError;
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(toPath).constData()) == 0)
        return true;
    if (errno != EXDEV)
        return false;
    // Another file system: copy, then remove the original.
    if (!copyItem(from, toPath)) {
        removeItem(toPath);
        return false;
    }
    return removeItem(from);
}

bool KTFileManager::copyFileToPathIsExclutionSameItemError(const QString &fromPath, const QString &toPath,
                                                           bool isExclutionSameItemError)
{
    if (fromPath.isEmpty() || toPath.isEmpty() || !occupied(fromPath))
        return false;
    if (occupied(toPath))
        return isExclutionSameItemError;
    // A folder copied into itself would never end.
    const QString source = QFileInfo(fromPath).canonicalFilePath();
    const QString targetParent = QFileInfo(QFileInfo(toPath).absolutePath()).canonicalFilePath();
    if (QFileInfo(fromPath).isDir() && !QFileInfo(fromPath).isSymLink()
        && (targetParent == source || targetParent.startsWith(source + QLatin1Char('/'))))
        return false;
    if (copyItem(fromPath, toPath))
        return true;
    removeItem(toPath);
    return false;
}

int KTFileManager::countDirectoryContentsAt(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir() || !info.isReadable())
        return 0;
    const QDir dir(path);
    return int(dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size());
}
