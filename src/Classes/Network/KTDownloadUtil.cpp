/*
 * Finds the content server's base address, fetches its property lists and words the texts that
 * downloads show. A fetch starts as plain text: the base and a file name are joined,
 * percent-encoded into a URL, tested against the scheme rule, requested in a session of its own,
 * inflated when gzipped and parsed. Each outcome reaches the caller through one main-thread
 * delivery step. The functions are static and keep no state of their own; settings are read anew
 * from the configuration, the bundle and the user defaults at each call.
 */
#include "Classes/Network/KTDownloadUtil.h"

#include "Classes/Network/KTArchive.h"
#include "Classes/Util/KTSettingUtil.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTCommon/KTThreadManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/ErrorTexts.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Net/HttpSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>

#include <cmath>
#include <iterator>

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
    // No "/" is put between the two parts, so the information value has to bring its own: one
    // ending in "data/" with major version 3 gives "data/VARNO3/". Without the value the result is
    // a bare "VARNO3/", which has no host and so fails isAllowedServerURL.
    const QString server = vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("KTAWSURL")).toString();
    return server + QStringLiteral("VARNO%1/").arg(KTSettingUtil::majorVersion());
}

QString KTDownloadUtil::urlString(const QString &base, const QString &pathComponent)
{
    if (base.isEmpty() || pathComponent.isEmpty())
        return base;
    // Every slash at the seam is dropped before one is put back, so "a//" and "/b" give "a/b".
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
    // QUrl keeps the scheme in lower case, so the exact comparison also accepts an address typed
    // as "HTTPS".
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http")
        && vp::UserDefaults::standard().boolForKey(QString::fromLatin1(AllowsHTTPKey));
}

bool KTDownloadUtil::isContentServerConfigured()
{
    const QUrl base(downloadServerDirectoryBasePath());
    return isAllowedServerURL(base) && !vp::isPlaceholderURL(base);
}

