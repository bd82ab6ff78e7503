/*
 * Compares release dates in a local property list with those the servers report, and turns a later
 * server date into a desktop notification or a download run. Launch checks and menu commands both
 * end in execContentDownloadAction, which asks the user, sets up the shared download panel and
 * installs finishDownloadWindow as its finish handler; that handler then writes the new date to
 * the user's list. Server answers arrive in callbacks, so these hold the controller through a
 * QPointer and test it before use. Notifications are tracked in m_delivered by id, which is how a
 * click finds its type again.
 */
#include "Classes/Common/KTContentUpdateController.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "Classes/ContactManager/Document/KTCMDictionaryDownloader.h"
#include "Classes/Network/KTDownloadItem.h"
#include "Classes/Network/KTDownloadUtil.h"
#include "Classes/Common/KTDownloadWindowController.h"
#include "Classes/Common/KTDownloadAlerts.h"
#include "Classes/Util/KTContentsPathManager.h"
#include "Classes/Util/KTPanel.h"
#include "Classes/Util/KTSettingUtil.h"
#include "KTLog/KTLog.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Net/HttpSession.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/DesktopNotifications.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace {

QString text(const char *key) { return vp::localizedString(QString::fromLatin1(key)); }

// Gives no value for a missing file, a failed read and a property list of another kind alike, so
// callers have one case to handle.
std::optional<QVariantMap> readDictionary(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    auto r = vp::PropertyList::readFile(path);
    // Without the type test, toMap would turn an array or a string into an empty map, which would
    // pass for a valid list and keep getLocalContentDic from falling back.
    if (!r || r->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return r->toMap();
}

// A key missing at either level yields an invalid QDateTime rather than an error: a list holding
// release with releaseDate inside gives that date, an empty map gives an invalid one. Callers must
// test isValid before they compare or store it.
QDateTime releaseDateOf(const QVariantMap &list)
{
    return list.value(QStringLiteral("release")).toMap().value(QStringLiteral("releaseDate")).toDateTime();
}

// The URL is built anew on each call, so it follows the current server directory path. The update
// command and the recording of the date after a run read this same list, and their dates are
// therefore comparable.
QUrl templateListURL()
{
    return KTDownloadUtil::urlFromUnescapedString(KTDownloadUtil::urlString(
        KTDownloadUtil::downloadServerDirectoryBasePath(), KTDETSUtil::serverDirectoryListName()));
}

} // namespace

KTContentUpdateController::KTContentUpdateController(QObject *parent) : QObject(parent) {}

// The notifications object is created with this controller as its QObject parent and is deleted
// with it.
KTContentUpdateController::~KTContentUpdateController() = default;

QString KTContentUpdateController::userLocalReleasePath()
{
    return KTContentsPathManager::sharedContentsPathManager()->pathForKey(QStringLiteral("defLocalRelease"),
                                                                          KTContentsPathManager::UserLocation);
}

QString KTContentUpdateController::applicationLocalReleasePath()
{
    return KTContentsPathManager::sharedContentsPathManager()->pathForKey(QStringLiteral("defLocalRelease"),
                                                                          KTContentsPathManager::ResourceLocation);
}

// The choice is all or nothing: a user copy that cannot be read is passed over like a missing one,
// and keys absent from a readable user copy are not filled in from the shipped list.
std::optional<QVariantMap> KTContentUpdateController::getLocalContentDic()
{
    if (auto user = readDictionary(userLocalReleasePath()))
        return user;
    return readDictionary(applicationLocalReleasePath());
}

bool KTContentUpdateController::writeLocalContentDic(const QVariantMap &list)
{
    const QString path = userLocalReleasePath();
    // The folder may not exist before the first write. The result returned is that of the write
    // alone.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return vp::PropertyList::writeFile(path, list);
}

void KTContentUpdateController::copyFileIfNeeded(const QString &source, const QString &target)
{
    // An existing target is never overwritten, so a file the user has changed survives later
    // launches.
    if (source.isEmpty() || target.isEmpty() || QFileInfo::exists(target))
        return;
    // The program goes on with its bundled copy; the failure is logged.
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        KTAppLogError(QStringLiteral("Cannot make the folder of %1").arg(target));
    else if (!vp::FileIO::copyFile(source, target))
        KTAppLogError(QStringLiteral("Cannot copy %1 to %2").arg(source, target));
}

