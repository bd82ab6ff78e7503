// The printed form of a predicate reads back as the same predicate: names
// that are keywords keep their "#", function names that are not plain
// identifiers go through FUNCTION, and printing twice gives the same text.
#include "Platform/Store/Predicate.h"

#include <gtest/gtest.h>

using namespace vp;

namespace {

struct Case {
    const char *input;
    const char *printed; // nullptr: not checked, only the round trip
};

const Case kCases[] = {
    {"#NOT == 1", "#NOT == 1"},
    {"#TRUEPREDICATE.a == 1", "#TRUEPREDICATE.a == 1"},
    {"a == #nil", "a == #nil"},
    {"a == nil", "a == nil"},
    {"#NULL == 1", "#NULL == 1"},
    {"#SELF.a == 1", "#SELF.a == 1"},
    {"a.#IN == 1", "a.#IN == 1"},
    {"#ANY(a) == 1", "#ANY(a) == 1"},
    {"#SUBQUERY(a) == 1", "#SUBQUERY(a) == 1"},
    {"FUNCTION(a, \"foo bar\") == 1", "FUNCTION(a, \"foo bar\") == 1"},
    {"FUNCTION(a, \"x:y:\") == 1", "FUNCTION(a, \"x:y\") == 1"},
    {"FUNCTION(a, \"1x\", 2) == 1", "FUNCTION(a, \"1x\", 2) == 1"},
    {"FUNCTION(a, \"\") == 1", "FUNCTION(a, \"\") == 1"},
    {"FUNCTION(a, \"(\") == 1", "FUNCTION(a, \"(\") == 1"},
    {"FUNCTION(a, \"upper\") == 1", "upper(a) == 1"},
    {"a==#b", nullptr},
    {"!#2Z<Z4", "NOT #2Z < Z4"},
    {"#2x.#3 == 1", "#2x.#3 == 1"},
    {"#AND == 1", nullptr},
    {"ANY a.b == 1", nullptr},
    {"NOT (a == 1 OR b CONTAINS[cd] \"x\")", nullptr},
    {"a == CAST(100.5, \"NSDate\")", nullptr},
    {"SUBQUERY(a, $x, $x.#OR == 1).@count > 0", nullptr},
    {"a IN {1, \"2\", {3}}", nullptr},
};

TEST(PredicateRoundTrip, PrintedFormsReadBackTheSame)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.input);
        const auto p = Predicate::fromFormat(QString::fromUtf8(c.input));
        ASSERT_TRUE(p.ok()) << p.error().localizedDescription().toStdString();
        const QString printed = p->predicateFormat();
        if (c.printed) {
            EXPECT_EQ(printed, QString::fromUtf8(c.printed));
        }
        const auto again = Predicate::fromFormat(printed);
        ASSERT_TRUE(again.ok()) << printed.toStdString() << ": " << again.error().localizedDescription().toStdString();
        EXPECT_EQ(again->predicateFormat(), printed);
    }
}

TEST(PredicateRoundTrip, PredicatesMadeInCodeWithOddNamesPrintReadably)
{
    const Predicate made[] = {
        Predicate::comparison(QStringLiteral("NOT"), Predicate::Operator::EqualTo, QVariant(qint64(1))),
        Predicate::comparison(Expression::function(QStringLiteral("x:"), {Expression::keyPath(QStringLiteral("a"))}),
                              Predicate::Operator::EqualTo, Expression::constant(qint64(2))),
        Predicate::comparison(Expression::function(QStringLiteral("SELF"), {Expression::keyPath(QStringLiteral("a"))}),
                              Predicate::Operator::EqualTo, Expression::constant(qint64(2))),
    };
    for (const Predicate &p : made) {
        const QString printed = p.predicateFormat();
        SCOPED_TRACE(printed.toStdString());
        const auto again = Predicate::fromFormat(printed);
        ASSERT_TRUE(again.ok()) << again.error().localizedDescription().toStdString();
        EXPECT_EQ(again->predicateFormat(), printed);
    }
}

} // namespace

namespace {

TEST(PredicateRoundTrip, NestedParenthesesEndQuicklyWithAnError)
{
    // Each "(" is tried as a predicate and then as a value: without a bound
    // this text takes exponential time (found by the predicate fuzz target).
    QString text;
    for (int i = 0; i < 4; ++i)
        text += QString(21, QLatin1Char('(')) + QStringLiteral("SUBQUERY(pho, $p,");
    text += QStringLiteral("u");
    EXPECT_FALSE(Predicate::fromFormat(text).ok());
    EXPECT_FALSE(Predicate::fromFormat(QString(200, QLatin1Char('(')) + QStringLiteral("a")).ok());
    EXPECT_TRUE(Predicate::fromFormat(QString(20, QLatin1Char('(')) + QStringLiteral("a == 1") + QString(20, QLatin1Char(')'))).ok());
}

} // namespace
