// Prepared predicates: the predicate tree walked once into a tree of its own
// in which each key path from the evaluated object knows the memo cells of
// its prefixes. While one object is evaluated, a prefix that several key paths
// share (a relationship, a stored text compared more than once) is read once
// and its value handed to every other key path that starts with it.
// A comparison of a stored text through text functions with a constant text
// reads the text in place and runs the functions that map texts unit by unit
// as one pass through their combined map, folded for the comparison too; an
// OR of such comparisons (ORs inside it taken in) reads its texts as one flat
// list, each relationship followed once; a subquery's predicate is prepared
// for its variable. Comparisons themselves are the predicate evaluator's.
#include "Platform/Store/Predicate.h"
#include "ContextAccess.h"
#include "PredicateNodes.h"

#include "Platform/Foundation/CodeUnitMap.h"
#include "Platform/Store/ManagedObject.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>

namespace vp {

namespace {

// A left side: a key path from the object (with the memo cells of its
// prefixes), a key path from another expression, a subquery, or anything
// else, evaluated as Expression::evaluate does.
// Inside a subquery's predicate, its variable is the evaluated object: $s
// is Object and $s.key.path a KeyPath.
struct PreparedExpression {
    enum class Kind { General, KeyPath, BasedKeyPath, Subquery, Object };
    Kind kind = Kind::General;
    const ExpressionNode *node = nullptr;
    int firstStep = 0; // KeyPath: its components' steps in the program
    int stepCount = 0;
    std::unique_ptr<PreparedExpression> base; // BasedKeyPath and Subquery
    std::shared_ptr<const PreparedProgram> predicate; // Subquery: its predicate, prepared, or null
};

// One component of a key path from the object, the steps of all key paths
// side by side in one array.
struct PreparedStep {
    int cell = -1; // the memo cell of the components up to this one, or -1
    KeyPathSteps::Kind kind = KeyPathSteps::Kind::Key;
    TextFunction function = nullptr; // the text function the key names
};

// A run of the text functions of a key path: either one function called on
// the text, or several that map texts unit by unit, run as one pass through
// their combined map (which may hold the comparison's fold as well).
struct TextSegment {
    int first = 0; // the segment's functions in TextChain::functions
    int count = 0;
    const CodeUnitMap *map = nullptr; // null: one function, called
    bool folds = false;               // the map folds for the comparison too
};

// A comparison of a text read from the object through text functions with a
// folded constant text (name.ktZenkakuValue.ktSeionValue CONTAINS[cd] "…"):
// the text is read in place, the functions run on it without boxing each
// result, and the comparison reads the result in place.
struct TextChain {
    int prefix = 0; // the components before the functions: the last one names the text
    std::vector<TextFunction> functions;
    std::vector<TextSegment> segments;
    int foldOptions = 0; // the comparison's fold, done after the segments unless the last folds
    Predicate::Operator op = Predicate::Operator::Contains;
    bool any = false; // ANY: true when a member's text matches
    QString right; // the constant, folded
};

struct TextTerms;

// ANY relationship.attribute == an integer constant (a contact's group
// memberships by the group's number): the members are read where they are
// stored and each one's number compared in place, without a list of values
// built for every object.
struct AnyNumberEquals {
    qint64 value = 0;
    std::atomic<quint64> learntRelationship{0};
    std::atomic<quint64> learntAttribute{0};
};

struct PreparedNode {
    enum class Kind { General, And, Or, Not, Comparison };
    Kind kind = Kind::General;
    const PredicateNode *node = nullptr;
    std::vector<PreparedNode> subs;
    PreparedExpression lhs; // Comparison
    std::unique_ptr<TextChain> chain; // Comparison of a text through text functions
    // SUBQUERY(...).@count > 0 with its predicate prepared: whether any
    // member satisfies it, up to the first that does.
    bool anyMember = false;
    std::unique_ptr<AnyNumberEquals> anyNumber; // Comparison: see AnyNumberEquals
    // Or: the members taken out of subs that compare a stored text through
    // a text chain, tried first.
    std::unique_ptr<TextTerms> terms;
};

// The members of an OR that compare a text stored on the object, or on the
// objects one relationship away (name.kt… CONTAINS[cd] "…",
// jointNameItems.name1.kt… CONTAINS[cd] "…", ANY history.memo.kt… …), as
// one flat list: each relationship is followed once per object, straight to
// the related objects, and each text read where it is stored, without a
// value built for it. A term that meets anything else (a relationship its
// object answers itself, ANY over a to-one relationship or a plain
// comparison over a to-many one, a value that is not a stored text) is
// evaluated as its comparison is; OR asks its members in any order with the
// same answer.
struct TextTerms {
    struct Holder {
        const ExpressionNode *path; // a key path whose first component names the relationship
    };
    struct Term {
        const TextChain *chain;
        const ExpressionNode *path; // its key path
        const PreparedNode *node;   // the comparison, for any other case
        int holder;                 // in holders, or -1 for the object itself
        bool any;                   // ANY: of the members of a to-many relationship
    };
    std::vector<Holder> holders;
    std::vector<Term> terms;
    std::vector<PreparedNode> nodes; // the comparisons the terms stand for
    // For each holder, the relationship it reads on the entity it last met
    // (see storedRelationshipAt); for each term, the attribute.
    std::unique_ptr<std::atomic<quint64>[]> learntRelationships;
    std::unique_ptr<std::atomic<quint64>[]> learntAttributes;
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
    // The combined maps of the text chains' runs of functions.
    std::vector<std::unique_ptr<const CodeUnitMap>> maps;
    bool hasChains = false;
    bool readsInPlace = false; // comparisons of numbers stored on related objects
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

// What ask answers for objects of an entity (an index from -1 up), kept in
// learnt for the entity it last met (entity << 16 | index + 1).
template <class Ask>
int learntForEntity(std::atomic<quint64> &learnt, const EntityDescription *of, Ask ask)
{
    const auto entity = quint64(quintptr(of));
    const quint64 w = learnt.load(std::memory_order_relaxed);
    if (w && (w >> 16) == entity)
        return int(w & 0xFFFF) - 1;
    const int a = ask();
    if (entity && entity < (quint64(1) << 48) && a >= -1 && a < 0xFFFE)
        learnt.store(entity << 16 | quint64(a + 1), std::memory_order_relaxed);
    return a;
}

// The attribute that key i of e reads as stored on o, or -1.
int storedIndexAt(const ExpressionNode &e, qsizetype i, std::atomic<quint64> &learnt, const ManagedObject &o)
{
    return learntForEntity(learnt, o.entity(), [&] { return e.steps.storedIndex(i, o, e.components[i]); });
}

// The relationship that key i of e reads as stored on o, as 2 * index + 1
// for a to-many one and 2 * index for a to-one one, or -1.
int storedRelationshipAt(const ExpressionNode &e, qsizetype i, std::atomic<quint64> &learnt, const ManagedObject &o)
{
    return learntForEntity(learnt, o.entity(), [&] {
        const KeyPathSteps::Entry *stored = e.steps.storedEntry(i, o, e.components[i]);
        const int r = stored && stored->index < 0 ? stored->relationship : -1;
        return r < 0 ? -1 : 2 * r + (o.entity()->relationships()[size_t(r)].toMany ? 1 : 0);
    });
}

enum class Stored { Text, Nil, Other };

// Attribute a of o as a text stored in place (valid while o is not
// changed): Text and its characters, Nil for no value, or Other for
// anything else (no such attribute, a value that is not such a text).
Stored storedText(ManagedObject &o, int a, QStringView &text)
{
    const AttributeValues &values = ContextAccess::attributes(&o);
    if (a < 0 || a >= values.size())
        return Stored::Other;
    text = values.textView(a);
    if (text.data())
        return Stored::Text;
    return values.isValid(a) ? Stored::Other : Stored::Nil;
}

std::unique_ptr<PreparedProgram> build(const PredicateNode &n, const QString &variable = {});

class Builder {
public:
    // variable: the subquery's variable the predicate is prepared for, or
    // empty for a whole predicate.
    explicit Builder(const QString &variable = {}) : m_variable(variable) {}
    // Whether the subquery's predicate needs its variable bound (something
    // the program leaves to the general evaluator uses variables).
    bool needsVariables() const { return m_needsVariables; }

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
                    return general(std::move(out));
            if (n.kind == Predicate::Kind::Not && n.subs.isEmpty())
                return general(std::move(out));
            out.kind = n.kind == Predicate::Kind::And ? PreparedNode::Kind::And
                       : n.kind == Predicate::Kind::Or ? PreparedNode::Kind::Or
                                                        : PreparedNode::Kind::Not;
            if (out.kind == PreparedNode::Kind::Or) {
                addMembers(out, n);
                gatherTextTerms(out);
                return out;
            }
            for (qsizetype i = 0; i < (out.kind == PreparedNode::Kind::Not ? 1 : n.subs.size()); ++i)
                out.subs.push_back(node(*PredicateEval::node(n.subs[i])));
            return out;
        case Predicate::Kind::Comparison:
            out.kind = PreparedNode::Kind::Comparison;
            out.lhs = expression(*PredicateEval::node(n.lhs));
            if (!m_variable.isEmpty() && !n.hasFolded && PredicateEval::node(n.rhs)->type != Expression::Type::Constant)
                m_needsVariables = true; // the right side is evaluated the general way
            out.chain = textChain(n, out.lhs);
            out.anyMember = isAnyMember(n, out.lhs);
            out.anyNumber = anyNumberEquals(n, out.lhs);
            m_readsInPlace = m_readsInPlace || out.anyNumber;
            return out;
        case Predicate::Kind::True:
        case Predicate::Kind::False:
            return out;
        default:
            return general(std::move(out));
        }
    }

