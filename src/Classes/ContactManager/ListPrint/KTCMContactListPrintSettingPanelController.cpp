// The print-setting panel of the contact-list print preview.
#include "KTCMContactListPrintSettingPanelController.h"

#include "KTCMDispItemSetting.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a non-modal tool window that edits a print setting it does not own, adding two check
// boxes to the base panel's view. A toggled box goes through its setter into the setting, and
// setup() carries the values the other way, so the boxes show the setting's state once setup() has
// run. When a preset is about to change, the panel hands the preset's column names to the setting,
// then for a contact-list preset those of the list. The setting must outlive the panel, which
// keeps a plain pointer to it.
KTCMContactListPrintSettingPanelController::KTCMContactListPrintSettingPanelController(
    KTCMContactListPrintSetting *setting, std::function<int()> listViewType, QWidget *preview)
    : KTCMBaseDispItemSettingPanelController(preview, Qt::Tool | Qt::WindowStaysOnTopHint), m_setting(setting),
      m_listViewType(std::move(listViewType))
{
    setObjectName(QStringLiteral("KTCMContactListPrintSettingPanel"));
    setWindowTitle(QStringLiteral("プリントする項目"));
    setModal(false);
    resize(760, 560);
    m_honorific = new QCheckBox(QStringLiteral("連名に敬称を付けてプリント"), this);
    m_honorific->setObjectName(QStringLiteral("isPrinJointNameHonorificName"));
    m_category = new QCheckBox(QStringLiteral("電話番号やメールアドレスに種類を付けてプリント"), this);
    m_category->setObjectName(QStringLiteral("isPrintContactListCategory"));
    customView()->addWidget(m_honorific);
    customView()->addWidget(m_category);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    customView()->addWidget(buttons);
    // A Close button has the reject role in QDialogButtonBox, so its click arrives as rejected()
    // and never as accepted().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(m_honorific, &QCheckBox::toggled, this,
            &KTCMContactListPrintSettingPanelController::setIsPrinJointNameHonorificName);
    connect(m_category, &QCheckBox::toggled, this, &KTCMContactListPrintSettingPanelController::setIsPrintContactListCategory);
    dispItemSettingViewController()->presetBar().setShown(true);
}

void KTCMContactListPrintSettingPanelController::setup()
{
    KTCMBaseDispItemSettingPanelController::setup();
    // Loading the boxes is not a choice by the user: the blockers keep toggled() from reaching the
    // setters and last until the function returns, so they cover both boxes.
    const QSignalBlocker a(m_honorific), b(m_category);
    m_honorific->setChecked(isPrinJointNameHonorificName());
    m_category->setChecked(isPrintContactListCategory());
}

void KTCMContactListPrintSettingPanelController::setIsPrinJointNameHonorificName(bool on)
{
    // An unchanged value stops here, so the setting's own setter runs for real changes alone.
    if (on != m_setting->isPrintJointNameHonorificName())
        m_setting->setIsPrintJointNameHonorificName(on);
}

void KTCMContactListPrintSettingPanelController::setIsPrintContactListCategory(bool on)
{
    if (on != m_setting->isPrintContactCategory())
        m_setting->setIsPrintContactCategory(on);
}

void KTCMContactListPrintSettingPanelController::dispItemSettingWillPresetChange(
    KTCMBaseDispItemSetting &, const KTCMContactListPrintSettingPreset &preset)
{
    m_setting->setCustomName(preset.customName());
    if (!preset.isContactListPresetType() || !m_setting->addressBook())
        return;
    // The list's columns keep the names the user gave them in the window.
    KTCMDispItemSetting list(m_setting->addressBook());
    // Without a callback the view type is 0, which loads the "varno" columns; an answer of 2 would
    // load those of "gift".
    list.loadForViewType(KTCMDispItemSetting::viewTypeIdentifierForViewType(m_listViewType ? m_listViewType() : 0));
    // Collects renamed columns only, keyed by identifier; a column still under its default name
    // gets no entry.
    QMap<QString, QString> names;
    for (const KTCMDispItem &item : list.displayItems())
        if (item.name() != item.originalName())
            names.insert(item.identifier(), item.name());
    // Runs after the preset's own names were handed over above, and also with an empty map when no
    // column is renamed.
    m_setting->setCustomName(names);
}
