// The template selector's thumbnails: the background fetch, the picture
// each cell shows by the thumbnail's state, and the waits after failures.
#include "KTTemplateSelectorThumbnails.h"

#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"

#include <atomic>

namespace {
// Chooses the picture of each cell from the files on disk or, failing that, from the state of the
// background fetch. Drawing a cell has an effect on that fetch: it moves an unrequested thumbnail
// forward in the queue and releases a failed one whose wait is over. Finished requests come back
// through didFinishDownload, which records the outcome before it tells the owner. The first wait,
// 5000 ms unless set otherwise, is shared by all instances.
std::atomic<qint64> retryDelayMsecs{5000};
} // namespace

KTTemplateSelectorThumbnails::KTTemplateSelectorThumbnails(QObject *guard, std::function<void(KTThumbnailRequest *)> arrived)
    : m_guard(guard), m_arrived(std::move(arrived))
{
}

KTTemplateSelectorThumbnails::~KTTemplateSelectorThumbnails()
{
    if (m_thumbnailDownloader)
        m_thumbnailDownloader->abort();
}

void KTTemplateSelectorThumbnails::setThumbnailRetryDelay(qint64 msecs)
{
    retryDelayMsecs = msecs;
}

void KTTemplateSelectorThumbnails::startDownloading(const QVector<std::shared_ptr<KTThumbnailRequest>> &requests)
{
    // The old fetch is stopped before its downloader is replaced.
    if (m_thumbnailDownloader)
        m_thumbnailDownloader->abort();
    m_thumbnailDownloader = std::make_unique<KTCollectionViewThumbnailDownloader>(requests);
    // Set before start, so that no arrival goes unreported.
    m_thumbnailDownloader->setDelegate(this, m_guard);
    m_thumbnailDownloader->start();
    // Waits noted for the earlier list must not hold back thumbnails of the new one.
    m_thumbnailFailures.clear();
}

// Returns the state as it was before any change made here, so the cell catches up on a later draw.
quint64 KTTemplateSelectorThumbnails::displayImagePathForState(const std::shared_ptr<KTTemplateData> &item)
{
    if (!m_thumbnailDownloader)
        return KTThumbnailDownloadStateUnknown;
    const quint64 state = m_thumbnailDownloader->downloadStateFromRequest(item.get());
    if (state == KTThumbnailDownloadStateDownloaded)
        return state;
    if (state == KTThumbnailDownloadStateFailed) {
        // Asked again once its wait is over, not on every redraw.
        if (!m_thumbnailFailures.isWaiting(item.get()))
            m_thumbnailDownloader->changeDownloadStateNone(item.get());
        // Still reports the failure after a reset. With a wait of 5 seconds, the first draw after
        // it resets the state and the next draw finds None and asks for the file.
        return state;
    }
    // A cell being drawn is wanted now, so its thumbnail goes ahead of the rest.
    if (state == KTThumbnailDownloadStateNone)
        m_thumbnailDownloader->addRequestHighPriority(item.get());
    return state;
}

// The favourite button is offered with a real thumbnail, new or old, and in the default case, but
// not with the loading, offline or failure pictures. showsFavorite must not be null.
QString KTTemplateSelectorThumbnails::displayImagePathForItem(const std::shared_ptr<KTTemplateData> &item, bool *showsFavorite)
{
    *showsFavorite = false;
    const QString found = KTThumbnailCollectionCommonUtil::existFileCacheOrLocalOrApp(
        item->thumbnailPath(), item->localThumbnailPath(), item->applicationThumbnailPath(), false);
    if (!found.isEmpty()) {
        *showsFavorite = true;
        return found;
    }
    switch (displayImagePathForState(item)) {
    case KTThumbnailDownloadStateNone:
    case KTThumbnailDownloadStateRequested:
        return KTThumbnailCollectionCommonUtil::thumbnailLodingImagePath();
    case KTThumbnailDownloadStateDownloaded:
        *showsFavorite = true;
        return item->thumbnailPath();
    case KTThumbnailDownloadStateFailed: {
        // An outdated thumbnail is preferred to a failure picture.
        const QString old = item->oldThumbnailVersionLocalPath();
        if (!old.isEmpty()) {
            *showsFavorite = true;
            return old;
        }
        // No server address counts as being offline; otherwise the download itself failed.
        return KTThumbnailCollectionCommonUtil::contentsServerBase().isEmpty()
            ? KTThumbnailCollectionCommonUtil::thumbnailOfflineImagePath()
            : KTThumbnailCollectionCommonUtil::thumbnailDonwloadFaileImagePath();
    }
    // Reached for the unknown state, for example before the first startDownloading; the path is
    // then empty.
    default:
        *showsFavorite = true;
        return {};
    }
}

void KTTemplateSelectorThumbnails::didFinishDownload(KTThumbnailRequest *request)
{
    // Success and failure arrive through the same call, so the downloader is asked which it was.
    if (m_thumbnailDownloader
        && m_thumbnailDownloader->downloadStateFromRequest(request) == KTThumbnailDownloadStateFailed)
        m_thumbnailFailures.noteFailure(request, retryDelayMsecs.load());
    else
        m_thumbnailFailures.noteSuccess(request);
    // Runs last, because the redraw it leads to reads the wait recorded above. An empty function
    // here would throw.
    m_arrived(request);
}
