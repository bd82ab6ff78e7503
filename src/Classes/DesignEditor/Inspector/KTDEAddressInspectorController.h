// The inspector of recipient addresses and sender blocks selected together:
// the seven address options over all items at once (the common value, or
// no button on and a mixed box when they differ; a click writes every item
// as one "Set Property" step and refreshes once, after the last item), the
// font settings and text attributes of several text items, and the
// placement pane.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEAddressOptions.h"
#include "Classes/DesignEditor/Inspector/KTDETabbedInspector.h"

#include <memory>

class KTDEOptionControls;
class KTDEMultipleTextTypesInspectorFontSettingsController;
class KTDEMultipleTextTypesInspectorTextAttributeSettingsController;

class KTDEAddressInspectorController : public KTDETabbedInspector {
    Q_OBJECT
public:
    explicit KTDEAddressInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);
    ~KTDEAddressInspectorController() override;

    // Only recipient addresses and sender blocks, both present.
    static bool acceptsList(const Items &items);

    void updateView() override;

    // The option's common value, -1 when the items differ or there are none.
    qint64 optionValue(KTDEAddressOptions::Option option) const;
    // Writes the value to every item as one named undo step.
    void setOptionForItems(KTDEAddressOptions::Option option, qint64 value);

    KTDEOptionControls *optionControls() const { return m_options.get(); }
    KTDEMultipleTextTypesInspectorFontSettingsController *fontSettingsController() const { return m_fontSettings; }
    KTDEMultipleTextTypesInspectorTextAttributeSettingsController *textAttributeSettingController() const
    {
        return m_textAttributes;
    }

protected:
    bool isValidObject(KTDEObject *) const override { return false; }
    bool isValidList(const Items &items) const override { return acceptsList(items); }

private:
    std::unique_ptr<KTDEOptionControls> m_options;
    KTDEMultipleTextTypesInspectorFontSettingsController *m_fontSettings = nullptr;
    KTDEMultipleTextTypesInspectorTextAttributeSettingsController *m_textAttributes = nullptr;
};
