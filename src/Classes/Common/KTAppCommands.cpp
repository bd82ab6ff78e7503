// The application's own menu commands: which are enabled and what each does.
#include "Classes/Common/KTAppCommands.h"

#include "Classes/Common/KTAboutWindowController.h"
#include "Classes/Common/KTAppDelegate.h"
#include "Classes/Common/KTAppImagePanels.h"
#include "Classes/Common/KTAppSettingWindows.h"
#include "Classes/Common/KTAppStartPanelHost.h"
#include "Classes/Common/KTAppUpdateAgent.h"
#include "Classes/Common/KTAppWebPages.h"
#include "Classes/Common/KTContentUpdateController.h"
#include "Classes/Common/KTDocumentController.h"
#include "Classes/Common/KTDocumentControllerTemplates.h"
#include "Classes/Common/KTOpenPanel.h"
#include "Classes/KTCMNameDic/KTCMGaijiPanelController.h"
#include "Classes/KTCMNameDic/KTCMNameDicPanelController.h"
#include "Classes/Util/KTSettingUtil.h"
#include "Classes/Util/KTWindowControllerUtil.h"
#include "KTOperation/KTOperationAPIConstants.h"
#include "KTStartPanel/KTStartPanel.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Document.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QTimer>

namespace {

// Shows an input panel for the window that had the keyboard.
template <typename Panel>
void showInputPanel(Panel *panel)
{
    // The active window is read before the panel is shown, because showing the panel may make it
    // the active one. If the panel already has the keyboard, it is given null rather than itself
    // as its target.
    QWidget *edited = QApplication::activeWindow();
    panel->setTargetWindow(edited != panel ? edited : nullptr);
    panel->show();
    panel->raise();
}

} // namespace

// One QMenu among the widgets that hold the action is enough, so an action shared by a menu and a
// toolbar counts as a menu item. A command sent without an action counts as not from a menu.
bool KTAppCommands::fromMenuBar(QAction *action)
{
    if (!action)
        return false;
    for (QObject *o : action->associatedObjects())
        if (qobject_cast<QMenu *>(o))
            return true;
    return false;
}

// The tests run in a fixed order and the first that applies decides: a web page that is
// unavailable, the close and save commands, names unknown here, offline mode, then the settings
// window, modal windows and the wizard. Moving a test changes which reason wins.
vp::CommandResponse KTAppCommands::validateCommand(const QString &command, QAction *action)
{
    // Asked before everything else, so the action gets its explanation as well as being disabled,
    // whatever the later rules would say.
    const QString unavailable = KTAppWebPages::unavailableReason(command);
    if (!unavailable.isEmpty()) {
        vp::CommandHandlers::markUnavailable(action, unavailable);
        return vp::CommandResponse::Disabled;
    }
    // A command that performCommand() handles must be named here, or be answered separately like
    // close and save. Otherwise this method returns NotHandled for it, although the code to run it
    // exists.
    static const QStringList own = {
        QStringLiteral("updateDictionary:"), QStringLiteral("updateContents:"), QStringLiteral("editSenderSetting:"),
        QStringLiteral("showSettingWindow:"), QStringLiteral("performNameDictionary:"), QStringLiteral("performStringPalette:"), QStringLiteral("showPhotoPanel:"),
        QStringLiteral("toggleImageBrowser:"),
        QStringLiteral("showHtmlHelp:"), QStringLiteral("perfomeFAQ:"), QStringLiteral("openVarnoPellikHomeURL:"),
        QStringLiteral("updateApplication:"), QStringLiteral("showQuickStart:"), QStringLiteral("openStartPanel:"),
        QStringLiteral("newDocument:"), QStringLiteral("orderFrontStandardAboutPanel:"), QStringLiteral("terminate:"),
        QStringLiteral("openRecentDocument:"), QStringLiteral("openDocument:"), QStringLiteral("clearRecentDocuments:"),
        QStringLiteral("newDesignDocument:"), QStringLiteral("openAddressDocument:"), QStringLiteral("openDesignDocument:"),
        QStringLiteral("openPrintPanel:"), QStringLiteral("openNetPrintStartPanel:"), QStringLiteral("showVoxulonWindow:"),
    };
    // Window and document commands that fall through to the application.
    if (command == QLatin1String("performClose:"))
        return QApplication::activeWindow() ? vp::CommandResponse::Enabled : vp::CommandResponse::Disabled;
    // Answered before the modal and wizard tests, so saving depends on the current document alone.
    // A placeholder has nothing of the user's to save and counts like no document.
    if (command == QLatin1String("saveDocument:") || command == QLatin1String("saveDocumentAs:")) {
        vp::Document *doc = vp::DocumentController::shared().currentDocument();
        return doc && !doc->isPlaceholder() ? vp::CommandResponse::Enabled : vp::CommandResponse::Disabled;
    }
    // NotHandled means that the command is not the application's at all, which is a different
    // answer from Disabled for one it knows but refuses at the moment.
    if (!own.contains(command))
        return vp::CommandResponse::NotHandled;
    if ((command == QLatin1String("updateApplication:") || command == QLatin1String("updateDictionary:")
         || command == QLatin1String("updateContents:"))
        && KTSettingUtil::isOfflineMode())
        return vp::CommandResponse::Disabled;
    // Windows have no tab groups and no versions browser here, so the rules
    // for a visible tab overview and for browsing older versions never apply.
    if (command == QLatin1String("showQuickStart:") && m_app.settingWindows().settingWindowController()->isWindowLoaded())
        return vp::CommandResponse::Disabled;
    // Without an application object there can be no modal window, so the test reads as false
    // instead of failing.
    vp::Application *app = vp::Application::instance();
    const bool modal = app && app->modalWindow();
    if ((command == QLatin1String("showSettingWindow:") || command == QLatin1String("editSenderSetting:")) && modal)
        return vp::CommandResponse::Disabled;
    // In the ordinary state, with no modal window and no wizard, whatever passed the tests above
    // is enabled. The lines below therefore deal with the restricted state alone.
    if (!modal && !m_app.isInQuickStart())
        return vp::CommandResponse::Enabled;
    // These panels stay within reach while a modal window or the wizard is up. During the wizard,
    // "performNameDictionary:" is enabled while "openDocument:" falls through to Disabled.
    if (command == QLatin1String("performNameDictionary:") || command == QLatin1String("performStringPalette:")
        || command == QLatin1String("showVoxulonWindow:"))
        return vp::CommandResponse::Enabled;
    return vp::CommandResponse::Disabled;
}

