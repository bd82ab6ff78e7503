// The date editor (value type 3): on the day, not on the day, after, before,
// between two days, and the periods ending today (no date needed).
#pragma once

#include "KTCMRangeRuleView.h"

class QDateEdit;

class KTCMDateRuleView : public KTCMRangeRuleView {
    Q_OBJECT
public:
    explicit KTCMDateRuleView(QWidget *parent = nullptr);

    qint64 viewType() const override { return 3; }
    QDateEdit *date1() const { return m_date1; }
    QDateEdit *date2() const { return m_date2; }

    void selectCond() override;
    void validateControls(bool enabled) override;
    bool load2PredicateUnit(KTCMPredicateUnit &unit) override;
    bool restoreFromPredicateUnit(const KTCMPredicateUnit &unit) override;

private:
    QDateEdit *m_date1 = nullptr;
    QDateEdit *m_date2 = nullptr;
};
