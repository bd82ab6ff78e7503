#include "KTCollectionViewThumbnailDownloader.h"

#include <QCoreApplication>

#include <atomic>

namespace {

// The tracker's own request: the state of one caller's request, which it
// forwards to. The caller's list keeps the request alive.
class TrackerItem : public KTThumbnailRequest {
public:
    explicit TrackerItem(const std::shared_ptr<KTThumbnailRequest> &request) : request(request) {}
    QString thumbnailPath() const override { return request->thumbnailPath(); }
    QUrl thumbnailUrl() const override { return request->thumbnailUrl(); }

    std::shared_ptr<KTThumbnailRequest> request;
    std::atomic<quint64> state{KTThumbnailDownloadStateNone};
};

} // namespace

struct KTCollectionViewThumbnailDownloader::Shared {
    mutable std::mutex mutex; // guards items
    QHash<const KTThumbnailRequest *, std::shared_ptr<TrackerItem>> items;
    // Main thread only.
    KTCollectionViewDownloaderDelegate *delegate = nullptr;
    QPointer<QObject> guard;

    std::shared_ptr<TrackerItem> item(const KTThumbnailRequest *request) const
    {
        std::lock_guard lock(mutex);
        return items.value(request);
    }
};

KTCollectionViewThumbnailDownloader::KTCollectionViewThumbnailDownloader(
    const QVector<std::shared_ptr<KTThumbnailRequest>> &requests)
    : m_shared(std::make_shared<Shared>())
{
    for (const auto &request : requests)
        if (request)
            m_shared->items.insert(request.get(), std::make_shared<TrackerItem>(request));
}

KTCollectionViewThumbnailDownloader::~KTCollectionViewThumbnailDownloader()
{
    abort();
}

void KTCollectionViewThumbnailDownloader::start()
{
    std::weak_ptr<Shared> weak = m_shared;
    m_pool = KTThumbnailDownloader::create([weak](const std::shared_ptr<KTThumbnailRequest> &request, bool ok) {
        auto *item = static_cast<TrackerItem *>(request.get());
        item->state = ok ? KTThumbnailDownloadStateDownloaded : KTThumbnailDownloadStateFailed;
        KTThumbnailRequest *caller = item->request.get();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [weak, caller, keep = request] {
            auto shared = weak.lock();
            if (shared && shared->delegate && shared->guard)
                shared->delegate->didFinishDownload(caller);
        }, Qt::QueuedConnection);
    });
}

void KTCollectionViewThumbnailDownloader::addRequestHighPriority(KTThumbnailRequest *request)
{
    auto item = m_shared->item(request);
    if (!item || !m_pool)
        return;
    item->state = KTThumbnailDownloadStateRequested;
    m_pool->addRequestHighPriority(item);
}

quint64 KTCollectionViewThumbnailDownloader::downloadStateFromRequest(KTThumbnailRequest *request) const
{
    auto item = m_shared->item(request);
    return item ? item->state.load() : quint64(KTThumbnailDownloadStateUnknown);
}

void KTCollectionViewThumbnailDownloader::changeDownloadStateNone(KTThumbnailRequest *request)
{
    if (auto item = m_shared->item(request))
        item->state = KTThumbnailDownloadStateNone;
}

void KTCollectionViewThumbnailDownloader::abort()
{
    if (m_pool)
        m_pool->abort();
    m_shared->delegate = nullptr;
}

void KTCollectionViewThumbnailDownloader::setDelegate(KTCollectionViewDownloaderDelegate *delegate, QObject *guard)
{
    m_shared->delegate = delegate;
    m_shared->guard = guard;
}
