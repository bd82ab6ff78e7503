/*
 * Offers a fixed list of choices for one value type and translates between the chosen entry and
 * the operator stored in the rule unit. A static table supplies both the titles and the operators,
 * matched by position, so the two lists of a type must have equal length and order. create admits
 * only types found there, and the other methods rely on that.
 */
#include "KTCMChoiceRuleView.h"

#include <QComboBox>

namespace {

struct Choice {
    qint64 valueType;
    QStringList titles;    // localization keys
    QList<qint64> ops;     // operator of each entry
};

QStringList titles(const char *stem, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("%1%2").arg(QLatin1String(stem)).arg(i);
    return out;
}

// Gives n consecutive operators, with the first optionally replaced. range(43, 13, 31) yields 31,
// 44, 45 and so on up to 55; this keeps 43 out of type 9, as it is already the last operator of
// type 8. With entry0 set, n must be at least 1.
QList<qint64> range(qint64 first, int n, qint64 entry0 = -1)
{
    QList<qint64> out;
    for (int i = 0; i < n; ++i)
        out << first + i;
    if (entry0 >= 0)
        out[0] = entry0;
    return out;
}

const QList<Choice> &choices()
{
    static const QList<Choice> table{
        {4, titles("searchDlg_flag_", 2), {20, 21}},
        {5, titles("searchDlg_picture_", 2), {22, 23}},
        {6, titles("searchDlg_gender_", 3), {24, 25, 26}},
        {7, titles("searchDlg_blood_", 5), {24, 27, 28, 29, 30}},
        {8, titles("searchDlg_star_", 13), range(31, 13)},
        {9, titles("searchDlg_eto_", 13), range(43, 13, 31)},
        {11, titles("searchDlg_location_", 3), {68, 69, 70}},
        {13, titles("searchDlg_printstatus_", 3), {110, 111, 112}},
    };
    return table;
}

const Choice *choiceOf(qint64 valueType)
{
    for (const Choice &c : choices())
        if (c.valueType == valueType)
            return &c;
    return nullptr;
}

} // namespace

KTCMChoiceRuleView *KTCMChoiceRuleView::create(qint64 valueType, QWidget *parent)
{
    return choiceOf(valueType) ? new KTCMChoiceRuleView(valueType, parent) : nullptr;
}

KTCMChoiceRuleView::KTCMChoiceRuleView(qint64 valueType, QWidget *parent)
    : KTCMRuleTypeView(parent), m_valueType(valueType)
{
    const Choice *c = choiceOf(valueType);
    QList<int> tags;
    // Tags stay distinct across types because no list reaches 100 entries: entry 3 of type 8 gets
    // 803.
    for (int i = 0; i < c->titles.size(); ++i)
        tags << int(valueType * 100 + i);
    fillPopup(m_cond, c->titles, tags);
}

qint64 KTCMChoiceRuleView::operatorForEntry(int entry) const
{
    const Choice *c = choiceOf(m_valueType);
    // A pop-up without a selection reports -1 and lands here. The 0 tells load2PredicateUnit to
    // leave the operator unset, while type 13 falls back to its middle entry.
    if (entry < 0 || entry >= c->ops.size())
        return m_valueType == 13 ? 111 : 0;
    return c->ops[entry];
}

int KTCMChoiceRuleView::entryForOperator(qint64 op) const
{
    const Choice *c = choiceOf(m_valueType);
    // Searches this type's list only, since operators such as 24 and 31 occur in two types. For
    // type 7, operator 28 gives entry 2; an unknown operator selects the first entry.
    const qsizetype i = c->ops.indexOf(op);
    return i < 0 ? 0 : int(i);
}

bool KTCMChoiceRuleView::load2PredicateUnit(KTCMPredicateUnit &unit)
{
    KTCMRuleTypeView::load2PredicateUnit(unit);
    const qint64 op = operatorForEntry(m_cond->currentIndex());
    if (op == 0)
        return false;
    unit.setOperatorType(op);
    return true;
}

bool KTCMChoiceRuleView::restoreFromPredicateUnit(const KTCMPredicateUnit &unit)
{
    KTCMRuleTypeView::restoreFromPredicateUnit(unit);
    m_cond->setCurrentIndex(entryForOperator(unit.getOperatorType()));
    return true;
}
