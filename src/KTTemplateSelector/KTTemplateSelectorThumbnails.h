// The template selector's thumbnails: the category's thumbnails fetched in
// the background, the picture a cell shows meanwhile (loading, offline,
// failed, or an older version kept on disk), and a failed thumbnail asked
// for again only once its wait is over (doubled on every further failure).
#pragma once

#include "KTBackgroundDownloader/KTCollectionViewThumbnailDownloader.h"
#include "KTTemplateSelectorCatalogue.h"
#include "KTThumbnailCollection/KTThumbnailRetryBackoff.h"

#include <QVector>

#include <functional>
#include <memory>

class QObject;

class KTTemplateSelectorThumbnails : public KTCollectionViewDownloaderDelegate {
public:
    // arrived runs for every thumbnail that arrived or failed, while guard exists.
    KTTemplateSelectorThumbnails(QObject *guard, std::function<void(KTThumbnailRequest *)> arrived);
    ~KTTemplateSelectorThumbnails() override;

    // The first wait before a failed thumbnail is asked for again (a setting
    // over the injectable clock).
    static void setThumbnailRetryDelay(qint64 msecs);

    // Stops the fetch under way and starts one for these thumbnails.
    void startDownloading(const QVector<std::shared_ptr<KTThumbnailRequest>> &requests);
    // The file the cell of item shows, and whether it offers the favourite button.
    QString displayImagePathForItem(const std::shared_ptr<KTTemplateData> &item, bool *showsFavorite);
    void didFinishDownload(KTThumbnailRequest *request) override;

private:
    quint64 displayImagePathForState(const std::shared_ptr<KTTemplateData> &item);

    QObject *m_guard;
    std::function<void(KTThumbnailRequest *)> m_arrived;
    std::unique_ptr<KTCollectionViewThumbnailDownloader> m_thumbnailDownloader;
    KTThumbnailRetryBackoff m_thumbnailFailures;
};
