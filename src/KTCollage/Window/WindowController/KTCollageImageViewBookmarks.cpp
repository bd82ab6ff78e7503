// Bookmark records of the collage's photo list.
#include "KTCollage/Window/WindowController/KTCollageImageViewBookmarks.h"

#include "KTCommon/KTCommonConfig.h"
#include "KTLog/KTLog.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace KTCollageImageViewBookmarks {
namespace {

// Gives the inode of the file a path leads to, following symbolic links. An empty result means
// stat failed, for instance because the file does not exist or a folder on the way cannot be
// searched.
std::optional<qulonglong> inodeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return static_cast<qulonglong>(st.st_ino);
}

} // namespace

QString URLOfImageViewBookmarkPlist()
{
    QString common = KTCommonConfig::sharedKTCommonConfig()->commonDirectoryPath();
    // An empty common directory would leave a gap in the path built below, so a fixed folder name
    // takes its place.
    if (common.isEmpty())
        common = QStringLiteral("TESSARO/VARNO_common");
    return QStringLiteral("%1/%2/Def/%3")
        .arg(vp::Paths::applicationSupportDirectory(), common, KTCollageImageViewBookmarkFileName);
}

QByteArray createBookmarkWithImagePath(const QString &path)
{
    const QFileInfo info(path);
    const std::optional<qulonglong> inode = inodeOf(path);
    // Both tests are needed: stat also succeeds for a folder, which isFile rejects. An empty array
    // tells the caller that there is no record to store.
    if (!info.isFile() || !inode) {
        KTLogError(QStringLiteral("Failed Create BookmarkData code=%1 description=%2").arg(260).arg(path));
        return {};
    }
    // The path is stored in absolute form, so resolving it later does not depend on the working
    // directory of that run.
    const QVariantMap record{{QStringLiteral("path"), info.absoluteFilePath()},
                             {QStringLiteral("inode"), *inode}};
    const auto bytes = vp::PropertyList::write(record, vp::PropertyList::Format::Binary);
    if (!bytes) {
        KTLogError(QStringLiteral("Failed Create BookmarkData code=%1 description=%2").arg(256).arg(path));
        return {};
    }
    return *bytes;
}

// Tries the stored path first and searches for the inode only when no file is there. Data that
// cannot be read becomes an empty map, so it ends in the same logged failure as a record without a
// path.
std::optional<QString> resolveBookmark(const QByteArray &bookmark)
{
    const auto value = vp::PropertyList::read(bookmark);
    const QVariantMap record = value ? value->toMap() : QVariantMap();
    const QString path = record.value(QStringLiteral("path")).toString();
    if (path.isEmpty()) {
        KTLogError(QStringLiteral("Failed Resolve BookmarkData code=%1 description=%2").arg(259).arg(QStringLiteral("not a bookmark")));
        return std::nullopt;
    }
    // A record without an inode reads as 0, which turns the search below off.
    const qulonglong inode = record.value(QStringLiteral("inode")).toULongLong();
    // The inode is not compared here, so a file that was replaced under the same name still
    // resolves.
    if (QFileInfo(path).isFile())
        return path;
    // Renamed within its folder: the same inode under another name.
    const QDir folder = QFileInfo(path).dir();
    // Only the folder itself is searched, not its subfolders. A photo stored as a.jpg with inode
    // 51 and since renamed b.jpg is found by the 51; one moved to another folder is not.
    if (inode != 0 && folder.exists()) {
        for (const QFileInfo &entry : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
            if (inodeOf(entry.filePath()) == inode)
                return entry.absoluteFilePath();
        }
    }
    KTLogError(QStringLiteral("Failed Resolve BookmarkData code=%1 description=%2").arg(4).arg(path));
    return std::nullopt;
}

QList<QByteArray> readBookmarkList(const QString &path)
{
    QList<QByteArray> list;
    // A list that was never written is a normal case and is not logged, unlike a file that exists
    // but cannot be read as an array.
    if (!QFileInfo::exists(path))
        return list;
    const auto root = vp::PropertyList::readFile(path);
    if (!root || root->typeId() != QMetaType::QVariantList) {
        KTLogError(QStringLiteral("Cannot read the collage photo list %1").arg(path));
        return list;
    }
    // Elements that are not data are skipped, so one odd entry does not cost the rest of the list.
    for (const QVariant &element : root->toList())
        if (element.typeId() == QMetaType::QByteArray)
            list.append(element.toByteArray());
    return list;
}

bool writeBookmarkList(const QString &path, const QList<QByteArray> &bookmarks)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        KTLogError(QStringLiteral("Cannot create the folder %1 of the collage photo list").arg(folder));
        return false;
    }
    QVariantList root;
    for (const QByteArray &b : bookmarks)
        root.append(b);
    // The outer list is XML, while each element stays the binary record it was given as.
    const auto bytes = vp::PropertyList::write(root, vp::PropertyList::Format::XML);
    QString problem;
    // When the conversion itself fails, nothing is written and problem stays empty, so the log
    // line ends after the colon.
    if (!bytes || !vp::FileIO::writeAtomically(path, *bytes, &problem)) {
        KTLogError(QStringLiteral("Cannot write the collage photo list %1: %2").arg(path, problem));
        return false;
    }
    return true;
}

} // namespace KTCollageImageViewBookmarks
