// Predicates: queries over key-value objects, built from the query language
// ("name BEGINSWITH[cd] %@ AND ANY groupAndListItems.groupID == %@") or as
// objects (comparison and compound builders). Arguments are substituted as
// values, never as text: a %@ argument is always a constant, a %K argument is
// always a key path, so no argument can change the shape of a query.
//
// Language:
//   comparisons  == = != <> < <= =< > >= => BEGINSWITH ENDSWITH CONTAINS LIKE
//                MATCHES IN BETWEEN, options [c] (case), [d] (diacritics and
//                kana voicing marks), [cd]; LIKE has the wildcards * and ? and
//                backslash escapes and matches the whole text; MATCHES is a
//                regular expression matching the whole text
//   modifiers    ANY SOME ALL NONE before a comparison on a collection
//   compounds    AND && OR || NOT !, parentheses, TRUEPREDICATE FALSEPREDICATE
//   values       'text' "text" numbers YES NO TRUE FALSE NIL NULL {a, b} SELF
//                $variable key.paths (components may be text operations such
//                as ktZenkakuValue and collection operators such as @count)
//                SUBQUERY(collection, $x, predicate) FUNCTION(value, 'name')
//                name(value) for a registered text operation, lowercase(),
//                uppercase()
//   arguments    %@ (value), %K (key path), %d %i %ld %lld %u %lu %llu
//                (integer), %f %lf %g (number), %% (a per cent sign)
//   class test   value isKindOfClass: %@ (a class or entity name)
#pragma once

#include "Platform/Foundation/Error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace vp {

class Predicate;
struct ExpressionNode;
struct PredicateNode;

// Variables bound while a predicate is evaluated ($x of a SUBQUERY).
using PredicateVariables = QVariantMap;

class Expression {
public:
    enum class Type { Constant, EvaluatedObject, KeyPath, Variable, Aggregate, Subquery, Function };

    Expression(); // the constant nil
    static Expression constant(const QVariant &value);
    static Expression evaluatedObject(); // SELF
    // A key path from the evaluated object.
    static Expression keyPath(const QString &keyPath);
    // A key path from the value of another expression ($s.year, SUBQUERY(...).@count).
    static Expression keyPath(const Expression &base, const QString &keyPath);
    static Expression variable(const QString &name);
    static Expression aggregate(const QList<Expression> &elements);
    static Expression subquery(const Expression &collection, const QString &variable, const Predicate &predicate);
    static Expression function(const QString &name, const QList<Expression> &arguments);

    Type type() const;
    QVariant constantValue() const;
    QString keyPath() const;        // the key path (KeyPath), the variable name (Variable), the function name
    QString variableName() const;   // Variable and Subquery
    QList<Expression> arguments() const; // Aggregate elements, Function arguments, KeyPath base
    Predicate subqueryPredicate() const;
    Expression subqueryCollection() const;

    QVariant evaluate(const QVariant &object, const PredicateVariables &variables = {}) const;
    // The expression in the query language.
    QString format() const;

private:
    friend class Predicate;
    friend struct PredicateEval;
    explicit Expression(std::shared_ptr<const ExpressionNode> node) : d(std::move(node)) {}
    std::shared_ptr<const ExpressionNode> d;
};

class Predicate {
public:
    enum class Kind { None, True, False, Comparison, And, Or, Not, Block };
    enum class Operator {
        EqualTo,
        NotEqualTo,
        LessThan,
        LessThanOrEqualTo,
        GreaterThan,
        GreaterThanOrEqualTo,
        Matches,
        Like,
        BeginsWith,
        EndsWith,
        In,
        Contains,
        Between,
        KindOf,
    };
    enum Option { CaseInsensitive = 0x1, DiacriticInsensitive = 0x2 };
    enum class Modifier { Direct, Any, All };

    // No predicate (isNull); a fetch with it selects everything.
    Predicate();

    // Parses the query language. A syntax error, a missing or surplus argument
    // or an argument of the wrong kind gives an error naming the position.
    static Result<Predicate> fromFormat(const QString &format, const QVariantList &arguments = {});
    // The same, for formats written in code: a faulty format is a programming
    // error, logged, and gives FALSEPREDICATE so nothing is selected.
    static Predicate format(const QString &format, const QVariantList &arguments = {});

