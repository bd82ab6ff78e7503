// The windows around the display-item editor: each makes the editor, is its
// delegate and gives it the setting it edits. The list sheet chooses the
// columns of the contact list, the print-setting panel the printed items
// and presets of the print preview.
#pragma once

#include "KTCMDispItemSettingViewController.h"
#include "KTCMDispItemPresetBar.h"

#include <QDialog>

class QVBoxLayout;

class KTCMBaseDispItemSettingPanelController : public QDialog, public KTCMDispItemSettingViewDelegate {
    Q_OBJECT
public:
    explicit KTCMBaseDispItemSettingPanelController(QWidget *parent, Qt::WindowFlags flags = {});

    KTCMDispItemSettingViewController *dispItemSettingViewController() const { return m_settingViewController; }
    virtual KTCMBaseDispItemSetting *dispItemSetting() = 0;
    // The editor set up over the setting.
    virtual void setup();
    // Cancels the editor's open name sheet.
    void cancelPresetView() { m_settingViewController->presetBar().cancelNameSheet(); }

protected:
    // The editor sits at the top; a window adds its own controls below.
    QVBoxLayout *customView() const { return m_customView; }

private:
    KTCMDispItemSettingViewController *m_settingViewController;
    QVBoxLayout *m_customView;
};
