// Predicates: building the expression and predicate trees and evaluating
// them against objects.
#include "Platform/Store/Predicate.h"
#include "PredicateNodes.h"

#include "Platform/Foundation/StackGuard.h"
#include "Platform/Store/KeyValueCoding.h"
#include "Platform/Store/ManagedObject.h"

#include <QDateTime>
#include <QDebug>
#include <QSet>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cmath>

namespace vp {

// ---------------------------------------------------------------- Expression

Expression::Expression() : d(std::make_shared<ExpressionNode>()) {}

Expression Expression::constant(const QVariant &value)
{
    auto n = std::make_shared<ExpressionNode>();
    n->type = Type::Constant;
    n->constant = value;
    return Expression(n);
}

Expression Expression::evaluatedObject()
{
    auto n = std::make_shared<ExpressionNode>();
    n->type = Type::EvaluatedObject;
    return Expression(n);
}

// The path is cut at the dots once, here, so that evaluation works on ready components: "a.b"
// gives "a" and "b". An empty path still yields one empty component, so a key-path node built here
// has at least one step.
Expression Expression::keyPath(const QString &keyPath)
{
    auto n = std::make_shared<ExpressionNode>();
    n->type = Type::KeyPath;
    n->name = keyPath;
    n->components = keyPath.split(QLatin1Char('.'));
    // The steps run parallel to the components and are looked up by the same index, so they must
    // be assigned from the final component list.
    n->steps.assign(n->components);
    return Expression(n);
}

// A base that is the evaluated object itself adds nothing, so this case collapses to the plain
// form without a base. Any other base is kept and evaluated first, and the path is then followed
// from its result.
Expression Expression::keyPath(const Expression &base, const QString &keyPath)
{
    if (base.type() == Type::EvaluatedObject)
        return Expression::keyPath(keyPath);
    auto n = std::make_shared<ExpressionNode>();
    n->type = Type::KeyPath;
    n->name = keyPath;
    n->components = keyPath.split(QLatin1Char('.'));
    n->steps.assign(n->components);
    n->base = base.d;
    return Expression(n);
}

Expression Expression::variable(const QString &name)
{
    auto n = std::make_shared<ExpressionNode>();
    n->type = Type::Variable;
    n->name = name;
    return Expression(n);
}

// The elements stay expressions and are evaluated again on every evaluation. An aggregate on the
// right of a comparison is therefore not folded in advance as a constant list is.
Expression Expression::aggregate(const QList<Expression> &elements)
{
    auto n = std::make_shared<ExpressionNode>();
    n->type = Type::Aggregate;
    n->args = elements;
    return Expression(n);
}

// An unset predicate leaves the node's predicate null, and evaluation then keeps every item of the
// collection.
Expression Expression::subquery(const Expression &collection, const QString &variable, const Predicate &predicate)
{
    auto n = std::make_shared<ExpressionNode>();
    n->type = Type::Subquery;
    n->base = collection.d;
    n->name = variable;
    n->predicate = predicate.d;
    return Expression(n);
}

Expression Expression::function(const QString &name, const QList<Expression> &arguments)
{
    auto n = std::make_shared<ExpressionNode>();
    n->type = Type::Function;
    n->name = name;
    n->args = arguments;
    return Expression(n);
}

Expression::Type Expression::type() const
{
    return d->type;
}

QVariant Expression::constantValue() const
{
    return d->constant;
}

// The name field is shared by key paths, variables, functions and subqueries, so check type()
// before reading the result as a path.
QString Expression::keyPath() const
{
    return d->name;
}

QString Expression::variableName() const
{
    return d->name;
}

// A key path with a base reports that base as its single argument, so code walking the tree
// reaches it without a special case.
QList<Expression> Expression::arguments() const
{
    if (d->type == Type::KeyPath && d->base)
        return {Expression(d->base)};
    return d->args;
}

Predicate Expression::subqueryPredicate() const
{
    return d->predicate ? Predicate(d->predicate) : Predicate();
}

Expression Expression::subqueryCollection() const
{
    return d->base ? Expression(d->base) : Expression();
}

QVariant Expression::evaluate(const QVariant &object, const PredicateVariables &variables) const
{
    return PredicateEval::evaluate(*d, object, variables);
}

QVariant PredicateEval::evaluate(const ExpressionNode &e, const QVariant &object, const PredicateVariables &vars)
{
    switch (e.type) {
    case Expression::Type::Constant:
        return e.constant;
    case Expression::Type::EvaluatedObject:
        return object;
    case Expression::Type::KeyPath:
        // The base sees the same object and variables as the whole expression; its result replaces
        // the object as the start of the path.
        return followKeyPath(e, e.base ? evaluate(*e.base, object, vars) : object);
    case Expression::Type::Variable:
        return vars.value(e.name);
    case Expression::Type::Aggregate: {
        QVariantList out;
        for (const Expression &x : e.args)
            out.append(evaluate(*x.d, object, vars));
        return out;
    }
    case Expression::Type::Subquery:
        return subquery(e, e.base ? evaluate(*e.base, object, vars) : QVariant(), vars);
    case Expression::Type::Function: {
        QVariantList args;
        for (const Expression &x : e.args)
            args.append(evaluate(*x.d, object, vars));
        // value(0) gives an invalid QVariant when the call has no arguments, where indexing would
        // run past the end of the list.
        const QVariant first = args.value(0);
        if (e.name == QLatin1String("lowercase"))
            return first.isValid() ? QVariant(first.toString().toLower()) : QVariant();
        if (e.name == QLatin1String("uppercase"))
            return first.isValid() ? QVariant(first.toString().toUpper()) : QVariant();
        if (e.name == QLatin1String("count"))
            return QVariant(qint64(toList(first).size()));
        // The size counts UTF-16 units, so a character stored as a surrogate pair counts as 2. A
        // non-text argument is converted first: the number 120 has length 3.
        if (e.name == QLatin1String("length"))
            return first.isValid() ? QVariant(qint64(first.toString().size())) : QVariant();
        // Registered operations come after the names above, so an operation registered under one
        // of those names is not reached from here. Unlike lowercase and uppercase, these accept
        // only real text and give nil for a number.
        if (TextOperation op = textOperation(e.name)) {
            if (first.metaType().id() != QMetaType::QString)
                return QVariant();
            return op(first.toString());
        }
        return QVariant();
    }
    }
    return QVariant();
}

QVariant PredicateEval::subquery(const ExpressionNode &e, const QVariant &collection, const PredicateVariables &vars)
{
    QVariantList out;
    // The copy keeps the outer bindings visible to the inner predicate, while the loop variable
    // may hide an outer one of the same name without changing the caller's set.
    PredicateVariables inner = vars;
    for (const QVariant &item : toList(collection)) {
        inner.insert(e.name, item);
        // The item is passed both as the evaluated object and under the variable's name, so the
        // predicate can refer to it either way. Kept items stay in collection order.
        if (!e.predicate || PredicateEval::evaluate(*e.predicate, item, inner))
            out.append(item);
    }
    return out;
}

// ---------------------------------------------------------- key-path steps

KeyPathSteps::~KeyPathSteps()
{
    for (qsizetype i = 0; i < m_count; ++i) {
        for (const Entry *e = m_steps[i].head.load(std::memory_order_acquire); e;) {
            // The link has to be read before the entry is deleted. Entries are freed here and
            // nowhere else in the look-up code, so pointers returned by find() and add() stay
            // usable as long as the steps exist.
            const Entry *next = e->next;
            delete e;
            e = next;
        }
    }
}

// Sorts each key into a kind once, so that evaluation tests an enum instead of comparing strings.
// The array is replaced without synchronisation, so this belongs to building a node, before any
// other thread evaluates it. Keys outside the three special forms keep the kind a new step starts
// with.
void KeyPathSteps::assign(const QStringList &components)
{
    m_count = components.size();
    m_steps = std::make_unique<Step[]>(size_t(m_count));
    for (qsizetype i = 0; i < m_count; ++i) {
        const QString &key = components[i];
        Kind &kind = m_steps[i].kind;
        if (key == QLatin1String("self") || key == QLatin1String("SELF"))
            kind = Kind::Self;
        else if (key == QLatin1String("length"))
            kind = Kind::Length;
        else if (key.startsWith(QLatin1Char('@')))
            kind = Kind::CollectionOperator;
    }
}

// Searches the entries of one step without a lock. The acquire load pairs with the release in
// add(), so a reader that sees an entry also sees its filled-in fields and its next link.
const KeyPathSteps::Entry *KeyPathSteps::find(qsizetype i, const void *entity, quint64 generation) const
{
    for (const Entry *e = m_steps[i].head.load(std::memory_order_acquire); e; e = e->next)
        if (e->entity == entity && e->generation == generation)
            return e;
    return nullptr;
}

// Pushes the entry at the head of the step's list and hands its ownership to the list. When
// another thread gets in first, the failed exchange loads the new head into first, and the loop
// links the entry again before retrying. Two threads that both missed may add equal entries;
// find() then simply returns the one nearer the head.
const KeyPathSteps::Entry *KeyPathSteps::add(qsizetype i, Entry *entry) const
{
    std::atomic<const Entry *> &head = m_steps[i].head;
    const Entry *first = head.load(std::memory_order_relaxed);
    do
        entry->next = first;
    while (!head.compare_exchange_weak(first, entry, std::memory_order_release, std::memory_order_relaxed));
    return entry;
}

// Remembers, per entity, where a key is stored, so objects of the same entity skip the look-up by
// name. A key that is neither attribute nor relationship is remembered too, with -1 in both
// places. Stored entries use a non-null entity and generation 0, text entries a null entity, so
// the two sorts cannot be confused in one list. An object without an entity gives nullptr.
const KeyPathSteps::Entry *KeyPathSteps::storedEntry(qsizetype i, const ManagedObject &object, const QString &key) const
{
    const EntityDescription *entity = object.entity();
    if (!entity)
        return nullptr;
    const Entry *e = find(i, entity, 0);
    if (!e) {
        const int attribute = object.storedAttributeIndex(key);
        // An attribute takes precedence; the relationship is looked up only when no attribute was
        // found, so at most one of the two indexes is set.
        const int relationship = attribute < 0 ? object.storedRelationshipIndex(key) : -1;
        e = add(i, new Entry{entity, attribute, relationship, 0, {}, nullptr, nullptr});
    }
    return e;
}

// Covers attributes only: a relationship gives -1 just like an unknown key or an object without an
// entity.
int KeyPathSteps::storedIndex(qsizetype i, const ManagedObject &object, const QString &key) const
{
    const Entry *e = storedEntry(i, object, key);
    return e ? e->index : -1;
}

// Finds what is registered for a text key under the current generation. Registering operations
// changes the generation, so older entries stop matching but stay in the list, which keeps
// pointers already handed out valid.
const KeyPathSteps::Entry *KeyPathSteps::textEntry(qsizetype i, const QString &key) const
{
    const quint64 generation = textOperationGeneration();
    const Entry *e = find(i, nullptr, generation);
    if (!e) {
        // The function first: an operation registered anew in between comes
        // with a new generation, which the next look-up asks for.
        const TextFunction function = vp::textFunction(key);
        e = add(i, new Entry{nullptr, -1, -1, generation, vp::textOperation(key), function, nullptr});
    }
    return e;
}

const TextOperation *KeyPathSteps::textOperation(qsizetype i, const QString &key) const
{
    const Entry *e = textEntry(i, key);
    // The address points into the cached entry, not to a temporary, so the caller may use it as
    // long as the node lives. An empty operation is reported as nullptr.
    return e->operation ? &e->operation : nullptr;
}

TextFunction KeyPathSteps::textFunction(qsizetype i, const QString &key) const
{
    return textEntry(i, key)->function;
}

// Applies step i of the path to one value, with short cuts for stored properties, texts and lists,
// and leaves the rest to valueForKey. A nil value stays nil, and "self" returns the value
// unchanged, which for a list means the list itself and not a mapping over its elements.
QVariant PredicateEval::resolvedValueForKey(const ExpressionNode &e, qsizetype i, const QVariant &value)
{
    const QString &key = e.components[i];
    const KeyPathSteps::Kind kind = e.steps.kind(i);
    if (!value.isValid() || kind == KeyPathSteps::Kind::Self)
        return value;
    if (kind == KeyPathSteps::Kind::CollectionOperator)
        return valueForKey(value, key);
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<ManagedObject *>()) {
        // A null object pointer, an object without an entity, or a key that is not stored falls
        // through to the general look-up below.
        if (const ManagedObject *o = *static_cast<ManagedObject *const *>(value.constData()))
            if (const KeyPathSteps::Entry *stored = e.steps.storedEntry(i, *o, key)) {
                if (stored->index >= 0)
                    return o->attributeValueAt(stored->index);
                if (stored->relationship >= 0)
                    return o->relationshipValueAt(stored->relationship);
            }
        return valueForKey(value, key);
    }
    if (type.id() == QMetaType::QString) {
        if (kind == KeyPathSteps::Kind::Length)
            return valueForKey(value, key);
        const TextOperation *op = e.steps.textOperation(i, key);
        // A text has no other keys, so a key without a registered operation gives nil here and
        // does not go on to the general look-up.
        return op ? (*op)(*static_cast<const QString *>(value.constData())) : QVariant();
    }
    // A key of a list maps over its elements.
    if (type.id() == QMetaType::QVariantList) {
        const QVariantList &items = *static_cast<const QVariantList *>(value.constData());
        QVariantList out;
        out.reserve(items.size());
        // The elements use the same step index and so share its cached entries. Nested lists are
        // mapped recursively. Elements that give nil keep their place, so the result is as long as
        // the input.
        for (const QVariant &item : items)
            out.append(resolvedValueForKey(e, i, item));
        return out;
    }
    return valueForKey(value, key);
}

