// The print-setting panel of the contact-list print preview: a panel that
// floats over the preview and edits the printed items and presets of the
// preview's print setting in the display-item editor (with "save to preset"
// and the removal of the user's presets), and the two print switches:
// joint names with their honorifics, and contact entries with their kinds.
// Choosing a preset that follows the contact list takes the list's custom
// column names along.
#pragma once

#include "KTCMBaseDispItemSettingPanelController.h"
#include "Classes/ContactManager/ListPrint/KTCMContactListPrintSetting.h"

#include <functional>

class QCheckBox;

class KTCMContactListPrintSettingPanelController : public KTCMBaseDispItemSettingPanelController {
    Q_OBJECT
public:
    // The panel of a preview's setting (not owned); `listViewType` answers the
    // view type the address-book window shows.
    KTCMContactListPrintSettingPanelController(KTCMContactListPrintSetting *setting, std::function<int()> listViewType,
                                               QWidget *preview);

    KTCMBaseDispItemSetting *dispItemSetting() override { return m_setting; }
    void setup() override;

    bool isPrinJointNameHonorificName() const { return m_setting->isPrintJointNameHonorificName(); }
    void setIsPrinJointNameHonorificName(bool on);
    bool isPrintContactListCategory() const { return m_setting->isPrintContactCategory(); }
    void setIsPrintContactListCategory(bool on);
    QCheckBox *honorificCheckBox() const { return m_honorific; }
    QCheckBox *contactCategoryCheckBox() const { return m_category; }

    void dispItemSettingWillPresetChange(KTCMBaseDispItemSetting &setting,
                                         const KTCMContactListPrintSettingPreset &preset) override;

private:
    KTCMContactListPrintSetting *m_setting;
    std::function<int()> m_listViewType;
    QCheckBox *m_honorific;
    QCheckBox *m_category;
};
