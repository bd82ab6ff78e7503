// The value editors of one value or a range of two ("from 〜 to"): dates and
// numbers. The second control and the mark between show for the range
// condition only; the editor's width follows (orgSizeChanged).
#pragma once

#include "KTCMConditionRuleView.h"

class QLabel;

class KTCMRangeRuleView : public KTCMConditionRuleView {
    Q_OBJECT
public:
    explicit KTCMRangeRuleView(QWidget *parent = nullptr) : KTCMConditionRuleView(parent) {}

    // 0 the first control, 1 both with the mark between, 2 none.
    int formType() const { return m_FormType; }
    void validateControls(bool enabled) override;
    QWidget *setTabOrder(QWidget *before, QWidget *after) override;

protected:
    // Adds the two controls with the mark between them to the row.
    void addRange(QWidget *first, QWidget *second);
    void applyForm(int form);
    QLabel *rangeMark() const { return m_label; }

private:
    QWidget *m_first = nullptr;
    QWidget *m_second = nullptr;
    QLabel *m_label = nullptr;
    int m_FormType = -1;
};
