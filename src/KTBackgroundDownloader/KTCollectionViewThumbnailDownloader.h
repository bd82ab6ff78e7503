// The per-list thumbnail tracker of a catalogue browser (see
// KTThumbnailDownloader.h). Items are known by identity, not by value.
#pragma once

#include "KTThumbnailDownloader.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVector>

class KTCollectionViewDownloaderDelegate {
public:
    virtual ~KTCollectionViewDownloaderDelegate() = default;
    // A thumbnail that was asked for arrived or failed; the state says which.
    virtual void didFinishDownload(KTThumbnailRequest *request) = 0;
};

class KTCollectionViewThumbnailDownloader {
public:
    explicit KTCollectionViewThumbnailDownloader(const QVector<std::shared_ptr<KTThumbnailRequest>> &requests);
    ~KTCollectionViewThumbnailDownloader();
    KTCollectionViewThumbnailDownloader(const KTCollectionViewThumbnailDownloader &) = delete;
    KTCollectionViewThumbnailDownloader &operator=(const KTCollectionViewThumbnailDownloader &) = delete;

    // Registers every request (state none) and makes the pool.
    void start();
    // Marks the request requested and puts it at the head of the pool.
    void addRequestHighPriority(KTThumbnailRequest *request);
    quint64 downloadStateFromRequest(KTThumbnailRequest *request) const;
    void changeDownloadStateNone(KTThumbnailRequest *request);
    void abort();

    // Reports go to the delegate on the main thread while its guard lives.
    void setDelegate(KTCollectionViewDownloaderDelegate *delegate, QObject *guard);
    const KTThumbnailDownloader *pool() const { return m_pool.get(); }

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::shared_ptr<KTThumbnailDownloader> m_pool;
};
