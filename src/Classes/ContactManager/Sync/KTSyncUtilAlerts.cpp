// The sync helpers' alerts (see KTSyncUtilAlerts.h).
#include "KTSyncUtilAlerts.h"

#include "KTCommon/KTAlert.h"
#include "Platform/Foundation/Bundle.h"

// Builds the two warnings for work stopped by the Japanese calendar, one for a sync and one for
// loading a vCard. Both only create the box; the caller owns it and must run it.
std::unique_ptr<QMessageBox> KTSyncUtilAlerts::createSyncInterruptedByJapaneseCalendarAlert()
{
    return KTAlert::createAlertInformationTextStyleButtonTitleIcon(
        vp::localizedString(QStringLiteral("sync is interrupted by japanese calendar message text")),
        vp::localizedString(QStringLiteral("sync is interrupted by japanese calendar information text")),
        KTAlertStyleWarning, vp::localizedString(QStringLiteral("OK")), {});
}

// The localized text marks the file name's place with "%@", which QString::arg() does not
// recognize, so it is replaced as literal text.
std::unique_ptr<QMessageBox> KTSyncUtilAlerts::createLoadvCardInterruptedByJapaneseCalendarAlertWithFileName(
    const QString &fileName)
{
    QString format = vp::localizedString(QStringLiteral("can't access vCard"));
    return KTAlert::createAlertInformationTextStyleButtonTitleIcon(
        format.replace(QStringLiteral("%@"), fileName),
        vp::localizedString(QStringLiteral("can't load vCard by Japanese Calendar information text")),
        KTAlertStyleCritical, vp::localizedString(QStringLiteral("OK")), {});
}
