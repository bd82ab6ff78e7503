// Prepared predicates: the predicate tree walked once into a tree of its own
// in which each key path from the evaluated object knows the memo cells of
// its prefixes. While one object is evaluated, a prefix that several key paths
// share (a relationship, a stored text compared more than once) is read once
// and its value handed to every other key path that starts with it.
// Comparisons themselves are the predicate evaluator's.
#include "Platform/Store/Predicate.h"
#include "ContextAccess.h"
#include "PredicateNodes.h"

#include "Platform/Store/ManagedObject.h"

#include <QHash>

namespace vp {

namespace {

// A left side: a key path from the object (with the memo cells of its
// prefixes), a key path from another expression, a subquery, or anything
// else, evaluated as Expression::evaluate does.
struct PreparedExpression {
    enum class Kind { General, KeyPath, BasedKeyPath, Subquery };
    Kind kind = Kind::General;
    const ExpressionNode *node = nullptr;
    int firstStep = 0; // KeyPath: its components' steps in the program
    int stepCount = 0;
    std::unique_ptr<PreparedExpression> base; // BasedKeyPath and Subquery
};

// One component of a key path from the object, the steps of all key paths
// side by side in one array.
struct PreparedStep {
    int cell = -1; // the memo cell of the components up to this one, or -1
    KeyPathSteps::Kind kind = KeyPathSteps::Kind::Key;
    TextFunction function = nullptr; // the text function the key names
};

struct PreparedNode {
    enum class Kind { General, And, Or, Not, Comparison };
    Kind kind = Kind::General;
    const PredicateNode *node = nullptr;
    std::vector<PreparedNode> subs;
    PreparedExpression lhs; // Comparison
};

} // namespace

struct PreparedProgram {
    PreparedNode root;
    std::vector<PreparedStep> steps;
    // For each step, the entity it last met and the stored attribute its key
    // reads there (entity << 16 | index + 1), or 0: what KeyPathSteps answers,
    // without walking its list for every object.
    std::unique_ptr<std::atomic<quint64>[]> storedIndexes;
    int slotCount = 0; // prefixes that more than one key path reads
    quint64 generation = 0; // of the text operations the steps name
};

namespace {

// The values of the prefixes read for the object being evaluated.
struct Memo {
    struct Slot {
        QVariant value;
        bool known = false;
    };
    Slot *cells = nullptr;
    const PreparedStep *steps = nullptr;
    bool functionsCurrent = false; // no text operation registered since
    std::atomic<quint64> *storedIndexes = nullptr;
};

// The attribute that key i of e reads as stored on o, or -1.
int storedIndexAt(const ExpressionNode &e, qsizetype i, std::atomic<quint64> &learnt, const ManagedObject &o)
{
    const auto entity = quint64(quintptr(o.entity()));
    const quint64 w = learnt.load(std::memory_order_relaxed);
    if (w && (w >> 16) == entity)
        return int(w & 0xFFFF) - 1;
    const int a = e.steps.storedIndex(i, o, e.components[i]);
    if (entity && entity < (quint64(1) << 48) && a >= -1 && a < 0xFFFE)
        learnt.store(entity << 16 | quint64(a + 1), std::memory_order_relaxed);
    return a;
}

class Builder {
public:
    PreparedNode node(const PredicateNode &n)
    {
        PreparedNode out;
        out.node = &n;
        switch (n.kind) {
        case Predicate::Kind::And:
        case Predicate::Kind::Or:
        case Predicate::Kind::Not:
            // A member without a tree (a null predicate) and an empty NOT are
            // left to the general evaluator, which knows what they mean.
            for (const Predicate &p : n.subs)
                if (!PredicateEval::node(p))
                    return out;
            if (n.kind == Predicate::Kind::Not && n.subs.isEmpty())
                return out;
            out.kind = n.kind == Predicate::Kind::And ? PreparedNode::Kind::And
                       : n.kind == Predicate::Kind::Or ? PreparedNode::Kind::Or
                                                        : PreparedNode::Kind::Not;
            for (qsizetype i = 0; i < (out.kind == PreparedNode::Kind::Not ? 1 : n.subs.size()); ++i)
                out.subs.push_back(node(*PredicateEval::node(n.subs[i])));
            return out;
        case Predicate::Kind::Comparison:
            out.kind = PreparedNode::Kind::Comparison;
            out.lhs = expression(*PredicateEval::node(n.lhs));
            return out;
        default:
            return out;
        }
    }

