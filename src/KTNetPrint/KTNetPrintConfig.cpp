// The print service's addresses and time-outs from the user defaults.
#include "KTNetPrint/KTNetPrintConfig.h"

#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpSession.h"

#include <mutex>

namespace {

void registerPlaceholders()
{
    static std::once_flag once;
    std::call_once(once, [] {
        vp::UserDefaults::standard().registerDefaults({
            {QString::fromLatin1(KTNetPrintConfig::APIDomainKey), QStringLiteral("https://netprint.invalid/api")},
            {QString::fromLatin1(KTNetPrintConfig::AuthApiKey), QStringLiteral("auth")},
            {QString::fromLatin1(KTNetPrintConfig::ConvenienceAPIDomainKey),
             QStringLiteral("https://conveniprint.invalid/api")},
            {QString::fromLatin1(KTNetPrintConfig::ConvenienceAuthApiKey), QStringLiteral("auth")},
            {QString::fromLatin1(KTNetPrintConfig::LoginCheckApiKey), QStringLiteral("login")},
            {QString::fromLatin1(KTNetPrintConfig::CreateNewAccountPageKey),
             QStringLiteral("https://netprint.invalid/account/new")},
            {QString::fromLatin1(KTNetPrintConfig::PaperSelectPageKey), QStringLiteral("https://netprint.invalid/paper")},
            {QString::fromLatin1(KTNetPrintConfig::PaperSelectDarkImageBaseKey),
             QStringLiteral("https://netprint.invalid/cont/PaperSelect/")},
            {QString::fromLatin1(KTNetPrintConfig::RequestTimeoutKey), 30.0},
            {QString::fromLatin1(KTNetPrintConfig::UploadTimeoutKey), 1800.0},
        });
    });
}

double seconds(const char *key, double fallback)
{
    registerPlaceholders();
    const double value = vp::UserDefaults::standard().doubleForKey(QString::fromLatin1(key));
    return value > 0 ? value : fallback;
}

} // namespace

QString KTNetPrintConfig::stringValue(const char *key)
{
    registerPlaceholders();
    return vp::UserDefaults::standard().stringForKey(QString::fromLatin1(key));
}

QUrl KTNetPrintConfig::joinedURL(const QString &base, const QString &path)
{
    QString joined = base;
    while (joined.endsWith(QLatin1Char('/')))
        joined.chop(1);
    QString tail = path;
    while (tail.startsWith(QLatin1Char('/')))
        tail.remove(0, 1);
    return QUrl(joined + QLatin1Char('/') + tail, QUrl::StrictMode);
}

QUrl KTNetPrintConfig::loginURL()
{
    return joinedURL(stringValue(APIDomainKey), stringValue(LoginCheckApiKey));
}

QUrl KTNetPrintConfig::authURL(bool isNetPrint)
{
    return isNetPrint ? joinedURL(stringValue(APIDomainKey), stringValue(AuthApiKey))
                      : joinedURL(stringValue(ConvenienceAPIDomainKey), stringValue(ConvenienceAuthApiKey));
}

QUrl KTNetPrintConfig::createNewAccountPage()
{
    return QUrl(stringValue(CreateNewAccountPageKey), QUrl::StrictMode);
}

bool KTNetPrintConfig::isServiceConfigured()
{
    const QUrl base(stringValue(APIDomainKey), QUrl::StrictMode);
    return base.isValid() && base.scheme() == QLatin1String("https") && !base.host().isEmpty()
        && !vp::isPlaceholderHost(base.host());
}

bool KTNetPrintConfig::isAllowedServiceURL(const QUrl &url, bool isNetPrint)
{
    const QUrl base(stringValue(isNetPrint ? APIDomainKey : ConvenienceAPIDomainKey), QUrl::StrictMode);
    return url.isValid() && base.isValid() && url.scheme() == QLatin1String("https")
        && base.scheme() == QLatin1String("https") && !url.host().isEmpty()
        && url.host().compare(base.host(), Qt::CaseInsensitive) == 0 && url.port(443) == base.port(443)
        && url.userInfo().isEmpty();
}

vp::HttpSessionConfiguration KTNetPrintConfig::callConfiguration()
{
    vp::HttpSessionConfiguration config;
    config.timeoutIntervalForRequest = seconds(RequestTimeoutKey, 30.0);
    config.timeoutIntervalForResource = std::max(config.timeoutIntervalForRequest, 120.0);
    config.maximumBodySize = qint64(1) * 1024 * 1024;
    return config;
}

vp::HttpSessionConfiguration KTNetPrintConfig::uploadConfiguration()
{
    vp::HttpSessionConfiguration config = callConfiguration();
    config.timeoutIntervalForResource = seconds(UploadTimeoutKey, 1800.0);
    return config;
}
