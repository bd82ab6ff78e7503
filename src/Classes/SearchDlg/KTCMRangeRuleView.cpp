// The value editors of one value or a range of two.
#include "KTCMRangeRuleView.h"

#include <QLabel>
#include <QLayout>

void KTCMRangeRuleView::addRange(QWidget *first, QWidget *second)
{
    m_first = first;
    m_second = second;
    m_label = new QLabel(QStringLiteral("〜"), this);
    layout()->addWidget(m_first);
    layout()->addWidget(m_label);
    layout()->addWidget(m_second);
}

// Needs the controls from addRange, so that must have been called first. The form starts at -1, so
// the first call always applies; a repeat of the current form does nothing and emits no size
// change.
void KTCMRangeRuleView::applyForm(int form)
{
    if (form == m_FormType)
        return;
    m_FormType = form;
    m_first->setVisible(form != 2);
    m_label->setVisible(form == 1);
    m_second->setVisible(form == 1);
    emit orgSizeChanged();
}

void KTCMRangeRuleView::validateControls(bool enabled)
{
    KTCMRuleTypeView::validateControls(enabled);
    m_first->setEnabled(enabled);
    m_second->setEnabled(enabled);
}

QWidget *KTCMRangeRuleView::setTabOrder(QWidget *before, QWidget *after)
{
    // The chain runs condition, first control, second control, and the last is answered even while
    // it is hidden.
    KTCMRuleTypeView::setTabOrder(before, m_first);
    QWidget::setTabOrder(m_first, m_second);
    if (after)
        QWidget::setTabOrder(m_second, after);
    return m_second;
}
