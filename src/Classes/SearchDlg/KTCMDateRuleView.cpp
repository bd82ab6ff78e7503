/*
 * Turns a date condition into a rule unit's operator and up to two days, and back. The entry
 * chosen in the pop-up decides how many date fields show, through the range form of the base
 * class, and every change of entry puts both fields back to today. Loading reads the entry's
 * position and looks up its operator; restoring finds the position again, lets the reset run and
 * only then fills in the stored days.
 */
#include "KTCMDateRuleView.h"

#include "Platform/Foundation/Clock.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

namespace {

// Entry i writes kOperators[i]; tags up to 313 need one date, 314 two, above none.
const int kOperators[] = {3, 4, 10, 11, 9, 12, 13, 14, 15, 16, 17, 18, 19, 0};

QDate today()
{
    return vp::Clock::now().toLocalTime().date();
}

} // namespace

KTCMDateRuleView::KTCMDateRuleView(QWidget *parent) : KTCMRangeRuleView(parent)
{
    fillPopup(m_cond,
              {QStringLiteral("searchDlg_date_on"), QStringLiteral("searchDlg_date_noton"),
               QStringLiteral("searchDlg_date_after"), QStringLiteral("searchDlg_date_before"),
               QStringLiteral("searchDlg_date_between"), QStringLiteral("searchDlg_date_today"),
               QStringLiteral("searchDlg_date_yesterday"), QStringLiteral("searchDlg_date_7days"),
               QStringLiteral("searchDlg_date_14days"), QStringLiteral("searchDlg_date_1month"),
               QStringLiteral("searchDlg_date_6months"), QStringLiteral("searchDlg_date_12months"),
               QStringLiteral("searchDlg_date_18months"), QStringLiteral("searchDlg_date_none")},
              {310, 311, 312, 313, 314, 315, 316, 317, 318, 319, 320, 321, 322, 323});
    m_date1 = new QDateEdit(this);
    m_date2 = new QDateEdit(this);
    m_date1->setObjectName(QStringLiteral("date1"));
    m_date2->setObjectName(QStringLiteral("date2"));
    for (QDateEdit *d : {m_date1, m_date2}) {
        d->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        d->setDate(today());
    }
    addRange(m_date1, m_date2);
    connect(m_cond, &QComboBox::currentIndexChanged, this, &KTCMDateRuleView::selectCond);
    // The form starts at -1, so this call takes effect and hides the second field and the mark.
    applyForm(0);
}

void KTCMDateRuleView::selectCond()
{
    // Both fields are reset, shown or not, so no day from an earlier condition stays behind.
    // Anything that sets a day must therefore do so after this has run.
    m_date1->setDate(today());
    m_date2->setDate(today());
    const int tag = m_cond->currentData().toInt();
    // Tag 311 gives form 0 (one date), 314 gives form 1 (two dates) and 317 gives form 2 (none).
    applyForm(tag <= 313 ? 0 : tag == 314 ? 1 : 2);
}

void KTCMDateRuleView::validateControls(bool enabled)
{
    KTCMRangeRuleView::validateControls(enabled);
    rangeMark()->setEnabled(enabled);
}

bool KTCMDateRuleView::load2PredicateUnit(KTCMPredicateUnit &unit)
{
    KTCMRuleTypeView::load2PredicateUnit(unit);
    const int entry = m_cond->currentIndex();
    if (entry < 0 || entry > 13)
        return false;
    unit.setOperatorType(kOperators[entry]);
    // Entries 0 to 4 carry the tags 310 to 314, the conditions with a date field showing; the
    // later entries write no day here.
    if (entry <= 4)
        unit.setValue1(m_date1->date());
    if (entry == 4)
        unit.setValue2(m_date2->date());
    return true;
}

bool KTCMDateRuleView::restoreFromPredicateUnit(const KTCMPredicateUnit &unit)
{
    KTCMRuleTypeView::restoreFromPredicateUnit(unit);
    const qint64 op = unit.getOperatorType();
    int entry = 0;
    for (int i = 0; i < 13; ++i)
        if (kOperators[i] == op)
            entry = i;
    m_cond->setCurrentIndex(entry);
    // Selecting the entry that is already current emits no signal, so the reset is called
    // directly. It has to come before the stored days are set, or it would overwrite them with
    // today.
    selectCond();
    // A stored day is midnight in Japan: its day there is the one the user chose.
    const QTimeZone japan(QByteArrayLiteral("Asia/Tokyo"));
    // Midnight on 1 May in Japan is 15:00 on 30 April in UTC, so taking the date without the
    // conversion could show the day before.
    if (unit.getValue1().isValid())
        m_date1->setDate(unit.getValue1().toDateTime().toTimeZone(japan).date());
    if (unit.getValue2().isValid())
        m_date2->setDate(unit.getValue2().toDateTime().toTimeZone(japan).date());
    return true;
}
