/*
 * Keeps the list of rule rows and the vertical layout that shows them in step. Rows are created
 * for a value type, inserted or taken out, and after each such change renumbered and linked into
 * one tab chain. A rule set can be restored into rows and written back from them, and checkUseView
 * works out from the check boxes which rows are in use and reports it. The public operations that
 * change rows end by calling it, except where they return early.
 */
#include "KTCMRuleViewLayouter.h"

#include "KTCMBaseRuleView.h"
#include "KTCMChoiceRuleView.h"
#include "KTCMDateRuleView.h"
#include "KTCMHisTypeRuleView.h"
#include "KTCMIntRuleView.h"
#include "KTCMReceiverInfRuleView.h"
#include "KTCMStringRuleView.h"

#include <QCheckBox>
#include <QVBoxLayout>

KTCMRuleViewLayouter::KTCMRuleViewLayouter(QWidget *contentBox, QObject *parent)
    : QObject(parent), m_contentBox(contentBox), m_layout(new QVBoxLayout(contentBox))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The stretch stays behind the rows and keeps them at the top; since it is last, a row's list
    // position is also its layout position.
    m_layout->addStretch(1);
}

KTCMRuleTypeView *KTCMRuleViewLayouter::createSubView(qint64 valueType)
{
    switch (valueType) {
    case 1: return new KTCMStringRuleView;
    case 2: return new KTCMIntRuleView;
    case 3: return new KTCMDateRuleView;
    case 10: return new KTCMHisTypeRuleView;
    case 12: return new KTCMReceiverInfRuleView;
    default: return KTCMChoiceRuleView::create(valueType);
    }
}

// Type 0 gives a row without an editor. For a type that has no editor the new row is deleted again
// and null is returned; it is not in the list yet, so nothing else needs undoing.
KTCMBaseRuleView *KTCMRuleViewLayouter::createBaseRuleView(qint64 valueType)
{
    auto *row = new KTCMBaseRuleView(m_contentBox);
    row->initLayout(this, m_isLayoutRestore);
    if (valueType != 0) {
        KTCMRuleTypeView *editor = createSubView(valueType);
        if (!editor) {
            delete row;
            return nullptr;
        }
        row->locateRuleView(editor);
    }
    return row;
}

void KTCMRuleViewLayouter::insertRow(KTCMBaseRuleView *row, int at)
{
    m_RuleViews.insert(at, row);
    m_layout->insertWidget(at, row);
    row->show();
    renumber();
}

void KTCMRuleViewLayouter::takeRow(KTCMBaseRuleView *row)
{
    // The row leaves the list before the renumbering, so it gets no index and no tab link. Its
    // deletion waits for the event loop, which lets a signal handler of the row itself finish.
    m_RuleViews.removeAll(row);
    m_layout->removeWidget(row);
    row->hide();
    row->deleteLater();
    renumber();
}

void KTCMRuleViewLayouter::renumber()
{
    for (int i = 0; i < m_RuleViews.size(); ++i)
        m_RuleViews[i]->setIndex(i, m_RuleViews.size());
    linkTabChain();
}

void KTCMRuleViewLayouter::setTabEnds(QWidget *before, QWidget *after)
{
    m_tabBefore = before;
    m_tabAfter = after;
    linkTabChain();
}

void KTCMRuleViewLayouter::linkTabChain()
{
    QWidget *previous = m_tabBefore;
    for (KTCMBaseRuleView *row : m_RuleViews) {
        // The links inside a row are made first, then its first control is tied to the last one of
        // the row above. Without a starting control the first row is simply not linked backwards.
        row->initTabOrder();
        if (previous)
            QWidget::setTabOrder(previous, row->firstControl());
        previous = row->lastControl();
    }
    if (previous && m_tabAfter)
        QWidget::setTabOrder(previous, m_tabAfter);
}

void KTCMRuleViewLayouter::initLayout()
{
    while (!m_RuleViews.isEmpty())
        takeRow(m_RuleViews.last());
    if (KTCMBaseRuleView *row = createBaseRuleView(1))
        insertRow(row, 0);
    checkUseView(true);
}