    static Predicate truePredicate();
    static Predicate falsePredicate();
    static Predicate comparison(const Expression &lhs, Operator op, const Expression &rhs, int options = 0,
                                Modifier modifier = Modifier::Direct);
    // key op value, the common case.
    static Predicate comparison(const QString &keyPath, Operator op, const QVariant &value, int options = 0);
    static Predicate andPredicate(const QList<Predicate> &subpredicates);
    static Predicate orPredicate(const QList<Predicate> &subpredicates);
    static Predicate notPredicate(const Predicate &predicate);
    // A predicate evaluated by a function (the object, the bound variables).
    static Predicate block(std::function<bool(const QVariant &, const PredicateVariables &)> test);

    bool isNull() const { return !d; }
    Kind kind() const;
    // Comparison parts.
    Expression leftExpression() const;
    Expression rightExpression() const;
    Operator comparisonOperator() const;
    int options() const;
    Modifier modifier() const;
    // Compound parts.
    QList<Predicate> subpredicates() const;

    // True when the object satisfies the predicate (a null predicate is true).
    // From its second evaluation without variables on, a predicate evaluates
    // in its prepared form (see PreparedPredicate); with variables bound it is
    // evaluated directly.
    bool evaluate(const QVariant &object, const PredicateVariables &variables = {}) const;
    // The objects that satisfy the predicate, in their order (all of them
    // for a null predicate): what evaluate answers for each, with the memory
    // of the next few objects asked for while one is evaluated.
    QVariantList filter(const QVariantList &objects) const;
    // The predicate in the query language, parseable again as long as its
    // constants are texts, numbers, booleans, nil, dates or lists of them.
    QString predicateFormat() const;

private:
    friend class Expression;
    friend struct PredicateEval;
    explicit Predicate(std::shared_ptr<const PredicateNode> node) : d(std::move(node)) {}
    std::shared_ptr<const PredicateNode> d;
};

// A predicate prepared for evaluating many objects in turn, as a search over
// a whole book does: its tree is walked once, and the key paths from the
// evaluated object learn which of their prefixes they share ("homeAddress" of
// "homeAddress.line1" and "homeAddress.line2", a key compared twice), so that
// each shared prefix is read once per object however many comparisons use it.
// Results are those of Predicate::evaluate. A predicate evaluated a second
// time prepares itself this way on its own; this class prepares at once.
struct PreparedProgram;

class PreparedPredicate {
public:
    explicit PreparedPredicate(const Predicate &predicate);
    ~PreparedPredicate();
    PreparedPredicate(const PreparedPredicate &) = delete;
    PreparedPredicate &operator=(const PreparedPredicate &) = delete;

    // True when the object satisfies the predicate (a null predicate is true).
    bool evaluate(const QVariant &object) const;
    // The number of key-path prefixes read once per object (for tests).
    int sharedPrefixCount() const;

private:
    Predicate m_predicate; // keeps the nodes the program refers to
    std::unique_ptr<const PreparedProgram> m_program;
};

class AttributeValues;

// A predicate prepared for a scan over many objects of one class: each key of
// one component that the class answers with a stored attribute as it stands is
// resolved to that attribute's index once, and its comparisons read the stored
// value in place instead of asking every object for a copy. Everything else is
// evaluated as Predicate::evaluate does, with the same results.
class ScanPredicate {
public:
    // storedIndex: the attribute a key reads as stored, or -1 (the key is then
    // asked of the object).
    ScanPredicate(const Predicate &predicate, const std::function<int(const QString &)> &storedIndex);
    ~ScanPredicate();
    ScanPredicate(ScanPredicate &&) noexcept;
    ScanPredicate &operator=(ScanPredicate &&) noexcept;

    // The attributes read in place, in the order of evaluation.
    const std::vector<int> &storedAttributes() const { return m_attributes; }
    // The attribute read in place for every object, or -1.
    int leadingAttribute() const { return m_leadingAttribute; }
    // object: the boxed object; values: its stored attribute values.
    bool evaluate(const QVariant &object, const AttributeValues &values) const;

    struct Node;

private:
    Predicate m_predicate; // keeps the nodes the scan refers to
    std::vector<int> m_attributes;
    std::unique_ptr<Node> m_root;
    int m_leadingAttribute = -1;
    // A text value that lends one object's characters to a comparison at a
    // time (a scan runs on one thread).
    mutable QVariant m_borrowedText;
};

// Text comparisons with the predicate options (Predicate::Option bits):
// case folding through ICU; diacritic folding as canonical decomposition
// with every non-spacing mark removed, which also drops the voicing marks of
// kana (ガ → カ, パ → ハ).
QString foldForComparison(const QString &text, int options);
// Builds the code-unit tables of those folds (on any thread, e.g. beside the
// first window), which the first comparison would otherwise build.
void prepareFoldTables();

} // namespace vp

Q_DECLARE_METATYPE(vp::Predicate)
