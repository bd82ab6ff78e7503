/*
 * Edits the rules of a KTCMPredicate as rows of plain values. beginEditing chooses the rule set
 * and the other methods reach it through m_ruleSet, answering zero, false or null while there is
 * none. Writing a row changes the units in place but leaves the set's cached query alone, so
 * endEditing comes last to rebuild it.
 */
#include "KTCMPredicateParser.h"

#include "KTCMSearchMgr.h"

void KTCMPredicateParser::beginEditing(KTCMPredicate *ruleSet)
{
    m_ownRuleSet.reset();
    m_ruleSet = ruleSet;
    if (!m_ruleSet) {
        // A caller's rule set is borrowed and must outlive the editing. The saved one is kept in
        // m_ownRuleSet, so pointers to it hold until the next beginEditing or the end of the
        // parser.
        if (auto last = KTCMSearchMgr::sharedKTCMSearchMgr().getUserDefault(KTCMSearchMgr::Sender::General)) {
            m_ownRuleSet = std::make_unique<KTCMPredicate>(std::move(*last));
            m_ruleSet = m_ownRuleSet.get();
        }
    }
}

qsizetype KTCMPredicateParser::getRowCount() const
{
    return m_ruleSet ? m_ruleSet->getPredicateUnitCount() : 0;
}

bool KTCMPredicateParser::setRowCount(qsizetype count)
{
    // Sizing blanks every row, so it has to come before the rows are set. A negative count is
    // taken as 0.
    return m_ruleSet && m_ruleSet->setPredicateUnitCount(qMax<qsizetype>(0, count));
}

bool KTCMPredicateParser::setRowAtIndex(qsizetype index, bool use, qint64 searchKey, qint64 searchKeyType,
                                        qint64 searchSubKey, qint64 operatorType, const QVariant &value1,
                                        const QVariant &value2, bool caseSensitive, bool companySensitive,
                                        qint64 compoundType, const QStringList &extSearchKeyItems)
{
    return setRowAtIndex(index, Row{use, searchKey, searchKeyType, searchSubKey, operatorType, value1, value2,
                                    caseSensitive, companySensitive, compoundType, extSearchKeyItems});
}

bool KTCMPredicateParser::setRowAtIndex(qsizetype index, const Row &r)
{
    KTCMPredicateUnit *u = m_ruleSet ? m_ruleSet->getPredicateUnitAtIndex(index) : nullptr;
    if (!u)
        return false;
    u->setIsUse(r.use);
    u->setSearchKey(r.searchKey);
    u->setSearchKeyType(r.searchKeyType);
    u->setSearchSubKey(r.searchSubKey);
    u->setOperatorType(r.operatorType);
    u->setValue1(r.value1);
    u->setValue2(r.value2);
    u->setCaseSensitive(r.caseSensitive);
    u->setCompanySensitive(r.companySensitive);
    u->setCompoundType(r.compoundType);
    u->setExtSearchKeyItems(r.extSearchKeyItems);
    // True says only that the row exists: with a value type outside 1 to 13 there is no condition,
    // and the sub key, operator, values and switches are dropped.
    return true;
}

bool KTCMPredicateParser::getRowAtIndex(qsizetype index, Row *r) const
{
    const KTCMPredicateUnit *u = m_ruleSet ? m_ruleSet->getPredicateUnitAtIndex(index) : nullptr;
    if (!u || !r)
        return false;
    *r = Row{u->getIsUse(),         u->getSearchKey(),     u->getSearchKeyType(),   u->getSearchSubKey(),
             u->getOperatorType(),  u->getValue1(),        u->getValue2(),          u->getCaseSensitive(),
             u->getCompanySensitive(), u->getCompoundType(), u->getExtSearchKeyItems()};
    return true;
}

KTCMPredicate *KTCMPredicateParser::endEditing(const KTCMPredicateContext &context)
{
    if (m_ruleSet)
        m_ruleSet->makePredicate(context);
    return m_ruleSet;
}
