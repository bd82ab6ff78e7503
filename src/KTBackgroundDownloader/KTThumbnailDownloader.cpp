/*
 * Downloads thumbnails through one shared HTTP session, with a queue and an in-flight count behind
 * one mutex. Adding a request calls pump, which takes requests from the front while slots are free
 * and either reports a cached file or hands the request to download. Every path through download
 * that still has a live pool ends in finished, which frees the slot, reports and pumps again.
 */
#include "KTThumbnailDownloader.h"

#include "KTDownloadBody.h"
#include "KTLog/KTLog.h"
#include "Platform/Net/HttpSession.h"

#include <QFileInfo>

// The header only forward declares this holder, so its users need not include the session's
// header.
class HttpSessionHolder {
public:
    std::shared_ptr<vp::HttpSession> session = vp::HttpSession::create();
};

std::shared_ptr<KTThumbnailDownloader> KTThumbnailDownloader::create(Report report)
{
    return std::shared_ptr<KTThumbnailDownloader>(new KTThumbnailDownloader(std::move(report)));
}

KTThumbnailDownloader::KTThumbnailDownloader(Report report)
    : m_report(std::move(report))
    , m_session(std::make_shared<HttpSessionHolder>())
{
}

KTThumbnailDownloader::~KTThumbnailDownloader()
{
    // Completions hold the pool weakly, so one that runs after this point finds no pool and
    // returns.
    m_session->session->invalidateAndCancel();
}

void KTThumbnailDownloader::addRequestHighPriority(const std::shared_ptr<KTThumbnailRequest> &request)
{
    if (!request)
        return;
    {
        std::lock_guard lock(m_mutex);
        if (m_aborted)
            return;
        // Requests are compared by pointer: with A, B, C waiting, adding C again gives C, A, B.
        std::erase(m_highPriorityRequests, request);
        m_highPriorityRequests.push_front(request);
    }
    // Called after the lock is released, because pump takes the same non-recursive mutex.
    pump();
}

void KTThumbnailDownloader::abort()
{
    std::lock_guard lock(m_mutex);
    m_aborted = true;
    // m_inFlight is left alone, since finished still counts down the running transfers.
    m_highPriorityRequests.clear();
}

bool KTThumbnailDownloader::isDownloading() const
{
    std::lock_guard lock(m_mutex);
    return m_inFlight > 0 || (!m_aborted && !m_highPriorityRequests.empty());
}

int KTThumbnailDownloader::inFlight() const
{
    std::lock_guard lock(m_mutex);
    return m_inFlight;
}

int KTThumbnailDownloader::peakInFlight() const
{
    std::lock_guard lock(m_mutex);
    return m_peak;
}

void KTThumbnailDownloader::pump()
{
    for (;;) {
        std::shared_ptr<KTThumbnailRequest> next;
        {
            std::lock_guard lock(m_mutex);
            if (m_aborted || m_inFlight >= kMaxTransfers || m_highPriorityRequests.empty())
                return;
            next = m_highPriorityRequests.front();
            m_highPriorityRequests.pop_front();
            // The slot is taken under the same lock as the check, so two threads cannot both claim
            // the last one.
            m_peak = std::max(m_peak, ++m_inFlight);
        }
        // A cached thumbnail is reported at once, without a transfer (and
        // without recursion, however many of them are queued).
        if (QFileInfo::exists(next->thumbnailPath())) {
            bool report = false;
            {
                std::lock_guard lock(m_mutex);
                --m_inFlight;
                report = !m_aborted;
            }
            // The callback runs without the lock, so it may call back into the pool.
            if (report && m_report)
                m_report(next, true);
            continue;
        }
        download(next);
    }
}

void KTThumbnailDownloader::download(const std::shared_ptr<KTThumbnailRequest> &request)
{
    const QString path = request->thumbnailPath();
    const QUrl url = request->thumbnailUrl();
    if (!KTDownloadBody::isAllowedURL(url)) {
        KTAppLogError(QStringLiteral("Refusing the thumbnail %1: https only").arg(url.toString()));
        finished(request, false);
        return;
    }
    // A weak reference, so a running transfer does not keep an abandoned pool alive.
    std::weak_ptr<KTThumbnailDownloader> weak = weak_from_this();
    m_session->session->dataTaskWithURL(url, [weak, request, path](const std::optional<QByteArray> &data,
                                                                   const std::optional<vp::HttpResponse> &response,
                                                                   const vp::Error &error) {
        auto self = weak.lock();
        if (!self)
            return;
        const QString why = KTDownloadBody::refusal(data, response, error);
        bool ok = false;
        if (!why.isEmpty())
            KTAppLogDebug(QStringLiteral("download faild %1: %2").arg(request->thumbnailUrl().toString(), why));
        else
            ok = KTDownloadBody::store(path, *data, KTDownloadBody::Existing::Keep, true);
        self->finished(request, ok);
    });
}

void KTThumbnailDownloader::finished(const std::shared_ptr<KTThumbnailRequest> &request, bool ok)
{
    bool report = false;
    {
        std::lock_guard lock(m_mutex);
        // The slot is given back even after an abort; only the report is dropped.
        --m_inFlight;
        report = !m_aborted;
    }
    if (report && m_report)
        m_report(request, ok);
    pump();
}