int KTCMRuleViewLayouter::restoreLayout(const KTCMPredicate &ruleSet)
{
    while (!m_RuleViews.isEmpty())
        takeRow(m_RuleViews.last());
    const KTCMPredicateUnit *first = ruleSet.getPredicateUnitAtIndex(0);
    // The old rows are already gone here, so after an empty rule set the list is empty and the
    // result is -1.
    if (!first)
        return -1;
    m_isLayoutRestore = true;
    int result = 0;
    // Units beyond MaxRows are not shown.
    for (qsizetype i = 0; i < ruleSet.getPredicateUnitCount() && i < MaxRows; ++i) {
        const KTCMPredicateUnit *unit = ruleSet.getPredicateUnitAtIndex(i);
        KTCMBaseRuleView *row = createBaseRuleView(unit->getSearchKeyType());
        if (!row) {
            // The first unit must give a row, or the whole restore fails.
            if (i == 0) {
                result = -1;
                break;
            }
            continue; // a later unit whose row cannot be made is passed over
        }
        insertRow(row, countViews());
        // A row that cannot take its unit ends the restore with -1, but it and the rows before it
        // stay in the list.
        if (!row->restoreFromPredicateUnit(*unit)) {
            result = -1;
            break;
        }
    }
    m_isLayoutRestore = false;
    if (result == 0)
        result = countViews();
    checkUseView(true);
    return result;
}

void KTCMRuleViewLayouter::addRule(KTCMBaseRuleView *below)
{
    if (m_isAnimating || countViews() >= MaxRows)
        return;
    // Without a row to insert below, the new one goes to the end: with three rows p is 2 and the
    // row is inserted at 3.
    const int p = below ? int(m_RuleViews.indexOf(below)) : countViews() - 1;
    KTCMBaseRuleView *row = createBaseRuleView(1);
    if (!row)
        return;
    insertRow(row, p + 1);
    row->ruleCheck()->setFocus();
    checkUseView(true);
}

void KTCMRuleViewLayouter::removeRule(KTCMBaseRuleView *row)
{
    // The last remaining row cannot be removed, so the dialog always keeps one to edit.
    if (m_isAnimating || countViews() <= 1 || !m_RuleViews.contains(row))
        return;
    takeRow(row);
    checkUseView(true);
}

void KTCMRuleViewLayouter::removeAllRule()
{
    if (m_isAnimating || m_RuleViews.isEmpty())
        return;
    initLayout();
}

bool KTCMRuleViewLayouter::checkUseView(bool notify)
{
    bool any = false;
    for (int i = 0; i < m_RuleViews.size(); ++i) {
        KTCMBaseRuleView *row = m_RuleViews[i];
        const bool used = row->ruleCheck()->isChecked();
        row->validateControls(used);
        any = any || used;
        if (used) {
            // The part that joins a row to the next is enabled only if some later row is checked
            // too. With rows 0 and 2 of three checked, it is enabled for row 0 and disabled for
            // row 2, while row 1 is only told that it is not in use.
            bool laterUsed = false;
            for (int k = i + 1; k < m_RuleViews.size() && !laterUsed; ++k)
                laterUsed = m_RuleViews[k]->ruleCheck()->isChecked();
            row->setCompEnabled(laterUsed);
        }
    }
    m_AvailableCheck = any;
    if (notify)
        emit buttonStateChanged(any);
    return any;
}

qsizetype KTCMRuleViewLayouter::setParam2PredicateFromBaseViews(KTCMPredicate &ruleSet)
{
    if (m_RuleViews.isEmpty())
        return 0;
    // The rule set gets one unit for each row, checked or not, so that unit i belongs to row i.
    // With no rows the set is left as it was.
    ruleSet.setPredicateUnitCount(m_RuleViews.size());
    for (int i = 0; i < m_RuleViews.size(); ++i)
        m_RuleViews[i]->load2PredicateUnit(*ruleSet.getPredicateUnitAtIndex(i));
    return m_RuleViews.size();
}

QList<std::shared_ptr<KTCMPredicateUnit>> KTCMRuleViewLayouter::createRulesFromBaseViews()
{
    QList<std::shared_ptr<KTCMPredicateUnit>> units;
    // Rows that answer no unit are left out, so the list can be shorter than the rows and its
    // positions need not match theirs.
    for (KTCMBaseRuleView *row : m_RuleViews)
        if (auto unit = row->createPredicateUnit())
            units << std::shared_ptr<KTCMPredicateUnit>(std::move(unit));
    return units;
}
