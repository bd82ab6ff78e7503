/*
 * Fetches one file into one path and tells a delegate once whether that worked. A caller makes a
 * downloader, sets the delegate and any limits, then calls startDownload, which refuses a
 * forbidden address itself and leaves transfer, checks and storage to KTDownloadBody::fetch. Both
 * outcomes end in report, and the pending callback keeps the object alive until then.
 */
#include "KTDownloader.h"

#include "KTDownloadBody.h"
#include "KTLog/KTLog.h"
#include "Platform/Net/HttpSession.h"

#include <QCoreApplication>

std::shared_ptr<KTDownloader> KTDownloader::initWithPathAndUrl(const QString &path, const QUrl &downloadUrl,
                                                               bool isExclusionSameError, bool isMainQueue)
{
    // The constructor is private, so make_shared cannot be used; shared ownership is required
    // because startDownload calls shared_from_this.
    std::shared_ptr<KTDownloader> d(new KTDownloader);
    d->m_path = path;
    d->m_downloadUrl = downloadUrl;
    d->m_isExclusionSameError = isExclusionSameError;
    d->m_isMainQueue = isMainQueue;
    return d;
}

void KTDownloader::setDelegate(KTDownloaderDelegate *delegate, QObject *guard)
{
    m_delegate = delegate;
    m_guard = guard;
    m_hasDelegate = delegate != nullptr;
}

void KTDownloader::startDownload(bool isOverride)
{
    m_isOverride = isOverride;
    if (!KTDownloadBody::isAllowedURL(m_downloadUrl)) {
        KTAppLogError(QStringLiteral("Refusing to download %1: the content server is spoken to over https only")
                          .arg(m_downloadUrl.toString()));
        auto self = shared_from_this();
        // Queued, so the delegate is not called from inside startDownload; this refusal goes to
        // the main thread whatever m_isMainQueue says.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self] { self->report(false); }, Qt::QueuedConnection);
        return;
    }
    vp::HttpSessionConfiguration configuration;
    // Zero or less leaves the session's own limit in force.
    if (m_maximumBodySize > 0)
        configuration.maximumBodySize = m_maximumBodySize;
    auto session = vp::HttpSession::create(configuration);
    // The completion holds the downloader until its report.
    auto self = shared_from_this();
    KTDownloadBody::fetch(session, m_downloadUrl, m_path,
                          m_isOverride ? KTDownloadBody::Existing::Replace : KTDownloadBody::Existing::Keep,
                          m_isExclusionSameError, m_validator, {}, [self, session](bool ok) {
                              // The session serves this one transfer, so it is closed as soon as
                              // the result is known.
                              session->finishTasksAndInvalidate();
                              if (self->m_isMainQueue)
                                  QMetaObject::invokeMethod(QCoreApplication::instance(), [self, ok] { self->report(ok); },
                                                            Qt::QueuedConnection);
                              else
                                  self->report(ok);
                          });
}

void KTDownloader::report(bool ok)
{
    // The QPointer turns null when the guard is destroyed, which keeps a dead delegate from being
    // called.
    if (m_hasDelegate && m_guard && m_delegate)
        m_delegate->didFinishDownloadProc(ok);
}
