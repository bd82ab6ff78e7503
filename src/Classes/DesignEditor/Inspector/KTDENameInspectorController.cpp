// The name inspector of mixed recipient names and sender blocks.
#include "Classes/DesignEditor/Inspector/KTDENameInspectorController.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorUndo.h"
#include "Classes/DesignEditor/Inspector/KTDEItemKinds.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorFontSettingsController.h"
#include "Classes/DesignEditor/Inspector/KTDEMultipleTextTypesInspectorTextAttributeSettingsController.h"
#include "Classes/DesignEditor/Inspector/KTDEOptionControls.h"
#include "Platform/Foundation/UndoManager.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using namespace KTDENameOptions;

namespace {
// Must agree with the upper end of the stepper's range in addThresholdRow, or the field could
// accept a number that the stepper cannot show.
constexpr int kThresholdMax = 99;
}

KTDENameInspectorController::KTDENameInspectorController(KTDESettingViewHost *host, QWidget *parent)
    : KTDETabbedInspector(host, QStringLiteral("宛名・差出人の氏名"), parent)
{
    setObjectName(QStringLiteral("KTDENameInspector"));
    // The company page must be built first, because it creates m_options and buildJointNamePage
    // uses that object at once.
    QWidget *company = buildCompanyPage();
    QWidget *joint = buildJointNamePage();
    addTab(QStringLiteral("会社"), company);
    addTab(QStringLiteral("連名"), joint);
    m_fontSettings = addFontSettingsTab(KTDEMultipleTextTypesInspectorFontSettingsController::SizeRatioSlider,
                                        QStringLiteral("フォント"));
    m_textAttributes = addTextAttributeTab(QStringLiteral("文字"));
}

// Defaulted here and not in the header, because the unique_ptr can only delete KTDEOptionControls
// where that class is complete.
KTDENameInspectorController::~KTDENameInspectorController() = default;

QWidget *KTDENameInspectorController::buildCompanyPage()
{
    QWidget *page = newPage();
    // One set of controls serves both pages, so a click on either ends in setOptionForItems with
    // the option's number.
    m_options = std::make_unique<KTDEOptionControls>(
        page, [this](int option, qint64 value) { setOptionForItems(Option(option), value); });
    addCompanyOptionControls(*m_options);
    // The flag telling field from stepper is dropped, as both texts are handled the same way.
    addThresholdRow(page, "companyNameThresholdTextField", "companyNameThresholdStepper", &m_thresholdField,
                    &m_thresholdStepper, [this](const QString &text, bool) { companyNameThresholdControlAction(text); });
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    return page;
}

QWidget *KTDENameInspectorController::buildJointNamePage()
{
    QWidget *page = newPage();
    // From here on new controls land on the joint-name page; those already added stay where they
    // are.
    m_options->setPage(page);
    addJointNameOptionControls(*m_options);
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
    return page;
}

bool KTDENameInspectorController::acceptsList(const Items &items)
{
    return KTDEItemKinds::onlyAndAll(items, {"KTDEAutoName", "KTDESender"});
}

qint64 KTDENameInspectorController::optionValue(Option option) const
{
    return commonValue(option, items());
}

void KTDENameInspectorController::setOptionForItems(Option option, qint64 value)
{
    // kMixed only says that the items differ. It is no value to store, so the items keep their
    // own.
    if (value == KTDEInspectorMultipleValues::kMixed)
        return;
    KTDEInspectorUndo::changeAsOneStep(undoManager(), undoKey(option), [&] {
        KTDEInspectorMultipleValues::writeEachItem(
            items(), [this](bool on) { setIsUpdatingItemsAttributes(on); },
            [&](KTDEObject *o) { setValueForItem(option, o, value); });
    });
    // The threshold controls depend on this option alone, so they are brought into step at once.
    if (option == CompanyNameConvertType)
        updateEnableCompanyNameThresholdControls();
}

void KTDENameInspectorController::companyNameThresholdControlAction(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Clearing the field is no request for 0; it brings back the stored number, or an empty field
    // if the items differ.
    if (trimmed.isEmpty()) {
        setupCompanyNameThresholdControls();
        return;
    }
    // For example, "150" gives 99, "12abc" gives 12 and "abc" gives 0.
    const qint64 v = std::clamp<qint64>(KTDEInspectorNumber::leadingInteger(trimmed), 0, kThresholdMax);
    // Leaving the field without a change must not add an undo step. The other branch still
    // rewrites the text, so "12abc" becomes "12" when 12 is already stored.
    if (v != optionValue(CompanyNameThreshold))
        setOptionForItems(CompanyNameThreshold, v);
    else
        setupCompanyNameThresholdControls();
}

void KTDENameInspectorController::setupCompanyNameThresholdControls()
{
    const qint64 v = optionValue(CompanyNameThreshold);
    // Setting the stepper would otherwise emit valueChanged and write the shown number to the
    // items. The field needs no such guard, since setText does not emit editingFinished.
    const QSignalBlocker blocker(m_thresholdStepper);
    if (v == KTDEInspectorMultipleValues::kMixed) {
        // A spin box cannot be empty, so it gets a fixed number from which the next arrow click
        // starts.
        m_thresholdStepper->setValue(kMixedThresholdStepperValue);
        m_thresholdField->clear();
    } else {
        m_thresholdStepper->setValue(int(v));
        m_thresholdField->setText(QString::number(v));
    }
}

// Reads the radio buttons and not the items, so the convert group must already show the current
// value when this runs.
void KTDENameInspectorController::updateEnableCompanyNameThresholdControls()
{
    // The length only matters while company types are abbreviated.
    QAbstractButton *omit = m_options->group(CompanyNameConvertType)->button(1);
    // Button 1 is the abbreviating choice. With mixed items no button is on, so the threshold is
    // disabled then as well.
    const bool on = omit && omit->isChecked();
    m_thresholdField->setEnabled(on);
    m_thresholdStepper->setEnabled(on);
}

void KTDENameInspectorController::updateView()
{
    if (isAnyItemRotating() || isUpdatingItemsAttributes())
        return;
    if (deferWhileUndoing())
        return;
    const Items list = items();
    refreshSettings(m_fontSettings, m_textAttributes);
    // The loop relies on the options being numbered from 0 without gaps. The threshold has neither
    // radio group nor check box and is shown separately below.
    for (int o = 0; o < OptionCount; ++o)
        if (o != CompanyNameThreshold)
            m_options->show(o, commonValue(Option(o), list));
    setupCompanyNameThresholdControls();
    updateEnableCompanyNameThresholdControls();
    updatePlacement();
}
