// The clip-art browser's thumbnails: fetched on demand for the cells shown,
// each downloaded body checked on a worker thread to be a readable picture
// (one that is not is removed and fetched again), a failed one asked for
// again only once its wait is over (doubled on every further failure), and
// the picture a cell shows meanwhile (loading, offline or failed).
#pragma once

#include "KTBackgroundDownloader/KTCollectionViewThumbnailDownloader.h"
#include "KTImageBrowserCatalogue.h"
#include "KTThumbnailCollection/KTThumbnailRetryBackoff.h"

#include <functional>
#include <memory>

class QObject;

class KTIBThumbnails : public KTCollectionViewDownloaderDelegate {
public:
    // arrived runs for every thumbnail that arrived or failed, while guard exists.
    KTIBThumbnails(QObject *guard, std::function<void(KTThumbnailRequest *)> arrived);
    ~KTIBThumbnails() override;

    // The first wait before a failed thumbnail is asked for again (a setting
    // over the injectable clock).
    static void setThumbnailRetryDelay(qint64 msecs);
    // Whether the item's thumbnail is on disk as a readable picture.
    static bool hasThumbnail(const KTTemplateData &item);

    // Stops the fetch under way; the thumbnails of these items are fetched
    // as their cells are shown.
    void startDownloading(const KTTemplateDataList &items);
    // The picture a cell shows; isThumbnail when it is the item's own.
    QString displayImagePathForItem(const std::shared_ptr<KTTemplateData> &item, bool *isThumbnail);
    void didFinishDownload(KTThumbnailRequest *request) override;

private:
    quint64 displayImagePathForState(const std::shared_ptr<KTTemplateData> &item);
    // Notes a thumbnail's outcome (a failure waits before it is asked for
    // again) and has its cell redrawn.
    void finishThumbnail(KTThumbnailRequest *request, bool failed);

    QObject *m_guard;
    std::function<void(KTThumbnailRequest *)> m_arrived;
    std::unique_ptr<KTCollectionViewThumbnailDownloader> m_collectionViewThumbnailDownloader;
    // Counts the thumbnail downloaders made, so that a check that ends after
    // the catalogue changed is dropped.
    quint64 m_thumbnailGeneration = 0;
    KTThumbnailRetryBackoff m_thumbnailFailures;
};
