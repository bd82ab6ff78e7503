#include "KTDownloader.h"

#include "KTDownloadBody.h"
#include "KTLog/KTLog.h"
#include "Platform/Net/HttpSession.h"

#include <QCoreApplication>

std::shared_ptr<KTDownloader> KTDownloader::initWithPathAndUrl(const QString &path, const QUrl &downloadUrl,
                                                               bool isExclusionSameError, bool isMainQueue)
{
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
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self] { self->report(false); }, Qt::QueuedConnection);
        return;
    }
    auto session = vp::HttpSession::create();
    // The completion holds the downloader until its report.
    auto self = shared_from_this();
    session->dataTaskWithURL(m_downloadUrl, [self, session](const std::optional<QByteArray> &data,
                                                           const std::optional<vp::HttpResponse> &response,
                                                           const vp::Error &error) {
        session->invalidateAndCancel();
        QString why = KTDownloadBody::refusal(data, response, error);
        if (why.isEmpty() && self->m_validator && !self->m_validator(*data))
            why = QStringLiteral("the body is not what was asked for");
        bool ok = false;
        if (!why.isEmpty())
            KTAppLogError(QStringLiteral("Download of %1 failed: %2").arg(self->m_downloadUrl.toString(), why));
        else
            ok = KTDownloadBody::store(self->m_path, *data,
                                       self->m_isOverride ? KTDownloadBody::Existing::Replace
                                                          : KTDownloadBody::Existing::Keep,
                                       self->m_isExclusionSameError);
        if (self->m_isMainQueue)
            QMetaObject::invokeMethod(QCoreApplication::instance(), [self, ok] { self->report(ok); },
                                      Qt::QueuedConnection);
        else
            self->report(ok);
    });
}

void KTDownloader::report(bool ok)
{
    if (m_hasDelegate && m_guard && m_delegate)
        m_delegate->didFinishDownloadProc(ok);
}
