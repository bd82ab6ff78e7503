// The editors whose condition is one fixed choice: the check mark or
// occupation flag (value type 4), the picture (5), gender (6), blood type (7),
// star sign (8), zodiac animal (9), print location (11) and print status (13).
// Each value type has its table of entries and the operator each writes.
#pragma once

#include "KTCMRuleView.h"

class KTCMChoiceRuleView : public KTCMRuleTypeView {
    Q_OBJECT
public:
    // Null for a value type that is not a choice.
    static KTCMChoiceRuleView *create(qint64 valueType, QWidget *parent = nullptr);

    qint64 viewType() const override { return m_valueType; }
    // The operator of a condition entry, or 0 when the entry maps to none.
    qint64 operatorForEntry(int entry) const;
    int entryForOperator(qint64 op) const;

    bool load2PredicateUnit(KTCMPredicateUnit &unit) override;
    bool restoreFromPredicateUnit(const KTCMPredicateUnit &unit) override;

private:
    KTCMChoiceRuleView(qint64 valueType, QWidget *parent);
    qint64 m_valueType;
};