    // Whether the comparison asks whether a prepared subquery has members.
    static bool isAnyMember(const PredicateNode &n, const PreparedExpression &lhs)
    {
        if (n.op != Predicate::Operator::GreaterThan || n.modifier != Predicate::Modifier::Direct
            || lhs.kind != PreparedExpression::Kind::BasedKeyPath || !lhs.base
            || lhs.base->kind != PreparedExpression::Kind::Subquery || !lhs.base->predicate
            || lhs.node->components != QStringList{QStringLiteral("@count")})
            return false;
        const ExpressionNode &r = *PredicateEval::node(n.rhs);
        if (r.type != Expression::Type::Constant)
            return false;
        switch (r.constant.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return r.constant.toLongLong() == 0;
        default:
            return false;
        }
    }

    static bool isInteger(const QVariant &v)
    {
        switch (v.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UInt:
        case QMetaType::UShort:
            return true;
        default:
            return false;
        }
    }

    static std::unique_ptr<AnyNumberEquals> anyNumberEquals(const PredicateNode &n, const PreparedExpression &lhs)
    {
        if (n.op != Predicate::Operator::EqualTo || n.modifier != Predicate::Modifier::Any
            || lhs.kind != PreparedExpression::Kind::KeyPath || lhs.node->components.size() != 2)
            return nullptr;
        const ExpressionNode &r = *PredicateEval::node(n.rhs);
        if (r.type != Expression::Type::Constant || !isInteger(r.constant))
            return nullptr;
        auto out = std::make_unique<AnyNumberEquals>();
        out->value = r.constant.toLongLong();
        return out;
    }

