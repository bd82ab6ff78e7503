/*
 * Holds what the value editors share: the condition pop-up at the start of the row, the filling of
 * pop-ups, the tab chain, and the first step of turning controls into a rule unit and back.
 * Derived editors call these versions first in their overrides and then add their own controls and
 * values.
 */
#include "KTCMRuleView.h"

#include "Platform/Foundation/Bundle.h"

#include <QComboBox>
#include <QHBoxLayout>

void KTCMRuleView::setIndex(qint64 index, qint64)
{
    m_Index = index;
}

qint64 KTCMRuleView::searchKeyTypeWithViewType(qint64 viewType)
{
    return viewType >= 1 && viewType <= 13 ? viewType : 0;
}

KTCMRuleTypeView::KTCMRuleTypeView(QWidget *parent) : KTCMRuleView(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_cond = new QComboBox(this);
    m_cond->setObjectName(QStringLiteral("cond"));
    layout->addWidget(m_cond);
}

void KTCMRuleTypeView::fillPopup(QComboBox *popup, const QStringList &titleKeys, const QList<int> &tags)
{
    // Clearing and refilling would otherwise emit index changes, and the editors that listen to
    // them would reset their value controls.
    const QSignalBlocker quiet(popup);
    popup->clear();
    // Without tags each entry is tagged with its position; with a tag list that is too short, the
    // remaining entries get 0.
    for (int i = 0; i < titleKeys.size(); ++i)
        popup->addItem(vp::localizedString(titleKeys[i]), tags.isEmpty() ? i : tags.value(i));
    popup->setCurrentIndex(titleKeys.isEmpty() ? -1 : 0);
}

void KTCMRuleTypeView::validateControls(bool enabled)
{
    m_cond->setEnabled(enabled);
}

void KTCMRuleTypeView::initValues()
{
    m_cond->setCurrentIndex(m_cond->count() > 0 ? 0 : -1);
}

// Either end may be null, and that link is then left out.
QWidget *KTCMRuleTypeView::setTabOrder(QWidget *before, QWidget *after)
{
    if (before)
        QWidget::setTabOrder(before, m_cond);
    if (after)
        QWidget::setTabOrder(m_cond, after);
    return m_cond;
}

int KTCMRuleTypeView::indexOfCondition() const
{
    return m_cond->currentIndex();
}

std::unique_ptr<KTCMPredicateUnit> KTCMRuleTypeView::createPredicateUnit()
{
    auto unit = std::make_unique<KTCMPredicateUnit>();
    unit->setSearchKeyType(searchKeyTypeWithViewType(viewType()));
    // The result is not looked at: a unit is returned even when the editor's choice maps to no
    // operator.
    load2PredicateUnit(*unit);
    return unit;
}

bool KTCMRuleTypeView::load2PredicateUnit(KTCMPredicateUnit &unit)
{
    const qint64 type = searchKeyTypeWithViewType(viewType());
    // The type is set only when it differs or the unit has no condition yet, so a unit that is
    // already set up is not given its type again.
    if (unit.getSearchKeyType() != type || !unit.getPredicCond())
        unit.setSearchKeyType(type);
    return true;
}

bool KTCMRuleTypeView::restoreFromPredicateUnit(const KTCMPredicateUnit &unit)
{
    m_ViewType = unit.getSearchKeyType();
    return true;
}
