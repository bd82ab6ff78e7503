/*
 * Takes the application from start to quit: it prepares settings, folders and shared services,
 * opens files handed over from the desktop, chooses between the first-run wizard and the start
 * panel, and holds back the quit until the last reports are out. The launch runs through
 * awakeFromNib(), applicationWillFinishLaunching() and applicationDidFinishLaunching() in that
 * order, and later phases use what earlier ones stored. Flags in m_state connect the paths: they
 * tell whether opening is locked, whether the wizard runs, whether launching is over and whether
 * the start panel is to be left out. Menu commands, start panels, image panels, settings windows
 * and updates are passed on to helper objects that the delegate owns.
 */
#include "Classes/Common/KTAppDelegate.h"
#include "Platform/Foundation/ErrorTexts.h"

#include "Classes/Common/KTAppCommands.h"
#include "Classes/Common/KTAppImagePanels.h"
#include "Classes/Common/KTAppLauncher.h"
#include "Classes/Common/KTAppPanelChecks.h"
#include "Classes/Common/KTAppSettingWindows.h"
#include "Classes/Common/KTAppWebPages.h"
#include "Classes/Common/KTAppMenu.h"
#include "Classes/Common/KTAppStartPanelHost.h"
#include "Classes/Common/KTAppUpdateAgent.h"
#include "Classes/Common/KTOpenFailureAlert.h"
#include "Classes/Common/KTAppUpdateChecks.h"
#include "Classes/Common/KTContentUpdateController.h"
#include "Classes/ContactManager/MainWindow/KTCMContactsSyncPlugin.h"
#include "Classes/Common/KTCrashReporter.h"
#include "Classes/Common/KTCryptorUtil.h"
#include "Classes/Common/KTDocumentController.h"
#include "Classes/Common/KTEmail.h"
#include "Classes/Common/KTOpenPanel.h"
#include "Classes/Common/KTOpenPanelAccessoryView.h"
#include "Classes/Common/KTQuickStartWindowController.h"
#include "Classes/Common/KTUserDefaultsUtil.h"
#include "Classes/DesignEditor/Inspector/KTFontInstallManager.h"
#include "Classes/Exchange/KTCMAssignLists.h"
#include "Classes/Exchange/UI/KTCMExportPanelController.h"
#include "Classes/JapaneseText/PostalLUDic.h"
#include "Classes/JapaneseText/PostalSupport.h"
#include "Classes/KTCMNameDic/KTCMGaijiPanelController.h"
#include "Classes/KTCMNameDic/KTCMNameDicPanelController.h"
#include "Classes/SettingWindow/KTCMSettingAccountTab.h"
#include "Classes/SettingWindow/KTCMSettingWindowController.h"
#include "Classes/Migration/KTUserDefaultMigration.h"
#include "Classes/Common/KTDownloadAlerts.h"
#include "Classes/Network/KTDownloadUtil.h"
#include "Classes/Util/KTContentsPathManager.h"
#include "Classes/Util/KTFileUtil.h"
#include "Classes/Util/KTPanel.h"
#include "Classes/Util/KTSettingUtil.h"
#include "Classes/Util/KTWindowControllerUtil.h"
#include "KTCommon/KTCommonConfig.h"
#include "KTCommon/KTFileManager.h"
#include "KTCommon/KTLocaleUtil.h"
#include "KTLog/KTLog.h"
#include "KTNetPrint/KTNetPrintPlugin.h"
#include "Platform/Foundation/Background.h"
#include "Platform/Net/HttpSession.h"
#include "KTOperation/KTOperationAPICaller.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "KTPhotoPanel/KTPhotoPanelWindowController.h"
#include "KTStartPanel/KTStartPanel.h"
#include "KTTemplateSelector/KTTemplateSelectorWindowController.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Document.h"
#include "Platform/UI/PluginLoader.h"
#include "Platform/UI/SavePanel.h"
#include "Voxulon/VoxulonWindowController.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDesktopServices>
#include <QMessageBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

// Set by the first delegate constructed and cleared by that one's destructor, so it is null before
// and after its life. It does not own the object.
KTAppDelegate *g_shared = nullptr;

