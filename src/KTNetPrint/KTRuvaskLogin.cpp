// The login's outcomes and their messages. The password and the key are
// never logged.
#include "KTNetPrint/KTRuvaskLogin.h"

#include "KTNetPrint/KTLoginApiCaller.h"
#include "KTNetPrint/KTNetPrintResponses.h"
#include "KTNetPrint/KTNetPrintStrings.h"

#include "KTLog/KTLog.h"

// Sends a login and turns whatever comes back into one Outcome, which is handed to the delegate.
// The two callbacks work the Outcome out with static functions, so this step needs nothing of the
// client itself. Only the finished Outcome goes through the main queue to report, together with a
// weak token of the client's life.
void KTRuvaskLogin::callLoginApiWithLoginIdPasswordCertKey(const QString &loginId, const QString &password,
                                                           const QString &certKey)
{
    std::weak_ptr<int> alive = m_alive;
    auto deliver = [this, alive](const Outcome &outcome) {
        KTNetPrintOnMainQueue(alive, [this, outcome] { report(outcome); });
    };
    KTLoginApiCaller::callLoginApiWithLoginIdPasswordCertKey(
        loginId, password, certKey,
        [deliver](const QByteArray &data, const std::optional<vp::HttpResponse> &response) {
            deliver(outcomeOfSuccess(response, data));
        },
        [deliver](const vp::Error &error, const std::optional<vp::HttpResponse> &response) {
            deliver(outcomeOfError(error, response));
        });
}

void KTRuvaskLogin::report(const Outcome &outcome)
{
    // The delegate is read at delivery, so one set or cleared while the request was under way
    // counts.
    if (!delegate)
        return;
    if (outcome.success)
        delegate->successCallLoginApiProc(outcome.certKey);
    else
        delegate->errorCallLoginApiProc(outcome.message);
}

QString KTRuvaskLogin::errorStringFromErrorCode(const QString &errorCode)
{
    if (errorCode == QLatin1String("E001") || errorCode == QLatin1String("E002") || errorCode == QLatin1String("E003"))
        return KTNetPrintText("KTLoginApiIllegalityEntered");
    if (errorCode == QLatin1String("E004"))
        return KTNetPrintText("KTLoginApiAccountLock");
    // The unlisted code stays visible in the message: "E999" is shown as "SERVER_E999".
    return KTNetPrintFormat("KTLoginApiOtherError", QStringLiteral("SERVER_") + errorCode);
}

KTRuvaskLogin::Outcome KTRuvaskLogin::outcomeOfSuccess(const std::optional<vp::HttpResponse> &response,
                                                       const QByteArray &data)
{
    // A missing response counts as status 0 and ends in the message with "HTTP_0"; the body is
    // looked at only for a 200.
    const int status = response ? response->statusCode : 0;
    if (status != 200) {
        KTLogError(QStringLiteral("Error callLoginApi_Success HttpError StatusCode = %1").arg(status));
        return {false, {}, KTNetPrintFormat("KTLoginApiOtherError", QStringLiteral("HTTP_%1").arg(status))};
    }
    if (data.isEmpty()) {
        KTLogError(QStringLiteral("Error callLoginApi_Success ReponseData Empty"));
        return {false, {}, KTNetPrintText("KTNetPrintUnknowError")};
    }
    // A body that can't be read as the expected XML leaves result false and the code null, so it
    // takes the refusal path below with a bare "SERVER_".
    const KTLoginApiResponse answer(data);
    if (answer.result)
        return {true, answer.certKey, {}};
    KTLogError(QStringLiteral("Error callLoginApi_Success ResultCodeNG ErrorCode = %1").arg(answer.error_code));
    return {false, {}, errorStringFromErrorCode(answer.error_code)};
}

KTRuvaskLogin::Outcome KTRuvaskLogin::outcomeOfError(const vp::Error &, const std::optional<vp::HttpResponse> &response)
{
    // A 500 gives "HTTP_500"; without a response, or with a 200 whose transfer still failed, the
    // offline message is used.
    if (response && response->statusCode != 200) {
        KTLogError(QStringLiteral("Error callLoginApi_Error HttpError StatusCode = %1").arg(response->statusCode));
        return {false, {}, KTNetPrintFormat("KTNetPrintApiStatusCodeError",
                                            QStringLiteral("HTTP_%1").arg(response->statusCode))};
    }
    return {false, {}, KTNetPrintText("KTOffLineErrorString")};
}
