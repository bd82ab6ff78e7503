// The thumbnail pool and its per-list tracker.
//
// The tracker knows every thumbnail of one catalogue list and the download
// state of each; the pool fetches the ones asked for, newest request first,
// with at most kMaxTransfers in flight (the check and the increment are one
// step under the queue lock), into the thumbnail cache. Reports reach the
// tracker's delegate on the main thread, one per request asked for; a
// tracker that is gone, or aborted, reports nothing.
#pragma once

#include <QString>
#include <QUrl>

#include <deque>
#include <memory>
#include <mutex>

class KTThumbnailRequest {
public:
    virtual ~KTThumbnailRequest() = default;
    // Cache file where the thumbnail is stored.
    virtual QString thumbnailPath() const = 0;
    virtual QUrl thumbnailUrl() const = 0;
};

enum KTThumbnailDownloadState : quint64 {
    KTThumbnailDownloadStateNone = 0,
    KTThumbnailDownloadStateRequested = 1,
    KTThumbnailDownloadStateDownloaded = 2,
    KTThumbnailDownloadStateFailed = 3,
    KTThumbnailDownloadStateUnknown = ~quint64(0),
};

class KTThumbnailDownloader : public std::enable_shared_from_this<KTThumbnailDownloader> {
public:
    static constexpr int kMaxTransfers = 5;
    using Report = std::function<void(const std::shared_ptr<KTThumbnailRequest> &request, bool ok)>;

    static std::shared_ptr<KTThumbnailDownloader> create(Report report);
    ~KTThumbnailDownloader();

    // Puts the request at the head of the queue (once: a request already
    // waiting moves to the head) and starts transfers while slots are free.
    void addRequestHighPriority(const std::shared_ptr<KTThumbnailRequest> &request);
    // No further transfers start; those in flight end without a report.
    void abort();
    bool isDownloading() const;
    int inFlight() const;
    // The most transfers that were in flight at once.
    int peakInFlight() const;

private:
    explicit KTThumbnailDownloader(Report report);
    void pump();
    void download(const std::shared_ptr<KTThumbnailRequest> &request);
    void finished(const std::shared_ptr<KTThumbnailRequest> &request, bool ok);

    Report m_report;
    mutable std::mutex m_mutex; // guards the queue and the counts
    std::deque<std::shared_ptr<KTThumbnailRequest>> m_highPriorityRequests;
    int m_inFlight = 0;
    int m_peak = 0;
    bool m_aborted = false;
    std::shared_ptr<class HttpSessionHolder> m_session;
};