    PreparedExpression expression(const ExpressionNode &e)
    {
        PreparedExpression out;
        out.node = &e;
        if (e.type == Expression::Type::KeyPath && !e.base) {
            out.kind = PreparedExpression::Kind::KeyPath;
            out.firstStep = int(m_steps.size());
            out.stepCount = int(e.components.size());
            QString prefix;
            bool shareable = true;
            for (qsizetype i = 0; i < e.components.size(); ++i) {
                PreparedStep step;
                step.kind = e.steps.kind(i);
                if (step.kind == KeyPathSteps::Kind::Key)
                    step.function = textFunction(e.components[i]);
                // A collection operator takes the rest of the path as its
                // argument: nothing from it on is a prefix of its own.
                if (step.kind == KeyPathSteps::Kind::CollectionOperator)
                    shareable = false;
                if (shareable) {
                    if (i)
                        prefix += QLatin1Char('.');
                    prefix += e.components[i];
                    step.cell = slot(prefix);
                }
                m_steps.push_back(step);
            }
        } else if (e.type == Expression::Type::KeyPath) {
            out.kind = PreparedExpression::Kind::BasedKeyPath;
            out.base = std::make_unique<PreparedExpression>(expression(*e.base));
        } else if (e.type == Expression::Type::Subquery && e.base) {
            out.kind = PreparedExpression::Kind::Subquery;
            out.base = std::make_unique<PreparedExpression>(expression(*e.base));
        }
        return out;
    }

    // Keeps only the cells of prefixes that more than one key path reads:
    // the others are read once per object anyway. Returns how many are kept.
    int keepShared()
    {
        std::vector<int> kept(m_uses.size(), -1);
        int count = 0;
        for (size_t i = 0; i < m_uses.size(); ++i)
            if (m_uses[i] > 1)
                kept[i] = count++;
        for (PreparedStep &step : m_steps)
            step.cell = step.cell >= 0 ? kept[size_t(step.cell)] : -1;
        return count;
    }
    std::vector<PreparedStep> takeSteps() { return std::move(m_steps); }

private:
    int slot(const QString &prefix)
    {
        const auto it = m_slots.constFind(prefix);
        if (it != m_slots.cend()) {
            ++m_uses[size_t(*it)];
            return *it;
        }
        const int s = int(m_slots.size());
        m_slots.insert(prefix, s);
        m_uses.push_back(1);
        return s;
    }

