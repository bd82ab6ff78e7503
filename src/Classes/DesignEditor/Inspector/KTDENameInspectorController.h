// The inspector of recipient names and sender blocks selected together: the
// company options (without an action name of their own), the joint-name
// options, the font settings and writing direction of all items, and the
// placement pane. Each option shows the common value, or no button on (an
// empty threshold, a mixed box) when the items differ; a click writes every
// item in one undo step and the inspector refreshes once, after the last.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDENameOptions.h"
#include "Classes/DesignEditor/Inspector/KTDETabbedInspector.h"

#include <memory>

class KTDEMultipleTextTypesInspectorFontSettingsController;
class KTDEMultipleTextTypesInspectorTextAttributeSettingsController;
class KTDEOptionControls;
class QLineEdit;
class QSpinBox;

class KTDENameInspectorController : public KTDETabbedInspector {
    Q_OBJECT
public:
    // What the threshold stepper shows while the thresholds differ.
    static constexpr int kMixedThresholdStepperValue = 20;

    explicit KTDENameInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);
    ~KTDENameInspectorController() override;
    // Only recipient names and sender blocks, both present.
    static bool acceptsList(const Items &items);

    void updateView() override;
    qint64 optionValue(KTDENameOptions::Option option) const;
    void setOptionForItems(KTDENameOptions::Option option, qint64 value);
    // The threshold field's or stepper's text: empty shows the common value
    // again, leading digits are the number (none gives 0).
    void companyNameThresholdControlAction(const QString &text);

    KTDEOptionControls *optionControls() const { return m_options.get(); }
    QLineEdit *companyNameThresholdTextField() const { return m_thresholdField; }
    QSpinBox *companyNameThresholdStepper() const { return m_thresholdStepper; }
    KTDEMultipleTextTypesInspectorFontSettingsController *fontSettingsController() const { return m_fontSettings; }
    KTDEMultipleTextTypesInspectorTextAttributeSettingsController *textAttributeSettingsController() const
    {
        return m_textAttributes;
    }

protected:
    bool isValidObject(KTDEObject *) const override { return false; }
    bool isValidList(const Items &items) const override { return acceptsList(items); }

private:
    QWidget *buildCompanyPage();
    QWidget *buildJointNamePage();
    void setupCompanyNameThresholdControls();
    void updateEnableCompanyNameThresholdControls();

    std::unique_ptr<KTDEOptionControls> m_options;
    QLineEdit *m_thresholdField = nullptr;
    QSpinBox *m_thresholdStepper = nullptr;
    KTDEMultipleTextTypesInspectorFontSettingsController *m_fontSettings = nullptr;
    KTDEMultipleTextTypesInspectorTextAttributeSettingsController *m_textAttributes = nullptr;
};