QString info(const char *key) { return vp::Bundle::mainBundle().objectForInfoDictionaryKey(QString::fromLatin1(key)).toString(); }

// A private folder of the user's, created with the user's ownership.
void makePrivateFolder(const QString &path)
{
    // An empty path or a folder that could not be made ends here, so the permissions below are
    // never applied to something that is not there.
    if (path.isEmpty() || !KTFileManager::createDirectory(path))
        return;
    // This is mode 0700. The execute bit has to be included because a folder cannot be entered
    // without it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The identifier of this installation for the usage reports: made once, kept
// in the user defaults; it names no person and no file.
QString installationIdentifier()
{
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    const QString key = QStringLiteral("KTInstallationIdentifier");
    QString id = defaults.stringForKey(key);
    if (id.isEmpty()) {
        // Gives 36 characters in upper case, without braces. It is stored at once, so later calls
        // and launches get the same value; a fresh one each time would make every launch look like
        // a new installation.
        id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        defaults.setString(id, key);
    }
    return id;
}

// The first-run wizard has been completed once.
bool quickStartCompleted()
{
    // A missing dictionary or entry reads as false, so a user without any settings counts as not
    // having completed the wizard.
    return vp::UserDefaults::standard()
        .dictionaryForKey(QStringLiteral("KTQuickStartSettings"))
        .value(QStringLiteral("IsCompleted"))
        .toBool();
}

} // namespace

// The helpers receive the delegate while it is still being constructed. Their constructors may
// keep the reference or pointer but must not use members that are not yet initialised, such as the
// helpers listed after them.
KTAppDelegate::KTAppDelegate(QObject *parent)
    : QObject(parent),
      m_commands(std::make_unique<KTAppCommands>(*this)),
      m_updateAgent(std::make_unique<KTAppUpdateAgent>(this)),
      m_startPanels(std::make_unique<KTAppStartPanelHost>(this)),
      m_imagePanels(std::make_unique<KTAppImagePanels>(*this)),
      m_settingWindows(std::make_unique<KTAppSettingWindows>(*this))
{
    if (!g_shared)
        g_shared = this;
    // The settings window's account tab asks the print service about the
    // stored key, through the print-order plugin.
    KTCMSettingAccountTab::setAccountChecker([](const QString &certKey, std::function<void(KTCMAccountAnswer)> done) {
        // The plugin is asked for when an account is checked, not at launch, so its cost falls on
        // users who need it. If it does not load, the tab still gets an answer, Failed with empty
        // names, and is not left waiting.
        KTNetPrintPlugin *order = loadKTNetPrintPlugin(QApplication::activeWindow());
        if (!order) {
            done({KTCMAccountAnswer::Failed, {}, {}, {}});
            return;
        }
        order->checkAccount(certKey, [done](const KTNetPrintAccountState &state) {
            // The table is indexed by the plugin's own state number, so its order must match the
            // plugin's enumeration: 0 becomes LoggedIn and 3 becomes Unreachable. A new state
            // there needs an entry here, or the index runs past the end.
            static const KTCMAccountAnswer::Kind kinds[] = {KTCMAccountAnswer::LoggedIn, KTCMAccountAnswer::Rejected,
                                                            KTCMAccountAnswer::Failed, KTCMAccountAnswer::Unreachable};
            done({kinds[state.kind], state.email, state.lastName, state.firstName});
        });
    });
    // The postal look-up reads the user's dictionaries where the content paths keep them.
    postal::setUserCopyLocator([](const char *fileNameKey) {
        // A file name key without a matching item gives an empty path, which tells the look-up
        // that there is no user copy to read.
        const QString item = KTContentsPathManager::postalDictionaryItem(QString::fromLatin1(fileNameKey));
        return item.isEmpty() ? QString()
                              : KTContentsPathManager::sharedContentsPathManager()->pathForKey(
                                    item, KTContentsPathManager::UserLocation);
    });
}

// The panels are kept as dynamic properties instead of members. A property that was never set
// yields a null pointer, and deleting null does nothing, so no test is needed for panels that were
// never opened.
KTAppDelegate::~KTAppDelegate()
{
    // The panels the windows left with the delegate go with it.
    for (const char *key : {"UpdateAddressPanelController", "UpdateAddressVerificationController",
                            "ProgressPanelController"})
        delete property(key).value<QObject *>();
    // The background look-up service ends with the delegate, at the end of the process.
    if (g_shared == this)
        g_shared = nullptr;
}