QVariant PredicateEval::followKeyPath(const ExpressionNode &e, const QVariant &value)
{
    const qsizetype n = e.components.size();
    if (n == 1)
        return resolvedValueForKey(e, 0, value);
    QVariant current = value;
    for (qsizetype i = 0; i < n; ++i) {
        // Nil ends the walk before the operator test, so an operator further along the path is not
        // applied to a missing value.
        if (!current.isValid())
            return QVariant();
        // A collection operator takes the rest of the path as its argument.
        if (e.steps.kind(i) == KeyPathSteps::Kind::CollectionOperator)
            return valueForKeyPath(current, e.components.mid(i));
        current = resolvedValueForKey(e, i, current);
    }
    return current;
}

// ---------------------------------------------------------------- Predicate

namespace {

std::shared_ptr<PredicateNode> newNode(Predicate::Kind kind)
{
    auto n = std::make_shared<PredicateNode>();
    n->kind = kind;
    return n;
}

// Tests the exact type, not whether the value could be converted: a number is not text here. The
// in-place reads through textOf rely on this.
bool isText(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString;
}

// The right side of KindOf is a class name that is compared exactly, so folding it would stop it
// from matching.
bool usesTextFolding(Predicate::Operator op)
{
    switch (op) {
    case Predicate::Operator::KindOf:
        return false;
    default:
        return true;
    }
}

// Gives nullptr for a pattern that does not compile. Only case is passed on as a flag; ignoring
// diacritics is done by the callers, which fold both the pattern and the subject.
std::shared_ptr<icu::RegexPattern> compileRegex(const QString &pattern, int options)
{
    UErrorCode status = U_ZERO_ERROR;
    uint32_t flags = 0;
    if (options & Predicate::CaseInsensitive)
        flags |= UREGEX_CASE_INSENSITIVE;
    std::shared_ptr<icu::RegexPattern> p(icu::RegexPattern::compile(toUnicode(pattern), flags, status));
    if (U_FAILURE(status))
        return nullptr;
    return p;
}

} // namespace

