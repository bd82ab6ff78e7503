// The row editor of a rule set: begin editing a rule set, size its rows, set
// each row's fields, end editing (which rebuilds the rule set's query).
#pragma once

#include "KTCMPredicate.h"

class KTCMPredicateParser {
public:
    void beginEditing(KTCMPredicate *ruleSet);
    void setRowCount(int count);
    void setRowAtIndex(int index, bool use, int searchKey, int searchKeyType, int searchSubKey, int operatorType,
                       const QVariant &value1, const QVariant &value2, bool caseSensitive, bool companySensitive,
                       int compoundType, const QStringList &extSearchKeyItems);
    void endEditing(const KTCMPredicateContext &context = {});

private:
    KTCMPredicate *m_ruleSet = nullptr;
};
