// The trees behind Expression and Predicate and the evaluator that the
// predicate sources share (private to the store library).
#pragma once

#include "Platform/Store/KeyValueCoding.h"
#include "Platform/Store/Predicate.h"

#include <QString>
#include <QVariant>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace vp {

inline icu::UnicodeString toUnicode(const QString &s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(s.utf16()), int32_t(s.size()));
}

class CodeUnitMap;
class ManagedObject;

// The fold of foldForComparison as a code-unit map (a text of the units it
// covers folds as the map maps it), or null for no options.
const CodeUnitMap *foldUnitMap(int options);

// The components of one key path, with what each resolves to, learnt while
// the path is evaluated: for managed objects of an entity, the stored
// attribute or relationship a key reads (ManagedObject::storedAttributeIndex,
// storedRelationshipIndex), and for texts,
// the text operation a key names (as registered at the time). Each answer is
// asked once per key path instead of once per object. Answers are only
// added, and published whole, so evaluations on several threads share them.
class KeyPathSteps {
public:
    enum class Kind { Key, Self, Length, CollectionOperator };

    KeyPathSteps() = default;
    KeyPathSteps(const KeyPathSteps &) = delete;
    KeyPathSteps &operator=(const KeyPathSteps &) = delete;
    ~KeyPathSteps();

    // Set once, before the node is shared.
    void assign(const QStringList &components);
    Kind kind(qsizetype i) const { return m_steps[i].kind; }
    // The attribute that valueForKey(key) reads as stored on the object, or -1.
    int storedIndex(qsizetype i, const ManagedObject &object, const QString &key) const;
    // The text operation named key, or null.
    const TextOperation *textOperation(qsizetype i, const QString &key) const;
    // The plain function of the text operation named key, or null.
    TextFunction textFunction(qsizetype i, const QString &key) const;

    // What a key resolves to on objects of one entity, or for texts.
    struct Entry {
        const void *entity;  // null for a text operation
        int index;           // the stored attribute
        int relationship;    // the stored relationship
        quint64 generation;  // of the text operations
        TextOperation operation;
        TextFunction function;
        const Entry *next;
    };
    // The stored attribute and relationship key i reads on the object's
    // entity, or null for an object without one.
    const Entry *storedEntry(qsizetype i, const ManagedObject &object, const QString &key) const;

private:
    struct Step {
        Kind kind = Kind::Key;
        mutable std::atomic<const Entry *> head{nullptr};
    };
    const Entry *find(qsizetype i, const void *entity, quint64 generation) const;
    const Entry *add(qsizetype i, Entry *entry) const;
    const Entry *textEntry(qsizetype i, const QString &key) const;
    std::unique_ptr<Step[]> m_steps;
    qsizetype m_count = 0;
};

struct ExpressionNode {
    Expression::Type type = Expression::Type::Constant;
    QVariant constant;
    QString name;            // key path text, variable or function name
    QStringList components;  // key path components
    std::shared_ptr<const ExpressionNode> base;
    QList<Expression> args;
    std::shared_ptr<const PredicateNode> predicate;
    KeyPathSteps steps; // of components
};

struct PreparedProgram;

struct PredicateNode {
    PredicateNode() = default;
    PredicateNode(const PredicateNode &) = delete;
    PredicateNode &operator=(const PredicateNode &) = delete;
    ~PredicateNode();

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
    // Evaluations of this node as a whole predicate, and the prepared form
    // built once it is evaluated again (see PreparedPredicate), published whole.
    mutable std::atomic<int> evaluations{0};
    mutable std::atomic<const PreparedProgram *> prepared{nullptr};
};

struct PredicateEval {
    static const PredicateNode *node(const Predicate &p) { return p.d.get(); }
    static const ExpressionNode *node(const Expression &e) { return e.d.get(); }
    static bool evaluate(const PredicateNode &n, const QVariant &object, const PredicateVariables &vars);
    // A comparison node with its left side already evaluated.
    static bool evaluateComparison(const PredicateNode &n, const QVariant &l, const QVariant &object,
                                   const PredicateVariables &vars);
    static bool compareWithRight(const PredicateNode &n, const QVariant &l, const QVariant &r, bool prepared);
    static bool compare(const PredicateNode &n, Predicate::Operator op, const QVariant &l, const QVariant &r,
                        bool rIsPrepared);
    // BEGINSWITH, ENDSWITH, CONTAINS and LIKE on two texts folded already.
    static bool compareFoldedTexts(Predicate::Operator op, QStringView l, QStringView r);
    static QVariant evaluate(const ExpressionNode &e, const QVariant &object, const PredicateVariables &vars);
    // The members of collection that satisfy the predicate of the subquery e.
    static QVariant subquery(const ExpressionNode &e, const QVariant &collection, const PredicateVariables &vars);
    // The prepared form of n, built on its second evaluation, or null.
    static const PreparedProgram *prepared(const PredicateNode &n);
    static bool evaluatePrepared(const PreparedProgram &program, const QVariant &object);
    static std::unique_ptr<const PreparedProgram> prepare(const Predicate &p);
    // valueForKey(value, key) for component i of e, with what e has learnt.
    static QVariant resolvedValueForKey(const ExpressionNode &e, qsizetype i, const QVariant &value);
    // The key path of e followed from value, as valueForKeyPath does.
    static QVariant followKeyPath(const ExpressionNode &e, const QVariant &value);
    static ScanPredicate::Node bind(const Predicate &p, const std::function<int(const QString &)> &storedIndex,
                                    std::vector<int> &attributes);
};

} // namespace vp
