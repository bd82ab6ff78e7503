// Scans: a predicate bound to an entity's stored attributes, so that a fetch
// tests each object's values in place before it reads any key by name.
#include "Platform/Store/Predicate.h"
#include "PredicateNodes.h"

#include "Platform/Store/ManagedObject.h"

namespace vp {

struct ScanPredicate::Node {
    enum class Kind { General, And, Or, Not, Stored };
    Kind kind = Kind::General;
    const PredicateNode *predicate = nullptr; // General and Stored
    int attribute = -1;                       // Stored
    std::vector<Node> subs;
};

ScanPredicate::Node PredicateEval::bind(const Predicate &p, const std::function<int(const QString &)> &storedIndex,
                                        std::vector<int> &attributes)
{
    using Kind = ScanPredicate::Node::Kind;
    ScanPredicate::Node node;
    node.predicate = p.d.get();
    if (!p.d)
        return node;
    const PredicateNode &n = *p.d;
    switch (n.kind) {
    case Predicate::Kind::And:
    case Predicate::Kind::Or:
    case Predicate::Kind::Not:
        if (n.kind == Predicate::Kind::Not && n.subs.isEmpty())
            return node;
        node.kind = n.kind == Predicate::Kind::And ? Kind::And : n.kind == Predicate::Kind::Or ? Kind::Or : Kind::Not;
        for (qsizetype i = 0; i < (node.kind == Kind::Not ? 1 : n.subs.size()); ++i)
            node.subs.push_back(bind(n.subs[i], storedIndex, attributes));
        return node;
    case Predicate::Kind::Comparison: {
        const ExpressionNode &l = *n.lhs.d;
        if (l.type != Expression::Type::KeyPath || l.base || l.components.size() != 1)
            return node;
        const QString &key = l.components.first();
        // "self" names the object before any attribute of that name.
        if (key == QLatin1String("self") || key == QLatin1String("SELF"))
            return node;
        const int a = storedIndex(key);
        if (a < 0)
            return node;
        node.kind = Kind::Stored;
        node.attribute = a;
        attributes.push_back(a);
        return node;
    }
    default:
        return node;
    }
}

namespace {

// A scan binds no variables.
const PredicateVariables &noVariables()
{
    static const PredicateVariables none;
    return none;
}

bool evaluateScan(const ScanPredicate::Node &node, const QVariant &object, const AttributeValues &values,
                  QVariant &borrowedText)
{
    using Kind = ScanPredicate::Node::Kind;
    switch (node.kind) {
    case Kind::General:
        return !node.predicate || PredicateEval::evaluate(*node.predicate, object, noVariables());
    case Kind::And:
        for (const ScanPredicate::Node &sub : node.subs)
            if (!evaluateScan(sub, object, values, borrowedText))
                return false;
        return true;
    case Kind::Or:
        for (const ScanPredicate::Node &sub : node.subs)
            if (evaluateScan(sub, object, values, borrowedText))
                return true;
        return false;
    case Kind::Not:
        return !evaluateScan(node.subs.front(), object, values, borrowedText);
    case Kind::Stored:
        break;
    }
    if (node.attribute >= values.size())
        return PredicateEval::evaluate(*node.predicate, object, noVariables());
    // A right side other than a constant is evaluated on the object while
    // the left value is in use: that value is then held as a copy.
    const PredicateNode &n = *node.predicate;
    const bool constantRight = n.hasFolded || n.rhs.type() == Expression::Type::Constant;
    if (const QVariant *listed = values.listedValue(node.attribute)) {
        if (constantRight)
            return PredicateEval::evaluateComparison(n, *listed, object, noVariables());
        return PredicateEval::evaluateComparison(n, QVariant(*listed), object, noVariables());
    }
    // A text kept in one word is compared through a borrowed view of its
    // characters: no reference to take and give back for every object.
    if (const QStringView text = values.textView(node.attribute); constantRight && text.data()) {
        if (borrowedText.metaType().id() != QMetaType::QString)
            borrowedText = QString();
        // The value is ours alone and holds its text in place: no detach.
        auto *view = static_cast<QString *>(const_cast<void *>(borrowedText.constData()));
        *view = QString::fromRawData(text.data(), text.size());
        const bool match = PredicateEval::evaluateComparison(n, borrowedText, object, noVariables());
        *view = QString();
        return match;
    }
    // Values held in their cell (nil, booleans, small numbers) or in one word
    // (texts, numbers) are read without an allocation.
    return PredicateEval::evaluateComparison(*node.predicate, values.at(node.attribute), object, noVariables());
}

// The first leaf, evaluated for every object.
const ScanPredicate::Node *firstLeaf(const ScanPredicate::Node &node)
{
    if (node.kind == ScanPredicate::Node::Kind::General || node.kind == ScanPredicate::Node::Kind::Stored)
        return &node;
    return node.subs.empty() ? nullptr : firstLeaf(node.subs.front());
}

} // namespace

ScanPredicate::ScanPredicate(const Predicate &predicate, const std::function<int(const QString &)> &storedIndex)
    : m_predicate(predicate), m_root(std::make_unique<Node>(PredicateEval::bind(predicate, storedIndex, m_attributes)))
{
    const Node *first = firstLeaf(*m_root);
    m_leadingAttribute = first && first->kind == Node::Kind::Stored ? first->attribute : -1;
}

ScanPredicate::~ScanPredicate() = default;
ScanPredicate::ScanPredicate(ScanPredicate &&) noexcept = default;
ScanPredicate &ScanPredicate::operator=(ScanPredicate &&) noexcept = default;

bool ScanPredicate::evaluate(const QVariant &object, const AttributeValues &values) const
{
    return evaluateScan(*m_root, object, values, m_borrowedText);
}

} // namespace vp
