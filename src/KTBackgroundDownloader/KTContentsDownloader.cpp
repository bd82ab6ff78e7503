#include "KTContentsDownloader.h"

#include "KTDownloadBody.h"
#include "KTLog/KTLog.h"
#include "Platform/Net/HttpSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

class ContentsSession {
public:
    std::shared_ptr<vp::HttpSession> session;
};

std::shared_ptr<KTContentsDownloader> KTContentsDownloader::initWithUrlAndPath(const QUrl &contentsUrl,
                                                                               const QString &contentsPath)
{
    std::shared_ptr<KTContentsDownloader> d(new KTContentsDownloader);
    d->m_contentsUrl = contentsUrl;
    d->m_contentsPath = contentsPath;
    return d;
}

KTContentsDownloader::~KTContentsDownloader()
{
    if (m_session && m_session->session)
        m_session->session->invalidateAndCancel();
}

void KTContentsDownloader::setDelegate(KTContentsDownloaderDelegate *delegate)
{
    std::lock_guard lock(m_mutex);
    m_delegate = delegate;
}

KTContentsDownloaderDelegate *KTContentsDownloader::delegate() const
{
    std::lock_guard lock(m_mutex);
    return m_delegate;
}

void KTContentsDownloader::startDonwloadDesign()
{
    m_cancelled = false;
    m_session = std::make_shared<ContentsSession>();
    // Designs may be larger than the default cap of a plain request.
    vp::HttpSessionConfiguration configuration;
    configuration.maximumBodySize = qint64(512) * 1024 * 1024;
    m_session->session = vp::HttpSession::create(configuration);
    auto self = shared_from_this();
    if (!KTDownloadBody::isAllowedURL(m_contentsUrl)) {
        KTAppLogError(QStringLiteral("Refusing the design %1: https only").arg(m_contentsUrl.toString()));
        m_session->session->invalidateAndCancel();
    }
    auto session = m_session->session;
    if (!QFileInfo(m_contentsPath).absoluteDir().exists()) {
        KTAppLogError(QStringLiteral("No folder for the design %1").arg(m_contentsPath));
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self] {
            if (auto *d = self->delegate())
                d->didFinishDesignDownload(false);
        }, Qt::QueuedConnection);
        return;
    }
    // Streamed to a file beside the target: memory stays bounded whatever the
    // server sends, up to the cap above.
    KTDownloadBody::fetch(
        session, m_contentsUrl, m_contentsPath, KTDownloadBody::Existing::Keep, true, {},
        [self](qint64 received, qint64 expected) {
            if (self->m_cancelled)
                return;
            if (auto *d = self->delegate())
                d->didWriteBytes(received, expected);
        },
        [self, session](bool ok) {
            session->invalidateAndCancel();
            if (auto *d = self->delegate())
                d->didFinishDesignDownload(ok && !self->m_cancelled);
        });
}

void KTContentsDownloader::cancelDownloadDesign()
{
    m_cancelled = true;
    if (m_session && m_session->session)
        m_session->session->invalidateAndCancel();
}
