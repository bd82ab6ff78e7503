// The inspector of a QR code item: its payload (a contact card in either of
// two formats, or a bookmark) with the length limits of each field, and its
// output settings (automatic or manual size, symbol version, cell size in
// millimetres, error-correction level), above the placement pane. Every edit
// goes to the first selected item through its own undoable setters.
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"
#include "Classes/DesignEditor/Inspector/KTDEPlacementHostingInspector.h"

class KTDEQRCode;
class KTTabSegmentedControl;
class QAbstractSpinBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

class KTDEQRCodeInspectorController : public KTDEPlacementHostingInspector {
    Q_OBJECT
public:
    explicit KTDEQRCodeInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);

    static bool acceptsItem(KTDEObject *item);
    // The most characters each kind of field takes.
    static constexpr int kNameLimit = 30;
    static constexpr int kPhoneLimit = 20;
    static constexpr int kTextLimit = 60;

    void updateView() override;

    // The payload kinds: 0 and 1 contact cards, 2 a bookmark.
    QComboBox *qrTypeSelect() const { return m_qrTypeSelect; }
    QStackedWidget *selectedQRTypeTabView() const { return m_selectedQRTypeTabView; }
    // The fields of a kind, in the order the item's values are written.
    QList<QLineEdit *> fieldsOfKind(int kind) const;
    QWidget *otherMatrix() const { return m_otherMatrix; }
    QWidget *bookmarkMatrix() const { return m_bookmarkMatrix; }
    QRadioButton *autoSizeButton() const { return m_autoSizeButton; }
    QRadioButton *manualSizeButton() const { return m_manualSizeButton; }
    QLineEdit *versionField() const { return m_versionField; }
    QSpinBox *versionStepper() const { return m_versionStepper; }
    QLineEdit *sizeOfCellField() const { return m_sizeOfCellField; }
    QDoubleSpinBox *sizeOfCellStepper() const { return m_sizeOfCellStepper; }
    QComboBox *errCorrectionRate() const { return m_errCorrectionRate; }
    QPushButton *resetSettingButton() const { return m_resetButton; }
    KTTabSegmentedControl *tabSegmentedControl() const { return m_tabSegments; }
    QStackedWidget *tabView() const { return m_tabView; }

    void QRTypeSelected(int kind);
    void QRCodeSettingsChanged(QObject *sender);
    void QRVersionChanged(QObject *sender);
    void QRSizeOfCellChanged(QObject *sender);
    void resetSettingButtonClicked();
    void selectSegment();

protected:
    bool isValidObject(KTDEObject *item) const override { return acceptsItem(item); }

private:
    void buildControls();
    QWidget *buildPayloadPage();
    QWidget *buildSettingsPage();
    void initFormattersOnInputFields();
    void kindFieldsChanged(int kind);
    void updateOutputSettings(KTDEQRCode *code);
    void enableManualControls(bool manual);
    KTDEQRCode *firstCode() const;
    // The number the stepper or the field sends; nothing (the old value
    // shown again) for text that is refused.
    std::optional<double> enteredNumber(QObject *sender, QAbstractSpinBox *stepper, double stepped, QLineEdit *field,
                                        KTDEInspectorNumber::Range range, bool whole);
    // Runs the writes as one undo step named by the setters that changed.
    void write(const std::function<void(KTDEQRCode *)> &change);

    QComboBox *m_qrTypeSelect = nullptr;
    QStackedWidget *m_selectedQRTypeTabView = nullptr;
    QList<QLineEdit *> m_kindFields[3];
    QWidget *m_otherMatrix = nullptr;
    QWidget *m_bookmarkMatrix = nullptr;
    QRadioButton *m_autoSizeButton = nullptr;
    QRadioButton *m_manualSizeButton = nullptr;
    QLineEdit *m_versionField = nullptr;
    QSpinBox *m_versionStepper = nullptr;
    QLineEdit *m_sizeOfCellField = nullptr;
    QDoubleSpinBox *m_sizeOfCellStepper = nullptr;
    QComboBox *m_errCorrectionRate = nullptr;
    QPushButton *m_resetButton = nullptr;
    KTTabSegmentedControl *m_tabSegments = nullptr;
    QStackedWidget *m_tabView = nullptr;
    bool m_settingControls = false;
};
