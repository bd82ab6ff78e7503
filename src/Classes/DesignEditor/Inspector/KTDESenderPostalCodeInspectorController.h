// The pane of one sender postal code: which stored sender it shows, its
// print type and its font.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEAutoItemPane.h"
#include "Classes/DesignEditor/Inspector/KTDEInspectorMultipleValues.h"

#include <memory>

// Declares a pane that reads and writes one KTDEAutoSenderPostalCode. The base class asks
// isValidObject whether an item fits and calls updateControls to show it, while senderSelected
// takes the user's choice the other way.
class QComboBox;
class QPushButton;

class KTDESenderPostalCodeInspectorController : public KTDEAutoItemPane {
    Q_OBJECT
public:
    explicit KTDESenderPostalCodeInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);
    ~KTDESenderPostalCodeInspectorController() override;
    static bool acceptsItem(KTDEObject *item);

    void senderSelected(qint64 tag);
    QComboBox *senderPopUp() const { return m_senderPopup; }
    KTDEInspectorMultipleValues::RadioGroup *displayMode() const { return m_displayMode.get(); }

protected:
    bool isValidObject(KTDEObject *item) const override { return acceptsItem(item); }
    void updateControls(KTDEObject *item) override;

private:
    // Both pointers are null until newSenderRow fills them in the constructor.
    QComboBox *m_senderPopup = nullptr;
    QPushButton *m_senderEdit = nullptr;
    // Owned by the pane; displayMode() only lends it, so the pointer it returns must not outlive
    // the pane.
    std::unique_ptr<KTDEInspectorMultipleValues::RadioGroup> m_displayMode;
};
