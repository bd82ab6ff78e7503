// The date editor (value type 3): on the day, not on the day, after, before,
// between two days, and the periods ending today (no date needed).
#pragma once

#include "KTCMRuleView.h"

class QDateEdit;
class QLabel;

class KTCMDateRuleView : public KTCMRuleTypeView {
    Q_OBJECT
public:
    explicit KTCMDateRuleView(QWidget *parent = nullptr);

    qint64 viewType() const override { return 3; }
    QDateEdit *date1() const { return m_date1; }
    QDateEdit *date2() const { return m_date2; }
    int formType() const { return m_FormType; }

    void selectCond();
    void validateControls(bool enabled) override;
    void initValues() override;
    QWidget *setTabOrder(QWidget *before, QWidget *after) override;
    bool load2PredicateUnit(KTCMPredicateUnit &unit) override;
    bool restoreFromPredicateUnit(const KTCMPredicateUnit &unit) override;

private:
    void applyForm(int form);
    QDateEdit *m_date1 = nullptr;
    QDateEdit *m_date2 = nullptr;
    QLabel *m_label = nullptr;
    int m_FormType = -1;
};
