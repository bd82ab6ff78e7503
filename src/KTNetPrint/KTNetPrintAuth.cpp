// The authentication call and its outcomes. The key and the application
// identifier are never logged.
#include "KTNetPrint/KTNetPrintAuth.h"

#include "KTNetPrint/KTNetPrintCommonUtil.h"
#include "KTNetPrint/KTNetPrintConfig.h"
#include "KTNetPrint/KTNetPrintPost.h"
#include "KTNetPrint/KTNetPrintResponses.h"
#include "KTNetPrint/KTNetPrintStrings.h"

#include "KTLog/KTLog.h"

// An authentication request runs from KTNetPrintAuth to the API caller, which checks the address,
// builds the multipart body and posts it. Either callback turns the raw answer into an Outcome
// through a static function, and the shared deliver step carries that to the main queue, where the
// delegate hears success or an error text. The Outcome functions use no object state, so they can
// run off the main thread and be called on their own.
QByteArray KTNetPrintAuthApiCaller::createBodyDataWithCertkeyAppIdVersionBoundary(const QString &certKey,
                                                                                  const QString &appId,
                                                                                  const QString &version,
                                                                                  const QByteArray &boundary)
{
    using U = KTNetPrintCommonUtil;
    // The closing line has to come last, since it ends the multipart body and a part placed after
    // it would be ignored.
    return U::createBodyDataWithStringValueParameterNameBoundary(certKey, QStringLiteral("certkey"), boundary)
        + U::createBodyDataWithStringValueParameterNameBoundary(appId, QStringLiteral("appid"), boundary)
        + U::createBodyDataWithStringValueParameterNameBoundary(version, QStringLiteral("ver"), boundary)
        + U::closingLine(boundary);
}

void KTNetPrintAuthApiCaller::callNetPrintAuthApiWithCertkeyAppIdVersionIsNetPrint(
    const QString &certKey, const QString &appId, const QString &version, bool isNetPrint,
    SuccessCallBack success, ErrorCallBack error)
{
    const QUrl url = KTNetPrintConfig::authURL(isNetPrint);
    // Without a configured service nothing is sent.
    if (!KTNetPrintConfig::isServiceConfigured() || !KTNetPrintConfig::isAllowedServiceURL(url, isNetPrint)) {
        // The error callback runs before this function returns. With no response attached,
        // outcomeOfError turns it into the offline message.
        error(vp::urlError(vp::URLErrorUnsupportedURL, url), std::nullopt);
        return;
    }
    // The same boundary must go into the header and the body, or the server cannot split the
    // parts.
    const QByteArray &boundary = KTNetPrintCommonUtil::boundary();
    vp::HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.headers.append({QByteArrayLiteral("Content-Type"), KTNetPrintCommonUtil::multipartContentType(boundary)});
    request.body = createBodyDataWithCertkeyAppIdVersionBoundary(certKey, appId, version, boundary);
    KTNetPrintPost(request, std::move(success), std::move(error));
}

void KTNetPrintAuth::callApiWithCertkeyAppidVersionIsNetPrint(const QString &certKey, const QString &appId,
                                                              const QString &version, bool isNetPrint)
{
    // Held weakly, so a pending request does not prolong the token's life. The raw this pointer is
    // captured beside it and is used only inside the main-queue block, which is given the token.
    std::weak_ptr<int> alive = m_alive;
    auto deliver = [this, alive](const Outcome &outcome) {
        KTNetPrintOnMainQueue(alive, [this, outcome] {
            // The delegate is read on delivery, not when the request starts, so clearing it in
            // between silences the answer.
            if (!delegate)
                return;
            if (outcome.success)
                delegate->successCallNetPrintAuthApi(outcome.dataUrl);
            else
                delegate->errorCallNetPrintAuthApi(outcome.message);
        });
    };
    KTNetPrintAuthApiCaller::callNetPrintAuthApiWithCertkeyAppIdVersionIsNetPrint(
        certKey, appId, version, isNetPrint,
        [deliver, isNetPrint](const QByteArray &data, const std::optional<vp::HttpResponse> &response) {
            deliver(outcomeOfSuccess(response, data, isNetPrint));
        },
        [deliver](const vp::Error &error, const std::optional<vp::HttpResponse> &response) {
            deliver(outcomeOfError(error, response));
        });
}

// The checks run from the outside in: HTTP status, empty body, the service's own result, then the
// upload address. The first that fails picks the message, and the body is parsed only once the
// first two have passed.
KTNetPrintAuth::Outcome KTNetPrintAuth::outcomeOfSuccess(const std::optional<vp::HttpResponse> &response,
                                                         const QByteArray &data, bool isNetPrint)
{
    // A missing response becomes status 0 and is reported as HTTP_0.
    const int status = response ? response->statusCode : 0;
    if (status != 200) {
        KTLogError(QStringLiteral("Error callNetPrintAuth_Success HttpError Code = %1").arg(status));
        return {false, {}, KTNetPrintFormat("KTAuthApiError", QStringLiteral("HTTP_%1").arg(status))};
    }
    if (data.isEmpty()) {
        KTLogError(QStringLiteral("Error callNetPrintAuth_Success ResponseData Empty"));
        return {false, {}, KTNetPrintText("KTAuthApiOfflineError")};
    }
    const KTNetPrintAuthApiResponse answer(data);
    if (!answer.result) {
        KTLogError(QStringLiteral("Error callNetPrintAuth_Success ResultNG Code = %1").arg(answer.errorCode));
        // The prefix tells a refusal by the service from an HTTP failure: an error code of E003 is
        // shown as SERVER_E003, a 500 status as HTTP_500.
        return {false, {}, KTNetPrintFormat("KTAuthApiError", QStringLiteral("SERVER_") + answer.errorCode)};
    }
    // The key goes with every upload: only to https on the service's host.
    if (!answer.dataUrl.isNull()
        && !KTNetPrintConfig::isAllowedServiceURL(QUrl(answer.dataUrl, QUrl::StrictMode), isNetPrint)) {
        // The log records that the address was refused but leaves the address out.
        KTLogError(QStringLiteral("Error callNetPrintAuth_Success upload address refused"));
        return {false, {}, KTNetPrintFormat("KTAuthApiError", QStringLiteral("SERVER_DATAURL"))};
    }
    // An answer that names no address skips the address check and still succeeds, so the delegate
    // must expect a null dataUrl. The test is for null, not empty: an empty but non-null address
    // is checked like any other.
    return {true, answer.dataUrl, {}};
}

KTNetPrintAuth::Outcome KTNetPrintAuth::outcomeOfError(const vp::Error &error,
                                                       const std::optional<vp::HttpResponse> &response)
{
    // A status other than 200 is more telling than the transport error, so it wins: an error with
    // a 404 reads HTTP_404. An error with no response, or after a 200, is logged in detail but
    // shown as the offline message.
    if (response && response->statusCode != 200) {
        KTLogError(QStringLiteral("Error callNetPrintAuth_Error HttpStatus Code = %1").arg(response->statusCode));
        return {false, {}, KTNetPrintFormat("KTAuthApiError", QStringLiteral("HTTP_%1").arg(response->statusCode))};
    }
    KTLogError(QStringLiteral("Error callNetPrintAuth_Error errorCode = %1 localizedDescription = %2")
                   .arg(error.code())
                   .arg(error.localizedDescription()));
    return {false, {}, KTNetPrintText("KTAuthApiOfflineError")};
}