    QHash<QString, int> m_slots;
    std::vector<int> m_uses; // key paths reading each slot
    std::vector<PreparedStep> m_steps;
};

std::unique_ptr<PreparedProgram> build(const PredicateNode &n)
{
    auto program = std::make_unique<PreparedProgram>();
    // The generation first: an operation registered while the steps learn
    // their functions makes the program ask again.
    program->generation = textOperationGeneration();
    Builder builder;
    program->root = builder.node(n);
    program->slotCount = builder.keepShared();
    program->steps = builder.takeSteps();
    program->storedIndexes = std::make_unique<std::atomic<quint64>[]>(program->steps.size());
    for (size_t i = 0; i < program->steps.size(); ++i)
        program->storedIndexes[i].store(0, std::memory_order_relaxed);
    return program;
}

// A prepared predicate binds no variables.
const PredicateVariables &noVariables()
{
    static const PredicateVariables none;
    return none;
}

QVariant value(const PreparedExpression &x, const QVariant &object, Memo &memo)
{
    const ExpressionNode &e = *x.node;
    switch (x.kind) {
    case PreparedExpression::Kind::General:
        return PredicateEval::evaluate(e, object, noVariables());
    case PreparedExpression::Kind::BasedKeyPath:
        return PredicateEval::followKeyPath(e, value(*x.base, object, memo));
    case PreparedExpression::Kind::Subquery:
        return PredicateEval::subquery(e, value(*x.base, object, memo), noVariables());
    case PreparedExpression::Kind::KeyPath:
        break;
    }
    // The longest prefix read already, then the rest of the path as
    // PredicateEval::followKeyPath follows it, keeping each prefix read.
    const PreparedStep *steps = memo.steps + x.firstStep;
    const qsizetype n = x.stepCount;
    qsizetype from = n;
    while (from > 0) {
        const int s = steps[from - 1].cell;
        if (s >= 0 && memo.cells[s].known)
            break;
        --from;
    }
    QVariant current = from ? memo.cells[steps[from - 1].cell].value : object;
    if (n == 1) {
        if (from)
            return current;
        current = PredicateEval::resolvedValueForKey(e, 0, current);
        if (const int s = steps[0].cell; s >= 0)
            memo.cells[s] = {current, true};
        return current;
    }
    auto functionAt = [&](qsizetype i) {
        return memo.functionsCurrent ? steps[i].function : e.steps.textFunction(i, e.components[i]);
    };
    // Components [i, ...) as a run of text functions on text: a nil (null)
    // text ends it, as it ends the operations. Leaves i at the last one run.
    auto runFunctions = [&](qsizetype &i, QString text, TextFunction function) {
        for (;;) {
            text = text.isNull() ? QString() : function(text);
            if (const int s = steps[i].cell; s >= 0)
                memo.cells[s] = {text.isNull() ? QVariant() : QVariant(text), true};
            if (text.isNull() || i + 1 == n || steps[i + 1].kind != KeyPathSteps::Kind::Key)
                break;
            TextFunction next = functionAt(i + 1);
            if (!next)
                break;
            function = next;
            ++i;
        }
        return text.isNull() ? QVariant() : QVariant(text);
    };
    for (qsizetype i = from; i < n; ++i) {
        if (!current.isValid())
            return QVariant();
        const KeyPathSteps::Kind kind = steps[i].kind;
        if (kind == KeyPathSteps::Kind::CollectionOperator)
            return valueForKeyPath(current, e.components.mid(i));
        if (kind != KeyPathSteps::Kind::Key) {
            current = PredicateEval::resolvedValueForKey(e, i, current);
            if (const int s = steps[i].cell; s >= 0)
                memo.cells[s] = {current, true};
            continue;
        }
        const QMetaType type = current.metaType();
        if (type.id() == QMetaType::QString) {
            if (TextFunction function = functionAt(i)) {
                current = runFunctions(i, *static_cast<const QString *>(current.constData()), function);
                continue;
            }
        } else if (type == QMetaType::fromType<ManagedObject *>() && i + 1 < n
                   && steps[i + 1].kind == KeyPathSteps::Kind::Key) {
            // A stored text that text functions work on next is lent to them
            // in place: its characters stay the object's while it is
            // evaluated, and nothing takes and gives back a reference.
            if (TextFunction function = functionAt(i + 1)) {
                auto *o = current.value<ManagedObject *>();
                const int a = o ? storedIndexAt(e, i, memo.storedIndexes[x.firstStep + i], *o) : -1;
                if (a >= 0 && a < ContextAccess::attributes(o).size())
                    if (const QStringView view = ContextAccess::attributes(o).textView(a); view.data()) {
                        const QString lent = QString::fromRawData(view.data(), view.size());
                        if (const int s = steps[i].cell; s >= 0)
                            memo.cells[s] = {QVariant(lent), true};
                        ++i;
                        current = runFunctions(i, lent, function);
                        continue;
                    }
            }
        }
        current = PredicateEval::resolvedValueForKey(e, i, current);
        if (const int s = steps[i].cell; s >= 0)
            memo.cells[s] = {current, true};
    }
    return current;
}

bool evaluateNode(const PreparedNode &p, const QVariant &object, Memo &memo)
{
    switch (p.kind) {
    case PreparedNode::Kind::General:
        return PredicateEval::evaluate(*p.node, object, noVariables());
    case PreparedNode::Kind::And:
        for (const PreparedNode &sub : p.subs)
            if (!evaluateNode(sub, object, memo))
                return false;
        return true;
    case PreparedNode::Kind::Or:
        for (const PreparedNode &sub : p.subs)
            if (evaluateNode(sub, object, memo))
                return true;
        return false;
    case PreparedNode::Kind::Not:
        return !evaluateNode(p.subs.front(), object, memo);
    case PreparedNode::Kind::Comparison:
        break;
    }
    return PredicateEval::evaluateComparison(*p.node, value(p.lhs, object, memo), object, noVariables());
}

} // namespace

PredicateNode::~PredicateNode()
{
    delete prepared.load(std::memory_order_acquire);
}

std::unique_ptr<const PreparedProgram> PredicateEval::prepare(const Predicate &p)
{
    return p.d ? build(*p.d) : std::make_unique<PreparedProgram>();
}

const PreparedProgram *PredicateEval::prepared(const PredicateNode &n)
{
    const PreparedProgram *program = n.prepared.load(std::memory_order_acquire);
    if (!program) {
        // The first evaluation goes the general way: a predicate evaluated
        // once is not worth preparing.
        if (n.evaluations.fetch_add(1, std::memory_order_relaxed) < 1)
            return nullptr;
        std::unique_ptr<PreparedProgram> built = build(n);
        const PreparedProgram *expected = nullptr;
        if (n.prepared.compare_exchange_strong(expected, built.get(), std::memory_order_acq_rel))
            program = built.release();
        else
            program = expected; // another thread published its program first
    }
    // Without a shared prefix the general evaluation does the same work.
    return program->slotCount > 0 ? program : nullptr;
}

bool PredicateEval::evaluatePrepared(const PreparedProgram &program, const QVariant &object)
{
    // The memo of a usual search lives on the stack.
    constexpr int LocalCells = 32;
    Memo::Slot local[LocalCells];
    std::unique_ptr<Memo::Slot[]> heap;
    Memo memo;
    memo.cells = local;
    if (program.slotCount > LocalCells) {
        heap = std::make_unique<Memo::Slot[]>(size_t(program.slotCount));
        memo.cells = heap.get();
    }
    memo.steps = program.steps.data();
    memo.storedIndexes = program.storedIndexes.get();
    memo.functionsCurrent = textOperationGeneration() == program.generation;
    return evaluateNode(program.root, object, memo);
}

PreparedPredicate::PreparedPredicate(const Predicate &predicate)
    : m_predicate(predicate), m_program(PredicateEval::prepare(predicate))
{
}

PreparedPredicate::~PreparedPredicate() = default;

bool PreparedPredicate::evaluate(const QVariant &object) const
{
    return m_predicate.isNull() || PredicateEval::evaluatePrepared(*m_program, object);
}

int PreparedPredicate::sharedPrefixCount() const
{
    return m_program->slotCount;
}

} // namespace vp