KTAppDelegate *KTAppDelegate::shared() { return g_shared; }

void KTAppDelegate::setStepObserver(std::function<void(const QString &)> observer) { m_stepObserver = std::move(observer); }

// Tells an observer, if one is set, that a stage of the launch or quit has been passed. The calls
// stand after the work they name, so their sequence shows the order in which stages finished;
// moving one changes what the observer sees.
void KTAppDelegate::step(const char *name)
{
    if (m_stepObserver)
        m_stepObserver(QString::fromLatin1(name));
}

void KTAppDelegate::awakeFromNib()
{
    m_state.startUpTime = vp::Clock::now();
    step("awake.startUpTime");
    // The migration comes before the factory defaults are created, so that it sees the settings as
    // the user last left them.
    KTUserDefaultMigrationManager migrator(&vp::UserDefaults::standard());
    if (migrator.needsMigration())
        migrator.migrate();
    step("awake.migration");
    KTUserDefaultsUtil::createDefaultUserDefaults();
    step("awake.factoryDefaults");

    // The documents folder of the platform layer (the user's XDG folder, a
    // localised one included) is made when missing and becomes the working
    // folder of the process; a failure is ignored. Files named on the command
    // line were taken against the folder the program started in.
    m_state.documentPath = vp::Paths::documentsDirectory();
    QDir().mkpath(m_state.documentPath);
    QDir::setCurrent(m_state.documentPath);
    step("awake.documentPath");
    const QString contents = KTContentsPathManager::sandboxContentsDirectory();
    // The pieces are joined without a separator, so the contents directory has to end in a slash.
    // The last part is a localised folder name, which is why it comes from the string table.
    m_state.assignInfoPath = contents + QStringLiteral("Definitions/Import/") + vp::localizedString(QStringLiteral("AssignInfo"));
    makePrivateFolder(m_state.assignInfoPath);
    KTCMAssignLists::setFolder(m_state.assignInfoPath);
    step("awake.assignInfoPath");
    // Two separate dictionaries with different lives: the first is released in
    // applicationWillTerminate(), while the background one stays until the delegate itself is
    // destroyed.
    m_zipDic = std::make_unique<LUDic>();
    m_zipDicBackground = std::make_unique<LUDic>();
    step("awake.postalServices");
    m_state.documentLastPath = m_state.documentPath;
    m_state.pictureLastPath = m_state.documentPath;
    vp::UserDefaults &defaults = vp::UserDefaults::standard();
    defaults.setString(m_state.pictureLastPath, QStringLiteral("OPENDLG_IMG"));
    m_state.inQuickStart = false;
    // On a first run opening is locked from here until applicationDidFinishLaunching(). Files
    // handed over in between are noted by openFiles() in filesHeldByQuickStart, to be opened once
    // the wizard is done.
    m_state.lockOpenDoc = !quickStartCompleted();
    m_state.clearSyncPair = false;
    m_state.stopShowOpenPanel = false;
    step("awake.flags");

    KTCommonConfig *config = KTCommonConfig::sharedKTCommonConfig();
    config->setIsNormalEdition(true);
    const QString server = info("KTAWSURL");
    // One tag made from the major version serves three purposes: folder name, end of the server
    // address and version. With major version 7 all three end in 7. The tag is appended directly
    // to the configured server address, so that value must bring its own final slash.
    const QString version = QStringLiteral("VARNO%1").arg(KTSettingUtil::majorVersion());
    config->setCommonDirectoryPath(QStringLiteral("TESSARO/") + version);
    config->setContentsServerPath(server + version);
    config->setVersion(version);
    config->setVarnoCommonPath(vp::Paths::applicationSupportDirectory() + QStringLiteral("/TESSARO/VARNO_common"));
    step("awake.commonConfig");
    defaults.setString(m_state.documentPath, QStringLiteral("NSNavLastRootDirectory"));
    vp::SavePanel::setValidator(&KTAppPanelChecks::panelValidateURL);
    defaults.setBool(true, QStringLiteral("ApplePersistenceIgnoreState"));
    // Needs the common path that was set a few lines above; with an empty path makePrivateFolder()
    // would do nothing.
    makePrivateFolder(config->varnoCommonPath());
    step("awake.commonFolder");
    // The same switch guards the three automatic checks of a launch: this one, the updater in
    // applicationWillFinishLaunching() and the content check in applicationDidFinishLaunching().
    // This one runs after the configuration has been filled in.
    if (KTAppUpdateAgent::launchChecksEnabled())
        checkNewVersionRelease();
    step("awake.newVersionCheck");
}