Predicate::Predicate() = default;

Predicate Predicate::truePredicate()
{
    return Predicate(newNode(Kind::True));
}

Predicate Predicate::falsePredicate()
{
    return Predicate(newNode(Kind::False));
}

// Builds the node and does the work that depends on the right side alone. A constant is the same
// for every object, so its text is folded or its regular expression compiled once here instead of
// at each evaluation.
Predicate Predicate::comparison(const Expression &lhs, Operator op, const Expression &rhs, int options,
                                Modifier modifier)
{
    auto n = newNode(Kind::Comparison);
    n->lhs = lhs;
    n->rhs = rhs;
    n->op = op;
    // Bits other than these two are dropped, so later code can treat non-zero options as a need to
    // fold.
    n->options = options & (CaseInsensitive | DiacriticInsensitive);
    n->modifier = modifier;
    if (rhs.type() == Expression::Type::Constant && usesTextFolding(op)) {
        const QVariant c = rhs.constantValue();
        if (op == Operator::Matches) {
            if (isText(c))
                n->regex = compileRegex(foldForComparison(c.toString(), n->options & DiacriticInsensitive), n->options);
        } else if (isText(c)) {
            n->folded = foldForComparison(c.toString(), n->options);
            n->hasFolded = true;
        } else if (isCollection(c)) {
            QVariantList list = toList(c);
            // Only the text elements directly in the list are folded; numbers and dates stay as
            // they are. This also prepares the two bounds of Between.
            for (QVariant &v : list)
                if (isText(v))
                    v = foldForComparison(v.toString(), n->options);
            n->folded = list;
            n->hasFolded = true;
        }
    }
    return Predicate(n);
}

