// Rule sets: archive round trip through a group, the default smart groups'
// queries, and the print-mark rewrite.
#include "Classes/SearchCore/KTCMPredicUtil.h"
#include "Classes/SearchCore/KTCMPredicate.h"
#include "Classes/SearchCore/KTCMPredicateParser.h"
#include "KTCMModelSupport.h"

#include <gtest/gtest.h>

#include <QTimeZone>

TEST(KTCMPredicate, ArchiveRoundTripKeepsRowsAndVersion)
{
    for (int i = 0; i < 9; ++i) {
        auto rules = KTCMPredicUtil::defaultSmartGroupPredicate(i);
        ASSERT_TRUE(rules) << i;
        const QByteArray data = KTCMModel::archive(rules->toVariant());
        ASSERT_FALSE(data.isEmpty());
        auto back = KTCMPredicate::fromVariant(KTCMModel::unarchive(data, {QStringLiteral("KTCMPredicate")}));
        ASSERT_TRUE(back) << i;
        EXPECT_EQ(back->rows(), rules->rows());
        EXPECT_EQ(back->ktPredicateSpecVersion(), 2);
    }
    EXPECT_FALSE(KTCMPredicUtil::defaultSmartGroupPredicate(9));
    EXPECT_FALSE(KTCMPredicUtil::defaultSmartGroupPredicate(-1));
    // Not on the allow-list: not decoded.
    const QByteArray data = KTCMModel::archive(KTCMPredicUtil::defaultSmartGroupPredicate(0)->toVariant());
    EXPECT_FALSE(KTCMPredicate::fromVariant(KTCMModel::unarchive(data, {})));
}

TEST(KTCMPredicate, RowsBecomeQueries)
{
    const QDateTime now(QDate(2026, 3, 20), QTime(12, 0), QTimeZone("Asia/Tokyo"));
    struct Case {
        int key, type, sub, op;
        const char *expected;
    } cases[] = {
        {28, 11, 0, 69, "defaultPrintTargetLocation == \"会社\""},
        {27, 13, 0, 112, "printStatus == 3"},
        {99, 11, 0, 69, "FALSEPREDICATE"},
    };
    for (const Case &c : cases) {
        KTCMPredicateUnit u;
        u.searchKey = c.key;
        u.searchKeyType = c.type;
        u.searchSubKey = c.sub;
        u.operatorType = c.op;
        EXPECT_EQ(KTCMPredicate::predicateForUnit(u, {2026, now}).predicateFormat(), QString::fromUtf8(c.expected));
    }
    KTCMPredicateUnit greeting;
    greeting.searchKey = 49;
    greeting.searchKeyType = 10;
    greeting.searchSubKey = 1;
    greeting.operatorType = 65;
    const QString f = KTCMPredicate::predicateForUnit(greeting, {2026, now}).predicateFormat();
    EXPECT_TRUE(f.contains(QStringLiteral("2027"))) << f.toStdString();
    EXPECT_TRUE(f.contains(QStringLiteral("年賀状"))) << f.toStdString();
    EXPECT_TRUE(f.contains(QStringLiteral("recieved != 2"))) << f.toStdString();
}

TEST(KTCMPredicate, PrintMarkRulesBecomePrintStatusRules)
{
    KTCMPredicate rules;
    KTCMPredicateParser parser;
    parser.beginEditing(&rules);
    parser.setRowCount(2);
    parser.setRowAtIndex(0, true, 27, 4, 0, 20, {}, {}, false, false, 1, {QStringLiteral("searchPrintMark")});
    parser.setRowAtIndex(1, true, 27, 4, 0, 21, {}, {}, false, false, 1, {});
    parser.endEditing();
    KTCMPredicUtil::convertPrintMarkPredicateToPrintStatusPredicate(rules);
    EXPECT_EQ(rules.rows()[0].searchKeyType, 13);
    EXPECT_EQ(rules.rows()[0].operatorType, 112);
    EXPECT_EQ(rules.rows()[1].operatorType, 110);
    EXPECT_EQ(rules.rows()[0].extSearchKeyItems, QStringList{QStringLiteral("searchPrintStatus")});
    EXPECT_EQ(rules.predicate().predicateFormat(), QStringLiteral("printStatus == 3 AND printStatus == 1"));
}
