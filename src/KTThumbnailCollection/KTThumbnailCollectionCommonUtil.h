// Operations both catalogue browsers share: items from catalogue rows,
// where a file is found (cache, local, application copy), the status and
// favourite pictures, and the search completion candidates.
#pragma once

#include "KTTemplateData.h"

#include <QStringList>

class KTThumbnailCollectionCommonUtil {
public:
    // A new item from one catalogue row (the CR of a CRLF file already
    // stripped); nothing when the row has fewer than 8 fields or unsafe
    // paths (logged with the row's identifier).
    static std::shared_ptr<KTTemplateData> createTemplateDataFromCsvData(const QStringList &row,
                                                                         const QString &destinationPath,
                                                                         const QString &appPath, bool isFavorite);
    // The same, with the folders and server base of the row's catalogue
    // (filled once for all rows: see KTTemplateData::Row).
    static std::shared_ptr<KTTemplateData> createTemplateDataFromCsvData(const QStringList &row,
                                                                         const KTTemplateData::Row &catalogue);
    // The most rows a catalogue may hold; one with more is refused whole
    // (a real catalogue holds some thousands). 50,000 unless set; 0
    // restores the default.
    static constexpr qsizetype DefaultCatalogueRowLimit = 50000;
    static qsizetype catalogueRowLimit();
    static void setCatalogueRowLimit(qsizetype rows);
    // Whether catalogue bytes hold more lines than the limit, counted before
    // anything is decoded (logged when they do).
    static bool exceedsCatalogueRowLimit(const QByteArray &bytes);
    // The parts of a row every row of one catalogue shares.
    static KTTemplateData::Row catalogueRow(const QString &destinationPath, const QString &appPath);
    // "<common folder>/<name>", or empty without a common folder.
    static QString commonDestinationPath(const QString &name);
    // The application's own copy of catalogues, thumbnails and contents.
    static QString commonAppPath();
    // The content server's base URL: the user default "KTContentServerURL"
    // when it is set (set empty: offline), else the information value of
    // the same key; empty: offline.
    static QString contentsServerBase();
    // The cache path when it exists, else the local path when it exists;
    // with isCopy the application's file is copied to the local path first
    // and the local path is answered; without, the application path when
    // that exists. Empty when none.
    static QString existFileCacheOrLocalOrApp(const QString &cache, const QString &local, const QString &appPath,
                                              bool isCopy);
    static QString thumbnailLodingImagePath();
    static QString thumbnailOfflineImagePath();
    static QString thumbnailDonwloadFaileImagePath();
    static QString thumbnailNoDataImagePath();
    static QString favoriteImagePath();
    static QString notFavoritePath();
    // Names, then keywords, that begin with the text (ignoring case) and are
    // not the text itself; repeats removed, first kept.
    static QStringList createCompleteListWithSearchString(const QString &text, const QStringList &displayList,
                                                          const QStringList &keywordList);
};