bool KTAppDelegate::checkLanguageRegion() { return KTLocaleUtil::checkLanguageRegion(); }

// Does not return. The caller must not count on anything after it, and cleanup that depends on
// leaving a scope does not happen, because std::exit() does not unwind the stack.
void KTAppDelegate::refuseLocale()
{
    // Without a display there is nobody to answer an alert: the refusal is printed.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        std::fprintf(stderr, "%s\n", qPrintable(vp::localizedString(QStringLiteral("Not Set Japanese Error MessageText"))));
        std::fprintf(stderr, "VarnoPellik runs in a Japanese locale only (LANG=ja_JP.UTF-8).\n");
    } else {
        KTLocaleUtil::showNotSetJapaneseErrorAlert();
    }
    std::fflush(stderr);
    // Status 0 makes the refusal look like a normal end to whatever started the program, not like
    // a crash.
    std::exit(0);
}

void KTAppDelegate::startUpdater()
{
    KTAppUpdateAgent::startLaunchCheck();
}

namespace {

void presentFontInstallationError(const vp::Error &error)
{
    // Without a display nobody can answer the alert: the failure is printed.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal")) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(vp::localizedString(QStringLiteral("Font installation was failed"))),
                     qPrintable(error.localizedDescription()));
        std::fflush(stderr);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QStringLiteral("VarnoPellik"),
                    vp::localizedString(QStringLiteral("Font installation was failed")), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("FontInstallationError"));
    box.setInformativeText(vp::presentableDescription(error));
    box.exec();
}

} // namespace

// Prepares the shared state on the calling thread, then installs on a worker. The error presenter
// and the started mark are set before the worker is queued; otherwise a quick failure could find
// no presenter, or a finish could be noted before the start.
void KTAppDelegate::startFontInstallation()
{
    KTFontUtil::setErrorPresenter(presentFontInstallationError);
    KTFontInstallManager::sharedInstance()->setInstallStarted();
    // The number is taken now and handed back at the end, so that the manager can tell which
    // installation a finish belongs to. The worker captures this value and not the delegate, so it
    // does not depend on the delegate still being there.
    const quint64 generation = KTFontInstallManager::sharedGeneration();
    vp::startOnPool(vp::workerPool(), [generation] {
        vp::Error error;
        const bool installed = KTCryptorUtil::installFont(&error);
        // The alert is queued to the application object and so runs on the main thread, because
        // widgets may not be used from a worker. The error and the installed flag are tested
        // separately: one does not rule out the other.
        if (!error.isNull())
            QMetaObject::invokeMethod(qApp, [error] { KTFontUtil::showFontInstallationError(error); }, Qt::QueuedConnection);
        if (installed)
            KTAppLogInfo(QStringLiteral("Font was installed/"));
        // Every outcome ends the wait, a failure without an error too.
        KTFontInstallManager::finishSharedInstall(generation, installed);
    });
}

void KTAppDelegate::applicationWillFinishLaunching()
{
    // Comes first, so that a refused locale starts no updater, no font installation and no
    // document controller.
    if (!checkLanguageRegion()) {
        step("willFinish.localeRefused");
        refuseLocale();
        return;
    }
    step("willFinish.locale");
    // Set before the updater starts. The update button of the about window reads the same address
    // later, at each click.
    KTCommonConfig::sharedKTCommonConfig()->setUpdatePageURL(QUrl(info("KTUpdatePageURL")));
    if (KTAppUpdateAgent::launchChecksEnabled())
        startUpdater();
    step("willFinish.updater");
    startFontInstallation();
    step("willFinish.fonts");
    KTCrashReporter::install();
    step("willFinish.crashHandler");
    if (KTDocumentController *dc = KTDocumentController::sharedController()) {
        dc->setupCtrl(this);
        // Stays true when the launch opens a file. splashWillEnd() sets it to false just before it
        // brings up the start panel.
        dc->setIsDirectLaunch(true);
    }
    // From here on menu commands can reach the application. The router is given a bare pointer, so
    // applicationWillTerminate() takes it out again while the command object still exists.
    vp::CommandRouter::shared().addApplicationTarget(m_commands.get());
    step("willFinish.documentController");
}

