/*
 * Edits a text rule: a condition, a value and a menu with two matching options. The place of a
 * condition in the pop-up links the parts: entry i has tag 110 + i and is stored as operator type
 * i + 1, so "equal" is entry 2, tag 112, operator 3. load2PredicateUnit and
 * restoreFromPredicateUnit are mirror images around that rule, and each lets the base class do its
 * share first. Group name mode narrows the choice to "equal".
 */
#include "KTCMStringRuleView.h"

#include "Classes/Util/RuleViewStringLengthFormatter.h"
#include "Platform/Foundation/Bundle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QToolButton>

namespace {

// The order is part of the stored format, because the operator type comes from the position.
// Moving a key would change the meaning of rules already saved.
const QStringList &textConditions()
{
    static const QStringList keys{
        QStringLiteral("searchDlg_condition_inc"),   QStringLiteral("searchDlg_condition_notinc"),
        QStringLiteral("searchDlg_condition_equal"), QStringLiteral("searchDlg_condition_not"),
        QStringLiteral("searchDlg_condition_startwith"), QStringLiteral("searchDlg_condition_endwith")};
    return keys;
}

} // namespace

// Both action pointers are written without a test, so neither argument may be null. The actions
// belong to the menu and the menu to the button, so they live only as long as the button does.
QToolButton *KTCMStringRuleView::makeFuzzyMenuButton(QWidget *parent, QAction **caseSensitive,
                                                     QAction **companySensitive)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("fuzzyMenu"));
    button->setText(QStringLiteral("▾"));
    button->setToolTip(vp::localizedString(QStringLiteral("fuzzySearch")));
    button->setPopupMode(QToolButton::InstantPopup);
    // The button is made the parent because QToolButton::setMenu does not take ownership.
    auto *menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("SearchFuzzyMenu"));
    menu->setToolTipsVisible(true);
    menu->addSection(vp::localizedString(QStringLiteral("fuzzySearch")));
    *caseSensitive = menu->addAction(vp::localizedString(QStringLiteral("fuzzySearchItemCaseSensitive")));
    (*caseSensitive)->setData(120);
    *companySensitive = menu->addAction(vp::localizedString(QStringLiteral("fuzzySearchItemZenCompanySensitive")));
    (*companySensitive)->setData(121);
    for (QAction *a : {*caseSensitive, *companySensitive})
        a->setCheckable(true);
    button->setMenu(menu);
    return button;
}

KTCMStringRuleView::KTCMStringRuleView(QWidget *parent) : KTCMRuleTypeView(parent)
{
    fillPopup(m_cond, textConditions(), {110, 111, 112, 113, 114, 115});
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("value"));
    m_value->setMinimumWidth(160);
    m_value->setMaxLength(120);
    (new RuleViewStringLengthFormatter(120, m_value))->attachTo(m_value);
    m_fuzzy = makeFuzzyMenuButton(this, &m_caseSensitive, &m_companySensitive);
    layout()->addWidget(m_value);
    layout()->addWidget(m_fuzzy);
}

void KTCMStringRuleView::setGroupNameMode(bool on)
{
    m_groupNameMode = on;
    auto *model = qobject_cast<QStandardItemModel *>(m_cond->model());
    for (int i = 0; i < m_cond->count(); ++i) {
        const int tag = m_cond->itemData(i).toInt();
        // Without a standard item model no entry can be disabled, but the selection below still
        // moves to 112. Entries with tags outside 110 to 115 stay enabled in either mode.
        if (QStandardItem *item = model ? model->item(i) : nullptr)
            item->setEnabled(!on || tag == 112 || tag < 110 || tag > 115);
    }
    if (on)
        m_cond->setCurrentIndex(m_cond->findData(112));
}

void KTCMStringRuleView::validateControls(bool enabled)
{
    KTCMRuleTypeView::validateControls(enabled);
    m_value->setEnabled(enabled);
    m_fuzzy->setEnabled(enabled);
}

void KTCMStringRuleView::initValues()
{
    KTCMRuleTypeView::initValues();
    m_value->clear();
    // The mode outlasts a reset, so it is applied again to put the condition back on "equal".
    if (m_groupNameMode)
        setGroupNameMode(true);
}

QWidget *KTCMStringRuleView::setTabOrder(QWidget *before, QWidget *after)
{
    // The base class links its own controls up to the value field; the menu button then closes the
    // row. It is returned as the last stop, from which a caller can go on, and a null after leaves
    // the chain open there.
    KTCMRuleTypeView::setTabOrder(before, m_value);
    QWidget::setTabOrder(m_value, m_fuzzy);
    if (after)
        QWidget::setTabOrder(m_fuzzy, after);
    return m_fuzzy;
}

bool KTCMStringRuleView::load2PredicateUnit(KTCMPredicateUnit &unit)
{
    KTCMRuleTypeView::load2PredicateUnit(unit);
    const int entry = m_cond->currentIndex();
    // With no condition chosen the index is -1 and the unit is refused, though the base class has
    // already handled it by then. An empty value is no reason to refuse.
    if (entry < 0 || entry > 5)
        return false;
    unit.setOperatorType(entry + 1);
    unit.setValue1(m_value->text());
    unit.setCaseSensitive(m_caseSensitive->isChecked());
    unit.setCompanySensitive(m_companySensitive->isChecked());
    return true;
}

bool KTCMStringRuleView::restoreFromPredicateUnit(const KTCMPredicateUnit &unit)
{
    KTCMRuleTypeView::restoreFromPredicateUnit(unit);
    const qint64 op = unit.getOperatorType();
    // Operators 1 to 6 map back to entries 0 to 5; another number falls back on the first entry
    // instead of failing.
    m_cond->setCurrentIndex(op >= 1 && op <= 6 ? int(op - 1) : 0);
    if (unit.getValue1().isValid())
        m_value->setText(unit.getValue1().toString());
    m_caseSensitive->setChecked(unit.getCaseSensitive());
    m_companySensitive->setChecked(unit.getCompanySensitive());
    return true;
}
