#include "Classes/Common/KTAppSettingWindows.h"

#include "Classes/Common/KTAppDelegate.h"
#include "Classes/DesignEditor/Inspector/KTFontInstallManager.h"
#include "Classes/SettingWindow/KTCMSettingWindowController.h"

#include <QWidget>

KTCMSettingWindowController *KTAppSettingWindows::settingWindowController()
{
    if (!m_settingWindowController) {
        m_settingWindowController = new KTCMSettingWindowController(&m_app);
        m_settingWindowController->setZipDic(m_app.zipDic());
        m_settingWindowController->setClosedHandler([this] { removeSettingWindowController(); });
    }
    return m_settingWindowController;
}

bool KTAppSettingWindows::hasSettingWindowController() const { return m_settingWindowController != nullptr; }

void KTAppSettingWindows::showSettingWindow(std::function<void(KTCMSettingWindowController *)> shown)
{
    // The window lists the fonts: it shows once they are in place, and the
    // command returns meanwhile. The delegate owns this, so it guards the wait.
    KTFontInstallManager::sharedInstance()->waitFontInstall(&m_app, [this, shown = std::move(shown)] {
        KTCMSettingWindowController *controller = settingWindowController();
        controller->showWindow();
        if (shown)
            shown(controller);
    });
}

void KTAppSettingWindows::removeSettingWindowController()
{
    // The controller goes after the event that closed its window has been handled.
    if (m_settingWindowController)
        m_settingWindowController->deleteLater();
    m_settingWindowController = nullptr;
}
