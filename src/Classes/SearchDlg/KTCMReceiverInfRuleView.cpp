/*
 * Edits a condition on one of sixteen sub-fields, where the sub-field decides what the rest of the
 * row looks like. Each sub-field entry is tagged with a mode, and the mode selects the contents of
 * the second pop-up and whether the text field and its option button show. Loading turns the
 * second pop-up into an operator in one of three ways, by sub-field. Restoring reverses this: it
 * finds the sub-field from the sub key, rebuilds the second pop-up, and then looks the stored
 * choice up by tag.
 */
#include "KTCMReceiverInfRuleView.h"

#include "KTCMStringRuleView.h"

#include "Classes/Util/RuleViewStringLengthFormatter.h"

#include <QAction>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {

struct Mode {
    QStringList keys;
    QList<int> tags; // empty: entries are tagged with their position
};

QStringList rcv(std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *n : names)
        out << QStringLiteral("searchDlg_rcvinf_") + QLatin1String(n);
    return out;
}

// The position in this table is the target mode: 0 for text operators, 1 for on and off, 2 to 6
// for the kinds of a slot. In modes 2 to 6 a tag is the operator written to the unit, so changing
// one changes what stored rules mean. Tag 71 is shared by the "none" entry of each of these modes.
const QList<Mode> &modes()
{
    static const QList<Mode> table{
        {{QStringLiteral("searchDlg_condition_inc"), QStringLiteral("searchDlg_condition_notinc"),
          QStringLiteral("searchDlg_condition_equal"), QStringLiteral("searchDlg_condition_not"),
          QStringLiteral("searchDlg_condition_startwith"), QStringLiteral("searchDlg_condition_endwith")},
         {}},
        {rcv({"on", "off"}), {}},
        {rcv({"tel", "iptel", "iphone", "keitai", "phs", "fax", "tel/fax", "none", "custom"}),
         {72, 73, 75, 74, 76, 77, 78, 71, 96}},
        {rcv({"ichat", "aim", "facebook", "msn", "skype", "yahoo", "icq", "gadu-gadu", "googletalk", "jabber", "qq",
              "none", "custom"}),
         {79, 80, 97, 81, 82, 83, 84, 98, 99, 85, 100, 71, 101}},
        {rcv({"email", "sms", "none", "custom"}), {86, 87, 71, 102}},
        {rcv({"url", "idisk", "ftp", "news", "none", "custom"}), {88, 89, 90, 91, 71, 103}},
        {rcv({"twitter", "facebook", "flickr", "linkedin", "myspace", "none", "custom"}),
         {104, 105, 108, 107, 106, 71, 109}},
    };
    return table;
}

// Sub-field entries: the mode of the second pop-up and the sub key written.
const int kEntryModes[16] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 4, 5, 6};
// The sub keys do not follow the order of the entries: entry 10 writes 21 and entry 11 writes 17.
// Both arrays are read with the same entry and must stay aligned.
const qint64 kEntrySubKeys[16] = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 21, 17, 18, 19, 20, 22};

} // namespace

qint64 KTCMReceiverInfRuleView::subKeyForEntry(int entry)
{
    return entry >= 0 && entry < 16 ? kEntrySubKeys[entry] : 0;
}

KTCMReceiverInfRuleView::KTCMReceiverInfRuleView(QWidget *parent) : KTCMConditionRuleView(parent)
{
    QStringList fields;
    QList<int> tags;
    for (int i = 0; i < 16; ++i) {
        fields << QStringLiteral("searchDlg_rcvfield_%1").arg(i);
        // The tag holds the mode, not the position; selectCond reads it back to set the row up.
        tags << kEntryModes[i];
    }
    fillPopup(m_cond, fields, tags);
    m_value = new QComboBox(this);
    m_value->setObjectName(QStringLiteral("value"));
    m_TextField = new QLineEdit(this);
    m_TextField->setObjectName(QStringLiteral("textField"));
    m_TextField->setMinimumWidth(160);
    m_TextField->setMaxLength(120);
    (new RuleViewStringLengthFormatter(120, m_TextField))->attachTo(m_TextField);
    m_fuzzy = KTCMStringRuleView::makeFuzzyMenuButton(this, &m_caseSensitive, &m_companySensitive);
    layout()->addWidget(m_value);
    layout()->addWidget(m_TextField);
    layout()->addWidget(m_fuzzy);
    // Only a choice by the user emits this, so code that sets the sub-field must call selectCond
    // itself, as the restore does.
    connect(m_cond, &QComboBox::activated, this, &KTCMReceiverInfRuleView::selectCond);
    selectCond();
}

