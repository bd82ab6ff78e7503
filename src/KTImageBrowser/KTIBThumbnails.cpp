// The clip-art browser's thumbnails: the fetch, the check of each body,
// the waits after failures and the picture each cell shows.
#include "KTIBThumbnails.h"

#include "KTLog/KTLog.h"
#include "KTThumbnailCollection/KTThumbnailCollectionCommonUtil.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Graphics/Image.h"

#include <QFile>
#include <QImageReader>

#include <atomic>

namespace {

std::atomic<qint64> retryDelayMsecs{5000};

// The picture decodes whole (a truncated or mislabelled file does not, nor
// one over the pixel budget); a thumbnail-sized decode is enough to tell.
bool isReadableImage(const QString &path)
{
    if (path.isEmpty())
        return false;
    vp::ImageReadOptions options;
    options.maxPixelSize = QSize(256, 256);
    return vp::ImageIO::read(path, options).ok();
}

} // namespace

KTIBThumbnails::KTIBThumbnails(QObject *guard, std::function<void(KTThumbnailRequest *)> arrived)
    : m_guard(guard), m_arrived(std::move(arrived))
{
}

KTIBThumbnails::~KTIBThumbnails()
{
    if (m_collectionViewThumbnailDownloader)
        m_collectionViewThumbnailDownloader->abort();
}

void KTIBThumbnails::setThumbnailRetryDelay(qint64 msecs) { retryDelayMsecs = msecs; }

bool KTIBThumbnails::hasThumbnail(const KTTemplateData &item)
{
    const QString found = KTThumbnailCollectionCommonUtil::existFileCacheOrLocalOrApp(
        item.thumbnailPath(), QString(), item.applicationThumbnailPath(), false);
    return !found.isEmpty() && QImageReader(found).canRead();
}

void KTIBThumbnails::startDownloading(const KTTemplateDataList &items)
{
    if (m_collectionViewThumbnailDownloader)
        m_collectionViewThumbnailDownloader->abort();
    QVector<std::shared_ptr<KTThumbnailRequest>> requests;
    requests.reserve(items.size());
    for (const auto &item : items)
        requests.append(item);
    m_collectionViewThumbnailDownloader = std::make_unique<KTCollectionViewThumbnailDownloader>(requests);
    ++m_thumbnailGeneration;
    m_collectionViewThumbnailDownloader->setDelegate(this, m_guard);
    m_collectionViewThumbnailDownloader->start();
    m_thumbnailFailures.clear();
}

quint64 KTIBThumbnails::displayImagePathForState(const std::shared_ptr<KTTemplateData> &item)
{
    if (!m_collectionViewThumbnailDownloader)
        return KTThumbnailDownloadStateUnknown;
    const quint64 state = m_collectionViewThumbnailDownloader->downloadStateFromRequest(item.get());
    // A failed thumbnail is asked for again once its wait is over, not on every redraw.
    const bool waiting = m_thumbnailFailures.isWaiting(item.get());
    if (state == KTThumbnailDownloadStateNone) {
        // Offline nothing is fetched: the cell says so.
        if (waiting || !KTImageBrowserCommonUtil::catalogueURL().isValid())
            return KTThumbnailDownloadStateFailed;
        m_collectionViewThumbnailDownloader->addRequestHighPriority(item.get());
    } else if (state == KTThumbnailDownloadStateFailed && !waiting) {
        m_collectionViewThumbnailDownloader->changeDownloadStateNone(item.get());
    }
    return state;
}

QString KTIBThumbnails::displayImagePathForItem(const std::shared_ptr<KTTemplateData> &item, bool *isThumbnail)
{
    *isThumbnail = false;
    const QString found = KTThumbnailCollectionCommonUtil::existFileCacheOrLocalOrApp(
        item->thumbnailPath(), QString(), item->applicationThumbnailPath(), false);
    if (!found.isEmpty() && QImageReader(found).canRead()) {
        *isThumbnail = true;
        return found;
    }
    switch (displayImagePathForState(item)) {
    case KTThumbnailDownloadStateDownloaded:
        if (QImageReader(item->thumbnailPath()).canRead()) {
            *isThumbnail = true;
            return item->thumbnailPath();
        }
        return KTThumbnailCollectionCommonUtil::thumbnailDonwloadFaileImagePath();
    case KTThumbnailDownloadStateFailed:
        return KTImageBrowserCommonUtil::catalogueURL().isValid()
            ? KTThumbnailCollectionCommonUtil::thumbnailDonwloadFaileImagePath()
            : KTThumbnailCollectionCommonUtil::thumbnailOfflineImagePath();
    default:
        return KTThumbnailCollectionCommonUtil::thumbnailLodingImagePath();
    }
}

void KTIBThumbnails::didFinishDownload(KTThumbnailRequest *request)
{
    if (!m_collectionViewThumbnailDownloader)
        return;
    if (m_collectionViewThumbnailDownloader->downloadStateFromRequest(request) == KTThumbnailDownloadStateFailed) {
        finishThumbnail(request, true);
        return;
    }
    // The body is checked on a worker thread (a large picture takes a while
    // to decode); the request is still alive afterwards while the same
    // thumbnail downloader, which holds it, is.
    const quint64 generation = m_thumbnailGeneration;
    const QString path = request->thumbnailPath();
    const QUrl url = request->thumbnailUrl();
    vp::runInBackground(m_guard, [this, request, generation, path, url]() -> std::function<void()> {
        const bool readable = isReadableImage(path);
        if (!readable) {
            // A body that is no picture is not kept as the thumbnail.
            KTAppLogError(QStringLiteral("Clip-art thumbnail %1 is not a picture").arg(url.toString()));
            QFile::remove(path);
        }
        return [this, request, generation, readable] {
            if (generation != m_thumbnailGeneration || !m_collectionViewThumbnailDownloader)
                return;
            if (!readable)
                m_collectionViewThumbnailDownloader->changeDownloadStateNone(request);
            finishThumbnail(request, !readable);
        };
    });
}

void KTIBThumbnails::finishThumbnail(KTThumbnailRequest *request, bool failed)
{
    if (failed)
        m_thumbnailFailures.noteFailure(request, retryDelayMsecs.load());
    else
        m_thumbnailFailures.noteSuccess(request);
    m_arrived(request);
}
