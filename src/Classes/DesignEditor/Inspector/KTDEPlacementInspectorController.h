// The placement pane: width, height, position (millimetres) and angle
// (degrees, typed or on a dial) of the selected items, with the canvas's
// lock, align, order, group and flip commands. A pane of its own for
// selections no richer inspector serves, and embedded in every other
// inspector through inspectorView().
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEAbstractInspectorController.h"
#include "Classes/DesignEditor/Inspector/KTDEFormatViewObjects.h"

class QAbstractButton;
class QDial;
class QDoubleSpinBox;
class QLineEdit;
class QToolButton;

class KTDEPlacementInspectorController : public KTDEAbstractInspectorController {
    Q_OBJECT
public:
    explicit KTDEPlacementInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);

    static bool acceptsItem(KTDEObject *) { return true; }

    QWidget *inspectorView() const { return m_inspectorView; }
    void setItems(const std::optional<Items> &items) override;
    void setDocument(KTDEDocument *document) override;
    void updateView() override;

    bool isAllSameLockState() const;
    void updateEnabledSteppers(bool on);

    // The controls, by their role.
    QLineEdit *itemWidthField() const { return m_widthField; }
    QLineEdit *itemHeightField() const { return m_heightField; }
    QLineEdit *itemPosXField() const { return m_posXField; }
    QLineEdit *itemPosYField() const { return m_posYField; }
    QLineEdit *itemAngleField() const { return m_angleField; }
    QDoubleSpinBox *itemWidthStepper() const { return m_widthStepper; }
    QDoubleSpinBox *itemHeightStepper() const { return m_heightStepper; }
    QDoubleSpinBox *itemPosXStepper() const { return m_posXStepper; }
    QDoubleSpinBox *itemPosYStepper() const { return m_posYStepper; }
    QDoubleSpinBox *itemAngleStepper() const { return m_angleStepper; }
    QDial *itemAngleSlider() const { return m_angleSlider; }
    QAbstractButton *itemLockButton() const { return m_lockButton; }
    QAbstractButton *itemUnlockButton() const { return m_unlockButton; }

protected:
    bool isValidObject(KTDEObject *item) const override { return acceptsItem(item); }

private:
    enum class Value { Width, Height, PosX, PosY, Angle };
    void buildControls();
    void setControlls();
    void fieldEdited(Value value);
    void stepperChanged(Value value);
    // A stepper's click passes the stepper, so that a run of clicks on it is
    // one undo step.
    void applyValue(Value value, double number, const void *stepper = nullptr);
    void changeAngleStepper(double s);
    void changeAngleSlider(int value);
    void forward(const QString &command, int tag = 0);
    std::optional<double> commonValue(Value value) const;

    KTDEFormatViewObjects m_obj;
    QWidget *m_inspectorView = nullptr;
    QLineEdit *m_widthField = nullptr, *m_heightField = nullptr, *m_posXField = nullptr, *m_posYField = nullptr,
              *m_angleField = nullptr;
    QDoubleSpinBox *m_widthStepper = nullptr, *m_heightStepper = nullptr, *m_posXStepper = nullptr,
                   *m_posYStepper = nullptr, *m_angleStepper = nullptr;
    QDial *m_angleSlider = nullptr;
    QAbstractButton *m_flipVerticalButton = nullptr, *m_flipHorizontalButton = nullptr, *m_lockButton = nullptr,
                    *m_unlockButton = nullptr, *m_groupButton = nullptr, *m_removeGroupButton = nullptr;
    QToolButton *m_alignButton = nullptr, *m_alignPageButton = nullptr;
    bool m_settingControls = false;
};
