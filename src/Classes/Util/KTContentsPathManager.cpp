#include "Classes/Util/KTContentsPathManager.h"

#include "Classes/Util/KTSettingUtil.h"
#include "KTCommon/KTFileManager.h"
#include "KTLog/KTLogLevel.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

KTContentsPathManager *KTContentsPathManager::sharedContentsPathManager()
{
    static KTContentsPathManager *shared = new KTContentsPathManager;
    return shared;
}

QString KTContentsPathManager::userContentsDirectory()
{
    return vp::Paths::applicationSupportDirectory()
        + QStringLiteral("/TESSARO/VARNO%1/").arg(KTSettingUtil::majorVersion());
}

QString KTContentsPathManager::relativePathForKey(const QString &key) const
{
    if (key == QLatin1String("defJapaneseFont"))
        return defJapaneseFont();
    if (key == QLatin1String("defFontMenuItemInfo"))
        return defFontMenuItemInfo();
    if (key == QLatin1String("defFontStyleMenuItemInfo"))
        return defFontStyleMenuItemInfo();
    if (key == QLatin1String("defFilter") || key == QLatin1String("KTDefFilter"))
        return defFilter();
    return {};
}

QString KTContentsPathManager::defFilterPref(const QString &fileName)
{
    // The name comes from a definitions file: it may name a file of the
    // folder and nothing else.
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..") ||
        fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) || fileName.contains(QChar(0)))
        return {};
    return QStringLiteral("/Def/") + fileName;
}

QString KTContentsPathManager::pathForKey(const QString &key, int location) const
{
    return pathForRelativePath(relativePathForKey(key), location);
}

QString KTContentsPathManager::pathForRelativePath(const QString &relative, int location) const
{
    if (relative.isEmpty())
        return {};
    const QString resource = vp::Paths::findResource(QStringLiteral("Contents") + relative);
    const QString user = QDir::cleanPath(userContentsDirectory() + relative);
    switch (location) {
    case ResourceLocation:
        return resource;
    case UserLocation:
        return user;
    case UserElseResourceLocation:
        return QFileInfo::exists(user) ? user : resource;
    default:
        return {};
    }
}

bool KTContentsPathManager::copyFileInAppBundleToSandboxIfNeededWithKey(const QString &key) const
{
    const QString user = pathForKey(key, UserLocation);
    if (user.isEmpty())
        return false;
    if (QFileInfo::exists(user))
        return true;
    const QString resource = pathForKey(key, ResourceLocation);
    if (resource.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(user).absolutePath());
    return QFile::copy(resource, user);
}

QVariantMap KTContentsPathManager::readDictionaryForKey(const QString &key, const QString &failure) const
{
    copyFileInAppBundleToSandboxIfNeededWithKey(key);
    QString path = pathForKey(key, UserLocation);
    if (!KTFileManager::isFileExist(path)) {
        KTLogError(failure);
        path = pathForKey(key, ResourceLocation);
    }
    if (path.isEmpty())
        return {};
    const vp::Result<QVariant> read = vp::PropertyList::readFile(path);
    if (!read.ok() || read->typeId() != QMetaType::QVariantMap)
        return {};
    return read->toMap();
}

bool KTContentsPathManager::writeDictionaryForKey(const QString &key, const QVariantMap &dictionary) const
{
    const QString path = pathForKey(key, UserLocation);
    vp::Error error;
    if (!path.isEmpty() && QDir().mkpath(QFileInfo(path).absolutePath())
        && vp::PropertyList::writeFile(path, dictionary, vp::PropertyList::Format::XML, &error))
        return true;
    KTLogError(QStringLiteral("Failed to write %1: %2").arg(path, error.localizedDescription()));
    return false;
}