void KTContentUpdateController::copyFilesInAppBundleToSandboxIfNeeded()
{
    // Items the program does not ship (the design kit, the post-office
    // service) are passed over.
    const KTContentsPathManager *contents = KTContentsPathManager::sharedContentsPathManager();
    // The path manager decides which keys are copied; a further item is added to its list and
    // needs no change here.
    for (const QString &key : KTContentsPathManager::sandboxCopiedKeys())
        contents->copyFileInAppBundleToSandboxIfNeededWithKey(key);
}

void KTContentUpdateController::checkContentsUpdate()
{
    // The list is read once and handed to both checks, so they compare against the same state.
    // Without a list no request is sent.
    const std::optional<QVariantMap> local = getLocalContentDic();
    if (!local)
        return;
    checkZipContentsUpdate(*local);
    checkTSContentsUpdate(*local);
}

void KTContentUpdateController::checkZipContentsUpdate(const QVariantMap &local)
{
    if (!KTCMDictionaryDownloader::serverBaseURL().isValid())
        return;
    // The answer may come after the controller is gone; the QPointer is then null and the answer
    // is dropped.
    QPointer<KTContentUpdateController> self(this);
    // The date is taken out by value because the map belongs to the caller and need not outlive
    // this call. A list without the key gives an invalid date, for which no notification is made.
    const QDateTime localDate = local.value(QStringLiteral("release_dic")).toDateTime();
    // Failures of the check are silent.
    KTCMDictionaryDownloader::fetchList([self, localDate](const QVariantMap &list, const vp::Error &error) {
        if (self && error.isNull())
            self->createUpdateNotification(NewDictionaries, list.value(QStringLiteral("release")).toMap(), localDate);
    });
}

void KTContentUpdateController::checkTSContentsUpdate(const QVariantMap &local)
{
    if (!KTDownloadUtil::isAllowedServerURL(templateListURL()))
        return;
    QPointer<KTContentUpdateController> self(this);
    const QDateTime localDate = local.value(QStringLiteral("release_ts")).toDateTime();
    // The answer comes on the network thread; the notification is made on the
    // main thread, and the network thread does not wait for it.
    KTDETSUtil::asyncCheckServerContents(KTDownloadUtil::downloadServerDirectoryBasePath(), [self, localDate](const QVariant &list) {
        if (!self)
            return;
        // An answer that is not a dictionary becomes an empty map here; createUpdateNotification
        // then finds no server date and stays quiet.
        const QVariantMap release = list.toMap().value(QStringLiteral("release")).toMap();
        QMetaObject::invokeMethod(self.data(), [self, release, localDate] {
            if (self)
                self->createUpdateNotification(NewTemplates, release, localDate);
        }, Qt::QueuedConnection);
    });
}

// The result tells whether a newer release was found, not whether a notification was shown: it is
// true even when delivery returned id 0.
bool KTContentUpdateController::createUpdateNotification(int type, const QVariantMap &serverRelease, const QDateTime &localDate)
{
    const QDateTime serverDate = serverRelease.value(QStringLiteral("releaseDate")).toDateTime();
    // The comparison is strict. With a local date of 1 March, a server date of 5 March is
    // announced, while 1 March or 20 February is not.
    if (!localDate.isValid() || !serverDate.isValid() || !(localDate < serverDate))
        return false;
    // This map is what didActivateNotification gets back on a click, so the keys here and there
    // must stay the same.
    const QVariantMap info{{QStringLiteral("type"), type}, {QStringLiteral("releaseDate"), serverDate}};
    const uint id = deliverNotification(text("UpdateContTitle"),
                                        serverRelease.value(QStringLiteral("nortificationInformativeText")).toString(),
                                        text("UpdateContActBtn"), info);
    // Id 0 is not recorded, so m_delivered holds only entries that can be closed or clicked later.
    if (id != 0)
        m_delivered.insert(id, info);
    return true;
}

