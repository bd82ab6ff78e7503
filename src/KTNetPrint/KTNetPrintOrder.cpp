// The streamed order upload and its outcomes.
#include "KTNetPrint/KTNetPrintOrder.h"

#include "KTNetPrint/KTNetPrintCommonUtil.h"
#include "KTNetPrint/KTNetPrintConfig.h"
#include "KTNetPrint/KTNetPrintResponses.h"
#include "KTNetPrint/KTNetPrintStrings.h"

#include "KTLog/KTLog.h"

#include <QFileInfo>

bool KTNetPrintOrderApiCaller::isAbort() const
{
    return m_abort.load();
}

void KTNetPrintOrderApiCaller::callNetPrintApiWithImagePathsServerPath(const QString &path, const QString &serverPath,
                                                                       bool isNetPrint)
{
    streamPath = path;
    const QUrl url(serverPath, QUrl::StrictMode);
    auto self = shared_from_this();
    auto answered = std::make_shared<QByteArray>();
    auto complete = [self](const std::optional<QByteArray> &data, const std::optional<vp::HttpResponse> &response,
                           const vp::Error &error) {
        {
            std::lock_guard lock(self->m_mutex);
            if (self->m_session)
                self->m_session->invalidateAndCancel();
        }
        auto target = self->delegate.lock();
        if (!target)
            return;
        if (error.isNull() && response)
            target->successCallNetPrintApiData(response, data.value_or(QByteArray()));
        else
            target->errorCallNetPritnApiNSError(response, error);
    };
    if (!KTNetPrintConfig::isAllowedServiceURL(url, isNetPrint)) {
        complete(std::nullopt, std::nullopt, vp::urlError(vp::URLErrorUnsupportedURL, url));
        return;
    }
    vp::HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.headers.append({QByteArrayLiteral("Content-Type"), KTNetPrintCommonUtil::multipartContentType(KTNetPrintCommonUtil::boundary())});
    request.headers.append({QByteArrayLiteral("Content-Length"), QByteArray::number(QFileInfo(path).size())});
    std::shared_ptr<vp::HttpSession> session;
    {
        std::lock_guard lock(m_mutex);
        m_session = vp::HttpSession::create(KTNetPrintConfig::uploadConfiguration());
        session = m_session;
    }
    if (isAbort())
        return;
    session->uploadTaskWithRequest(
        request, path,
        [self](qint64 sent, qint64 total, qint64 expected) {
            if (auto target = self->delegate.lock())
                target->didSendBodyDataTotalBytesSentTotalBytesExpectedToSend(sent, total, expected);
        },
        complete);
}

void KTNetPrintOrderApiCaller::abortSession()
{
    m_abort = true;
    std::lock_guard lock(m_mutex);
    if (m_session)
        m_session->invalidateAndCancel();
}

// Hears the caller on the network thread and reports on the main thread
// while its order lives.
class KTNetPrintOrder::Relay : public KTNetPrintOrderApiCallerDelegate {
public:
    Relay(KTNetPrintOrder *owner, std::weak_ptr<int> alive) : m_alive(std::move(alive)), m_owner(owner) {}

    void successCallNetPrintApiData(const std::optional<vp::HttpResponse> &response, const QByteArray &data) override
    {
        deliver(outcomeOfSuccess(response, data));
    }
    void errorCallNetPritnApiNSError(const std::optional<vp::HttpResponse> &response, const vp::Error &error) override
    {
        deliver(outcomeOfError(response, error));
    }
    void didSendBodyDataTotalBytesSentTotalBytesExpectedToSend(qint64 bytesSent, qint64, qint64) override
    {
        KTNetPrintOrder *owner = m_owner;
        KTNetPrintOnMainQueue(m_alive, [owner, bytesSent] {
            if (owner->delegate)
                owner->delegate->didSendBodyDataWith(bytesSent);
        });
    }

private:
    void deliver(const Outcome &outcome)
    {
        KTNetPrintOrder *owner = m_owner;
        KTNetPrintOnMainQueue(m_alive, [owner, outcome] {
            if (!owner->delegate)
                return;
            if (outcome.success)
                owner->delegate->successCallNetPrintOrderApi(outcome.orderUrl);
            else
                owner->delegate->errorCallNetPrintOrderApi(outcome.message);
        });
    }
    const std::weak_ptr<int> m_alive; // the order's token, read on the network thread
    KTNetPrintOrder *m_owner;
};

KTNetPrintOrder::KTNetPrintOrder() : m_relay(std::make_shared<Relay>(this, m_alive)) {}

KTNetPrintOrder::~KTNetPrintOrder()
{
    m_alive.reset(); // reports still queued are dropped
    if (m_apiCaller)
        m_apiCaller->abortSession();
}

void KTNetPrintOrder::callApiWithStreamPathServerPath(const QString &streamPath, const QString &serverPath,
                                                      bool isNetPrint)
{
    m_apiCaller = std::make_shared<KTNetPrintOrderApiCaller>();
    m_apiCaller->delegate = m_relay;
    m_apiCaller->callNetPrintApiWithImagePathsServerPath(streamPath, serverPath, isNetPrint);
}

void KTNetPrintOrder::cancelCallApi()
{
    if (m_apiCaller)
        m_apiCaller->abortSession();
}

KTNetPrintOrder::Outcome KTNetPrintOrder::outcomeOfSuccess(const std::optional<vp::HttpResponse> &response,
                                                           const QByteArray &data)
{
    const int status = response ? response->statusCode : 0;
    if (status != 200) {
        KTLogError(QStringLiteral("Error callNetPrintOrderApi_Success HttpError StatusCode = %1").arg(status));
        return {false, {}, KTNetPrintFormat("KTOrderApiSendDataError", QStringLiteral("HTTP_%1").arg(status))};
    }
    // An empty answer reads as a refusal without an error code.
    const KTNetPrintOrderApiResponse answer(data);
    if (answer.result)
        return {true, answer.orderUrl, {}};
    KTLogError(QStringLiteral("Error callNetPrintOrderApi_Success ResultCodeNG ErrorCode = %1").arg(answer.errorCode));
    return {false, {}, KTNetPrintFormat("KTOrderApiSendDataError", QStringLiteral("SERVER_") + answer.errorCode)};
}

KTNetPrintOrder::Outcome KTNetPrintOrder::outcomeOfError(const std::optional<vp::HttpResponse> &response,
                                                         const vp::Error &error)
{
    if (!response && error.isNull()) {
        KTLogError(QStringLiteral("Error callNetPrintOrderApi_Error error:nil response:nil"));
        return {false, {}, KTNetPrintText("KTNetPrintApiOffLineError")};
    }
    if (response && response->statusCode != 200) {
        KTLogError(QStringLiteral("Error callNetPrintOrderApi_Error HttpError StatusCode = %1").arg(response->statusCode));
        return {false, {}, KTNetPrintFormat("KTNetPrintApiStatusCodeError",
                                            QStringLiteral("HTTP_%1").arg(response->statusCode))};
    }
    KTLogError(QStringLiteral("Error callNetPrintOrderApi_Error errorCode = %1 localizedDescription = %2")
                   .arg(error.code())
                   .arg(error.localizedDescription()));
    return {false, {}, KTNetPrintText("KTNetPrintApiOffLineError")};
}
