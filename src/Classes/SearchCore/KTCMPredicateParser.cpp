#include "KTCMPredicateParser.h"

void KTCMPredicateParser::beginEditing(KTCMPredicate *ruleSet)
{
    m_ruleSet = ruleSet;
}

void KTCMPredicateParser::setRowCount(int count)
{
    if (m_ruleSet)
        m_ruleSet->rows().resize(qMax(0, count));
}

void KTCMPredicateParser::setRowAtIndex(int index, bool use, int searchKey, int searchKeyType, int searchSubKey,
                                        int operatorType, const QVariant &value1, const QVariant &value2,
                                        bool caseSensitive, bool companySensitive, int compoundType,
                                        const QStringList &extSearchKeyItems)
{
    if (!m_ruleSet || index < 0 || index >= m_ruleSet->rowCount())
        return;
    KTCMPredicateUnit &u = m_ruleSet->rows()[index];
    u.use = use;
    u.searchKey = searchKey;
    u.searchKeyType = searchKeyType;
    u.searchSubKey = searchSubKey;
    u.operatorType = operatorType;
    u.value1 = value1;
    u.value2 = value2;
    u.caseSensitive = caseSensitive;
    u.companySensitive = companySensitive;
    u.compoundType = compoundType;
    u.extSearchKeyItems = extSearchKeyItems;
}

void KTCMPredicateParser::endEditing(const KTCMPredicateContext &context)
{
    if (m_ruleSet)
        m_ruleSet->makePredicate(context);
    m_ruleSet = nullptr;
}
