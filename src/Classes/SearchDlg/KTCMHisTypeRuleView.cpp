/*
 * Edits a condition made of two dependent pop-ups: the first gives the unit's sub key, the second
 * its operator. The kind chosen first decides which states may be picked, so a change of kind
 * resets the state and refreshes which entries are enabled. Loading checks the pair once more
 * before it writes, and restoring sets both pop-ups before the enabling is worked out.
 */
#include "KTCMHisTypeRuleView.h"

#include <QComboBox>
#include <QLayout>
#include <QStandardItemModel>

KTCMHisTypeRuleView::KTCMHisTypeRuleView(QWidget *parent) : KTCMRuleTypeView(parent)
{
    QStringList kinds, states;
    QList<int> kindTags, stateTags;
    for (int i = 0; i < 6; ++i) {
        // Kinds are tagged 910 to 915 and states 920 to 931, so a tag is its entry's position plus
        // a fixed base.
        kinds << QStringLiteral("searchDlg_greeting_%1").arg(i);
        kindTags << 910 + i;
    }
    for (int i = 0; i < 12; ++i) {
        states << QStringLiteral("searchDlg_greetingstate_%1").arg(i);
        stateTags << 920 + i;
    }
    fillPopup(m_cond, kinds, kindTags);
    m_value = new QComboBox(this);
    m_value->setObjectName(QStringLiteral("value"));
    fillPopup(m_value, states, stateTags);
    layout()->addWidget(m_value);
    // This signal comes only from a choice by the user, so setting the kind in code, as a restore
    // does, leaves the state alone.
    connect(m_cond, &QComboBox::activated, this, &KTCMHisTypeRuleView::selectKind);
    validateStates();
}

bool KTCMHisTypeRuleView::isStateEnabled(int entry) const
{
    const int tag = m_value->itemData(entry).toInt();
    // These tags are the state entries 2, 3, 8 and 9; they are allowed only while the first or
    // second kind is current.
    const bool mourning = tag == 922 || tag == 923 || tag == 928 || tag == 929;
    return !mourning || m_cond->currentIndex() == 0 || m_cond->currentIndex() == 1;
}

void KTCMHisTypeRuleView::validateStates()
{
    auto *model = qobject_cast<QStandardItemModel *>(m_value->model());
    for (int i = 0; model && i < m_value->count(); ++i)
        model->item(i)->setEnabled(isStateEnabled(i));
}

void KTCMHisTypeRuleView::selectKind()
{
    // Entry 0 (tag 920) is allowed with every kind, so the selection cannot be left on an entry
    // that is about to be disabled.
    m_value->setCurrentIndex(0);
    validateStates();
}

void KTCMHisTypeRuleView::validateControls(bool enabled)
{
    KTCMRuleTypeView::validateControls(enabled);
    m_value->setEnabled(enabled);
}

void KTCMHisTypeRuleView::initValues()
{
    KTCMRuleTypeView::initValues();
    m_value->setCurrentIndex(0);
    validateStates();
}

QWidget *KTCMHisTypeRuleView::setTabOrder(QWidget *before, QWidget *after)
{
    KTCMRuleTypeView::setTabOrder(before, m_value);
    if (after)
        QWidget::setTabOrder(m_value, after);
    return m_value;
}

bool KTCMHisTypeRuleView::load2PredicateUnit(KTCMPredicateUnit &unit)
{
    KTCMRuleTypeView::load2PredicateUnit(unit);
    const int kind = m_cond->currentIndex(), state = m_value->currentIndex();
    if (kind < 0 || state < 0 || !isStateEnabled(state))
        return false;
    unit.setSearchSubKey(kind + 1);
    // State entry 0 writes operator 56 and entry 11 writes 67; the restore subtracts the same 56.
    unit.setOperatorType(state + 56);
    return true;
}

bool KTCMHisTypeRuleView::restoreFromPredicateUnit(const KTCMPredicateUnit &unit)
{
    KTCMRuleTypeView::restoreFromPredicateUnit(unit);
    const qint64 sub = unit.getSearchSubKey(), op = unit.getOperatorType();
    // Sub key 3 selects entry 2. A value outside the range falls back to the first entry.
    m_cond->setCurrentIndex(sub >= 1 && sub <= 6 ? int(sub - 1) : 0);
    m_value->setCurrentIndex(op >= 56 && op <= 67 ? int(op - 56) : 0);
    validateStates();
    return true;
}
