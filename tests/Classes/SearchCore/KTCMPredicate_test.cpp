// Rule sets: how units combine into one query, when the cached query is
// rebuilt, the archive through a group, the default smart groups, the row
// editor and the print-mark rewrite.
#include "Classes/SearchCore/KTCMPredicCondSelString.h"
#include "Classes/SearchCore/KTCMPredicUtil.h"
#include "Classes/SearchCore/KTCMPredicate.h"
#include "Classes/SearchCore/KTCMPredicateParser.h"
#include "KTCMModelSupport.h"
#include "Platform/Foundation/Clock.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

// A unit whose query is a marker, so the combination shows in the format.
class MarkerUnit : public KTCMPredicateUnit {
public:
    // The name becomes the left side of this unit's query, so a unit named a reads as a == 1; join
    // is stored as the compound type.
    explicit MarkerUnit(QString name, qint64 join, bool use = true) : m_name(std::move(name))
    {
        setIsUse(use);
        setCompoundType(join);
    }
    // Returns a MarkerUnit, so a cloned unit keeps its name and its marker query instead of
    // falling back to the base class.
    std::unique_ptr<KTCMPredicateUnit> clone() const override { return std::make_unique<MarkerUnit>(*this); }
    vp::Predicate makePredicate(const KTCMPredicateContext &) const override
    {
        return vp::Predicate::comparison(m_name, vp::Predicate::Operator::EqualTo, 1);
    }

private:
    QString m_name;
};

// Builds one marker per pair and returns the text of the combined query. An empty used list puts
// every unit in use; otherwise it is indexed by unit, so it needs an entry for each one.
QString combine(const QList<std::pair<const char *, qint64>> &units, const QList<bool> &used = {})
{
    KTCMPredicate rules;
    for (qsizetype i = 0; i < units.size(); ++i)
        rules.appendPredicateUnit(std::make_unique<MarkerUnit>(QString::fromLatin1(units[i].first), units[i].second,
                                                               used.isEmpty() || used[i]));
    return rules.makePredicate().predicateFormat();
}

} // namespace

TEST(KTCMPredicate, UnitsCombineWithAndBindingTighterThanOr)
{
    // The join belongs to the gap after its unit: 1 is AND, 2 is OR. Here a's 1 ties it to b, b's
    // 2 closes that run, c's 1 ties it to d, and d's own join has nothing after it to act on.
    EXPECT_EQ(combine({{"a", 1}, {"b", 2}, {"c", 1}, {"d", 1}}),
              QStringLiteral("(a == 1 AND b == 1) OR (c == 1 AND d == 1)"));
    EXPECT_EQ(combine({{"a", 2}, {"b", 1}}), QStringLiteral("a == 1 OR b == 1"));
    // Runs of a single unit get no parentheses, and the ORs stay in one flat list.
    EXPECT_EQ(combine({{"a", 2}, {"b", 2}, {"c", 2}}), QStringLiteral("a == 1 OR b == 1 OR c == 1"));
    // A unit with join 0 contributes nothing; an OR rule right after it stands alone.
    EXPECT_EQ(combine({{"a", 0}, {"b", 2}}), QStringLiteral("b == 1"));
    // An unused rule between two AND rules does not break the run.
    EXPECT_EQ(combine({{"a", 1}, {"b", 1}, {"c", 1}}, {true, false, true}), QStringLiteral("a == 1 AND c == 1"));
    // No contributing unit: the OR of nothing, which selects no contact.
    KTCMPredicate two;
    two.setPredicateUnitCount(2);
    EXPECT_FALSE(two.makePredicate().evaluate(QVariantMap{}));
    // One unit not in use: no query at all (every contact is shown).
    KTCMPredicate one;
    // The count decides between two opposite results: two unused units give a query that is false
    // for every contact, one unused unit gives a null query. Callers have to tell null from false.
    one.setPredicateUnitCount(1);
    EXPECT_TRUE(one.predicate().isNull());
}

