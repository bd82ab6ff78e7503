// The number editor (value type 2, ages): equals, does not equal, greater
// than, less than, between (with a second field); at most ten leading digits.
#pragma once

#include "KTCMRuleView.h"

class QLabel;
class QLineEdit;

class KTCMIntRuleView : public KTCMRuleTypeView {
    Q_OBJECT
public:
    explicit KTCMIntRuleView(QWidget *parent = nullptr);

    qint64 viewType() const override { return 2; }
    QLineEdit *value() const { return m_value; }
    QLineEdit *value2() const { return m_value2; }
    int formType() const { return m_FormType; }

    void selectCond();
    void validateControls(bool enabled) override;
    void initValues() override;
    QWidget *setTabOrder(QWidget *before, QWidget *after) override;
    bool load2PredicateUnit(KTCMPredicateUnit &unit) override;
    bool restoreFromPredicateUnit(const KTCMPredicateUnit &unit) override;

private:
    void keepDigits(QLineEdit *field);
    QLineEdit *m_value = nullptr;
    QLineEdit *m_value2 = nullptr;
    QLabel *m_label = nullptr;
    int m_FormType = -1;
};