    // The members of the OR n as members of out, those of an OR among them
    // in its place, in their order: (a OR (b OR c)) is (a OR b OR c).
    void addMembers(PreparedNode &out, const PredicateNode &n)
    {
        for (const Predicate &p : n.subs) {
            const PredicateNode &member = *PredicateEval::node(p);
            const bool whole = std::all_of(member.subs.begin(), member.subs.end(),
                                           [](const Predicate &q) { return PredicateEval::node(q) != nullptr; });
            if (member.kind == Predicate::Kind::Or && whole)
                addMembers(out, member);
            else
                out.subs.push_back(node(member));
        }
    }

    // Moves the members of an OR that compare a text of the object, or of an
    // object one relationship away, through a text chain into its terms.
    void gatherTextTerms(PreparedNode &out)
    {
        const auto isTerm = [](const PreparedNode &sub) {
            return sub.kind == PreparedNode::Kind::Comparison && sub.chain && !sub.anyMember
                   && sub.lhs.kind == PreparedExpression::Kind::KeyPath
                   && (sub.chain->prefix == 2 || (sub.chain->prefix == 1 && !sub.chain->any));
        };
        const auto learntWords = [](size_t n) {
            auto words = std::make_unique<std::atomic<quint64>[]>(n);
            for (size_t i = 0; i < n; ++i)
                words[i].store(0, std::memory_order_relaxed);
            return words;
        };
        if (std::count_if(out.subs.begin(), out.subs.end(), isTerm) < 2)
            return;
        auto terms = std::make_unique<TextTerms>();
        std::vector<PreparedNode> rest;
        for (PreparedNode &sub : out.subs)
            (isTerm(sub) ? terms->nodes : rest).push_back(std::move(sub));
        out.subs = std::move(rest);
        QHash<QString, int> holders;
        for (const PreparedNode &sub : terms->nodes) {
            const PreparedExpression &x = sub.lhs;
            TextTerms::Term term{sub.chain.get(), x.node, &sub, -1, sub.chain->any};
            if (sub.chain->prefix == 2) {
                const QString &key = x.node->components.front();
                auto it = holders.constFind(key);
                if (it == holders.cend()) {
                    it = holders.insert(key, int(terms->holders.size()));
                    terms->holders.push_back({x.node});
                }
                term.holder = *it;
            }
            terms->terms.push_back(term);
        }
        terms->learntRelationships = learntWords(terms->holders.size());
        terms->learntAttributes = learntWords(terms->terms.size());
        out.terms = std::move(terms);
    }

