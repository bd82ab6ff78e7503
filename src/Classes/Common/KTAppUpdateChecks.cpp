/*
 * Decides when to look for a new release, reports a fresh crash, and handles clicks on
 * notifications. The new-version part is tied together by the user defaults:
 * fetchNewVersionRelease() stores the flag that needCheckNewVersionReleasePlist() reads, so a
 * stored true ends the need to ask. The crash part takes both date and path from one search,
 * newestCrashLog(), and remembers the date of the last crash handled. Reporting and opening are
 * left to functions passed in by the caller.
 */
#include "Classes/Common/KTAppUpdateChecks.h"

#include "Classes/Common/KTCrashReporter.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTCommon/KTHttpRequestUtil.h"
#include "KTCommon/KTNetworkReachability.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

bool KTAppUpdateChecks::needCheckNewVersionReleasePlist()
{
    if (!KTCommonConfig::sharedKTCommonConfig()->isNormalEdition())
        return false;
    if (vp::UserDefaults::standard().boolForKey(QStringLiteral("NewVersionRelease")))
        return false;
    const auto reachability = KTNetworkReachability::reachabilityForInternetConnection();
    return reachability && reachability->currentReachabilityStatus() != 0;
}

QString KTAppUpdateChecks::newVersionPlistURL(const QString &contentsServerPath)
{
    QString base = contentsServerPath;
    // "srv/data//" becomes "srv/data/_server_newVersion.plist". An empty path gives an address
    // without a scheme, which fetchNewVersionRelease() turns down.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/_server_newVersion.plist");
}

void KTAppUpdateChecks::fetchNewVersionRelease(double timeoutSeconds)
{
    const QUrl url(newVersionPlistURL(KTCommonConfig::sharedKTCommonConfig()->contentsServerPath()));
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return;
    KTHttpRequestUtil::fetchPlistDictionaryTimeoutIntervalCompletionHandler(url, timeoutSeconds, [](const QVariant &plist) {
        const bool newer = plist.toMap().value(QStringLiteral("NewVersionRelease")).toBool();
        vp::UserDefaults::standard().setBool(newer, QStringLiteral("NewVersionRelease"));
    });
}

bool KTAppUpdateChecks::isCurrentVersionNormalEditionAppClashLogName(const QString &fileName, const QString &bundleName)
{
    // The empty name is ruled out first because contains() is true for any file name when given an
    // empty string. With the name "App", "App_1.log" matches and "AppM_1.log" does not.
    return !bundleName.isEmpty() && fileName.contains(bundleName) && !fileName.contains(bundleName + QLatin1Char('M'));
}

namespace {

// The newest crash report of the program (an invalid info when there is none).
QFileInfo newestCrashLog()
{
    const QString name = vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleName")).toString();
    // An empty path marks that nothing has been found yet; of two files with the same time, the
    // one met first stays.
    QFileInfo newest;
    const QFileInfoList files = QDir(KTCrashReporter::reportsDirectory()).entryInfoList(QDir::Files);
    for (const QFileInfo &f : files) {
        if (!KTAppUpdateChecks::isCurrentVersionNormalEditionAppClashLogName(f.fileName(), name))
            continue;
        // A report is written once and never changed: its time is its creation.
        if (newest.filePath().isEmpty() || f.lastModified() > newest.lastModified())
            newest = f;
    }
    return newest;
}

} // namespace

QDateTime KTAppUpdateChecks::getLastCrashLogDate()
{
    const QFileInfo newest = newestCrashLog();
    return newest.filePath().isEmpty() ? QDateTime() : newest.lastModified();
}

QString KTAppUpdateChecks::lastCrashLogPath() { return newestCrashLog().absoluteFilePath(); }

bool KTAppUpdateChecks::sendCrashLogIfNeed(const CrashReport &report)
{
    const QFileInfo newest = newestCrashLog();
    if (newest.filePath().isEmpty())
        return false;
    const QDateTime crash = newest.lastModified();
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    const QDateTime checked = defaults.objectForKey(QStringLiteral("LastCheckedCrashLogDate")).toDateTime();
    if (checked.isValid() && crash <= checked)
        return false;
    // The date is stored before the report function runs, so a report that fails is not tried
    // again. A crash at 10:00 with 09:00 stored passes; at the next check 10:00 is not later than
    // 10:00 and the method returns false.
    defaults.setObject(crash.toUTC(), QStringLiteral("LastCheckedCrashLogDate"));
    if (report)
        report(crash, newest.absoluteFilePath());
    return true;
}

bool KTAppUpdateChecks::didActivateNotification(const QVariantMap &userInfo, const URLOpener &open)
{
    // A missing or non-numeric type reads as 0 and is refused.
    if (userInfo.value(QStringLiteral("type")).toInt() != 1)
        return false;
    const QUrl url(userInfo.value(QStringLiteral("url")).toString());
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")) || !open)
        return false;
    return open(url);
}