Predicate Predicate::comparison(const QString &keyPath, Operator op, const QVariant &value, int options)
{
    return comparison(Expression::keyPath(keyPath), op, Expression::constant(value), options);
}

Predicate Predicate::andPredicate(const QList<Predicate> &subpredicates)
{
    auto n = newNode(Kind::And);
    n->subs = subpredicates;
    return Predicate(n);
}

Predicate Predicate::orPredicate(const QList<Predicate> &subpredicates)
{
    auto n = newNode(Kind::Or);
    n->subs = subpredicates;
    return Predicate(n);
}

Predicate Predicate::notPredicate(const Predicate &predicate)
{
    auto n = newNode(Kind::Not);
    n->subs = {predicate};
    return Predicate(n);
}

Predicate Predicate::block(std::function<bool(const QVariant &, const PredicateVariables &)> test)
{
    auto n = newNode(Kind::Block);
    n->block = std::move(test);
    return Predicate(n);
}

// A default-constructed predicate has no node. It reports Kind::None, and evaluate() accepts every
// object for it.
Predicate::Kind Predicate::kind() const
{
    return d ? d->kind : Kind::None;
}

Expression Predicate::leftExpression() const
{
    return d ? d->lhs : Expression();
}

Expression Predicate::rightExpression() const
{
    return d ? d->rhs : Expression();
}

