// The greeting-history editor (value type 10): the greeting kind (sub key 1
// to 6) and what happened to it that year (operators 56 to 67). Mourning
// notices can be chosen only for the New Year kinds.
#pragma once

#include "KTCMRuleView.h"

class KTCMHisTypeRuleView : public KTCMRuleTypeView {
    Q_OBJECT
public:
    explicit KTCMHisTypeRuleView(QWidget *parent = nullptr);

    qint64 viewType() const override { return 10; }
    QComboBox *value() const { return m_value; }
    // Whether the state entry can be chosen with the current kind.
    bool isStateEnabled(int entry) const;

    void validateControls(bool enabled) override;
    void initValues() override;
    QWidget *setTabOrder(QWidget *before, QWidget *after) override;
    bool load2PredicateUnit(KTCMPredicateUnit &unit) override;
    bool restoreFromPredicateUnit(const KTCMPredicateUnit &unit) override;

private:
    void selectKind();
    void validateStates();
    QComboBox *m_value = nullptr;
};