// predicate() may answer from the stored query, while makePredicate() builds from the units as
// they are now. The steps below depend on which of the two was called last.
TEST(KTCMPredicate, CachedQueryIsRebuiltOnlyWhenItMustBe)
{
    // Without units and with a query set, the query stays.
    KTCMPredicate holder;
    holder.setPredicate(vp::Predicate::format(QStringLiteral("x == 1")));
    EXPECT_EQ(holder.predicate().predicateFormat(), QStringLiteral("x == 1"));
    // Without units and without a query: the OR of nothing.
    KTCMPredicate empty;
    EXPECT_FALSE(empty.predicate().evaluate(QVariantMap{}));

    // Changing a unit leaves the cache until the next makePredicate.
    KTCMPredicate rules;
    rules.setPredicateUnitCount(1);
    KTCMPredicateUnit *u = rules.getPredicateUnitAtIndex(0);
    u->setIsUse(true);
    u->setSearchKey(28);
    // The value type has to be set before the operator: setting it creates the condition that
    // holds the operator, and an operator set earlier would be lost.
    u->setSearchKeyType(11);
    u->setOperatorType(69);
    // This first request builds the query for operator 69 and stores it, which gives the later
    // comparisons their reference text.
    const QString office = rules.predicate().predicateFormat();
    u->setOperatorType(68);
    // The unit already holds operator 68, yet the text for 69 comes back because nothing has asked
    // for a rebuild.
    EXPECT_EQ(rules.predicate().predicateFormat(), office);
    EXPECT_NE(rules.makePredicate().predicateFormat(), office);
    // The older format rebuilds at every request.
    rules.setKtPredicateSpecVersion(1);
    // With version 1 no makePredicate() is needed in between: the change to operator 70 shows at
    // the very next request.
    u->setOperatorType(70);
    EXPECT_TRUE(rules.predicate().predicateFormat().contains(QStringLiteral("その他")));

    // A rule relative to today follows the clock.
    KTCMPredicate today;
    today.setPredicateUnitCount(1);
    KTCMPredicateUnit *d = today.getPredicateUnitAtIndex(0);
    d->setIsUse(true);
    d->setSearchKey(47);
    d->setSearchKeyType(3);
    d->setOperatorType(12);
    const QTimeZone tokyo("Asia/Tokyo");
    // Created half an hour before midnight, so the two clocks below fall on different sides of the
    // day change. At 09:00 on the 20th the creation time is still ahead but on the same day, which
    // matches. At 00:30 on the 21st only one hour has passed, but the day is another one, so a
    // query kept from the first request would answer wrongly.
    QVariantMap contact{{QStringLiteral("dateOfCreation"), QDateTime(QDate(2026, 3, 20), QTime(23, 30), tokyo)}};
    {
        vp::Clock::Override clock(QDateTime(QDate(2026, 3, 20), QTime(9, 0), tokyo));
        EXPECT_TRUE(today.predicate().evaluate(contact));
    }
    {
        vp::Clock::Override clock(QDateTime(QDate(2026, 3, 21), QTime(0, 30), tokyo));
        EXPECT_FALSE(today.predicate().evaluate(contact));
    }
}

TEST(KTCMPredicate, SettingTheValueTypeReplacesTheCondition)
{
    KTCMPredicateUnit u;
    u.setSearchKeyType(1);
    u.setOperatorType(3);
    u.setValue1(QStringLiteral("x"));
    u.setCaseSensitive(true);
    // Setting the same type again is not a no-op: a new condition is made, and operator 3, the
    // value x and the case flag go with the old one.
    u.setSearchKeyType(1);
    EXPECT_EQ(u.getOperatorType(), 0);
    EXPECT_FALSE(u.getValue1().isValid());
    EXPECT_FALSE(u.getCaseSensitive());
    // Type 0 leaves the unit without a condition, so getPredicCond() returns null and the other
    // accessors must cope with that. Type 14 below ends the same way.
    u.setSearchKeyType(0);
    EXPECT_EQ(u.getPredicCond(), nullptr);
    u.setOperatorType(3); // ignored without a condition
    EXPECT_EQ(u.getOperatorType(), 0);
    u.setSearchKeyType(14);
    EXPECT_EQ(u.getPredicCond(), nullptr);
}

TEST(KTCMPredicate, ArchiveRoundTripKeepsUnitsAndConditionClasses)
{
    // The default groups have the indexes 0 to 8; 9 and -1 give null, as checked after the loop.
    for (int i = 0; i < 9; ++i) {
        auto rules = KTCMPredicUtil::defaultSmartGroupPredicate(i);
        ASSERT_TRUE(rules) << i;
        const QByteArray data = KTCMModel::archive(rules->toVariant());
        ASSERT_FALSE(data.isEmpty());
        // Decoding needs the class names of the rule set, its units and their conditions on the
        // allow-list.
        auto back = KTCMPredicate::fromVariant(KTCMModel::unarchive(
            data, {QStringLiteral("KTCMPredicate"), QStringLiteral("KTCMPredicateUnit"), QStringLiteral("KTCMPredicCond")}));
        ASSERT_TRUE(back) << i;
        EXPECT_TRUE(back->isEqual(*rules)) << i;
        // The built query does not travel with the archive; a restored rule set builds it again
        // from its units.
        EXPECT_FALSE(back->hasCachedPredicate());
        EXPECT_EQ(back->ktPredicateSpecVersion(), 2);
        // Conditions of different classes are all admitted by the one name KTCMPredicCond, so each
        // unit's class is compared with the original's.
        for (qsizetype k = 0; k < rules->getPredicateUnitCount(); ++k)
            EXPECT_EQ(back->getPredicateUnitAtIndex(k)->getPredicCond()->className(),
                      rules->getPredicateUnitAtIndex(k)->getPredicCond()->className());
    }
    EXPECT_FALSE(KTCMPredicUtil::defaultSmartGroupPredicate(9));
    EXPECT_FALSE(KTCMPredicUtil::defaultSmartGroupPredicate(-1));
    // Not on the allow-list: not decoded.
    const QByteArray data = KTCMModel::archive(KTCMPredicUtil::defaultSmartGroupPredicate(0)->toVariant());
    EXPECT_FALSE(KTCMPredicate::fromVariant(KTCMModel::unarchive(data, {})));
}