// The text must not be encoded yet: "%" is encoded as well, so "%20" would turn into "%2520". NFC
// makes a letter plus combining mark and the single composed letter ask for the same server path.
QUrl KTDownloadUtil::urlFromUnescapedString(const QString &text)
{
    // What a fragment may hold stays as it is: letters, digits and
    // "-._~!$&'()*+,;=:@/?"; the rest (blanks, "%", "#", non-ASCII) is encoded.
    const QByteArray encoded = QUrl::toPercentEncoding(text.normalized(QString::NormalizationForm_C),
                                                       QByteArrayLiteral("!$&'()*+,;=:@/?"));
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

void KTDownloadUtil::isAWSServiceAvailableWithoutAlert(ServiceCompletion completion)
{
    const QUrl url = urlFromUnescapedString(urlString(downloadServerDirectoryBasePath(), QString::fromLatin1(EndOfServiceListName)));
    fetchPropertyList(url, [completion](const QVariant &list, const vp::Error &error) {
        if (!error.isNull()) {
            completion(false, {}, error);
            return;
        }
        // An array or a plain string is a valid property list too, but toMap would turn it into an
        // empty map, and the missing "eosl" would then read as an available service.
        if (list.typeId() != QMetaType::QVariantMap) {
            completion(false, {}, vp::Error(QString::fromLatin1(vp::KTErrorDomain), 4,
                                            vp::localizedString(QStringLiteral("KTIBDownloadErrorMessageTextServer"))));
            return;
        }
        const QString end = list.toMap().value(QStringLiteral("eosl")).toString();
        completion(end.isEmpty(), end, {});
    });
}

void KTDownloadUtil::fetchPropertyList(const QUrl &url, PlistCompletion completion)
{
    // Refusals made before any request also go through here, so the completion has one route to
    // the main thread whatever the outcome.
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
    // With the default of 20 seconds the two limits are 20 and 60 seconds.
    config.timeoutIntervalForRequest = downloadTimeoutInterval();
    config.timeoutIntervalForResource = downloadTimeoutInterval() * 3;
    // A directory list is small; anything much larger is no list of ours.
    config.maximumBodySize = 4 * 1024 * 1024;
    auto session = vp::HttpSession::create(config);
    // The handler holds its own copy of session because the local pointer is gone as soon as this
    // function returns, long before the reply.
    session->dataTaskWithURL(url, [session, deliver, serverError](const std::optional<QByteArray> &data,
                                                                   const std::optional<vp::HttpResponse> &response,
                                                                   const vp::Error &error) {
        session->finishTasksAndInvalidate();
        vp::Error failure = error;
        // The order matters: response and data are tested before the status code is read, and
        // isSuccessfulCommunication gets a failure that is still null and fills it for a status of
        // 400 or more. If failure stays null here, there was no answer or no data, and serverError
        // stands in.
        if (!failure.isNull() || !response || !data
            || !isSuccessfulCommunication(response->statusCode, &failure)) {
            deliver({}, failure.isNull() ? serverError : failure);
            return;
        }
        std::optional<QByteArray> body = *data;
        // A body without the gzip mark goes to the parser unchanged. The inflated size has its own
        // limit, since a small compressed reply can grow to many times its length.
        if (KTArchive::isGzippedData(*body))
            body = KTArchive::gzipInflate(*body, 4 * 1024 * 1024);
        if (!body) {
            deliver({}, serverError);
            return;
        }
        auto parsed = vp::PropertyList::read(*body);
        if (!parsed) {
            deliver({}, serverError);
            return;
        }
        deliver(*parsed, {});
    });
}

bool KTDownloadUtil::isSuccessfulCommunication(int statusCode, vp::Error *error)
{
    // The error is input as well as output: one that is already set is kept as it is and the
    // status is not looked at. A null pointer leaves the status alone to decide.
    if (error && !error->isNull())
        return false;
    if (statusCode < 400)
        return true;
    return vp::setError(error, vp::Error(QString::fromLatin1(NetworkErrorDomain), statusCode == 404 ? -1100 : -998,
                                         vp::localizedString(QStringLiteral("KTIBDownloadErrorMessageTextInvalidStatusCode")),
                                         {{QStringLiteral("statusCode"), statusCode}}));
}

QPair<QString, QString> KTDownloadUtil::alertTextsForDownloadRelatedError(const vp::Error &error, bool internetReachable)
{
    auto t = [](const char *key) { return vp::localizedString(QString::fromLatin1(key)); };
    const QString abort = t("KTIBDownloadErrorInformativeTextAbort");
    const QString offline = t("KTIBDownloadErrorInformativeTextNotConnectedToInternet");
    // Only the code is compared, not the domain, so equal numbers from different domains get the
    // same texts. The reachability flag matters just for -1003 and -1004, where an unknown or
    // unreachable host may really mean that this machine is offline.
    switch (error.code()) {
    case -3001:
        return {t("KTIBDownloadErrorMessageTextCannotOpenFile"), abort};
    case -1009:
        return {t("KTIBDownloadErrorMessageTextNotConnectedToInternet"), offline};
    case -1004:
    case -1003:
        return internetReachable ? QPair<QString, QString>{t("KTIBDownloadErrorMessageTextCannotFindHost"), abort}
                                 : QPair<QString, QString>{t("KTIBDownloadErrorMessageTextNotConnectedToInternet"), offline};
    case -1001:
        return {t("KTIBDownloadErrorMessageTextTimedOut"), t("KTIBDownloadErrorInformativeTextTimedOut")};
    default:
        break;
    }
    const QString suggestion = error.userInfo().value(QString::fromLatin1(vp::LocalizedRecoverySuggestionKey)).toString();
    const QString informative = suggestion.isEmpty() ? t("KTIBDownloadErrorInformativeTextDefault") : suggestion;
    const QVariant status = error.userInfo().value(QStringLiteral("statusCode"));
    // The errors of isSuccessfulCommunication (-1100 and -998) have no case above and end here, so
    // a 503 shows the message followed by ":503".
    if (status.isValid())
        return {QStringLiteral("%1:%2").arg(t("KTIBDownloadErrorMessageTextInvalidStatusCode")).arg(status.toLongLong()),
                informative};
    // An error's own English (an unpacking's finding) is for the log: the
    // alert says its cause from the error texts.
    const QString description = error.userInfo().value(QString::fromLatin1(vp::LocalizedDescriptionKey)).toString();
    return {description.isEmpty() ? QStringLiteral("%1:%2").arg(t("KTIBDownloadErrorMessageTextDefault")).arg(error.code())
                                  : vp::presentableDescription(error),
            informative};
}

// The unit follows from the number of decimal digits, in steps of 1000: 1234567 has 7 digits, (7 -
// 1) / 3 = 2 picks "MB", and one decimal gives "1.2MB". From 16 digits on there is no unit left
// and the plain number is returned.
QString KTDownloadUtil::formattedBytes(qint64 bytes, int decimals)
{
    static const char *const units[] = {"B", "KB", "MB", "GB", "TB"};
    const int digits = int(QString::number(qAbs(bytes)).size());
    const int unit = (digits - 1) / 3;
    if (unit >= int(std::size(units)))
        return QString::number(bytes);
    double scale = 1;
    for (int i = 0; i < unit; ++i)
        scale *= 1000;
    double factor = 1;
    for (int i = 0; i < decimals; ++i)
        factor *= 10;
    // Rounding down keeps the value below the next unit: 999999 shows as "999.9KB", not
    // "1000.0KB".
    const double value = std::floor(double(bytes) / scale * factor) / factor;
    return QString::number(value, 'f', decimals) + QString::fromLatin1(units[unit]);
}

// Seconds appear only below one hour, and zero hours or minutes are left out: 3725 gives 1 hour
// and 2 minutes, 45 gives seconds alone, and 0 still gives "0" with its unit.
QString KTDownloadUtil::formattedTime(quint64 s)
{
    const quint64 h = s / 3600, m = (s / 60) % 60;
    QStringList parts;
    if (h != 0)
        parts << QStringLiteral("%1%2").arg(h).arg(vp::localizedString(QStringLiteral("KTIBDownloadHours")));
    if (m != 0)
        parts << QStringLiteral("%1%2").arg(m).arg(vp::localizedString(QStringLiteral("KTIBDownloadMinutes")));
    if (h == 0)
        parts << QStringLiteral("%1%2").arg(s % 60).arg(vp::localizedString(QStringLiteral("KTIBDownloadSeconds")));
    return parts.mid(0, 2).join(QLatin1Char(' '));
}

QString KTDownloadUtil::formattedStringWithBytesRead(qint64 bytesRead, qint64 fileSize, double elapsedSeconds)
{
    if (fileSize == -1)
        return vp::localizedString(QStringLiteral("KTIBDownloadIsEstimating"));
    // At least one second is assumed, which avoids a division by zero and a wildly high rate right
    // after the start. For example, 3000000 of 12000000 bytes in 6 seconds is a rate of 500000,
    // shown as "500.0KB", with 18 seconds left.
    const double elapsed = qMax(1.0, elapsedSeconds);
    const qint64 rate = qint64(double(bytesRead) / elapsed);
    QString remaining;
    if (bytesRead > 0 && rate > 0) {
        // The lower bound also keeps the value from going negative when more bytes arrive than
        // fileSize announced; formattedTime takes an unsigned number.
        const double left = qMax(1.0, double(fileSize - bytesRead) / double(rate));
        remaining = vp::localizedString(QStringLiteral("KTIBDownloadTimeLeft")) + formattedTime(quint64(left));
    }
    return QStringLiteral("%1 / %2 (%3 / %4) %5")
        .arg(formattedBytes(bytesRead, 1), formattedBytes(fileSize, 1), formattedBytes(rate, 1),
             vp::localizedString(QStringLiteral("KTIBDownloadSeconds")), remaining);
}

QString KTDownloadUtil::formattedStringWithBytesRead(qint64 bytesRead, qint64 fileSize, const QDateTime &startDate)
{
    // An invalid start date, or a clock that was set back, ends up as the one-second minimum of
    // the other overload.
    const double elapsed = startDate.isValid() ? double(startDate.msecsTo(vp::Clock::now())) / 1000.0 : 0.0;
    return formattedStringWithBytesRead(bytesRead, fileSize, elapsed);
}

bool KTDownloadUtil::isChildAtPath(const QString &path, const QString &parent)
{
    const QStringList p = QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const QStringList r = QDir::cleanPath(parent).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The size test rules out the parent itself. cleanPath has already resolved inner ".." parts,
    // so "/a/b/../c" is compared as "/a/c" and is not inside "/a/b"; a ".." that is still there
    // leads out of a relative path and is refused. Only the texts are compared, so neither path
    // has to exist.
    if (p.size() <= r.size() || p.contains(QStringLiteral("..")))
        return false;
    return p.mid(0, r.size()) == r;
}
