// The stored-key login of the design-output and estimate steps.
#include "KTNetPrint/KTNPStoredKeyLogin.h"

#include "KTNetPrint/KTLoginApiCaller.h"
#include "KTNetPrint/KTNetPrintCertKeyStore.h"
#include "KTNetPrint/KTNetPrintMainQueue.h"
#include "KTNetPrint/KTNetPrintResponses.h"

#include "KTLog/KTLog.h"

namespace {

// Tries a login with the stored key and turns its outcome into one of three handlers. The key is
// read first; an empty one skips the request and asks for the login sheet. Otherwise the two
// callbacks here sort the answer, and the chosen handler goes through KTNetPrintOnMainQueue() with
// the weak `alive`. Handlers are captured by value, since the answers come after the starting call
// has returned.
void loginWithKey(std::weak_ptr<int> alive, KTNPStoredKeyLoginHandlers handlers, const QString &stored)
{
    KTLoginApiCaller::callLoginApiWithLoginIdPasswordCertKey(
        QString(), QString(), stored,
        [alive, handlers](const QByteArray &data, const std::optional<vp::HttpResponse> &response) {
            KTLogDebug(QStringLiteral("Start successCallLoginApi"));
            const int status = response ? response->statusCode : 0;
            // The login sheet is the default: a missing response (status 0), a 500, an empty body
            // or a refused key all keep it, and only an accepted answer replaces it.
            std::function<void()> next = handlers.needsLoginSheet;
            if (status != 200) {
                KTLogWarn(QStringLiteral("Error successCallLoginApi HttpError StatusCode = %1").arg(status));
            } else if (data.isEmpty()) {
                KTLogWarn(QStringLiteral("Error successCallLoginApi ReponseData Empty"));
            } else {
                const KTLoginApiResponse answer(data);
                if (answer.result) {
                    const QString key = answer.certKey;
                    next = [handlers, key] { handlers.loggedIn(key); };
                } else {
                    KTLogWarn(QStringLiteral("Error successCallLoginApi ResultCodeNG ErrorCode = %1").arg(answer.error_code));
                }
            }
            KTNetPrintOnMainQueue(alive, next);
            KTLogDebug(QStringLiteral("End successCallLoginApi"));
        },
        [alive, handlers](const vp::Error &, const std::optional<vp::HttpResponse> &response) {
            KTLogDebug(QStringLiteral("Start errorCallLoginApi"));
            // A 503 shows that the service was reached, so the sheet is offered; no response at
            // all, or an error alongside a 200, counts as offline.
            if (response && response->statusCode != 200) {
                KTLogWarn(QStringLiteral("Error errorCallLoginApi HttpError StatusCode = %1").arg(response->statusCode));
                KTNetPrintOnMainQueue(alive, handlers.needsLoginSheet);
            } else {
                KTLogWarn(QStringLiteral("Error errorCallLoginApi OfflineError"));
                KTNetPrintOnMainQueue(alive, handlers.offline);
            }
            KTLogDebug(QStringLiteral("End errorCallLoginApi"));
        });
}

} // namespace

void KTNPLoginWithStoredKey(std::weak_ptr<int> alive, KTNPStoredKeyLoginHandlers handlers)
{
    // The secret service answers later; the login goes on from its answer.
    KTNetPrintCertKeyStore::readLater([alive, handlers](const QString &stored) {
        if (stored.isEmpty()) {
            KTNetPrintOnMainQueue(alive, [handlers] { handlers.needsLoginSheet(); });
            return;
        }
        loginWithKey(alive, handlers, stored);
    });
}
