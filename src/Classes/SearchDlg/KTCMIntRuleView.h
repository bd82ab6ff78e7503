// The number editor (value type 2, ages): equals, does not equal, greater
// than, less than, between (with a second field); at most ten leading digits.
#pragma once

#include "KTCMRangeRuleView.h"

class QLineEdit;

class KTCMIntRuleView : public KTCMRangeRuleView {
    Q_OBJECT
public:
    explicit KTCMIntRuleView(QWidget *parent = nullptr);

    qint64 viewType() const override { return 2; }
    QLineEdit *value() const { return m_value; }
    QLineEdit *value2() const { return m_value2; }

    void selectCond() override;
    bool load2PredicateUnit(KTCMPredicateUnit &unit) override;
    bool restoreFromPredicateUnit(const KTCMPredicateUnit &unit) override;

private:
    void keepDigits(QLineEdit *field);
    QLineEdit *m_value = nullptr;
    QLineEdit *m_value2 = nullptr;
};
