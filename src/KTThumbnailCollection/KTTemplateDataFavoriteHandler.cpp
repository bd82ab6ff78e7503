/*
 * Brings the favourites property lists in line with the marks of items. An update first secures a
 * new favourite's contents and thumbnail, then chooses the list from the item's contents path,
 * reads it whole, changes one key and writes it back. The mark is read from the item, so it has to
 * be stored there before the update is called.
 */
#include "KTTemplateDataFavoriteHandler.h"

#include "KTBackgroundDownloader/KTDownloader.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTLog/KTLog.h"
#include "KTTemplateData.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDir>
#include <QFileInfo>

QString KTTemplateDataFavoriteHandler::favoriteFilePath(const QString &subfolder)
{
    return QStringLiteral("%1/%2/%3/").arg(KTTemplateData::applicationSupportDirectory(),
                                           KTCommonConfig::sharedKTCommonConfig()->commonDirectoryPath(), subfolder)
        + QStringLiteral("favorites.plist");
}

QString KTTemplateDataFavoriteHandler::templateFavoriteFilePath()
{
    return favoriteFilePath(QStringLiteral("template"));
}

QString KTTemplateDataFavoriteHandler::imageFavoriteFilePath()
{
    return favoriteFilePath(QStringLiteral("image"));
}

QSet<QString> KTTemplateDataFavoriteHandler::favoriteIdentifiers(const QString &path)
{
    QSet<QString> ids;
    const auto read = vp::PropertyList::readFile(path);
    if (!read.ok() || read.value().typeId() != QMetaType::QVariantMap)
        return ids;
    const QVariantMap map = read.value().toMap();
    for (auto it = map.keyBegin(); it != map.keyEnd(); ++it)
        ids.insert(*it);
    return ids;
}

void KTTemplateDataFavoriteHandler::startDownloadContentIfNeed(const QString &localPath, const QUrl &contentsUrl)
{
    // An item without a server has an empty URL, so there is nothing to fetch.
    if (QFileInfo::exists(localPath) || contentsUrl.isEmpty())
        return;
    // Nobody keeps the downloader: it lives until its transfer has ended.
    KTDownloader::initWithPathAndUrl(localPath, contentsUrl, true, false)->startDownload(false);
}

void KTTemplateDataFavoriteHandler::copyThumbnailToLocalIfNeed(const KTTemplateData &item)
{
    if (!QFileInfo::exists(item.localThumbnailPath()))
        item.copyThumbnailToLocal();
}

void KTTemplateDataFavoriteHandler::updateFavoriteFile(const KTTemplateData &item)
{
    // Removing a mark leaves the contents and thumbnail fetched earlier where they are.
    if (item.isFavorite()) {
        startDownloadContentIfNeed(item.contensPath(), item.contentsUrl());
        copyThumbnailToLocalIfNeed(item);
    }
    QString path;
    // "template" is tested first, so a path holding both words goes to the template list. With
    // neither word no list is written.
    if (item.contensPath().contains(QLatin1String("template")))
        path = templateFavoriteFilePath();
    else if (item.contensPath().contains(QLatin1String("image")))
        path = imageFavoriteFilePath();
    else
        return;
    const auto read = vp::PropertyList::readFile(path);
    QVariantMap map;
    if (read.ok() && read.value().typeId() == QMetaType::QVariantMap)
        map = read.value().toMap();
    // Marking an item that is already listed renews its date.
    if (item.isFavorite())
        map.insert(item.uniqueId(), vp::Clock::now());
    else
        map.remove(item.uniqueId());
    // The result is not looked at: if the folder cannot be made, the write below fails and is
    // logged.
    QDir().mkpath(QFileInfo(path).path());
    vp::Error error;
    if (!vp::PropertyList::writeFile(path, map, vp::PropertyList::Format::XML, &error))
        KTAppLogError(QStringLiteral("Cannot store the favourites in %1: %2").arg(path, error.localizedDescription()));
}