Predicate::Operator Predicate::comparisonOperator() const
{
    return d ? d->op : Operator::EqualTo;
}

int Predicate::options() const
{
    return d ? d->options : 0;
}

Predicate::Modifier Predicate::modifier() const
{
    return d ? d->modifier : Modifier::Direct;
}

QList<Predicate> Predicate::subpredicates() const
{
    return d ? d->subs : QList<Predicate>{};
}

bool Predicate::evaluate(const QVariant &object, const PredicateVariables &variables) const
{
    if (!d)
        return true;
    // A predicate evaluated again is likely to be evaluated for many objects:
    // from then on its prepared form reads shared key-path prefixes once.
    if (variables.isEmpty())
        if (const PreparedProgram *program = PredicateEval::prepared(*d))
            return PredicateEval::evaluatePrepared(*program, object);
    return PredicateEval::evaluate(*d, object, variables);
}

namespace {

// LIKE: * any run, ? one character, backslash takes the next character literally.
bool likeMatch(QStringView text, QStringView pattern)
{
    const QChar *t = text.data(), *p = pattern.data();
    const qsizetype tn = text.size(), pn = pattern.size();
    // starP is the pattern position just after the last star, starT the text position where that
    // star's run ends. On a mismatch the run grows by one character and matching resumes after the
    // star. For "abcbc" LIKE "a*bc" the first "bc" matches but leaves text over; the run then
    // grows over "b" and "c" until the final "bc" fits. Going back to the last star is enough,
    // since earlier ones have already matched their parts.
    qsizetype ti = 0, pi = 0, starP = -1, starT = -1;
    // A surrogate pair counts as one character, so ? takes it whole and a growing star run does
    // not stop between its halves.
    auto charLen = [&](qsizetype i) {
        return (i + 1 < tn && t[i].isHighSurrogate() && t[i + 1].isLowSurrogate()) ? 2 : 1;
    };
    while (ti < tn) {
        if (pi < pn && p[pi] == QLatin1Char('*')) {
            starP = ++pi;
            starT = ti;
            continue;
        }
        if (pi < pn) {
            if (p[pi] == QLatin1Char('?')) {
                ti += charLen(ti);
                ++pi;
                continue;
            }
            qsizetype lit = pi;
            // The bounds test makes a backslash at the very end of the pattern stand for itself.
            if (p[pi] == QLatin1Char('\\') && pi + 1 < pn)
                lit = pi + 1;
            if (p[lit] == t[ti]) {
                pi = lit + 1;
                ++ti;
                continue;
            }
        }
        if (starP < 0)
            return false;
        starT += charLen(starT);
        ti = starT;
        pi = starP;
    }
    // Once the text is used up, remaining stars can match the empty run. Empty text thus matches
    // "" and "**" but not "?".
    while (pi < pn && p[pi] == QLatin1Char('*'))
        ++pi;
    return pi == pn;
}

// The whole text has to match, so the pattern "b" does not accept "abc". The matcher holds the
// state of one match, which lets the compiled pattern be shared. It refers to subject without
// copying it, so subject must be declared first and outlive it.
bool regexFullMatch(const icu::RegexPattern &pattern, const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString subject = toUnicode(text);
    std::unique_ptr<icu::RegexMatcher> m(pattern.matcher(subject, status));
    if (U_FAILURE(status) || !m)
        return false;
    const bool ok = m->matches(status);
    return U_SUCCESS(status) && ok;
}

// The names of the basic types are settled by the value's type alone; other names are tried
// against managed objects. There the entity chain is climbed, so an object is also of the kind of
// each of its ancestor entities. Names are compared exactly, whatever the options of the
// comparison.
bool kindOf(const QVariant &value, const QString &className)
{
    const int id = value.metaType().id();
    if (className == QLatin1String("NSDictionary") || className == QLatin1String("NSMutableDictionary"))
        return id == QMetaType::QVariantMap || id == QMetaType::QVariantHash;
    if (className == QLatin1String("NSArray") || className == QLatin1String("NSMutableArray")
        || className == QLatin1String("NSSet") || className == QLatin1String("NSOrderedSet"))
        return isCollection(value);
    if (className == QLatin1String("NSString") || className == QLatin1String("NSMutableString"))
        return id == QMetaType::QString;
    if (className == QLatin1String("NSNumber"))
        return isNumber(value);
    if (className == QLatin1String("NSDate"))
        return id == QMetaType::QDateTime;
    if (className == QLatin1String("NSData"))
        return id == QMetaType::QByteArray;
    if (ManagedObject *o = managedObject(value)) {
        if (className == QLatin1String("NSManagedObject") || className == QLatin1String("NSObject"))
            return true;
        for (const EntityDescription *e = o->entity(); e; e = e->superentity())
            if (e->name() == className)
                return true;
        return false;
    }
    if (keyValueObject(value))
        return className == QLatin1String("NSObject");
    return false;
}

} // namespace

