// The pane of one customer barcode: bar direction and thickness step. Its
// changes are plain item changes, without an action name of their own.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEAutoItemPane.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"

#include <memory>

class QComboBox;

class KTDEAutoCustomerBarcodeInspectorController : public KTDEAutoItemPane {
    Q_OBJECT
public:
    explicit KTDEAutoCustomerBarcodeInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);
    ~KTDEAutoCustomerBarcodeInspectorController() override;
    static bool acceptsItem(KTDEObject *item);

    // Column 0 horizontal bars, 1 vertical.
    KTDEInspectorMultipleValues::RadioGroup *direction() const { return m_direction.get(); }
    // The thickness steps 1 to 7 as item data.
    QComboBox *thick() const { return m_thick; }

protected:
    bool isValidObject(KTDEObject *item) const override { return acceptsItem(item); }
    void updateControls(KTDEObject *item) override;

private:
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_direction;
    QComboBox *m_thick = nullptr;
};
