// Keeping the installed contents current: at the end of launching the
// content server is asked whether it holds newer address dictionaries or
// design templates than the local release list says; a newer release is
// offered in a desktop notification, and a click on it (or the dictionary
// update command) runs the download window. After a finished run the release
// dates are recorded. The files shipped in the resources that the user's
// folder needs are copied there at launch when missing.
//
// The local release list is the property list the dictionary download keeps
// ("release_dic", and "release_ts" for the templates); the program ships a
// first copy as the content item "defLocalRelease".
#pragma once

#include "Platform/Foundation/Error.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace vp {
class DesktopNotifications;
}

class KTContentUpdateController : public QObject {
    Q_OBJECT
public:
    enum NotificationType { WebPage = 1, NewDictionaries = 2, DownloadConfirmation = 3, NewTemplates = 4 };

    explicit KTContentUpdateController(QObject *parent = nullptr);
    ~KTContentUpdateController() override;

    // The user's copy of the local release list, and the one shipped.
    static QString userLocalReleasePath();
    static QString applicationLocalReleasePath();
    // The user's copy when it exists, else the shipped one; none when neither
    // is a readable dictionary.
    static std::optional<QVariantMap> getLocalContentDic();
    // Written atomically to the user's copy.
    static bool writeLocalContentDic(const QVariantMap &list);
    // The shipped content files, copied into the user's folder when missing there.
    static void copyFilesInAppBundleToSandboxIfNeeded();
    // One copy: nothing when the target exists; errors are not reported.
    static void copyFileIfNeeded(const QString &source, const QString &target);

    // Both release checks, when there is a local release list.
    void checkContentsUpdate();
    // Delivers the update notification when the server's "releaseDate" is
    // later than the local date; a missing date on either side gives none.
    bool createUpdateNotification(int type, const QVariantMap &serverRelease, const QDateTime &localDate);
    // A click on one of the program's notifications, by its user info.
    void didActivateNotification(const QVariantMap &userInfo);
    // Asks, then runs the download of type 2 (dictionaries) or 4 (templates).
    void execContentDownloadAction(int type, const QDateTime &releaseDate);
    // The download window's end of a run.
    void finishDownloadWindow();
    // The dictionary update command: like the contents command it says when
    // no real server is set; a server that cannot be reached is explained.
    void updateDictionary();
    // The contents update command: against the configured content server
    // (without one it says so), offers the download of the server's new
    // contents when their release is later than the installed one.
    void updateContents();
    void removeUpdateUserNotificationsOfType(int type);

    // The bus connection the notifications go over (a name made with
    // QDBusConnection::connectToBus); empty, the default, is the session bus.
    void setNotificationConnectionName(const QString &name) { m_connectionName = name; }

    // The notifications delivered and not yet removed, by id.
    const QHash<uint, QVariantMap> &deliveredNotifications() const { return m_delivered; }

    // The template server's list, fetched with its alert on failure, after
    // the end-of-service check; completion on the main thread.
    void fetchTemplateList(std::function<void(const QVariantMap &list)> completion);

protected:
    // Outside effects (tests stand in for them).
    virtual uint deliverNotification(const QString &title, const QString &body, const QString &actionTitle,
                                     const QVariantMap &userInfo);
    virtual void removeNotification(uint id);
    virtual bool isModalWindowUp() const;
    // The download question: 1000 for the download button.
    virtual long askDownload();
    virtual void showMessage(const QString &messageKey, const QString &informativeKey);
    virtual void showError(const vp::Error &error);
    virtual bool openURL(const QUrl &url);

private:
    // Tells the user that no content server is set unless one is; true when it told.
    bool saysNoServerIsSet(bool serverIsSet);
    void checkZipContentsUpdate(const QVariantMap &local);
    void checkTSContentsUpdate(const QVariantMap &local);

    vp::DesktopNotifications *m_notifications = nullptr;
    QString m_connectionName;
    QHash<uint, QVariantMap> m_delivered;
    // The template list of the run under way, for its release date.
    QVariantMap m_runList;
};