namespace {

// The text of a text value, read in place.
const QString &textOf(const QVariant &v)
{
    // The cast is unchecked, so callers test isText first. The reference is good only as long as
    // the QVariant is alive and unchanged.
    return *static_cast<const QString *>(v.constData());
}

// A text value folded with the options; it reads the value in place when
// there is nothing to fold, so comparing a stored text copies nothing.
class FoldedText {
public:
    // Without options, or for empty text, this only points into v, so v must outlive it. A
    // temporary FoldedText lasts to the end of the full expression, which is why its text() is
    // used within the same expression below.
    FoldedText(const QVariant &v, int options) : m_text(&textOf(v))
    {
        if (options && !m_text->isEmpty()) {
            m_folded = foldForComparison(*m_text, options);
            m_text = &m_folded;
        }
    }
    // m_text may point at the object's own m_folded; a member-wise copy would point into the
    // object it was copied from.
    FoldedText(const FoldedText &) = delete;
    FoldedText &operator=(const FoldedText &) = delete;
    const QString &text() const { return *m_text; }

private:
    QString m_folded;
    const QString *m_text;
};

} // namespace

// Compares code units exactly and expects both sides to be folded already. Operators other than
// these four give false.
bool PredicateEval::compareFoldedTexts(Predicate::Operator op, QStringView l, QStringView r)
{
    switch (op) {
    case Predicate::Operator::BeginsWith:
        return l.startsWith(r);
    case Predicate::Operator::EndsWith:
        return l.endsWith(r);
    case Predicate::Operator::Contains:
        return l.contains(r);
    case Predicate::Operator::Like:
        return likeMatch(l, r);
    default:
        return false;
    }
}

