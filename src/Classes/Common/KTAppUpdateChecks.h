// The checks of the application that keep the installation current and tell
// the maker about crashes: the new-version flag fetched at wake-up, the crash
// check at launch (a usage report with the newest crash date, never the
// report itself), and the clicks on the program's notifications.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <functional>

class KTAppUpdateChecks {
public:
    // Normal edition, a network, and no "NewVersionRelease" YES yet.
    static bool needCheckNewVersionReleasePlist();
    // "<content-server path>/_server_newVersion.plist", joined by exactly one "/".
    static QString newVersionPlistURL(const QString &contentsServerPath);
    // Fetches the flag; on success stores "NewVersionRelease" (NO when the key is missing).
    static void fetchNewVersionRelease(double timeoutSeconds = 20);

    // A crash report of this program: the name holds the bundle name and not the name followed by "M".
    static bool isCurrentVersionNormalEditionAppClashLogName(const QString &fileName, const QString &bundleName);
    // The creation date of the newest crash report of the program, or invalid.
    static QDateTime getLastCrashLogDate();
    // The newest crash report of the program, or empty.
    static QString lastCrashLogPath();
    // Reports the newest crash once: when it is later than
    // "LastCheckedCrashLogDate" that date moves on and the report function is
    // called with the crash date and the report's file. True when a report went out.
    using CrashReport = std::function<void(const QDateTime &crashDate, const QString &reportPath)>;
    static bool sendCrashLogIfNeed(const CrashReport &report);

    // A click on one of the program's notifications by its user info: type 1
    // opens its "url" when it is a web address (http or https only).
    using URLOpener = std::function<bool(const QUrl &)>;
    static bool didActivateNotification(const QVariantMap &userInfo, const URLOpener &open);
};
