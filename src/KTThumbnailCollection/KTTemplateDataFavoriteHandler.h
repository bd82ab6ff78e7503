// The favourites files, one per catalogue: a property list whose keys are
// the identifiers of the favourite items and whose values are the dates
// they were marked. Marking an item also fetches its contents (keep mode)
// and keeps its thumbnail beside them, so that it works offline.
#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

class KTTemplateData;

class KTTemplateDataFavoriteHandler {
public:
    // Writes the item's mark into its catalogue's file (atomically; a
    // failure is logged) and secures a new favourite's files.
    static void updateFavoriteFile(const KTTemplateData &item);
    static QString templateFavoriteFilePath();
    static QString imageFavoriteFilePath();
    static QString favoriteFilePath(const QString &subfolder);
    // The identifiers marked in a favourites file (none when it is missing
    // or is not a dictionary).
    static QSet<QString> favoriteIdentifiers(const QString &path);
    static void startDownloadContentIfNeed(const QString &localPath, const QUrl &contentsUrl);
    static void copyThumbnailToLocalIfNeed(const KTTemplateData &item);
};
