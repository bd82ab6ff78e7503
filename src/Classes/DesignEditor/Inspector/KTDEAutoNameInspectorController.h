// The pane of one recipient name: direction, the company, honorific and
// joint-name options of the item, the company-type length threshold, and
// its font. Each option is one "Set Property" step (the threshold and the
// size are plain item changes).
#pragma once
#include "Classes/DesignEditor/Inspector/KTDEAutoItemPane.h"

#include <memory>

class KTDEOptionControls;
class QLineEdit;
class QSpinBox;

class KTDEAutoNameInspectorController : public KTDEAutoItemPane {
    Q_OBJECT
public:
    // The option number of the direction (the others are the item's settings).
    static constexpr int kVerticalOption = 100;

    explicit KTDEAutoNameInspectorController(KTDESettingViewHost *host, QWidget *parent = nullptr);
    ~KTDEAutoNameInspectorController() override;
    static bool acceptsItem(KTDEObject *item);

    void setOption(int option, qint64 value);
    void orgNameThresholdChanged(const QString &text);

    KTDEOptionControls *optionControls() const { return m_options.get(); }
    QLineEdit *orgNameThreshold() const { return m_thresholdField; }
    QSpinBox *orgNameThresholdStepper() const { return m_thresholdStepper; }

protected:
    bool isValidObject(KTDEObject *item) const override { return acceptsItem(item); }
    void updateControls(KTDEObject *item) override;

private:
    std::unique_ptr<KTDEOptionControls> m_options;
    QLineEdit *m_thresholdField = nullptr;
    QSpinBox *m_thresholdStepper = nullptr;
};
