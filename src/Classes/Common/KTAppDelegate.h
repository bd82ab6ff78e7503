// The application delegate: starts and stops the program in a fixed order,
// owns the application-wide state the document controller, the wizard and
// the windows consult, and answers the application's own menu commands.
//
// Every start-up step reports its name to the step observer (tests record the
// order); the steps that reach outside the process (alerts, the updater, the
// wizard, the start panel, ending the process) are virtual so that tests can
// stand in for them.
//
// Its parts: the application's menu commands (KTAppCommands; the delegate
// is the target at the end of the responder chain), the kit's update tool
// and the start panel; the state it keeps is one KTAppState.
#pragma once

#include "Classes/Common/KTAppState.h"
#include "Classes/SettingWindow/KTCMSettingWindowController.h"
#include "KTImageBrowser/KTNewIBWindowController.h"
#include "Platform/Foundation/Error.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Commands.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class KTAppCommands;
class KTAppStartPanelHost;
class KTAppUpdateAgent;
class KTContentUpdateController;
class KTQuickStartWindowController;
class LUDic;
class KTStartPanel;

class KTAppDelegate : public QObject,
                      public vp::ApplicationDelegate,
                      public vp::CommandTarget,
                      public KTNewIBWindowControllerDelegate {
    Q_OBJECT
public:
    explicit KTAppDelegate(QObject *parent = nullptr);
    ~KTAppDelegate() override;

    static KTAppDelegate *shared();

    // The steps as they run ("awake.defaults", "willFinish.locale", ...).
    void setStepObserver(std::function<void(const QString &)> observer);

    // Wake-up: the state and folders the rest of the program relies on.
    void awakeFromNib();
    void applicationWillFinishLaunching() override;
    void openFiles(const QStringList &paths) override;
    void applicationDidFinishLaunching() override;
    void splashWillEnd();
    TerminateReply applicationShouldTerminate() override;
    void applicationWillTerminate() override;
    bool applicationShouldHandleReopen(bool hasVisibleWindows) override;

    // The launch's network checks (the new-version flag, the kit's update
    // check and message run, the content and dictionary release checks) run
    // at every launch unless VARNO_NO_UPDATER is set.
    static bool launchChecksEnabled();
    // The command line of the updates tool at launch: the update check, and
    // the service messages of the archive at the bundle's "KVMTMessageListURL"
    // when that is an https address (the tool skips a placeholder address).
    static QStringList agentArguments();
    // The update check the user asked for (File menu): the kit's tool runs it
    // and shows a newer build itself; when no update server is set, when it
    // cannot be reached or the check fails, the user is told so here.
    void checkForUpdatesAsked();

    // State read by the document controller, the wizard and the windows.
    bool isInQuickStart() const { return m_state.inQuickStart; }
    void setIsInQuickStart(bool on) { m_state.inQuickStart = on; }
    bool isLockOpenDoc() const { return m_state.lockOpenDoc; }
    bool isStopShowOpenPanel() const { return m_state.stopShowOpenPanel; }
    bool isTabbarNewDocment() const { return m_state.tabbarNewDocument; }
    void setIsTabbarNewDocument(bool on) { m_state.tabbarNewDocument = on; }
    bool isClearSyncPair() const { return m_state.clearSyncPair; }
    void setClearSyncPair(bool on) { m_state.clearSyncPair = on; }
    bool isStopShowStartPanel() const { return m_state.stopShowStartPanel; }
    QDateTime startUpTime() const { return m_state.startUpTime; }
    // The postal look-up services: "m_ZipDic" for interactive input,
    // "m_ZipDicBackground" for the silent look-ups of the design side.
    LUDic *zipDic() const { return m_zipDic.get(); }
    LUDic *zipDicBackground() const { return m_zipDicBackground.get(); }
    QString varnoDocumentPath() const { return m_state.documentPath; }
    QString assignInfoPath() const { return m_state.assignInfoPath; }
    QString &varnoDocumentLastPath() { return m_state.documentLastPath; }
    QString &varnoContactPictureLastPath() { return m_state.pictureLastPath; }

    // Commands of the application (also reachable through the responder chain).
    void showQuickStart();
    void showStartPanelProc(int displayType);
    void closeStartPanel();
    void openRecentDocument(const QString &path);
    // The customer feedback window, run as the application's modal window;
    // nothing while it is already up.
    void showVoxulonWindow();
    bool isShowVoxulonWindow() const { return m_state.isShowVoxulonWindow; }
    // The photo panel; a photo chosen in it goes to the front design window.
    void showPhotoPanel();
    void photoPanelItemDoubleClick(const QString &imagePath);
    // How a photo is placed at (50, 50) on a design window: false when the
    // window takes none now (its hand pen is on). The program sets it when
    // it has design windows.
    using DesignImagePlacer = std::function<bool(QWidget *designWindow, const QString &imagePath)>;
    static void setDesignImagePlacer(DesignImagePlacer placer);
    // The clip-art browser (shown or closed); an item double-clicked in it
    // goes to the front design window through the clip-art placer, which
    // the program sets as it sets the photo placer.
    void toggleImageBrowser(QAction *sender);
    void doubleClickImage(const QString &uniqueId) override;
    static void setDesignClipArtPlacer(DesignImagePlacer placer);
    // The content updates: release checks, notification clicks, downloads.
    KTContentUpdateController *contentUpdates();
    // The settings window, made on first request and kept until it closes.
    KTCMSettingWindowController *settingWindowController();
    bool hasSettingWindowController() const { return m_settingWindowController != nullptr; }
    KTCMSettingWindowController *showSettingWindow();
    // Drops the settings window controller after the current event.
    void removeSettingWindowController();
    // Starts the program's "launcher" helper, which starts this program again
    // once this process has ended; this process does not quit by itself.
    void relaunch();
    // The helper: "<program folder>/../lib/VarnoPellik/launcher", else beside the program.
    static QString launcherPath();
    // Starts the launcher for an executable and a process id; false when it could not start.
    static bool startLauncher(const QString &launcher, const QString &executable, qint64 pid);
    // Opens an http or https URL of an Info.plist key with the desktop's handler.
    bool openInfoURL(const QString &infoKey);
    // The web page under an Info.plist key, or an empty URL when this
    // deployment has not set one: absent, not http(s), or a placeholder under
    // the reserved ".invalid" domain, which never resolves.
    static QUrl infoURL(const QString &infoKey);

    // The error to show for one about to be presented: an unreadable file
    // format (the general domain's 259) gets the program's own words, a design
    // open cancelled at the missing-font question (KTErrorDomain 128) names
    // the file; everything else passes unchanged.
    static vp::Error willPresentError(const vp::Error &error);

    // The check of every save panel: the chosen file's folder is writable and
    // not locked; the first failing test fills the error.
    static bool panelValidateURL(const QString &path, vp::Error *error);

    // The platform's save kinds 3, 4 and 5 are autosaves (elsewhere, in place, as).
    static bool isKindOfAutoSaveOperation(int saveOperation) { return saveOperation >= 3 && saveOperation <= 5; }

    // The commands whose subsystem this program does not have, and the web
    // pages this deployment has no address for: disabled, with the reason as
    // the menu item's tip.
    static QString unavailableReason(const QString &command);

    // The application's commands, answered by KTAppCommands.
    vp::CommandResponse validateCommand(const QString &command, QAction *action) override;
    bool performCommand(const QString &command, QAction *action) override;

protected:
    void step(const char *name);
    // Outside effects.
    virtual bool checkLanguageRegion();
    virtual void refuseLocale();
    virtual void startUpdater();
    virtual void startFontInstallation();
    virtual void runQuickStart();
    virtual void showStartPanel(int displayType);
    virtual void sendCrashLogIfNeed();
    // Tells the user that the program ended unexpectedly last time and offers
    // to show the crash report in the desktop's viewer.
    virtual void offerCrashReport(const QString &reportPath);
    // The new-version flag from the content server (asynchronous, silent on failure).
    virtual void checkNewVersionRelease();
    // The content and dictionary release checks at the end of launching.
    virtual void checkNewVersion();
    virtual void report(const QString &functionID, const QString &actionID, const QString &option1 = {},
                        const QString &option2 = {});
    virtual bool openURL(const QUrl &url);

private:
    friend class KTAppCommands;
    bool quickStartCompleted() const;
    void closedWindowOutputOperationAPI();

    std::function<void(const QString &)> m_stepObserver;
    std::unique_ptr<LUDic> m_zipDic;
    std::unique_ptr<LUDic> m_zipDicBackground;
    KTAppState m_state;
    std::unique_ptr<KTAppCommands> m_commands;
    std::unique_ptr<KTAppUpdateAgent> m_updateAgent;
    std::unique_ptr<KTAppStartPanelHost> m_startPanels;
    KTContentUpdateController *m_contentUpdates = nullptr;
    QPointer<KTCMSettingWindowController> m_settingWindowController;
};
