// The inspector of recipient and sender postal codes selected together: the
// print type over all items (no button on when they differ; a click writes
// every item in one unnamed step and refreshes once), the font settings of
// several text items, and the placement pane.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"
#include "Classes/DesignEditor/Inspector/KTDETabbedInspector.h"

#include <memory>

class KTDEMultipleTextTypesInspectorFontSettingsController;

class KTDEPostCodeInspectorController : public KTDETabbedInspector {
    Q_OBJECT
public:
    explicit KTDEPostCodeInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);
    ~KTDEPostCodeInspectorController() override;
    // Only recipient and sender postal codes, both present.
    static bool acceptsList(const Items &items);

    void updateView() override;

    qint64 postCodePrintTypeFromItems() const;
    void setPostCodePrintTypeForItems(qint64 type);

    KTDEInspectorMultipleValues::RadioGroup *printTypeButtons() const { return m_printType.get(); }
    KTDEMultipleTextTypesInspectorFontSettingsController *fontSettingsController() const { return m_fontSettings; }

protected:
    bool isValidObject(KTDEObject *) const override { return false; }
    bool isValidList(const Items &items) const override { return acceptsList(items); }

private:
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_printType;
    KTDEMultipleTextTypesInspectorFontSettingsController *m_fontSettings = nullptr;
};
