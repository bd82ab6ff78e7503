// The content-download messages.
#include "Classes/Common/KTDownloadAlerts.h"

#include "Classes/Network/KTDownloadUtil.h"
#include "Classes/Util/KTPanel.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Net/Reachability.h"

#include <optional>

void KTDownloadAlerts::runAlertWithUnlocalizedMessage(const QString &messageKey, const QString &informativeKey)
{
    KTRunAlertPanel(vp::localizedString(messageKey), vp::localizedString(informativeKey), QStringLiteral("OK"));
}

void KTDownloadAlerts::runAlertWithDownloadRelatedError(const vp::Error &error)
{
    // "Reachable": any answer of the internet probe but not reachable.
    const auto probe = vp::Reachability::forInternetConnection();
    const std::optional<quint32> flags = probe ? probe->flags() : std::nullopt;
    // Only flags that were read and lack the reachable bit count as offline: flags of 0 give
    // false, while no probe or no flags gives true.
    const bool reachable = !flags || (*flags & vp::ReachabilityReachable);
    const auto [message, informative] = KTDownloadUtil::alertTextsForDownloadRelatedError(error, reachable);
    KTRunAlertPanel(message, informative, QStringLiteral("OK"));
}

void KTDownloadAlerts::isAWSServiceAvailable(std::function<void(bool)> completion)
{
    KTDownloadUtil::isAWSServiceAvailableWithoutAlert(
        [completion](bool available, const QString &end, const vp::Error &error) {
            // An error takes precedence over the availability answer, so at most one message is
            // shown.
            if (!error.isNull())
                runAlertWithDownloadRelatedError(error);
            else if (!available)
                runAlertWithUnlocalizedMessage(end, QString());
            // Runs on all three paths, after any message has been requested. It is called without
            // a test for empty, so callers must pass a real function.
            completion(available);
        });
}
