// The reset of the condition-driven value editors.
#include "KTCMConditionRuleView.h"

void KTCMConditionRuleView::initValues()
{
    KTCMRuleTypeView::initValues();
    selectCond();
}