// Starts one open for each path and gathers the results in a batch shared by the callbacks. The
// last one to finish calls outsideOpensEnded(), so several files lead to one summary and not one
// alert each.
void KTAppDelegate::openFiles(const QStringList &paths)
{
    KTDocumentController *dc = KTDocumentController::sharedController();
    if (paths.isEmpty())
        return;
    // Files from the desktop open without the panel's accessory: text imports
    // detect their encoding. The accessory is back once they were read, so
    // that the next ファイル ▸ 開く… shows its type and encoding rows.
    if (dc)
        dc->openPanelOptionView()->setIsVisible(false);
    auto batch = std::make_shared<OutsideOpenBatch>();
    // The full number is set before the first open starts, because an open may finish at once
    // inside the call. With three files the count goes 3, 2, 1, 0 and the end is reported once;
    // counting up file by file could reach zero after the first.
    batch->pending = paths.size();
    for (const QString &path : paths) {
        vp::Application *app = vp::Application::instance();
        if (!m_state.lockOpenDoc && !m_state.inQuickStart && !(app && app->modalWindow()))
            m_state.stopShowStartPanel = true;
        // The wizard holds the open; the file is not forgotten but opens after it.
        if ((m_state.lockOpenDoc || m_state.inQuickStart) && !m_state.filesHeldByQuickStart.contains(path))
            m_state.filesHeldByQuickStart.append(path);
        // Without a document controller nothing can be opened, but the flags and the list of held
        // files above have been updated all the same.
        if (!dc)
            continue;
        // An open may finish after the delegate has gone. The guarded pointer is then null, while
        // the batch lives on through its shared pointer until the last callback lets go of it.
        QPointer<KTAppDelegate> self = this;
        dc->openDocument(path, true, [self, path, batch](vp::Document *doc, bool, const vp::Error &error) {
            if (!error.isNull()) {
                KTAppLogError(QStringLiteral("Error File Open: %1").arg(error.localizedDescription()));
                // A document that has shown its own alert is not explained twice.
                if (!error.userInfo().value(QString::fromLatin1(vp::UserToldErrorKey)).toBool())
                    batch->failures.append({path, error});
                else
                    batch->told = true;
            } else if (doc) {
                batch->opened = true;
            }
            // The count goes down before the pointer is tested, so it stays right even when the
            // delegate no longer exists.
            if (--batch->pending == 0 && self)
                self->outsideOpensEnded(*batch);
        });
    }
    step("openFiles");
}

// Runs once for each batch. It brings the panel's accessory back in every case, then stops if
// there was neither a failure to explain nor one that a document has already explained.
void KTAppDelegate::outsideOpensEnded(const OutsideOpenBatch &batch)
{
    if (KTDocumentController *dc = KTDocumentController::sharedController())
        dc->openPanelOptionView()->setIsVisible(true);
    if (batch.failures.isEmpty() && !batch.told)
        return;
    // The alerts come from the event loop: an open can end while launching
    // still runs.
    const bool nothingOpened = !batch.opened;
    // The failures are copied into the callback because the batch may be gone when it runs. Giving
    // this object as the context drops the call if the delegate is destroyed first.
    QTimer::singleShot(0, this, [this, failures = batch.failures, nothingOpened] {
        // One alert for the whole hand-off, however many files failed.
        KTOpenFailureAlert::show(failures);
        // With nothing to show, the start panel comes as after a plain start.
        KTDocumentController *dc = KTDocumentController::sharedController();
        // Placeholder documents and documents without a window show the user nothing, so they do
        // not count as something open.
        const bool anyWindow = dc && std::any_of(dc->documents().cbegin(), dc->documents().cend(), [](vp::Document *d) {
                                   return !d->isPlaceholder() && !d->windowControllers().isEmpty();
                               });
        if (!nothingOpened || anyWindow || m_state.inQuickStart)
            return;
        // After launching, the start panel is shown directly. During launching it is enough to
        // lift the ban that openFiles() set, since splashWillEnd() still tests it. If two files
        // both fail in a running program with nothing else open, the user sees one alert and then
        // the start panel.
        if (m_state.launched)
            showStartPanelProc(0);
        else
            m_state.stopShowStartPanel = false;
    });
}

