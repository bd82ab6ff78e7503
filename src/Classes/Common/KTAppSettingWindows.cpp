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

KTCMSettingWindowController *KTAppSettingWindows::showSettingWindow()
{
    // The window lists the fonts: it waits (with the event loop running) until they are in place.
    KTFontInstallManager::sharedInstance()->waitFontInstall();
    KTCMSettingWindowController *controller = settingWindowController();
    controller->showWindow();
    return controller;
}

void KTAppSettingWindows::removeSettingWindowController()
{
    // The controller goes after the event that closed its window has been handled.
    if (m_settingWindowController)
        m_settingWindowController->deleteLater();
    m_settingWindowController = nullptr;
}
