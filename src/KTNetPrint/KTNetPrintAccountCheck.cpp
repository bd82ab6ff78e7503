// The stored key's check through the login call.
#include "KTNetPrint/KTNetPrintAccountCheck.h"

#include "KTNetPrint/KTLoginApiCaller.h"
#include "KTNetPrint/KTNetPrintConfig.h"
#include "KTNetPrint/KTNetPrintResponses.h"

// Asks the login call whose key this is and folds each way the call can end into a single
// KTNetPrintAccountState for done. The login ID and password are passed as null strings, so the
// key alone identifies the account.
void KTNetPrintCheckAccount(const QString &certKey, std::function<void(KTNetPrintAccountState)> done)
{
    if (!KTNetPrintConfig::isServiceConfigured()) {
        // Here done runs before this function returns, on the caller's own thread; the empty
        // braces keep the default kind, Unreachable.
        done({});
        return;
    }
    KTLoginApiCaller::callLoginApiWithLoginIdPasswordCertKey(
        QString(), QString(), certKey,
        [done](const QByteArray &data, const std::optional<vp::HttpResponse> &response) {
            KTNetPrintAccountState state;
            // The body is parsed only after a 200 with content; a missing response counts as a
            // failure here.
            if (!response || response->statusCode != 200 || data.isEmpty()) {
                state.kind = KTNetPrintAccountState::Failed;
            } else {
                const KTLoginApiResponse answer(data);
                if (answer.result) {
                    state = {KTNetPrintAccountState::LoggedIn, answer.email, answer.l_name, answer.f_name};
                } else {
                    // Only E003 condemns the key itself; other refusals must not make a valid key
                    // look expired.
                    state.kind = answer.error_code == QLatin1String("E003") ? KTNetPrintAccountState::Rejected
                                                                           : KTNetPrintAccountState::Failed;
                }
            }
            done(state);
        },
        [done](const vp::Error &, const std::optional<vp::HttpResponse> &response) {
            KTNetPrintAccountState state;
            // A status other than 200 proves that a server answered: an error with a 503 gives
            // Failed, while one with no response, or with a 200, gives Unreachable.
            state.kind = response && response->statusCode != 200 ? KTNetPrintAccountState::Failed
                                                                 : KTNetPrintAccountState::Unreachable;
            done(state);
        });
}