// The list is emptied before the files are opened, because openFiles() can add to that same list.
// Clearing it afterwards could lose files that were held again.
void KTAppDelegate::openFilesHeldByQuickStart()
{
    const QStringList held = std::exchange(m_state.filesHeldByQuickStart, {});
    if (!held.isEmpty())
        openFiles(held);
}

// The order matters here: opening is unlocked and the report client set up before splashWillEnd(),
// which shows the first window and sends the first launch report.
void KTAppDelegate::applicationDidFinishLaunching()
{
    KTContentUpdateController::copyFilesInAppBundleToSandboxIfNeeded();
    step("didFinish.contentFiles");
    m_state.lockOpenDoc = false;
    m_state.stopShowOpenPanel = false;
    step("didFinish.unlock");
    // Every launch, the export opens in the documents folder with Shift_JIS.
    KTCMExportPanelController::setupCtrl(m_state.documentPath);
    // Until this call there is no client, and report() drops what it is given.
    KTOperationAPICaller::setUpWithSerialNumberProductId(installationIdentifier(), info("ProductID"));
    // This is the other half of the Later answer in applicationShouldTerminate(): the quit goes on
    // when the client calls this handler. Without it a quit would stay pending.
    KTOperationAPICaller::setTerminationReplyHandler([] {
        if (vp::Application *app = vp::Application::instance())
            app->replyToApplicationShouldTerminate(true);
    });
    step("didFinish.usageReports");
    // Set before the first window comes up. From now on a quit waits for its reports, and a failed
    // open shows the start panel itself.
    m_state.launched = true;
    splashWillEnd();
    step("didFinish.splash");
    if (KTAppUpdateAgent::launchChecksEnabled())
        checkNewVersion();
    step("didFinish.contentChecks");
    // The menus of the windows are made by the menu factory, which prunes
    // them and keeps one Help menu; the bars made before now get the same.
    if (vp::Application *app = vp::Application::instance())
        for (QWidget *w : app->topLevelWidgets())
            if (auto *main = qobject_cast<QMainWindow *>(w); main && main->menuWidget())
                if (auto *bar = qobject_cast<QMenuBar *>(main->menuWidget()))
                    KTAppMenu::setupMenuDelegate(bar);
    step("didFinish.menus");
}

void KTAppDelegate::checkNewVersion()
{
    contentUpdates()->checkContentsUpdate();
}

// Made on first use and then kept, so the check at launch and the menu commands share one
// controller. It is a child of the delegate, which deletes it.
KTContentUpdateController *KTAppDelegate::contentUpdates()
{
    if (!m_contentUpdates)
        m_contentUpdates = new KTContentUpdateController(this);
    return m_contentUpdates;
}

// Decides what the user sees first. An unfinished wizard goes before everything else; otherwise
// the crash check runs, and the start panel follows unless a file was opened during the launch.
void KTAppDelegate::splashWillEnd()
{
    if (!quickStartCompleted()) {
        // On a first run the date of the last crash check is set to now, so that crash reports
        // from before this moment are not brought up later.
        vp::UserDefaults::standard().setObject(vp::Clock::now(), QStringLiteral("LastCheckedCrashLogDate"));
        step("splash.quickStart");
        showQuickStart();
        return;
    }
    sendCrashLogIfNeed();
    step("splash.crashLog");
    // openFiles() sets this flag when a file is opened outside the wizard and modal windows, so a
    // start by double-clicking a document shows that document without the panel.
    if (!m_state.stopShowStartPanel) {
        if (KTDocumentController *dc = KTDocumentController::sharedController())
            dc->setIsDirectLaunch(false);
        report(kLaunchStartPanelFunctionNo, kLaunchActionID, info("CFBundleShortVersionString"));
        step("splash.startPanel");
        showStartPanelProc(0);
    }
}

