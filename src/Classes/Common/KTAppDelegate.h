// The application delegate: starts and stops the program in a fixed order,
// owns the application-wide state the document controller, the wizard and
// the windows consult, and answers the application's own menu commands.
//
// Every start-up step reports its name to the step observer (tests record the
// order); the steps that reach outside the process (alerts, the updater, the
// wizard, the start panel, ending the process) are virtual so that tests can
// stand in for them.
//
// Its parts: the application's menu commands (KTAppCommands, the target at
// the end of the responder chain), the kit's update tool, the start panel,
// the photo panel and clip-art browser (KTAppImagePanels, the browser's
// delegate) and the settings window; the state it keeps is one KTAppState.
// The launcher, the web pages and the panel checks are KTAppLauncher,
// KTAppWebPages and KTAppPanelChecks.
#pragma once

#include "Classes/Common/KTAppState.h"
#include "Classes/SettingWindow/KTCMSettingWindowController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Commands.h"
#include "Platform/Foundation/Error.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <utility>

class KTAppCommands;
class KTAppImagePanels;
class KTAppSettingWindows;
class KTAppStartPanelHost;
class KTAppUpdateAgent;
class KTContentUpdateController;
class KTQuickStartWindowController;
class LUDic;
class KTStartPanel;
class QAction;

class KTAppDelegate : public QObject, public vp::ApplicationDelegate {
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


    // State read by the document controller, the wizard and the windows;
    // the rest of it is read through state().
    const KTAppState &state() const { return m_state; }
    bool isInQuickStart() const { return m_state.inQuickStart; }
    void setIsInQuickStart(bool on) { m_state.inQuickStart = on; }
    bool isLockOpenDoc() const { return m_state.lockOpenDoc; }
    bool isStopShowOpenPanel() const { return m_state.stopShowOpenPanel; }
    bool isTabbarNewDocment() const { return m_state.tabbarNewDocument; }
    void setIsTabbarNewDocument(bool on) { m_state.tabbarNewDocument = on; }
    // Opens the files that arrived while the wizard held the opens (at launch
    // on a first run, or while it ran), as openFiles would have; once.
    void openFilesHeldByQuickStart();
    // The postal look-up services: "m_ZipDic" for interactive input,
    // "m_ZipDicBackground" for the silent look-ups of the design side.
    LUDic *zipDic() const { return m_zipDic.get(); }
    LUDic *zipDicBackground() const { return m_zipDicBackground.get(); }
    QString varnoDocumentPath() const { return m_state.documentPath; }

    // Commands of the application (also reachable through the responder chain).
    void showQuickStart();
    void showStartPanelProc(int displayType);
    void closeStartPanel();
    void openRecentDocument(const QString &path);
    // The customer feedback window, run as the application's modal window;
    // nothing while it is already up.
    void showVoxulonWindow();
    // The photo panel and the clip-art browser.
    KTAppImagePanels &imagePanels() { return *m_imagePanels; }
    // The content updates: release checks, notification clicks, downloads.
    KTContentUpdateController *contentUpdates();
    // The settings window, made on first request and kept until it closes.
    KTAppSettingWindows &settingWindows() { return *m_settingWindows; }
    // Opens an http or https URL of an Info.plist key (KTAppWebPages) with the desktop's handler.
    bool openInfoURL(const QString &infoKey);
    // Starts the "launcher" helper, which starts the program again once this
    // process has ended (KTAppLauncher); this process does not quit by itself.
    void relaunch();

    // The application's commands (KTAppCommands), the target the responder chain ends at.
    vp::CommandTarget &commandTarget();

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
    friend class KTAppImagePanels;
    void closedWindowOutputOperationAPI();
    // The files one outside open asked for, as their opens end.
    struct OutsideOpenBatch {
        qsizetype pending = 0;
        bool opened = false;
        bool told = false; // a document showed its own alert
        QList<std::pair<QString, vp::Error>> failures;
    };
    // Brings the open panel's accessory back, says in one alert why the files failed and,
    // when nothing opened, shows the start panel.
    void outsideOpensEnded(const OutsideOpenBatch &batch);

    std::function<void(const QString &)> m_stepObserver;
    std::unique_ptr<LUDic> m_zipDic;
    std::unique_ptr<LUDic> m_zipDicBackground;
    KTAppState m_state;
    std::unique_ptr<KTAppCommands> m_commands;
    std::unique_ptr<KTAppUpdateAgent> m_updateAgent;
    std::unique_ptr<KTAppStartPanelHost> m_startPanels;
    std::unique_ptr<KTAppImagePanels> m_imagePanels;
    std::unique_ptr<KTAppSettingWindows> m_settingWindows;
    KTContentUpdateController *m_contentUpdates = nullptr;
};