// Compares two single values, without the Any and All modifiers. op is separate from n.op because
// Between calls back in with the two ordering operators while keeping the node's options.
bool PredicateEval::compare(const PredicateNode &n, Predicate::Operator op, const QVariant &l, const QVariant &r,
                            bool rIsPrepared)
{
    using Op = Predicate::Operator;
    const int opts = n.options;
    // A prepared right side is folded already.
    const int rOpts = rIsPrepared ? 0 : opts;
    auto textEqual = [&](const QVariant &a, const QVariant &b, bool bPrepared) {
        if (isText(a) && isText(b))
            return FoldedText(a, opts).text() == FoldedText(b, bPrepared ? 0 : opts).text();
        return valuesEqual(a, b);
    };
    auto bothTexts = [&] { return isText(l) && isText(r); };
    switch (op) {
    case Op::EqualTo:
        return textEqual(l, r, rIsPrepared);
    case Op::NotEqualTo:
        // As the exact opposite of EqualTo, this is true for values that cannot be equal, whereas
        // the ordering operators below give false for values they cannot order.
        return !textEqual(l, r, rIsPrepared);
    case Op::LessThan:
    case Op::LessThanOrEqualTo:
    case Op::GreaterThan:
    case Op::GreaterThanOrEqualTo: {
        // Nil has no order, so all four operators are false for it. "Not less than" is therefore
        // not the same as "greater than or equal to".
        if (!l.isValid() || !r.isValid())
            return false;
        int c = 0;
        if (bothTexts()) {
            // This is code unit order, not a language's alphabetical order: without case folding
            // "Z" (90) comes before "a" (97).
            const int raw = QString::compare(FoldedText(l, opts).text(), FoldedText(r, rOpts).text());
            c = raw < 0 ? -1 : (raw > 0 ? 1 : 0);
        } else {
            // Numbers of different widths may be ordered against each other, other values only
            // within one type. 5 against the text "5" is false in every direction.
            if (isNumber(l) != isNumber(r) || (!isNumber(l) && l.metaType() != r.metaType()))
                return false;
            c = compareValues(l, r);
        }
        switch (op) {
        case Op::LessThan:
            return c < 0;
        case Op::LessThanOrEqualTo:
            return c <= 0;
        case Op::GreaterThan:
            return c > 0;
        default:
            return c >= 0;
        }
    }
    case Op::BeginsWith:
    case Op::EndsWith:
    case Op::Like:
        return bothTexts() && compareFoldedTexts(op, FoldedText(l, opts).text(), FoldedText(r, rOpts).text());
    case Op::Matches: {
        if (!isText(l))
            return false;
        // Case is left out of the folding because the compiled pattern already carries the flag
        // for it.
        const QString subject = foldForComparison(textOf(l), opts & Predicate::DiacriticInsensitive);
        if (n.regex)
            return regexFullMatch(*n.regex, subject);
        if (!isText(r))
            return false;
        // Reached when no compiled pattern is stored, as with a right side that varies by object;
        // the pattern is then compiled at every evaluation. One that does not compile matches
        // nothing.
        auto p = compileRegex(foldForComparison(textOf(r), opts & Predicate::DiacriticInsensitive), opts);
        return p && regexFullMatch(*p, subject);
    }
    case Op::Contains:
        // In a collection a whole element must be equal, while in a text any part will do: "ann"
        // is contained in "anna" but not in a list whose only element is "anna".
        if (isCollection(l)) {
            for (const QVariant &e : toList(l))
                if (textEqual(e, r, rIsPrepared))
                    return true;
            return false;
        }
        return bothTexts() && compareFoldedTexts(op, FoldedText(l, opts).text(), FoldedText(r, rOpts).text());
    case Op::In:
        if (isCollection(r)) {
            for (const QVariant &e : toList(r))
                if (textEqual(l, e, rIsPrepared))
                    return true;
            return false;
        }
        if (r.metaType().id() == QMetaType::QVariantMap) {
            // The map's values are compared and its keys ignored. They are passed as not prepared,
            // so their texts are folded here.
            for (const QVariant &e : r.toMap())
                if (textEqual(l, e, false))
                    return true;
            return false;
        }
        // The mirror image of Contains: the left text is sought inside the right one.
        return bothTexts() && FoldedText(r, rOpts).text().contains(FoldedText(l, opts).text());
    case Op::Between: {
        const QVariantList bounds = toList(r);
        if (bounds.size() != 2 || !l.isValid())
            return false;
        // Both bounds are included, and the order matters: 3 lies between 1 and 3, but nothing
        // lies between 3 and 1. The bounds inherit the prepared state of their list, so they are
        // not folded twice.
        return compare(n, Op::GreaterThanOrEqualTo, l, bounds[0], rIsPrepared)
            && compare(n, Op::LessThanOrEqualTo, l, bounds[1], rIsPrepared);
    }
    case Op::KindOf:
        return kindOf(l, r.toString());
    }
    return false;
}

