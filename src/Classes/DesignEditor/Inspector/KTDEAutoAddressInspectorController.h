// The pane of one recipient address: writing direction, the address
// options of the item and its font.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEAutoItemPane.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"

#include <memory>

class KTDEOptionControls;

class KTDEAutoAddressInspectorController : public KTDEAutoItemPane {
    Q_OBJECT
public:
    explicit KTDEAutoAddressInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);
    ~KTDEAutoAddressInspectorController() override;
    static bool acceptsItem(KTDEObject *item);

    // Column 0 horizontal, 1 vertical.
    KTDEInspectorMultipleValues::RadioGroup *vertical() const { return m_vertical.get(); }
    KTDEOptionControls *optionControls() const { return m_options.get(); }

protected:
    bool isValidObject(KTDEObject *item) const override { return acceptsItem(item); }
    void updateControls(KTDEObject *item) override;

private:
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_vertical;
    std::unique_ptr<KTDEOptionControls> m_options;
};
