/*
 * Answers the first-run wizard's questions about paths, open documents and stored settings,
 * keeping no state of its own. The default file's path is built in steps: documents folder,
 * localized program folder, then a name taken from the user database. Building a path touches no
 * disk folder; createApplicationWorkingDirectory has to run before a file can be written there.
 */
#include "Classes/Common/KTQuickStartUtil.h"

#include "Classes/Migration/KTUserDefaultMigration.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Document.h"
#include "Platform/UI/DocumentController.h"

#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

namespace {

// Only the user's own home is expanded: "~/a" becomes the home path plus "/a", while "~user/a"
// comes back unchanged.
QString expandTilde(const QString &path)
{
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

} // namespace

QString KTQuickStartUtil::applicationWorkingDirectoryPath()
{
    return documentDirectoryPath() + QLatin1Char('/') + vp::localizedString(QStringLiteral("VarnoPellik"));
}

QString KTQuickStartUtil::defaultFileName()
{
    QString name;
    // Without an entry for the user the name stays empty and the file name is the suffix alone.
    if (const passwd *pw = getpwuid(getuid())) {
        // The full name is the first field of the user database's comment.
        name = QString::fromLocal8Bit(pw->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
        if (name.isEmpty())
            name = QString::fromLocal8Bit(pw->pw_name);
    }
    return name + QStringLiteral("の住所録");
}

QString KTQuickStartUtil::fullPathOfDefaultFile() { return defaultDirectoryPath() + QLatin1Char('/') + defaultFileName(); }

bool KTQuickStartUtil::createApplicationWorkingDirectory()
{
    const QString path = applicationWorkingDirectoryPath();
    return QDir().mkpath(path) && QFileInfo(path).isDir();
}

QString KTQuickStartUtil::replaceExtensionOfPath(const QString &path, const QString &extension)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // The extra 1 is the dot: "/a/book.vrb15" has 13 characters, less 5 and 1 leaves "/a/book".
    // Only the last suffix goes, so "a.tar.gz" keeps "a.tar".
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    return stem + QLatin1Char('.') + extension;
}

bool KTQuickStartUtil::fileIsAlreadyOpenedAtPath(const QString &path)
{
    // Paths are compared as text after being made absolute: the file need not exist, and symbolic
    // links are not followed.
    const QString wanted = QFileInfo(expandTilde(path)).absoluteFilePath();
    // A document never saved has an empty path and is passed over; made absolute, an empty path
    // could not name its file.
    for (vp::Document *doc : vp::DocumentController::shared().documents())
        if (!doc->filePath().isEmpty() && QFileInfo(expandTilde(doc->filePath())).absoluteFilePath() == wanted)
            return true;
    return false;
}

bool KTQuickStartUtil::quickStartHasAlreadyBeenCompleted()
{
    const QVariant v = vp::UserDefaults::standard().dictionaryForKey(QStringLiteral("KTQuickStartSettings")).value(QStringLiteral("IsCompleted"));
    // A missing dictionary or key gives an invalid value, which counts as not completed.
    return v.isValid() && v.toBool();
}

bool KTQuickStartUtil::isVisibleContentsInDirectoryAtPath(const QString &path)
{
    const QDir dir(expandTilde(path));
    // Reading a folder's names takes the read permission, reaching the entries takes the execute
    // permission; both are required.
    return dir.exists() && dir.isReadable() && QFileInfo(dir.absolutePath()).isExecutable();
}

QString KTQuickStartUtil::documentDirectoryPath()
{
    const QString documents = vp::Paths::documentsDirectory();
    // Falls back to "Documents" in the home folder when the platform names none, so callers never
    // build on an empty path.
    return documents.isEmpty() ? QDir::homePath() + QStringLiteral("/Documents") : documents;
}

bool KTQuickStartUtil::existsUserDefaults()
{
    KTUserDefaultMigrationManager manager;
    return manager.hasUserDefault(KTUserDefaultMigrationManager::currentDomain());
}
