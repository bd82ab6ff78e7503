// The row editor of a rule set: begin editing a rule set (or, with none, the
// last rule set of the search dialog), size its rows, set or read each row's
// fields, end editing (which rebuilds the rule set's query).
#pragma once

#include "KTCMPredicate.h"

#include <memory>

class KTCMPredicateParser {
public:
    // The row fields in the order the setter applies them (value type before
    // the condition's fields, since setting it makes a new condition).
    struct Row {
        bool use = false;
        qint64 searchKey = 0;
        qint64 searchKeyType = 0;
        qint64 searchSubKey = 0;
        qint64 operatorType = 0;
        QVariant value1;
        QVariant value2;
        bool caseSensitive = false;
        bool companySensitive = false;
        qint64 compoundType = 0;
        QStringList extSearchKeyItems;
    };

    void beginEditing(KTCMPredicate *ruleSet);
    KTCMPredicate *searchPredicate() const { return m_ruleSet; }
    qsizetype getRowCount() const;
    bool setRowCount(qsizetype count);
    bool setRowAtIndex(qsizetype index, bool use, qint64 searchKey, qint64 searchKeyType, qint64 searchSubKey,
                       qint64 operatorType, const QVariant &value1, const QVariant &value2, bool caseSensitive,
                       bool companySensitive, qint64 compoundType, const QStringList &extSearchKeyItems);
    bool setRowAtIndex(qsizetype index, const Row &row);
    bool getRowAtIndex(qsizetype index, Row *row) const;
    KTCMPredicate *endEditing(const KTCMPredicateContext &context = {});

private:
    KTCMPredicate *m_ruleSet = nullptr;
    std::unique_ptr<KTCMPredicate> m_ownRuleSet; // the last search-dialog rule set, when given none
};