// Walks the tree and stops as soon as And or Or is decided, so later subpredicates, blocks
// included, may not run. An empty And is true and an empty Or false.
bool PredicateEval::evaluate(const PredicateNode &n, const QVariant &object, const PredicateVariables &vars)
{
    using Kind = Predicate::Kind;
    switch (n.kind) {
    case Kind::None:
    case Kind::True:
        return true;
    case Kind::False:
        return false;
    case Kind::And:
        for (const Predicate &p : n.subs)
            if (p.d && !evaluate(*p.d, object, vars))
                return false;
        return true;
    case Kind::Or:
        // An unset subpredicate counts as true, so it decides an Or at once, while And skips it.
        for (const Predicate &p : n.subs)
            if (!p.d || evaluate(*p.d, object, vars))
                return true;
        return false;
    case Kind::Not:
        // Not without a subpredicate is true. Not of an unset one is false, since unset counts as
        // true.
        return n.subs.isEmpty() || (n.subs.first().d && !evaluate(*n.subs.first().d, object, vars));
    case Kind::Block:
        return n.block ? n.block(object, vars) : false;
    case Kind::Comparison:
        break;
    }
    return evaluateComparison(n, evaluate(*n.lhs.d, object, vars), object, vars);
}

// Takes the left value ready-made and gets the right one. A folded constant is used as it stands,
// without evaluating the right expression; otherwise object and vars are needed to compute it, and
// compare() folds it.
bool PredicateEval::evaluateComparison(const PredicateNode &n, const QVariant &l, const QVariant &object,
                                       const PredicateVariables &vars)
{
    if (n.hasFolded)
        return compareWithRight(n, l, n.folded, true);
    return compareWithRight(n, l, evaluate(*n.rhs.d, object, vars), false);
}

// Applies the modifier to the left value only; the right value stays the same for every item.
bool PredicateEval::compareWithRight(const PredicateNode &n, const QVariant &l, const QVariant &r, bool prepared)
{
    switch (n.modifier) {
    case Predicate::Modifier::Direct:
        return compare(n, n.op, l, r, prepared);
    case Predicate::Modifier::Any: {
        // A single value is treated as a list of one and nil as an empty list, so Any is false for
        // nil.
        const QVariantList items = isCollection(l) ? toList(l) : (l.isValid() ? QVariantList{l} : QVariantList{});
        for (const QVariant &e : items)
            if (compare(n, n.op, e, r, prepared))
                return true;
        return false;
    }
    case Predicate::Modifier::All: {
        // With no items nothing can fail, so All is true for an empty collection and for nil. For
        // the items 3 and 5, All "> 2" is true, and "> 4" is already false at 3.
        const QVariantList items = isCollection(l) ? toList(l) : (l.isValid() ? QVariantList{l} : QVariantList{});
        for (const QVariant &e : items)
            if (!compare(n, n.op, e, r, prepared))
                return false;
        return true;
    }
    }
    return false;
}

} // namespace vp