void KTContentUpdateController::didActivateNotification(const QVariantMap &userInfo)
{
    // A map without a type reads as 0, which matches no NotificationType, and the click has no
    // effect.
    const int type = userInfo.value(QStringLiteral("type")).toInt();
    if (type == NewDictionaries || type == DownloadConfirmation || type == NewTemplates) {
        execContentDownloadAction(type, userInfo.value(QStringLiteral("releaseDate")).toDateTime());
    } else if (type == WebPage) {
        removeUpdateUserNotificationsOfType(WebPage);
        // Only web pages open from a notification.
        const QUrl url(userInfo.value(QStringLiteral("url")).toString());
        if (url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")))
            openURL(url);
    }
}

void KTContentUpdateController::removeUpdateUserNotificationsOfType(int type)
{
    for (auto it = m_delivered.begin(); it != m_delivered.end();) {
        if (it.value().value(QStringLiteral("type")).toInt() == type) {
            removeNotification(it.key());
            // erase returns the next entry, so the iterator is advanced by hand only in the other
            // branch; doing both would skip an entry.
            it = m_delivered.erase(it);
        } else {
            ++it;
        }
    }
}

void KTContentUpdateController::execContentDownloadAction(int type, const QDateTime &)
{
    // While a modal window is up the request ends here, so the question does not open over another
    // dialog. The notification stays and can be clicked again.
    if (isModalWindowUp())
        return;
    if (askDownload() != KTPanelFirstButtonReturn)
        return;
    // Removal waits for the user's consent: after a refusal the offer remains among the delivered
    // notifications. Only the given type goes, so accepting templates leaves a dictionary offer in
    // place.
    removeUpdateUserNotificationsOfType(type);
    KTDownloadWindowController *window = KTDownloadWindowController::sharedProgressPanelController();
    window->loadWindow();
    QPointer<KTContentUpdateController> self(this);
    // The panel is shared and may call its handler after this controller is gone, hence the
    // guarded pointer.
    window->setFinishHandler([self] {
        if (self)
            self->finishDownloadWindow();
    });
    if (type == NewTemplates) {
        window->setDownloadType(KTDownloadWindowController::ContentsTree);
        // The list is fetched at the moment of download, even if updateContents has just read it,
        // because only the release date was passed on from there.
        fetchTemplateList([self, window](const QVariantMap &list) {
            if (!self)
                return;
            const QVariant contents = list.value(QStringLiteral("newContents"));
            const QString name = list.value(QStringLiteral("name")).toString();
            if (!contents.isValid() || name.isEmpty())
                return;
            // The server folder of the new contents becomes part of a URL only.
            const QVariantMap tree{{QStringLiteral("children"), contents}, {QStringLiteral("name"), name}};
            // Encoding keeps the name a single path segment: "Set 1" becomes "Set%201", and a
            // slash becomes "%2F" instead of opening a further folder level.
            const QString serverPath = KTDownloadUtil::urlString(KTDownloadUtil::downloadServerDirectoryBasePath(),
                                                                 QString::fromLatin1(QUrl::toPercentEncoding(name)));
            vp::Error error;
            const auto root = KTDownloadItem::downloadItemWithServerPath(serverPath, KTContentsPathManager::sandboxContentsDirectory(), tree, &error);
            // No root with an error set is shown to the user; no root without one ends the run
            // quietly.
            if (!root) {
                if (!error.isNull())
                    self->showError(error);
                return;
            }
            window->downloadingAllContents(*root, KTContentsPathManager::sandboxContentsDirectory());
        });
    } else if (type == NewDictionaries) {
        // The download type must be set for each run, since the panel is shared and
        // finishDownloadWindow reads it to choose which date to record.
        window->setDownloadType(KTDownloadWindowController::AddressDictionaries);
        // The dictionary list is fetched only while the service runs.
        KTDownloadAlerts::isAWSServiceAvailable([window](bool available) {
            if (available)
                window->showDicModeWindow();
        });
    }
}

void KTContentUpdateController::finishDownloadWindow()
{
    KTDownloadWindowController *window = KTDownloadWindowController::sharedProgressPanelController();
    // Any other status leaves the recorded date alone, so the same release is offered again at the
    // next check.
    if (window->downloadStatus() != KTDownloadWindowController::Finished)
        return;
    QPointer<KTContentUpdateController> self(this);
    // Shared last step of both branches, copied into their callbacks. An invalid date means that
    // no new one could be learned: the stored date stays, and the completion message still appears
    // because the download itself has finished.
    auto record = [self](const QString &key, const QDateTime &date) {
        if (!self)
            return;
        // If only the shipped list exists, it is read here and written to the user's folder, which
        // creates the user's copy with the new date in it. The other keys are carried over
        // unchanged.
        if (std::optional<QVariantMap> local = getLocalContentDic()) {
            if (date.isValid())
                local->insert(key, date);
            writeLocalContentDic(*local);
        }
        self->showMessage(QStringLiteral("Update Contents Download Message Completed"),
                          QStringLiteral("KTCMUpdateDicDownloadDialogInformativeTextCompleted"));
    };
    // The release lists are read again only while the service runs; an
    // ended service leaves the recorded date as it was.
    if (window->downloadType() == KTDownloadWindowController::AddressDictionaries) {
        KTDownloadAlerts::isAWSServiceAvailable([self, record](bool available) {
            if (!available) {
                record(QStringLiteral("release_dic"), QDateTime());
                return;
            }
            KTCMDictionaryDownloader::fetchList([self, record](const QVariantMap &list, const vp::Error &error) {
                if (!error.isNull() && self)
                    self->showError(error);
                // After a failed fetch the old date is kept, so the next check may offer this
                // release once more; a wrong date could hide it.
                record(QStringLiteral("release_dic"), error.isNull() ? releaseDateOf(list) : QDateTime());
            });
        });
    } else {
        KTDownloadUtil::isAWSServiceAvailableWithoutAlert([record](bool available, const QString &, const vp::Error &) {
            if (!available) {
                record(QStringLiteral("release_ts"), QDateTime());
                return;
            }
            KTDownloadUtil::fetchPropertyList(templateListURL(), [record](const QVariant &list, const vp::Error &) {
                record(QStringLiteral("release_ts"), releaseDateOf(list.toMap()));
            });
        });
    }
}

// Callers return at once on true, since the user has then already been told why nothing happens.
bool KTContentUpdateController::saysNoServerIsSet(bool serverIsSet)
{
    if (serverIsSet)
        return false;
    showMessage(QStringLiteral("KTContentsServerNotSetMessage"), QStringLiteral("KTContentsServerNotSetInformativeText"));
    return true;
}

void KTContentUpdateController::updateDictionary()
{
    // The dictionaries come from the dictionary server after the content
    // server's end-of-service check: both must be real ones.
    const QUrl dictionaries = KTCMDictionaryDownloader::serverBaseURL();
    if (saysNoServerIsSet(KTDownloadUtil::isContentServerConfigured() && !dictionaries.isEmpty()
                          && !vp::isPlaceholderURL(dictionaries)))
        return;
    const std::optional<QVariantMap> local = getLocalContentDic();
    if (!local)
        return;
    const QDateTime installed = local->value(QStringLiteral("release_dic")).toDateTime();
    QPointer<KTContentUpdateController> self(this);
    KTDownloadAlerts::isAWSServiceAvailable([self, installed](bool available) {
        if (!self || !available)
            return;
        KTCMDictionaryDownloader::fetchList([self, installed](const QVariantMap &list, const vp::Error &error) {
            if (!self)
                return;
            // Errors are shown here, unlike in the check at launch, because the user asked for
            // this update and expects an answer.
            if (!error.isNull()) {
                self->showError(error);
                return;
            }
            const QDateTime server = releaseDateOf(list);
            // Equal dates count as up to date: installed on 1 March and released on 1 March brings
            // the message, not the download.
            if (installed.isValid() && server.isValid() && installed < server)
                self->execContentDownloadAction(NewDictionaries, server);
            else
                self->showMessage(QStringLiteral("LatestDictionaryMessage"), QStringLiteral("LatestDictionaryInformativeText"));
        });
    });
}

void KTContentUpdateController::updateContents()
{
    if (saysNoServerIsSet(KTDownloadUtil::isContentServerConfigured()))
        return;
    const std::optional<QVariantMap> local = getLocalContentDic();
    // A missing list and a list without the key both give an invalid date, which the test below
    // takes as never installed.
    const QDateTime installed = local ? local->value(QStringLiteral("release_ts")).toDateTime() : QDateTime();
    QPointer<KTContentUpdateController> self(this);
    fetchTemplateList([self, installed](const QVariantMap &list) {
        if (!self)
            return;
        const QDateTime server = releaseDateOf(list);
        // Contents never recorded as installed are offered whatever the date.
        if (!installed.isValid() || (server.isValid() && installed < server))
            self->execContentDownloadAction(NewTemplates, server);
        else
            self->showMessage(QStringLiteral("LatestContentsMessage"), QStringLiteral("LatestContentsInformativeText"));
    });
}

// The completion is called only with a dictionary. When the service is unavailable, the fetch
// fails or the controller is gone, it is not called at all, so callers must not rely on it for
// cleanup.
void KTContentUpdateController::fetchTemplateList(std::function<void(const QVariantMap &)> completion)
{
    QPointer<KTContentUpdateController> self(this);
    KTDownloadAlerts::isAWSServiceAvailable([self, completion](bool available) {
        if (!self || !available)
            return;
        KTDownloadUtil::fetchPropertyList(templateListURL(), [self, completion](const QVariant &list, const vp::Error &error) {
            if (!self)
                return;
            if (!error.isNull() || list.typeId() != QMetaType::QVariantMap) {
                // A list that arrived but is not a dictionary brings no error of its own, so one
                // is made here for the alert.
                self->showError(error.isNull() ? vp::Error(QString::fromLatin1(vp::KTErrorDomain), 4,
                                                           text("KTIBDownloadErrorMessageTextServer"))
                                               : error);
                return;
            }
            completion(list.toMap());
        });
    });
}

uint KTContentUpdateController::deliverNotification(const QString &title, const QString &body, const QString &actionTitle,
                                                    const QVariantMap &)
{
    // The object is made at the first delivery and keeps the connection name it gets then;
    // setNotificationConnectionName has to be called before that to have an effect.
    if (!m_notifications) {
        m_notifications = new vp::DesktopNotifications(QStringLiteral("VarnoPellik"), m_connectionName, this);
        connect(m_notifications, &vp::DesktopNotifications::actionInvoked, this, [this](uint id, const QString &) {
            const auto it = m_delivered.constFind(id);
            // Ids that are not in m_delivered are ignored, which also covers notifications already
            // removed.
            if (it != m_delivered.cend())
                didActivateNotification(*it);
        });
        connect(m_notifications, &vp::DesktopNotifications::closed, this, [this](uint id, uint reason) {
            // Closed by the user or the server: it can no longer be clicked.
            if (reason != 1)
                m_delivered.remove(id);
        });
    }
    // Actions are pairs of key and label. Both keys lead to the same handler, which ignores the
    // key, so either one starts the same action. The user info is not sent along; the caller
    // stores it under the returned id.
    return m_notifications->notify(title, body, {QStringLiteral("default"), actionTitle, QStringLiteral("download"), actionTitle}, 0);
}

void KTContentUpdateController::removeNotification(uint id)
{
    // Nothing has been delivered through this object before it exists, so there is nothing to
    // close.
    if (m_notifications)
        m_notifications->close(id);
}

bool KTContentUpdateController::isModalWindowUp() const
{
    vp::Application *app = vp::Application::instance();
    return app && app->modalWindow();
}

long KTContentUpdateController::askDownload()
{
    return KTRunCriticalAlertPanel(text("Update Contents Title"), text("Update Contents Message"), text("UpdateContActBtn"),
                                   text("Cancel"));
}

void KTContentUpdateController::showMessage(const QString &messageKey, const QString &informativeKey)
{
    // The alert localizes the texts itself, so callers pass plain keys and not the result of
    // text().
    KTDownloadAlerts::runAlertWithUnlocalizedMessage(messageKey, informativeKey);
}

void KTContentUpdateController::showError(const vp::Error &error)
{
    // A list the program refused is no failure to reach the server.
    const bool refused = error.userInfo().value(QString::fromLatin1(KTDownloadItem::RefusedListKey)).toBool();
    // The flag changes only the heading; the description of the error is shown in both cases. An
    // error without the flag counts as a server failure.
    KTRunCriticalAlertPanel(text(refused ? "KTIBDownloadErrorMessageTextRefused" : "KTIBDownloadErrorMessageTextServer"),
                            vp::presentableDescription(error), QStringLiteral("OK"));
}

bool KTContentUpdateController::openURL(const QUrl &url) { return QDesktopServices::openUrl(url); }