    // A node left to the general evaluator.
    PreparedNode general(PreparedNode out)
    {
        if (!m_variable.isEmpty())
            m_needsVariables = true;
        return out;
    }

    // Whether e is the subquery's variable.
    bool isVariable(const ExpressionNode &e) const
    {
        return !m_variable.isEmpty() && e.type == Expression::Type::Variable && e.name == m_variable;
    }

    PreparedExpression expression(const ExpressionNode &e)
    {
        PreparedExpression out;
        out.node = &e;
        if (isVariable(e)) {
            out.kind = PreparedExpression::Kind::Object;
        } else if (e.type == Expression::Type::KeyPath && (!e.base || isVariable(*e.base))) {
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
            // Its predicate, prepared for its variable, evaluates each member
            // without binding it; one that needs it bound goes the general way.
            if (e.predicate && !e.name.isEmpty())
                out.predicate = build(*e.predicate, e.name);
            if (!out.predicate && !m_variable.isEmpty())
                m_needsVariables = true;
        } else if (!m_variable.isEmpty() && e.type != Expression::Type::Constant) {
            m_needsVariables = true;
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
    std::vector<std::unique_ptr<const CodeUnitMap>> takeMaps() { return std::move(m_maps); }
    bool hasChains() const { return m_hasChains; }
    bool readsInPlace() const { return m_readsInPlace; }

    // The text chain of a comparison of a key path ending in text functions
    // with a folded constant text by an operator that is false for anything
    // but two texts, or null.
    std::unique_ptr<TextChain> textChain(const PredicateNode &n, const PreparedExpression &lhs)
    {
        using Op = Predicate::Operator;
        if (n.modifier == Predicate::Modifier::All || !n.hasFolded
            || n.folded.metaType().id() != QMetaType::QString || lhs.kind != PreparedExpression::Kind::KeyPath)
            return nullptr;
        if (n.op != Op::Contains && n.op != Op::BeginsWith && n.op != Op::EndsWith && n.op != Op::Like)
            return nullptr;
        const ExpressionNode &e = *lhs.node;
        const PreparedStep *steps = m_steps.data() + lhs.firstStep;
        for (int i = 0; i < lhs.stepCount; ++i)
            if (steps[i].kind != KeyPathSteps::Kind::Key)
                return nullptr;
        int prefix = lhs.stepCount;
        while (prefix > 0 && steps[prefix - 1].function)
            --prefix;
        if (prefix == 0 || prefix == lhs.stepCount)
            return nullptr;
        auto chain = std::make_unique<TextChain>();
        chain->prefix = prefix;
        chain->op = n.op;
        chain->any = n.modifier == Predicate::Modifier::Any;
        chain->right = *static_cast<const QString *>(n.folded.constData());
        chain->foldOptions = n.options;
        std::vector<const CodeUnitMap *> units;
        for (int i = prefix; i < lhs.stepCount; ++i) {
            chain->functions.push_back(steps[i].function);
            const TextFunctionUnits u = textFunctionUnits(e.components[i]);
            units.push_back(u ? &u() : nullptr);
        }
        const int count = int(chain->functions.size());
        for (int i = 0; i < count;) {
            TextSegment segment;
            segment.first = i;
            if (!units[size_t(i)]) {
                segment.count = 1;
                chain->segments.push_back(segment);
                ++i;
                continue;
            }
            std::vector<const CodeUnitMap *> run;
            while (i < count && units[size_t(i)])
                run.push_back(units[size_t(i++)]);
            segment.count = int(run.size());
            if (i == count && chain->foldOptions)
                if (const CodeUnitMap *fold = foldUnitMap(chain->foldOptions)) {
                    run.push_back(fold);
                    segment.folds = true;
                }
            segment.map = combined(run);
            chain->segments.push_back(segment);
        }
        m_hasChains = true;
        return chain;
    }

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

    // One map for the maps one after the other, made once per program.
    const CodeUnitMap *combined(const std::vector<const CodeUnitMap *> &run)
    {
        if (run.size() == 1)
            return run.front();
        const QByteArray key(reinterpret_cast<const char *>(run.data()), qsizetype(run.size() * sizeof(run[0])));
        if (const auto it = m_combined.constFind(key); it != m_combined.cend())
            return *it;
        auto map = std::make_unique<CodeUnitMap>(*run[0], *run[1]);
        for (size_t i = 2; i < run.size(); ++i)
            map = std::make_unique<CodeUnitMap>(*map, *run[i]);
        const CodeUnitMap *out = map.get();
        m_maps.push_back(std::move(map));
        m_combined.insert(key, out);
        return out;
    }

    QString m_variable;
    bool m_needsVariables = false;
    QHash<QString, int> m_slots;
    std::vector<int> m_uses; // key paths reading each slot
    std::vector<PreparedStep> m_steps;
    QHash<QByteArray, const CodeUnitMap *> m_combined;
    std::vector<std::unique_ptr<const CodeUnitMap>> m_maps;
    bool m_hasChains = false;
    bool m_readsInPlace = false; // comparisons of values read where they are stored
};

// The program of a predicate, or of a subquery's predicate for its variable
// (null when that needs the variable bound).
std::unique_ptr<PreparedProgram> build(const PredicateNode &n, const QString &variable)
{
    auto program = std::make_unique<PreparedProgram>();
    // The generation first: an operation registered while the steps learn
    // their functions makes the program ask again.
    program->generation = textOperationGeneration();
    Builder builder(variable);
    program->root = builder.node(n);
    if (builder.needsVariables())
        return nullptr;
    program->slotCount = builder.keepShared();
    program->steps = builder.takeSteps();
    program->maps = builder.takeMaps();
    program->hasChains = builder.hasChains();
    program->readsInPlace = builder.readsInPlace();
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

// The value of the expression; of a key path from the object, the value of
// its first count components (all for -1).
QVariant value(const PreparedExpression &x, const QVariant &object, Memo &memo, qsizetype count = -1)
{
    const ExpressionNode &e = *x.node;
    switch (x.kind) {
    case PreparedExpression::Kind::General:
        return PredicateEval::evaluate(e, object, noVariables());
    case PreparedExpression::Kind::BasedKeyPath:
        return PredicateEval::followKeyPath(e, value(*x.base, object, memo));
    case PreparedExpression::Kind::Subquery:
        if (x.predicate) {
            QVariantList members;
            for (const QVariant &item : toList(value(*x.base, object, memo)))
                if (PredicateEval::evaluatePrepared(*x.predicate, item))
                    members.append(item);
            return members;
        }
        return PredicateEval::subquery(e, value(*x.base, object, memo), noVariables());
    case PreparedExpression::Kind::Object:
        return object;
    case PreparedExpression::Kind::KeyPath:
        break;
    }
    // The longest prefix read already, then the rest of the path as
    // PredicateEval::followKeyPath follows it, keeping each prefix read.
    const PreparedStep *steps = memo.steps + x.firstStep;
    const qsizetype n = count < 0 ? x.stepCount : count;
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

// Where text lies: one of the two buffers, or elsewhere (-1).
template <class Buffer>
int bufferHolding(const Buffer (&buffers)[2], const QChar *text)
{
    const auto at = quintptr(text);
    for (int b = 0; b < 2; ++b) {
        const auto begin = quintptr(buffers[b].data());
        if (at >= begin && at < begin + quintptr(buffers[b].capacity()) * sizeof(char16_t))
            return b;
    }
    return -1;
}

enum class ChainAnswer { False, True, General };

// The comparison of one text through a chain's functions.
ChainAnswer compareThroughChain(const TextChain &c, QStringView text)
{
    if (text.isEmpty())
        return ChainAnswer::General;
    QVarLengthArray<char16_t, 128> buffers[2];
    // The results of called functions, all kept to the end: a result may
    // share the characters of the text it was lent, itself a result.
    QVarLengthArray<QString, 4> results;
    bool folded = false;
    for (const TextSegment &segment : c.segments) {
        if (!segment.map) {
            // The function may keep no part of the text it is lent.
            const QString in = QString::fromRawData(text.data(), text.size());
            results.append(c.functions[size_t(segment.first)](in));
            if (results.back().isNull())
                return ChainAnswer::False; // nil ends the key path
            text = results.back();
            folded = false;
            continue;
        }
        auto &out = buffers[bufferHolding(buffers, text.data()) == 0 ? 1 : 0];
        out.resize(text.size());
        const qsizetype n = segment.map->map(text, out.data());
        if (n < 0)
            return ChainAnswer::General;
        text = QStringView(out.data(), n);
        folded = segment.folds;
    }
    if (text.isEmpty())
        return ChainAnswer::General;
    if (c.foldOptions && !folded) {
        results.append(foldForComparison(QString::fromRawData(text.data(), text.size()), c.foldOptions));
        text = results.back();
    }
    return PredicateEval::compareFoldedTexts(c.op, text, c.right) ? ChainAnswer::True : ChainAnswer::False;
}

// The comparison of a value read for the chain's text.
ChainAnswer compareValueThroughChain(const TextChain &c, const QVariant &v)
{
    if (!v.isValid())
        return ChainAnswer::False;
    if (v.metaType().id() != QMetaType::QString)
        return ChainAnswer::General;
    return compareThroughChain(c, *static_cast<const QString *>(v.constData()));
}

// A text chain's comparison: False or True, or General when the text or the
// value before it is not what the chain expects (not a text, an empty text,
// units a map does not cover), and the comparison goes the general way, with
// the same results.
ChainAnswer evaluateChain(const PreparedNode &p, const TextChain &c, const QVariant &object, Memo &memo)
{
    const PreparedExpression &x = p.lhs;
    const ExpressionNode &e = *x.node;
    const PreparedStep *steps = memo.steps + x.firstStep;
    const qsizetype k = c.prefix - 1; // the component that names the text
    const int cell = steps[k].cell;
    if (cell >= 0 && memo.cells[cell].known) {
        const QVariant &known = memo.cells[cell].value;
        if (c.any && known.metaType().id() == QMetaType::QVariantList) {
            for (const QVariant &item : *static_cast<const QVariantList *>(known.constData()))
                if (const ChainAnswer a = compareValueThroughChain(c, item); a != ChainAnswer::False)
                    return a;
            return ChainAnswer::False;
        }
        return compareValueThroughChain(c, known);
    }
    // The text of key k of an object, read in place where it is stored;
    // keep: whether to keep what is read in the memo.
    auto ofObject = [&](const QVariant &holder, bool keep) {
        if (auto *o = *static_cast<ManagedObject *const *>(holder.constData())) {
            QStringView view;
            switch (storedText(*o, storedIndexAt(e, k, memo.storedIndexes[x.firstStep + k], *o), view)) {
            case Stored::Text:
                if (keep)
                    memo.cells[cell] = {QVariant(QString::fromRawData(view.data(), view.size())), true};
                return compareThroughChain(c, view);
            case Stored::Nil:
                if (keep)
                    memo.cells[cell] = {QVariant(), true};
                return ChainAnswer::False;
            case Stored::Other:
                break;
            }
        }
        const QVariant v = PredicateEval::resolvedValueForKey(e, k, holder);
        if (keep)
            memo.cells[cell] = {v, true};
        return compareValueThroughChain(c, v);
    };
    // The object that holds the text: the evaluated one, one read already,
    // or one read now.
    QVariant read;
    const QVariant *held = &object;
    if (k) {
        if (const int s = steps[k - 1].cell; s >= 0 && memo.cells[s].known) {
            held = &memo.cells[s].value;
        } else {
            read = value(x, object, memo, k);
            held = &read;
        }
    }
    const QVariant &holder = *held;
    if (!holder.isValid())
        return ChainAnswer::False; // nil ends the key path
    const QMetaType type = holder.metaType();
    if (type == QMetaType::fromType<ManagedObject *>())
        return ofObject(holder, cell >= 0);
    if (c.any && type.id() == QMetaType::QVariantList) {
        // ANY over a to-many relationship: each member's text in turn, as
        // the general evaluator tries them, up to the first that matches.
        for (const QVariant &item : *static_cast<const QVariantList *>(holder.constData())) {
            const ChainAnswer a = item.metaType() == QMetaType::fromType<ManagedObject *>()
                                      ? ofObject(item, false)
                                      : compareValueThroughChain(c, PredicateEval::resolvedValueForKey(e, k, item));
            if (a != ChainAnswer::False)
                return a;
        }
        return ChainAnswer::False;
    }
    const QVariant v = PredicateEval::resolvedValueForKey(e, k, holder);
    if (cell >= 0)
        memo.cells[cell] = {v, true};
    return compareValueThroughChain(c, v);
}

bool evaluateNode(const PreparedNode &p, const QVariant &object, Memo &memo);

// The attribute term i reads on o, of the given entity.
int termAttribute(const TextTerms &t, qsizetype i, const ManagedObject &o, const EntityDescription *entity)
{
    const TextTerms::Term &term = t.terms[size_t(i)];
    return learntForEntity(t.learntAttributes[i], entity, [&] {
        const qsizetype k = term.holder >= 0 ? 1 : 0;
        return term.path->steps.storedIndex(k, o, term.path->components[k]);
    });
}

// Term i's comparison of the text stored on o.
ChainAnswer compareStored(const TextTerms &t, qsizetype i, ManagedObject &o, int attribute)
{
    QStringView text;
    switch (storedText(o, attribute, text)) {
    case Stored::Text:
        return compareThroughChain(*t.terms[size_t(i)].chain, text);
    case Stored::Nil:
        return ChainAnswer::False;
    case Stored::Other:
        break;
    }
    return ChainAnswer::General;
}

// Whether one of the terms of an OR is true for the object.
bool anyTextTerm(const TextTerms &t, const QVariant &object, Memo &memo)
{
    ManagedObject *self = managedObject(object);
    if (!self || !memo.functionsCurrent) {
        for (const PreparedNode &n : t.nodes)
            if (evaluateNode(n, object, memo))
                return true;
        return false;
    }
    // The objects the terms read, and then what each term reads there, are
    // found in passes, each asking for the memory the next one reads: the
    // texts of one object lie in several blocks, and waiting for each in
    // turn would cost more than reading them.
    // The related objects, each relationship followed once.
    struct Held {
        ManagedObject *one = nullptr;      // a to-one relationship's object, or null for nil
        const EntityDescription *entity = nullptr; // one's
        const MemberList *many = nullptr;  // a to-many relationship's members
        bool other = false;                // a relationship read some other way
    };
    const auto &relations = ContextAccess::slotsAsRead(self);
    const qsizetype holderCount = qsizetype(t.holders.size());
    QVarLengthArray<Held, 32> held(holderCount);
    for (qsizetype h = 0; h < holderCount; ++h) {
        const int r = storedRelationshipAt(*t.holders[size_t(h)].path, 0, t.learntRelationships[h], *self);
        Held &to = held[h];
        to = Held();
        if (r >= 0)
            ContextAccess::needRelation(self, r / 2);
        if (r < 0 || size_t(r / 2) >= relations.size()) {
            to.other = true;
        } else if (r % 2) {
            to.many = &relations[size_t(r / 2)].many;
        } else if ((to.one = relations[size_t(r / 2)].one)) {
            __builtin_prefetch(to.one);
        }
    }
    for (Held &to : held)
        if (to.one) {
            to.entity = to.one->entity();
            ContextAccess::attributes(to.one).prefetchCell(0);
        }
    const EntityDescription *selfEntity = self->entity();
    // The one object each term reads (null: nil, or a term read otherwise)
    // and its attribute; a term reads the members of a to-many relationship
    // when it asks for ANY of them and the relationship is one.
    enum class Reads { Nil, One, Members, Otherwise };
    const qsizetype termCount = qsizetype(t.terms.size());
    QVarLengthArray<ManagedObject *, 256> objects(termCount);
    QVarLengthArray<int, 256> attributes(termCount);
    QVarLengthArray<Reads, 256> reads(termCount);
    for (qsizetype i = 0; i < termCount; ++i) {
        const TextTerms::Term &term = t.terms[size_t(i)];
        objects[i] = self;
        attributes[i] = -1;
        reads[i] = Reads::One;
        const EntityDescription *entity = selfEntity;
        if (term.holder >= 0) {
            const Held &to = held[term.holder];
            objects[i] = to.one;
            entity = to.entity;
            if (to.other || term.any != (to.many != nullptr))
                reads[i] = Reads::Otherwise;
            else if (to.many)
                reads[i] = Reads::Members;
            else if (!to.one)
                reads[i] = Reads::Nil;
        }
        if (reads[i] != Reads::One)
            continue;
        attributes[i] = termAttribute(t, i, *objects[i], entity);
        ContextAccess::attributes(objects[i]).prefetchEntry(attributes[i]);
    }
    for (qsizetype i = 0; i < termCount; ++i)
        if (reads[i] == Reads::One && attributes[i] >= 0)
            ContextAccess::attributes(objects[i]).prefetchText(attributes[i]);
    for (qsizetype i = 0; i < termCount; ++i) {
        ChainAnswer answer = ChainAnswer::General;
        switch (reads[i]) {
        case Reads::Nil:
            continue; // nil ends the key path
        case Reads::One:
            answer = compareStored(t, i, *objects[i], attributes[i]);
            break;
        case Reads::Members:
            // ANY: each member's text in turn, up to the first that matches.
            answer = ChainAnswer::False;
            for (ManagedObject *member : *held[t.terms[size_t(i)].holder].many) {
                answer = compareStored(t, i, *member, termAttribute(t, i, *member, member->entity()));
                if (answer != ChainAnswer::False)
                    break;
            }
            break;
        case Reads::Otherwise:
            break;
        }
        if (answer == ChainAnswer::True)
            return true;
        if (answer == ChainAnswer::General && evaluateNode(*t.terms[size_t(i)].node, object, memo))
            return true;
    }
    return false;
}

// ANY relationship.attribute == value over the members stored on the
// object; General when a member, the relationship or a value is read some
// other way (not stored, not an integer).
ChainAnswer anyNumberEquals(const PreparedNode &p, const QVariant &object)
{
    ManagedObject *self = managedObject(object);
    if (!self)
        return ChainAnswer::General;
    AnyNumberEquals &any = *p.anyNumber;
    const ExpressionNode &path = *p.lhs.node;
    const int r = storedRelationshipAt(path, 0, any.learntRelationship, *self);
    if (r < 0 || r % 2 == 0)
        return ChainAnswer::General;
    ContextAccess::needRelation(self, r / 2);
    const auto &relations = ContextAccess::slotsAsRead(self);
    if (size_t(r / 2) >= relations.size())
        return ChainAnswer::General;
    for (ManagedObject *member : relations[size_t(r / 2)].many) {
        const int a = storedIndexAt(path, 1, any.learntAttribute, *member);
        const AttributeValues &values = ContextAccess::attributes(member);
        if (a < 0 || a >= values.size())
            return ChainAnswer::General;
        if (!values.isValid(a))
            continue; // nil equals no number
        const QVariant v = values.at(a);
        if (!Builder::isInteger(v))
            return ChainAnswer::General;
        if (v.toLongLong() == any.value)
            return ChainAnswer::True;
    }
    return ChainAnswer::False;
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
        if (p.terms && anyTextTerm(*p.terms, object, memo))
            return true;
        for (const PreparedNode &sub : p.subs)
            if (evaluateNode(sub, object, memo))
                return true;
        return false;
    case PreparedNode::Kind::Not:
        return !evaluateNode(p.subs.front(), object, memo);
    case PreparedNode::Kind::Comparison:
        break;
    }
    if (p.anyMember) {
        const PreparedExpression &subquery = *p.lhs.base;
        for (const QVariant &item : toList(value(*subquery.base, object, memo)))
            if (PredicateEval::evaluatePrepared(*subquery.predicate, item))
                return true;
        return false;
    }
    if (p.chain && memo.functionsCurrent)
        if (const ChainAnswer a = evaluateChain(p, *p.chain, object, memo); a != ChainAnswer::General)
            return a == ChainAnswer::True;
    if (p.anyNumber)
        if (const ChainAnswer a = anyNumberEquals(p, object); a != ChainAnswer::General)
            return a == ChainAnswer::True;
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
    // Without a shared prefix or a value read in place the general
    // evaluation does the same work.
    return program->slotCount > 0 || program->hasChains || program->readsInPlace ? program : nullptr;
}

bool PredicateEval::evaluatePrepared(const PreparedProgram &program, const QVariant &object)
{
    // The memo of a usual search lives on the stack.
    QVarLengthArray<Memo::Slot, 32> cells(program.slotCount);
    Memo memo;
    memo.cells = cells.data();
    memo.steps = program.steps.data();
    memo.storedIndexes = program.storedIndexes.get();
    memo.functionsCurrent = textOperationGeneration() == program.generation;
    return evaluateNode(program.root, object, memo);
}

QVariantList Predicate::filter(const QVariantList &objects) const
{
    if (!d)
        return objects;
    QVariantList out;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        ContextAccess::prefetchAhead(objects, i);
        if (evaluate(objects[i]))
            out.append(objects[i]);
    }
    return out;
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
