/*
 * Derives what can be shown of a file from its path alone, and tests whether a path is a backup,
 * hidden or accessible. The functions are independent and keep no state, apart from one icon
 * provider shared between calls. Failures come back as an empty or invalid value, so callers test
 * the result; a missing name, path, date or icon is also logged, while a missing preview is not.
 */
#include "KTStartPanel/KTFilePathUtil.h"

#include "Classes/DesignEditor/Document/KTDEDesignMetadata.h"
#include "KTLog/KTLog.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>

namespace KTFilePathUtil {

QString pathSeparator() { return QStringLiteral(" \u25B6\uFE0E "); }

QString convertFileName(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        KTLogError(QStringLiteral("Error get fileName from filePathURL: %1").arg(path));
        return {};
    }
    // Cuts off the last extension and keeps earlier dots: "card.new.vrd" gives "card.new".
    return info.completeBaseName();
}

QString convertFilePath(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        KTLogError(QStringLiteral("Error get filePath from filePathURL: %1").arg(path));
        return {};
    }
    return info.absoluteFilePath();
}

QString formatFilePathAddSeparator(const QString &folder)
{
    QString rest = QDir::cleanPath(folder);
    QStringList components;
    const QString home = QDir::cleanPath(QDir::homePath());
    // The added slash stops a sibling such as "/home/user2" from matching the home folder
    // "/home/user". Cleaning both paths first removes trailing slashes and ".." parts that would
    // spoil the comparison.
    if (rest == home || rest.startsWith(home + QLatin1Char('/'))) {
        components << QStringLiteral("ホーム");
        rest = rest.mid(home.size());
    }
    // The leading slash would otherwise give an empty first component. "/home/user/a/b" becomes
    // the home label, "a" and "b".
    for (const QString &c : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        components << c;
    return components.join(pathSeparator());
}

QString convertComponentsToDisplayForFilePath(const QString &path)
{
    return formatFilePathAddSeparator(QFileInfo(path).absolutePath());
}

QDateTime convertFileAddedDate(const QString &path)
{
    const QFileInfo info(path);
    // The date used is the last modification, whatever the function's name suggests.
    const QDateTime date = info.exists() ? info.lastModified() : QDateTime();
    if (!date.isValid())
        KTLogError(QStringLiteral("Error get fileAddedDate from filePathURL: %1").arg(path));
    return date;
}

QImage convertFileQuickLookImage(const QString &path, double maxWidth, double maxHeight)
{
    // A prefix test, so longer extensions that begin with "vrd" pass too; other files return
    // before their content is read.
    if (!QFileInfo(path).suffix().startsWith(QLatin1String("vrd"), Qt::CaseInsensitive))
        return {};
    const std::optional<QImage> image = KTDEDesignMetadata::quickLookImageAtPath(path);
    if (!image || image->isNull())
        return {};
    const QSize box{int(maxWidth), int(maxHeight)};
    // Small previews are returned as they are and never enlarged. A larger one keeps its
    // proportions: 800 x 400 in a 200 x 200 box becomes 200 x 100.
    if (image->width() <= box.width() && image->height() <= box.height())
        return *image;
    return image->scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QIcon convertFileIconImage(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        KTLogError(QStringLiteral("Error get fileIconImage from filePathURL: %1").arg(path));
        return {};
    }
    static QFileIconProvider provider;
    return provider.icon(info);
}

QString backupFileSaveDateString(const QString &baseName)
{
    // 17 is the length of "yyyy-MM-dd HHmmss", and the minimum of 19 leaves at least two
    // characters before the date. "Card 2024-01-31 093000" gives "2024-01-31 093000".
    return baseName.size() >= 19 ? baseName.right(17) : QString();
}

bool isBackupFile(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.startsWith(QLatin1String(kInitialBackupFileName)) || name.startsWith(QLatin1String(kNewInitialBackupFileName)))
        return true;
    const QString date = backupFileSaveDateString(info.completeBaseName());
    // Any long name yields 17 characters, so parsing them decides: ordinary text or a month 13
    // gives an invalid date and the file is no backup.
    return !date.isEmpty() && QDateTime::fromString(date, QStringLiteral("yyyy-MM-dd HHmmss")).isValid();
}

bool isHiddenFile(const QString &path)
{
    const QString home = QDir::cleanPath(QDir::homePath());
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Climbs from the file to its parents and stops before testing the home folder, so a dot
    // folder above home doesn't hide everything in it. A path outside home is checked up to "/".
    while (!current.isEmpty() && current != QLatin1String("/") && current != home) {
        if (QFileInfo(current).fileName().startsWith(QLatin1Char('.')))
            return true;
        current = QFileInfo(current).path();
    }
    return false;
}

bool isReadableAndWritableFilePath(const QString &path)
{
    const QFileInfo info(path);
    return info.isReadable() && info.isWritable();
}

bool isInApplicationSupportFolder(const QString &path) { return path.contains(QLatin1String("Application Support")); }

} // namespace KTFilePathUtil