void KTCMReceiverInfRuleView::setTargetMode(qint64 mode)
{
    // The mode starts at -1, so the first call always sets the visibility. Moving between two
    // sub-fields of one mode changes no widget and emits no size change.
    if (mode == m_TargetMode)
        return;
    m_TargetMode = mode;
    // The focus is moved before the text field is hidden, so that it stays on this editor's second
    // pop-up.
    if (mode != 0 && m_TextField->hasFocus())
        m_value->setFocus();
    m_TextField->setVisible(mode == 0);
    m_fuzzy->setVisible(mode == 0);
    emit orgSizeChanged();
}

void KTCMReceiverInfRuleView::updateValuePopupMenu()
{
    // The mode is clamped to 0 to 6, so the lookup stays inside the table even for a value passed
    // to setTargetMode from outside.
    const Mode &m = modes().at(int(qBound<qint64>(qint64(0), m_TargetMode, qint64(6))));
    fillPopup(m_value, m.keys, m.tags);
}

void KTCMReceiverInfRuleView::selectCond()
{
    // The mode has to be set first, because the refill of the second pop-up reads it.
    setTargetMode(m_cond->currentData().toInt());
    updateValuePopupMenu();
    m_value->setCurrentIndex(0);
    m_TextField->clear();
}

void KTCMReceiverInfRuleView::validateControls(bool enabled)
{
    KTCMRuleTypeView::validateControls(enabled);
    m_value->setEnabled(enabled);
    m_TextField->setEnabled(enabled);
    m_fuzzy->setEnabled(enabled);
}

QWidget *KTCMReceiverInfRuleView::setTabOrder(QWidget *before, QWidget *after)
{
    KTCMRuleTypeView::setTabOrder(before, m_value);
    QWidget *last = m_value;
    // The text field and the option button join the chain only in text mode; otherwise the second
    // pop-up is the last control. The chain depends on the mode at the time of the call.
    if (m_TargetMode == 0) {
        QWidget::setTabOrder(m_value, m_TextField);
        QWidget::setTabOrder(m_TextField, m_fuzzy);
        last = m_fuzzy;
    }
    if (after)
        QWidget::setTabOrder(last, after);
    return last;
}

bool KTCMReceiverInfRuleView::load2PredicateUnit(KTCMPredicateUnit &unit)
{
    KTCMRuleTypeView::load2PredicateUnit(unit);
    const int a = m_cond->currentIndex(), j = m_value->currentIndex();
    if (a < 0 || j < 0 || a > 15)
        return false;
    // Sub-field 1 has the on and off entries, written as 20 and 21.
    if (a == 1) {
        unit.setOperatorType(j == 0 ? 20 : 21);
    } else if (a >= 11) {
        // For the slot kinds the tag is the operator: "fax" under entry 11 writes 77, although it
        // is at position 5. No text is written.
        unit.setOperatorType(m_value->itemData(j).toInt());
    } else {
        // Text operators are the position plus one, so "startwith" at position 4 writes 5.
        unit.setOperatorType(j + 1);
        unit.setValue1(m_TextField->text());
    }
    unit.setSearchSubKey(subKeyForEntry(a));
    unit.setCaseSensitive(m_caseSensitive->isChecked());
    unit.setCompanySensitive(m_companySensitive->isChecked());
    return true;
}

bool KTCMReceiverInfRuleView::restoreFromPredicateUnit(const KTCMPredicateUnit &unit)
{
    KTCMRuleTypeView::restoreFromPredicateUnit(unit);
    const qint64 sub = unit.getSearchSubKey(), op = unit.getOperatorType();
    int entry = 0;
    for (int i = 0; i < 16; ++i)
        if (kEntrySubKeys[i] == sub)
            entry = i;
    // Rebuilds the tag the second pop-up uses: 0 or 1 for the flag, the operator itself for the
    // slot kinds, and the operator less one for text. An operator that fits none of these leaves
    // 0.
    qint64 tag = 0;
    if (sub == 8)
        tag = op == 21 ? 1 : 0;
    else if ((sub >= 17 && sub <= 20) || sub == 22)
        tag = op;
    else if (op >= 1 && op <= 6)
        tag = op - 1;
    m_cond->setCurrentIndex(entry);
    // Refills the second pop-up and clears the text, so it must come before the lookup and before
    // the stored text is set.
    selectCond();
    // Sub key 17 with operator 75 gives entry 11, mode 2 and position 2, "iphone". A tag that is
    // not in the pop-up selects the first entry.
    const int at = m_value->findData(int(tag));
    m_value->setCurrentIndex(at < 0 ? 0 : at);
    if (unit.getValue1().isValid())
        m_TextField->setText(unit.getValue1().toString());
    m_caseSensitive->setChecked(unit.getCaseSensitive());
    m_companySensitive->setChecked(unit.getCompanySensitive());
    return true;
}