// The result tells whether the name was recognised, not whether the work succeeded:
// "openDocument:" returns true even when the user cancels the panel. The rules of
// validateCommand() are not applied again here, so a caller that skips them can start a command
// that would be disabled.
bool KTAppCommands::performCommand(const QString &command, QAction *action)
{
    if (command == QLatin1String("showHtmlHelp:")) {
        // The use is reported before the page is opened, so it counts even if no browser comes up.
        // The empty third argument keeps the first option free, and the front window goes into the
        // second.
        m_app.report(kHelpVarnoFunctionNo, kClickActionID, {}, KTWindowControllerUtil::activeFrontWindow());
        m_app.openInfoURL(QStringLiteral("KVVarnoPellikHtmlHelp"));
    } else if (command == QLatin1String("perfomeFAQ:")) {
        m_app.report(kHelpSuportPageFunctionNo, kClickActionID, {}, KTWindowControllerUtil::activeFrontWindow());
        m_app.openInfoURL(QStringLiteral("KTFaqURL"));
    } else if (command == QLatin1String("openVarnoPellikHomeURL:")) {
        m_app.openInfoURL(QStringLiteral("KTVarnoPellikHomeURL"));
    } else if (command == QLatin1String("updateApplication:")) {
        m_app.report(kVarnoApplicationUpdateFunctionNo, kClickActionID, {}, KTWindowControllerUtil::activeFrontWindow());
        m_app.m_updateAgent->checkForUpdatesAsked();
    } else if (command == QLatin1String("updateDictionary:")) {
        m_app.report(kVarnoDictionaryUpdateFunctionNo, kClickActionID, {}, KTWindowControllerUtil::activeFrontWindow());
        // contentUpdates() makes its controller on first use, so this works even when the checks
        // at launch were switched off.
        m_app.contentUpdates()->updateDictionary();
    } else if (command == QLatin1String("updateContents:")) {
        m_app.contentUpdates()->updateContents();
    } else if (command == QLatin1String("editSenderSetting:")) {
        m_app.report(kVarnoFromFunctionNo, kClickActionID, {}, KTWindowControllerUtil::activeFrontWindow());
        m_app.settingWindows().settingWindowController()->showSenderSettingView();
        // An inspector's edit button names the sender it shows.
        if (action && action->data().isValid())
            m_app.settingWindows().settingWindowController()->selectSender(action->data().toInt());
    } else if (command == QLatin1String("showSettingWindow:")) {
        m_app.settingWindows().showSettingWindow();
    } else if (command == QLatin1String("performNameDictionary:")) {
        // The same command comes from the menu and from a button in a window. The two are reported
        // under different function numbers, and the front window is passed along for the menu
        // alone. The panel opened below is the same either way.
        if (fromMenuBar(action))
            m_app.report(kEditPerformNameDictFunctionNo, kClickActionID, {}, KTWindowControllerUtil::activeFrontWindow());
        else
            m_app.report(kAddressBookWindowInputSupportPerformNameDictFunctionNo, kClickActionID);
        showInputPanel(KTCMNameDicPanelController::nameDicPanelController());
    } else if (command == QLatin1String("performStringPalette:")) {
        if (fromMenuBar(action))
            m_app.report(kEditPerformGaijiFunctionNo, kClickActionID, {}, KTWindowControllerUtil::activeFrontWindow());
        else
            m_app.report(kAddressBookWindowInputSupportPerformGaijiFunctionNo, kClickActionID);
        showInputPanel(KTCMGaijiPanelController::gaijiPanelController());
    } else if (command == QLatin1String("showPhotoPanel:")) {
        m_app.imagePanels().showPhotoPanel();
    } else if (command == QLatin1String("toggleImageBrowser:")) {
        m_app.imagePanels().toggleImageBrowser(action);
    } else if (command == QLatin1String("showQuickStart:")) {
        m_app.showQuickStart();
    } else if (command == QLatin1String("openStartPanel:")) {
        m_app.report(kFileNewFunctionNo, kClickActionID, {}, KTWindowControllerUtil::activeFrontWindow());
        m_app.showStartPanelProc(0);
    } else if (command == QLatin1String("newDocument:")) {
        // A new address book made from the start panel closes the panel (not while the wizard runs).
        KTDocumentController *dc = KTDocumentController::sharedController();
        // newDocument() runs inside the condition, ahead of the wizard test. The book is thus made
        // during the wizard too, and just the closing of the start panel is left out. When no
        // document comes back, the panel stays.
        if (dc && dc->newDocument(action) && !m_app.isInQuickStart())
            m_app.closeStartPanel();
    } else if (command == QLatin1String("newDesignDocument:") || command == QLatin1String("openPrintPanel:")) {
        // Both start from the template selector; the chosen design opens in
        // its window, where it is printed.
        // A new design made from the start panel closes the panel, as a new address book does.
        if (KTDocumentController *dc = KTDocumentController::sharedController())
            dc->templates().newDesignDocument(action, [app = QPointer<KTAppDelegate>(&m_app)](vp::Document *design) {
                // The design arrives through a callback that may run after this command has
                // returned. The guarded pointer turns null if the delegate has gone by then, and a
                // null design leaves the start panel open.
                if (design && app && !app->isInQuickStart())
                    app->closeStartPanel();
            });
    } else if (command == QLatin1String("openNetPrintStartPanel:")) {
        // The start panel opens anew on its print-order page.
        m_app.closeStartPanel();
        m_app.showStartPanelProc(KTStartPanel::PrintOrderPage);
    } else if (command == QLatin1String("openAddressDocument:") || command == QLatin1String("openDesignDocument:")) {
        if (KTDocumentController *dc = KTDocumentController::sharedController()) {
            if (command == QLatin1String("openAddressDocument:"))
                dc->openAddressDocument(action);
            else
                dc->openDesignDocument(action);
        }
    } else if (command == QLatin1String("showVoxulonWindow:")) {
        m_app.report(kHelpVoxulonFunctionNo, kClickActionID, {}, KTWindowControllerUtil::activeFrontWindow());
        m_app.showVoxulonWindow();
    } else if (command == QLatin1String("orderFrontStandardAboutPanel:")) {
        KTAboutWindowController::shared()->showWindow();
    } else if (command == QLatin1String("terminate:")) {
        // The quit runs after the key or menu event that asked for it has
        // been handled, so that no window goes inside its own handler.
        if (vp::Application *app = vp::Application::instance())
            QTimer::singleShot(0, app, [app] { app->terminate(); });
    } else if (command == QLatin1String("openRecentDocument:")) {
        // The path of the recent file travels in the action's data, so without an action there is
        // nothing to open.
        if (action)
            m_app.openRecentDocument(action->data().toString());
    } else if (command == QLatin1String("openDocument:")) {
        m_app.report(kFileOpenFunctionNo, kClickActionID, {}, KTWindowControllerUtil::activeFrontWindow());
        KTDocumentController *dc = KTDocumentController::sharedController();
        if (dc)
            dc->setMethodOpenDialog(0);
        // Blocks until the user has answered. An empty path means that nothing was chosen. A
        // chosen path takes the same route as a file picked in the start panel or from the recent
        // list, so a change to that route affects all three.
        const QString path = KTOpenPanel::runModalOpenPanel();
        if (!path.isEmpty())
            m_app.m_startPanels->didSelectFileFromStartPanel(path);
    } else if (command == QLatin1String("clearRecentDocuments:")) {
        vp::DocumentController::shared().clearRecentDocuments();
    } else if (command == QLatin1String("performClose:")) {
        // This asks the window to close, and its close event can still refuse, for example over
        // unsaved changes.
        if (QWidget *w = QApplication::activeWindow())
            w->close();
    } else if (command == QLatin1String("saveDocument:") || command == QLatin1String("saveDocumentAs:")) {
        saveCurrentDocument(command == QLatin1String("saveDocumentAs:"));
    } else {
        // Reached by unknown names alone, before anything has been done, so the caller is free to
        // look for another target.
        return false;
    }
    return true;
}

// Keeps the folder shown in the save panel across documents. The last used folder goes in before
// the save and is read back after a successful one. If the user starts in the documents folder and
// saves into a subfolder, the next save starts in that subfolder.
void KTAppCommands::saveCurrentDocument(bool saveAs)
{
    vp::DocumentController &dc = vp::DocumentController::shared();
    vp::Document *doc = dc.currentDocument();
    if (!doc)
        return;
    dc.setSavePanelDirectory(m_app.m_state.documentLastPath);
    // After a cancelled or failed save the remembered folder stays as it was.
    if (dc.saveDocumentInteractively(doc, saveAs, QApplication::activeWindow()))
        m_app.m_state.documentLastPath = dc.savePanelDirectory();
}
