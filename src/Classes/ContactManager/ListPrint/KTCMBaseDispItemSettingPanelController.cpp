// The display-item editor's windows.
#include "KTCMBaseDispItemSettingPanelController.h"

#include <QVBoxLayout>

KTCMBaseDispItemSettingPanelController::KTCMBaseDispItemSettingPanelController(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_settingViewController(new KTCMDispItemSettingViewController(this)),
      m_customView(new QVBoxLayout(this))
{
    m_settingViewController->setDelegate(this);
    m_customView->addWidget(m_settingViewController, 1);
}

void KTCMBaseDispItemSettingPanelController::setup()
{
    m_settingViewController->setDispItemSetting(dispItemSetting());
}