void KTAppDelegate::sendCrashLogIfNeed()
{
    // The maker learns the date of the newest crash, once; the report stays here.
    KTAppUpdateChecks::sendCrashLogIfNeed([this](const QDateTime &crash, const QString &reportPath) {
        // The date is given to the client before the report is sent, so that it is in place when
        // the crash is reported. The path of the crash report goes to the offer below and not into
        // the report.
        if (KTOperationAPICaller *caller = KTOperationAPICaller::sharedInstance())
            caller->setCrashActionDate(crash);
        report(kErrorCrashFunctionNo, kErrorActionID);
        offerCrashReport(reportPath);
    });
}

void KTAppDelegate::offerCrashReport(const QString &reportPath)
{
    // The user learns of the crash and may read its report; it stays on this machine.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("VarnoPellik"),
                    vp::localizedString(QStringLiteral("Crash Report Offer MessageText")));
    box.setObjectName(QStringLiteral("CrashReportOffer"));
    box.setInformativeText(vp::localizedString(QStringLiteral("Crash Report Offer InformationText")).replace(QLatin1String("%@"), reportPath));
    QPushButton *show = box.addButton(vp::localizedString(QStringLiteral("Crash Report Offer Show")), QMessageBox::AcceptRole);
    box.addButton(vp::localizedString(QStringLiteral("Crash Report Offer Close")), QMessageBox::RejectRole);
    // Pressing Enter therefore opens the report, while closing the box in another way leaves it
    // unopened, since just this one button is compared below.
    box.setDefaultButton(show);
    box.exec();
    if (box.clickedButton() == show)
        openURL(QUrl::fromLocalFile(reportPath));
}

void KTAppDelegate::checkNewVersionRelease()
{
    if (KTAppUpdateChecks::needCheckNewVersionReleasePlist())
        KTAppUpdateChecks::fetchNewVersionRelease();
}

// The single way to the usage reports. Calls made before the client is set up, or when there is
// none, are dropped silently, so callers need no test of their own.
void KTAppDelegate::report(const QString &functionID, const QString &actionID, const QString &option1, const QString &option2)
{
    if (KTOperationAPICaller *caller = KTOperationAPICaller::sharedInstance())
        caller->callOperationAPIWithFunctionIDActionIDOption1Option2(functionID, actionID, option1, option2);
}

// Sends one report for each open address book or design window and skips the others. Two address
// books, one design and the about window give three reports.
void KTAppDelegate::closedWindowOutputOperationAPI()
{
    vp::Application *app = vp::Application::instance();
    if (!app)
        return;
    for (QWidget *w : app->orderedWindows()) {
        const bool book = KTWindowControllerUtil::isWindowOfKind(w, "KTCMListWindow");
        const bool design = KTWindowControllerUtil::isWindowOfKind(w, "KTDEDesignWindow");
        if (!book && !design)
            continue;
        // No file name leaves the machine: an address book's default name holds the user's name.
        report(book ? kFinishAddressBookFunctionNo : kFinishPrintFunctionNo, kFinishActionID);
    }
}

vp::ApplicationDelegate::TerminateReply KTAppDelegate::applicationShouldTerminate()
{
    // A quit before the report client exists has nobody to answer: quit now.
    if (!m_state.launched || !KTOperationAPICaller::sharedInstance())
        return TerminateReply::Now;
    // The windows are reported while they are still open, and the application's own finish follows
    // as the last report.
    closedWindowOutputOperationAPI();
    report(kFinishVarnoFunctionNo, kFinishActionID);
    // Puts the quit off until the client has dealt with the reports; the handler installed in
    // applicationDidFinishLaunching() then lets it go on.
    return TerminateReply::Later;
}

