// The value editors whose condition pop-up decides which value controls
// they show (dates, numbers, receiver information): choosing a condition,
// and the editor's reset, set the controls up through selectCond().
#pragma once

#include "KTCMRuleView.h"

class KTCMConditionRuleView : public KTCMRuleTypeView {
    Q_OBJECT
public:
    explicit KTCMConditionRuleView(QWidget *parent = nullptr) : KTCMRuleTypeView(parent) {}

    // Sets the value controls up for the chosen condition.
    virtual void selectCond() = 0;
    void initValues() override;
};
