/*
 * Turns a number condition into an operator and one or two whole numbers, and back. The pop-up
 * entry selects the operator by position and decides whether the second field shows; each change
 * of condition empties both fields. What the user types is only limited in length, and the number
 * itself is taken from the leading digits when the unit is loaded.
 */
#include "KTCMIntRuleView.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

const int kOperators[] = {3, 4, 7, 8, 9, 0};

// Reads the ASCII digits at the start and ignores the rest: "12ab" gives 12. Text without a
// leading digit, empty text included, gives 0, so the result is always a valid number.
QVariant leadingNumber(const QString &text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n) >= u'0' && text.at(n) <= u'9')
        ++n;
    bool ok = false;
    const qint64 v = text.left(n).toLongLong(&ok);
    return ok ? QVariant(v) : QVariant(qint64(0));
}

} // namespace

KTCMIntRuleView::KTCMIntRuleView(QWidget *parent) : KTCMRangeRuleView(parent)
{
    fillPopup(m_cond,
              {QStringLiteral("searchDlg_int_equal"), QStringLiteral("searchDlg_int_not"),
               QStringLiteral("searchDlg_int_greater"), QStringLiteral("searchDlg_int_less"),
               QStringLiteral("searchDlg_int_between"), QStringLiteral("searchDlg_int_none")},
              {5, 6, 7, 8, 9, 10});
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("value"));
    m_value2 = new QLineEdit(this);
    m_value2->setObjectName(QStringLiteral("value2"));
    for (QLineEdit *f : {m_value, m_value2}) {
        f->setFixedWidth(80);
        // Fires for edits by the user only, so the setText calls in keepDigits and in the restore
        // do not come back here.
        connect(f, &QLineEdit::textEdited, this, [this, f] { keepDigits(f); });
    }
    addRange(m_value, m_value2);
    connect(m_cond, &QComboBox::currentIndexChanged, this, &KTCMIntRuleView::selectCond);
    selectCond();
}

void KTCMIntRuleView::keepDigits(QLineEdit *field)
{
    // Only a run of more than ten leading digits is changed: "123456789012" becomes "1234567890",
    // with the cursor at its end. Shorter runs stay as typed, along with any other characters
    // after them.
    const QString text = field->text();
    qsizetype n = 0;
    while (n < text.size() && text.at(n) >= u'0' && text.at(n) <= u'9')
        ++n;
    if (n > 10) {
        field->setText(text.left(10));
        field->setCursorPosition(10);
    }
}

void KTCMIntRuleView::selectCond()
{
    m_value->clear();
    m_value2->clear();
    // Tag 9 is the "between" entry, the only one that needs the second field.
    applyForm(m_cond->currentData().toInt() == 9 ? 1 : 0);
}

bool KTCMIntRuleView::load2PredicateUnit(KTCMPredicateUnit &unit)
{
    KTCMRuleTypeView::load2PredicateUnit(unit);
    const int entry = m_cond->currentIndex();
    if (entry < 0 || entry > 5)
        return false;
    unit.setOperatorType(kOperators[entry]);
    unit.setValue1(leadingNumber(m_value->text()));
    if (entry == 4)
        unit.setValue2(leadingNumber(m_value2->text()));
    return true;
}

bool KTCMIntRuleView::restoreFromPredicateUnit(const KTCMPredicateUnit &unit)
{
    KTCMRuleTypeView::restoreFromPredicateUnit(unit);
    const qint64 op = unit.getOperatorType();
    // An operator that is not listed selects the first entry.
    const int entry = op == 3 ? 0 : op == 4 ? 1 : op == 7 ? 2 : op == 8 ? 3 : op == 9 ? 4 : 0;
    m_cond->setCurrentIndex(entry);
    // Clears both fields, so it must run before the stored numbers are put in; it is called
    // directly because an unchanged entry emits no signal.
    selectCond();
    if (unit.getValue1().isValid())
        m_value->setText(QString::number(unit.getValue1().toLongLong()));
    if (op == 9 && unit.getValue2().isValid())
        m_value2->setText(QString::number(unit.getValue2().toLongLong()));
    return true;
}
