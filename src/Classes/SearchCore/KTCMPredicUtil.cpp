#include "KTCMPredicUtil.h"

#include "KTCMPredicateParser.h"

#include "Classes/Migration/KTCMContactListMigrationManager.h"

namespace KTCMPredicUtil {

std::optional<KTCMPredicate> defaultSmartGroupPredicate(int index)
{
    struct Row {
        int key, type, sub, op;
    };
    static const QList<QList<Row>> table{
        {{28, 11, 0, 68}},
        {{28, 11, 0, 69}},
        {{28, 11, 0, 70}},
        {{50, 10, 1, 56}, {49, 10, 1, 65}},
        {{50, 10, 1, 62}, {49, 10, 1, 65}},
        {{47, 3, 0, 15}},
        {{48, 3, 0, 15}},
        {{27, 13, 0, 110}},
        {{27, 13, 0, 110}, {49, 10, 1, 65}},
    };
    if (index < 0 || index >= table.size())
        return std::nullopt;
    KTCMPredicate ruleSet;
    KTCMPredicateParser parser;
    parser.beginEditing(&ruleSet);
    const QList<Row> &rows = table[index];
    parser.setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        parser.setRowAtIndex(i, true, rows[i].key, rows[i].type, rows[i].sub, rows[i].op, {}, {}, false, false, 1, {});
    parser.endEditing();
    return ruleSet;
}

void convertPrintMarkPredicateToPrintStatusPredicate(KTCMPredicate &ruleSet)
{
    for (KTCMPredicateUnit &u : ruleSet.rows()) {
        if (u.searchKeyType == 4 && u.searchKey == 27) {
            u.searchKeyType = 13;
            u.operatorType = u.operatorType == 20 ? 112 : 110;
        }
        if (!u.extSearchKeyItems.isEmpty())
            u.extSearchKeyItems.replaceInStrings(QStringLiteral("searchPrintMark"), QStringLiteral("searchPrintStatus"));
    }
    if (ruleSet.rowCount() > 0)
        ruleSet.makePredicate();
}

void installMigrationHooks()
{
    KTCMPredicate::registerArchiving();
    KTCMContactListMigrationManager::setRuleSetConverter([](const QVariant &value) {
        auto ruleSet = KTCMPredicate::fromVariant(value);
        if (!ruleSet)
            return value;
        convertPrintMarkPredicateToPrintStatusPredicate(*ruleSet);
        return ruleSet->toVariant();
    });
    KTCMContactListMigrationManager::setDefaultSmartGroupRuleSet([](int index) {
        auto ruleSet = defaultSmartGroupPredicate(index);
        return ruleSet ? ruleSet->toVariant() : QVariant();
    });
}

} // namespace KTCMPredicUtil
