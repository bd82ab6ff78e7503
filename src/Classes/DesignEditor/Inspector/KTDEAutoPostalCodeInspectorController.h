// The pane of one recipient postal code: its print type and its font.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEAutoItemPane.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"

#include <memory>

class KTDEAutoPostalCodeInspectorController : public KTDEAutoItemPane {
    Q_OBJECT
public:
    explicit KTDEAutoPostalCodeInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);
    ~KTDEAutoPostalCodeInspectorController() override;
    static bool acceptsItem(KTDEObject *item);

    // Rows 0 to 2: the print types.
    KTDEInspectorMultipleValues::RadioGroup *displayMode() const { return m_displayMode.get(); }

protected:
    bool isValidObject(KTDEObject *item) const override { return acceptsItem(item); }
    void updateControls(KTDEObject *item) override;

private:
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_displayMode;
};
