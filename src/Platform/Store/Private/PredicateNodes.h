// The trees behind Expression and Predicate and the evaluator that the
// predicate sources share (private to the store library).
#pragma once

#include "Platform/Store/Predicate.h"

#include <QString>
#include <QVariant>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <functional>
#include <memory>
#include <vector>

namespace vp {

inline icu::UnicodeString toUnicode(const QString &s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(s.utf16()), int32_t(s.size()));
}

struct ExpressionNode {
    Expression::Type type = Expression::Type::Constant;
    QVariant constant;
    QString name;            // key path text, variable or function name
    QStringList components;  // key path components
    std::shared_ptr<const ExpressionNode> base;
    QList<Expression> args;
    std::shared_ptr<const PredicateNode> predicate;
};

struct PredicateNode {
    Predicate::Kind kind = Predicate::Kind::True;
    Expression lhs, rhs;
    Predicate::Operator op = Predicate::Operator::EqualTo;
    int options = 0;
    Predicate::Modifier modifier = Predicate::Modifier::Direct;
    QList<Predicate> subs;
    std::function<bool(const QVariant &, const PredicateVariables &)> block;
    // Prepared from a constant right side.
    bool hasFolded = false;
    QVariant folded;          // text or list of texts, folded with the options
    std::shared_ptr<icu::RegexPattern> regex;
};

struct PredicateEval {
    static bool evaluate(const PredicateNode &n, const QVariant &object, const PredicateVariables &vars);
    // A comparison node with its left side already evaluated.
    static bool evaluateComparison(const PredicateNode &n, const QVariant &l, const QVariant &object,
                                   const PredicateVariables &vars);
    static bool compareWithRight(const PredicateNode &n, const QVariant &l, const QVariant &r, bool prepared);
    static bool compare(const PredicateNode &n, Predicate::Operator op, const QVariant &l, const QVariant &r,
                        bool rIsPrepared);
    static QVariant evaluate(const ExpressionNode &e, const QVariant &object, const PredicateVariables &vars);
    static ScanPredicate::Node bind(const Predicate &p, const std::function<int(const QString &)> &storedIndex,
                                    std::vector<int> &attributes);
};

} // namespace vp