void KTAppDelegate::applicationWillTerminate()
{
    m_state.documentPath.clear();
    m_state.assignInfoPath.clear();
    // The background service stays to the end of the process.
    m_zipDic.reset();
    m_state.documentLastPath.clear();
    KTAppLogDebug(QStringLiteral("begin release KTFontInstallManager"));
    KTFontInstallManager::releaseSharedInstance();
    // The sync's label tables live in its plugin: released when it loaded.
    if (auto *sync = vp::loadedPlugin<KTCMContactsSyncPlugin>(QLatin1String(kKTCMContactsSyncPluginName)))
        sync->freeSynchroLabel();
    // The shared window controllers are released here, not left to static teardown, because their
    // widgets must not outlive the Qt application.
    KTQuickStartWindowController::releaseShared();
    KTTemplateSelectorWindowController::releaseShared();
    KTNewIBWindowController::releaseShared();
    // Must happen before the delegate destroys the command object, as the router would otherwise
    // keep a pointer to it.
    vp::CommandRouter::shared().removeApplicationTarget(m_commands.get());
    step("willTerminate");
}

// Brings up the start panel when the application is called again with no window showing. The
// answer is true in either case.
bool KTAppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    if (!hasVisibleWindows)
        showStartPanelProc(0);
    return true;
}

// Starts the wizard without a usage report. The flag is set before the modal session begins, so
// that command checks and openFiles() already treat the wizard as running when its window appears.
void KTAppDelegate::runQuickStart()
{
    KTQuickStartWindowController *wizard = KTQuickStartWindowController::shared();
    wizard->setupBeforeOpeningWindow();
    m_state.inQuickStart = true;
    if (KTDocumentController *dc = KTDocumentController::sharedController())
        dc->removeDummyDocument();
    if (vp::Application *app = vp::Application::instance())
        app->beginModalForWindow(wizard->window());
}

void KTAppDelegate::showVoxulonWindow()
{
    // A second request while the feedback window is up does nothing, so two modal sessions for the
    // same window cannot be started.
    if (m_state.isShowVoxulonWindow)
        return;
    if (!VoxulonWindowController::sharedInstance())
        VoxulonWindowController::setupWithProductIdSerialNumberKvIdEmailOptions(
            info("ProductID"), installationIdentifier(), QString(), KTEmail::sharedInstance()->userEmail(), {});
    VoxulonWindowController *feedback = VoxulonWindowController::sharedInstance();
    vp::Application *app = vp::Application::instance();
    if (!feedback || !app)
        return;
    // Set after the checks above have passed. Set earlier, a failed start would leave it true and
    // block every later try, since the callback that clears it would never run.
    m_state.isShowVoxulonWindow = true;
    app->beginModalForWindow(feedback->window(), [self = QPointer<KTAppDelegate>(this)](int) {
        if (self)
            self->m_state.isShowVoxulonWindow = false;
    });
}

// Serves both the menu command and the first launch, so both are reported under the same function
// number.
void KTAppDelegate::showQuickStart()
{
    report(kHelpQuickStartFunctionNo, kClickActionID);
    runQuickStart();
}

void KTAppDelegate::showStartPanel(int displayType)
{
    m_startPanels->showStartPanel(displayType);
}

void KTAppDelegate::showStartPanelProc(int displayType)
{
    KTAppLogInfo(QStringLiteral("Start showStartPanelProc"));
    showStartPanel(displayType);
}

void KTAppDelegate::closeStartPanel()
{
    m_startPanels->closeStartPanel();
}

// The report names the function alone, not the file. Opening then goes the way of a file chosen in
// the start panel.
void KTAppDelegate::openRecentDocument(const QString &path)
{
    report(kFileRecentFunctionNo, kClickActionID);
    m_startPanels->didSelectFileFromStartPanel(path);
}

bool KTAppDelegate::openURL(const QUrl &url) { return QDesktopServices::openUrl(url); }

// Returns false when the key has no address, without troubling the desktop; otherwise the result
// tells whether the desktop accepted the address.
bool KTAppDelegate::openInfoURL(const QString &infoKey)
{
    const QUrl url = KTAppWebPages::infoURL(infoKey);
    return !url.isEmpty() && openURL(url);
}

void KTAppDelegate::relaunch() { KTAppLauncher::relaunch(); }

// This is the same object that the command router was given. It exists for the whole life of the
// delegate, so the reference must not be kept beyond that.
vp::CommandTarget &KTAppDelegate::commandTarget() { return *m_commands; }
