#include "Classes/Network/KTDownloadUtil.h"

#include "Classes/Util/KTPanel.h"
#include "Classes/Util/KTSettingUtil.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTCommon/KTThreadManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpSession.h"

#include <QCoreApplication>
#include <QMetaObject>

double KTDownloadUtil::downloadTimeoutInterval()
{
    const double seconds = vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("KTAWSTimeout")).toDouble();
    return seconds > 0 ? seconds : 20.0;
}

QString KTDownloadUtil::downloadServerDirectoryBasePath()
{
    // The shared configuration holds the content server of this run (set at wake-up).
    const QString configured = KTCommonConfig::sharedKTCommonConfig()->contentsServerPath();
    if (!configured.isEmpty())
        return configured.endsWith(QLatin1Char('/')) ? configured : configured + QLatin1Char('/');
    const QString server = vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("KTAWSURL")).toString();
    return server + QStringLiteral("VARNO%1/").arg(KTSettingUtil::majorVersion());
}

QString KTDownloadUtil::urlString(const QString &base, const QString &pathComponent)
{
    if (base.isEmpty() || pathComponent.isEmpty())
        return base;
    QString head = base;
    while (head.endsWith(QLatin1Char('/')))
        head.chop(1);
    QString tail = pathComponent;
    while (tail.startsWith(QLatin1Char('/')))
        tail.remove(0, 1);
    return head + QLatin1Char('/') + tail;
}

bool KTDownloadUtil::isAllowedServerURL(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http")
        && vp::UserDefaults::standard().boolForKey(QString::fromLatin1(AllowsHTTPKey));
}

void KTDownloadUtil::fetchPropertyList(const QUrl &url, PlistCompletion completion)
{
    auto deliver = [completion](const QVariant &list, const vp::Error &error) {
        KTThreadManager::performOnMainThreadLater([completion, list, error] { completion(list, error); });
    };
    const vp::Error serverError(QString::fromLatin1(vp::KTErrorDomain), 4,
                                vp::localizedString(QStringLiteral("KTIBDownloadErrorMessageTextServer")));
    if (!isAllowedServerURL(url)) {
        deliver({}, serverError);
        return;
    }
    vp::HttpSessionConfiguration config;
    config.timeoutIntervalForRequest = downloadTimeoutInterval();
    config.timeoutIntervalForResource = downloadTimeoutInterval() * 3;
    // A directory list is small; anything much larger is no list of ours.
    config.maximumBodySize = 4 * 1024 * 1024;
    auto session = vp::HttpSession::create(config);
    session->dataTaskWithURL(url, [session, deliver, serverError](const std::optional<QByteArray> &data,
                                                                   const std::optional<vp::HttpResponse> &response,
                                                                   const vp::Error &error) {
        session->finishTasksAndInvalidate();
        if (!error.isNull() || !response || response->statusCode >= 400 || !data) {
            deliver({}, error.isNull() ? serverError : error);
            return;
        }
        auto parsed = vp::PropertyList::read(*data);
        if (!parsed) {
            deliver({}, serverError);
            return;
        }
        deliver(*parsed, {});
    });
}

void KTDownloadUtil::runAlertWithUnlocalizedMessage(const QString &messageKey, const QString &informativeKey)
{
    KTRunAlertPanel(vp::localizedString(messageKey), vp::localizedString(informativeKey), QStringLiteral("OK"));
}