TEST(KTCMPredicate, RowEditorSetsAndReadsRows)
{
    // Without beginEditing() there is no rule set to work on: the row count is 0 and setting it is
    // refused, not ignored silently.
    KTCMPredicateParser empty;
    EXPECT_EQ(empty.getRowCount(), 0);
    EXPECT_FALSE(empty.setRowCount(2));

    KTCMPredicate rules;
    KTCMPredicateParser parser;
    // The parser edits this object in place and endEditing() hands back the same pointer, so the
    // rule set must outlive the editing.
    parser.beginEditing(&rules);
    ASSERT_TRUE(parser.setRowCount(2));
    // After the use flag come search key, value type, sub key and operator, then two values, two
    // flags, the join and the extra search keys. The two rows set the flags the opposite way
    // round, so a swap would show when row 1 is read back.
    EXPECT_TRUE(parser.setRowAtIndex(0, true, 5, 1, 0, 3, QStringLiteral("山田"), {}, true, false, 2,
                                     {QStringLiteral("searchLastName")}));
    EXPECT_TRUE(parser.setRowAtIndex(1, true, 32, 12, 10, 1, QStringLiteral("東京"), {}, false, true, 1, {}));
    // With a count of 2 the valid rows are 0 and 1. Writing past the end is refused and does not
    // add a row.
    EXPECT_FALSE(parser.setRowAtIndex(2, true, 5, 1, 0, 3, {}, {}, false, false, 1, {}));
    KTCMPredicateParser::Row row;
    ASSERT_TRUE(parser.getRowAtIndex(1, &row));
    EXPECT_EQ(row.searchKey, 32);
    EXPECT_EQ(row.searchSubKey, 10);
    EXPECT_EQ(row.value1.toString(), QStringLiteral("東京"));
    EXPECT_TRUE(row.companySensitive);
    EXPECT_FALSE(parser.getRowAtIndex(2, &row));
    EXPECT_EQ(parser.endEditing(), &rules);
    // Ending the edit also builds the query, so predicate() already reflects the new rows.
    EXPECT_TRUE(rules.hasCachedPredicate());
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
    // The query for the old rules is already stored at this point, so the rewrite must also keep
    // predicate() from returning it; the last check reads it without calling makePredicate().
    KTCMPredicUtil::convertPrintMarkPredicateToPrintStatusPredicate(rules);
    EXPECT_EQ(rules.getPredicateUnitAtIndex(0)->getSearchKeyType(), 13);
    EXPECT_EQ(rules.getPredicateUnitAtIndex(0)->getSearchKey(), 27);
    // Operator 20 turns into 112, which asks for printStatus 3, and 21 turns into 110, which asks
    // for 1. The value type goes from 4 to 13 while search key 27 stays.
    EXPECT_EQ(rules.getPredicateUnitAtIndex(0)->getOperatorType(), 112);
    EXPECT_EQ(rules.getPredicateUnitAtIndex(1)->getOperatorType(), 110);
    EXPECT_EQ(rules.getPredicateUnitAtIndex(0)->getExtSearchKeyItems(), QStringList{QStringLiteral("searchPrintStatus")});
    EXPECT_EQ(rules.predicate().predicateFormat(), QStringLiteral("printStatus == 3 AND printStatus == 1"));
}

TEST(KTCMPredicate, UnknownOperatorsMatchNothing)
{
    for (qint64 type : {1, 12}) {
        KTCMPredicate rules;
        rules.setPredicateUnitCount(1);
        KTCMPredicateUnit *u = rules.getPredicateUnitAtIndex(0);
        u->setIsUse(true);
        u->setSearchKey(type == 1 ? 5 : 32);
        u->setSearchKeyType(type);
        u->setSearchSubKey(10);
        u->setOperatorType(50);
        u->setValue1(QStringLiteral("x"));
        // An operator the condition does not know must give a false query. A null one would mean
        // no filter and show every contact.
        EXPECT_EQ(rules.makePredicate().predicateFormat(), QStringLiteral("FALSEPREDICATE")) << type;
    }
}
