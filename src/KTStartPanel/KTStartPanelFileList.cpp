/*
 * Decides which found files appear in a start-panel list, orders them and turns them into display
 * rows. The extension carries the format version, which serves both as an entry condition and as
 * the first sort key. Building rows filters first, then sorts, and makes previews last, so
 * rejected files cost no decoding.
 */
#include "KTStartPanel/KTStartPanelFileList.h"

#include "KTStartPanel/KTFilePathUtil.h"

#include <QFileInfo>
#include <QLocale>
#include <QTimeZone>

#include <algorithm>
#include <climits>
#include <tuple>

namespace KTStartPanelFileList {

namespace {

// The leading digits of the extension once the format letters are removed.
int versionOfSuffix(QString suffix)
{
    // Lower case first, because the removals are case-sensitive: "VRB29" becomes "vrb29", then
    // "29", and gives 29. A bare "vrd" leaves nothing and gives 0.
    suffix = suffix.toLower();
    suffix.remove(QLatin1String(kDesignFileExtension));
    suffix.remove(QLatin1String(kAddressFileExtension));
    int end = 0;
    // Nine digits at most keep the value within an int; ten could exceed 2147483647.
    while (end < suffix.size() && suffix.at(end).isDigit() && end < 9)
        ++end;
    return end ? suffix.left(end).toInt() : 0;
}

bool passesFileTests(const QString &path)
{
    return !KTFilePathUtil::isBackupFile(path) && !KTFilePathUtil::isHiddenFile(path) &&
           KTFilePathUtil::isReadableAndWritableFilePath(path);
}

} // namespace

int formatVersion(const QString &path) { return versionOfSuffix(QFileInfo(path).suffix()); }

bool isAddressFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    // The name tests come first, so the file tests run just for plausible names. "vrb10" passes
    // the version test, "vrb9" and a bare "vrb" do not.
    return suffix.contains(QLatin1String(kAddressFileExtension), Qt::CaseInsensitive) && versionOfSuffix(suffix) > 9 &&
           passesFileTests(path);
}

bool isDesignFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    // "vrd15" is the lowest version accepted; "vrd14" is rejected before the file tests.
    return suffix.contains(QLatin1String(kDesignFileExtension), Qt::CaseInsensitive) && versionOfSuffix(suffix) > 14 &&
           passesFileTests(path) && !KTFilePathUtil::isInApplicationSupportFolder(path);
}

bool isListed(Kind kind, const QString &path) { return kind == Kind::AddressBook ? isAddressFile(path) : isDesignFile(path); }

QStringList sortedPaths(const QStringList &paths)
{
    struct Key {
        int version;
        qint64 modified;
        QString path;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(paths.size()));
    for (const QString &path : paths) {
        const QDateTime date = QFileInfo(path).lastModified();
        // The smallest value puts a file without a valid date behind the dated files of its
        // version.
        keys.push_back({formatVersion(path), date.isValid() ? date.toMSecsSinceEpoch() : LLONG_MIN, path});
    }
    std::sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) {
        // Swapping a and b for version and date sorts these descending, while the path stays
        // ascending. Version 30 from last year thus precedes version 29 from today. The path
        // settles ties, so the result does not depend on the order in which files were found.
        return std::tie(b.version, b.modified, a.path) < std::tie(a.version, a.modified, b.path);
    });
    QStringList out;
    out.reserve(paths.size());
    for (const Key &k : keys)
        out << k.path;
    return out;
}

QStringList filteredAndSorted(Kind kind, const QStringList &paths)
{
    QStringList kept;
    for (const QString &path : paths)
        if (isListed(kind, path))
            kept << path;
    return sortedPaths(kept);
}

} // namespace KTStartPanelFileList

KTStartPanelFileData KTStartPanelFileData::make(const QString &path, double imageWidth, double imageHeight)
{
    KTStartPanelFileData row;
    row.fileName = KTFilePathUtil::convertFileName(path);
    row.filePath = KTFilePathUtil::convertFilePath(path);
    row.displayFilePath = KTFilePathUtil::convertComponentsToDisplayForFilePath(path);
    row.lastUpdated = KTFilePathUtil::convertFileAddedDate(path);
    row.quickImage = KTFilePathUtil::convertFileQuickLookImage(path, imageWidth, imageHeight);
    return row;
}

QString KTStartPanelFileData::formatDate_yyyyMMddHHmmss() const
{
    if (!lastUpdated.isValid())
        return {};
    // Converts before formatting: midnight UTC on 1 January reads 09:00:00 of the same day.
    return QLocale(QLocale::Japanese, QLocale::Japan)
        .toString(lastUpdated.toTimeZone(QTimeZone("Asia/Tokyo")), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

std::vector<KTStartPanelFileData> KTStartPanelBuildRows(KTStartPanelFileList::Kind kind, const QStringList &found)
{
    std::vector<KTStartPanelFileData> rows;
    const QStringList listed = KTStartPanelFileList::filteredAndSorted(kind, found);
    rows.reserve(size_t(listed.size()));
    // Previews are made once, at the row's size, so that scrolling decodes nothing.
    for (const QString &path : listed)
        rows.push_back(KTStartPanelFileData::make(path, 72, 72));
    return rows;
}
