// The inspectors of selections that mix kinds of text items and that no
// more specific inspector takes: font settings and text attributes of all
// items on two tabs, and the placement pane. Kind 1 serves text areas,
// fields and dates, kind 2 the automatic items and sender blocks, kind 3
// any mix of both; each needs at least two of its classes present.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDETabbedInspector.h"

class KTDEMultipleTextTypesInspectorFontSettingsController;
class KTDEMultipleTextTypesInspectorTextAttributeSettingsController;

class KTDETextAdjustmentInspectorController : public KTDETabbedInspector {
    Q_OBJECT
public:
    KTDETextAdjustmentInspectorController(int kind, KTDESettingViewHost *host, QWidget *parent = nullptr);
    static bool acceptsList(int kind, const Items &items);

    int kind() const { return m_kind; }
    void updateView() override;

    KTDEMultipleTextTypesInspectorFontSettingsController *fontSettingsController() const { return m_fontSettings; }
    KTDEMultipleTextTypesInspectorTextAttributeSettingsController *textAttributeSettingsController() const
    {
        return m_textAttributes;
    }

protected:
    bool isValidObject(KTDEObject *) const override { return false; }
    bool isValidList(const Items &items) const override { return acceptsList(m_kind, items); }

private:
    int m_kind;
    KTDEMultipleTextTypesInspectorFontSettingsController *m_fontSettings;
    KTDEMultipleTextTypesInspectorTextAttributeSettingsController *m_textAttributes;
};
