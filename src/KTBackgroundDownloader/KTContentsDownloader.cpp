#include "KTContentsDownloader.h"

#include "KTDownloadBody.h"
#include "KTLog/KTLog.h"
#include "Platform/Net/HttpSession.h"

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
    session->dataTaskWithURL(
        m_contentsUrl,
        [self](qint64 received, qint64 expected) {
            if (self->m_cancelled)
                return;
            if (auto *d = self->delegate())
                d->didWriteBytes(received, expected);
        },
        [self, session](const std::optional<QByteArray> &data, const std::optional<vp::HttpResponse> &response,
                        const vp::Error &error) {
            session->invalidateAndCancel();
            bool ok = false;
            if (!self->m_cancelled) {
                const QString why = KTDownloadBody::refusal(data, response, error);
                if (!why.isEmpty())
                    KTAppLogError(QStringLiteral("Design download of %1 failed: %2").arg(self->m_contentsUrl.toString(), why));
                else if (!QFileInfo(self->m_contentsPath).absoluteDir().exists())
                    KTAppLogError(QStringLiteral("No folder for the design %1").arg(self->m_contentsPath));
                else
                    ok = KTDownloadBody::store(self->m_contentsPath, *data, KTDownloadBody::Existing::Keep, true);
            }
            if (auto *d = self->delegate())
                d->didFinishDesignDownload(ok);
        });
}

void KTContentsDownloader::cancelDownloadDesign()
{
    m_cancelled = true;
    if (m_session && m_session->session)
        m_session->session->invalidateAndCancel();
}
