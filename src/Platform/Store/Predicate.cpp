// Predicates: the expression and predicate trees, their evaluation, the
// parser of the query language and the text form.
#include "Platform/Store/Predicate.h"

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/StackGuard.h"
#include "Platform/Store/KeyValueCoding.h"
#include "Platform/Store/ManagedObject.h"
#include "Platform/Store/StoreErrors.h"

#include <QDateTime>
#include <QDebug>
#include <QSet>

#include <unicode/normalizer2.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cmath>

namespace vp {

// ---------------------------------------------------------------- folding

namespace {

icu::UnicodeString toUnicode(const QString &s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(s.utf16()), int32_t(s.size()));
}

QString fromUnicode(const icu::UnicodeString &u)
{
    return QString(reinterpret_cast<const QChar *>(u.getBuffer()), u.length());
}

bool isAscii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

} // namespace

QString foldForComparison(const QString &text, int options)
{
    if (!(options & (Predicate::CaseInsensitive | Predicate::DiacriticInsensitive)) || text.isEmpty())
        return text;
    if (isAscii(text))
        return (options & Predicate::CaseInsensitive) ? text.toLower() : text;
    icu::UnicodeString u = toUnicode(text);
    UErrorCode status = U_ZERO_ERROR;
    if (options & Predicate::DiacriticInsensitive) {
        const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
        if (U_SUCCESS(status)) {
            icu::UnicodeString decomposed = nfd->normalize(u, status);
            if (U_SUCCESS(status)) {
                icu::UnicodeString kept;
                for (int32_t i = 0; i < decomposed.length();) {
                    const UChar32 c = decomposed.char32At(i);
                    if (u_charType(c) != U_NON_SPACING_MARK)
                        kept.append(c);
                    i += U16_LENGTH(c);
                }
                const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
                if (U_SUCCESS(status))
                    u = nfc->normalize(kept, status);
                if (U_FAILURE(status))
                    u = kept;
            }
        }
    }
    if (options & Predicate::CaseInsensitive)
        u.foldCase();
    return fromUnicode(u);
}

// ---------------------------------------------------------------- nodes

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

Expression Expression::keyPath(const QString &keyPath)
{
    auto n = std::make_shared<ExpressionNode>();
    n->type = Type::KeyPath;
    n->name = keyPath;
    n->components = keyPath.split(QLatin1Char('.'));
    return Expression(n);
}

Expression Expression::keyPath(const Expression &base, const QString &keyPath)
{
    if (base.type() == Type::EvaluatedObject)
        return Expression::keyPath(keyPath);
    auto n = std::make_shared<ExpressionNode>();
    n->type = Type::KeyPath;
    n->name = keyPath;
    n->components = keyPath.split(QLatin1Char('.'));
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

Expression Expression::aggregate(const QList<Expression> &elements)
{
    auto n = std::make_shared<ExpressionNode>();
    n->type = Type::Aggregate;
    n->args = elements;
    return Expression(n);
}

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

QString Expression::keyPath() const
{
    return d->name;
}

QString Expression::variableName() const
{
    return d->name;
}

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
    case Expression::Type::KeyPath: {
        const QVariant base = e.base ? evaluate(*e.base, object, vars) : object;
        if (e.components.size() == 1)
            return valueForKey(base, e.components.first());
        return valueForKeyPath(base, e.components);
    }
    case Expression::Type::Variable:
        return vars.value(e.name);
    case Expression::Type::Aggregate: {
        QVariantList out;
        for (const Expression &x : e.args)
            out.append(evaluate(*x.d, object, vars));
        return out;
    }
    case Expression::Type::Subquery: {
        const QVariant collection = e.base ? evaluate(*e.base, object, vars) : QVariant();
        QVariantList out;
        PredicateVariables inner = vars;
        for (const QVariant &item : toList(collection)) {
            inner.insert(e.name, item);
            if (!e.predicate || PredicateEval::evaluate(*e.predicate, item, inner))
                out.append(item);
        }
        return out;
    }
    case Expression::Type::Function: {
        QVariantList args;
        for (const Expression &x : e.args)
            args.append(evaluate(*x.d, object, vars));
        const QVariant first = args.value(0);
        if (e.name == QLatin1String("lowercase"))
            return first.isValid() ? QVariant(first.toString().toLower()) : QVariant();
        if (e.name == QLatin1String("uppercase"))
            return first.isValid() ? QVariant(first.toString().toUpper()) : QVariant();
        if (e.name == QLatin1String("count"))
            return QVariant(qint64(toList(first).size()));
        if (e.name == QLatin1String("length"))
            return first.isValid() ? QVariant(qint64(first.toString().size())) : QVariant();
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

// ---------------------------------------------------------------- Predicate

namespace {

std::shared_ptr<PredicateNode> newNode(Predicate::Kind kind)
{
    auto n = std::make_shared<PredicateNode>();
    n->kind = kind;
    return n;
}

bool isText(const QVariant &v)
{
    return v.metaType().id() == QMetaType::QString;
}

bool usesTextFolding(Predicate::Operator op)
{
    switch (op) {
    case Predicate::Operator::KindOf:
        return false;
    default:
        return true;
    }
}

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

Predicate Predicate::comparison(const Expression &lhs, Operator op, const Expression &rhs, int options,
                                Modifier modifier)
{
    auto n = newNode(Kind::Comparison);
    n->lhs = lhs;
    n->rhs = rhs;
    n->op = op;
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
    return !d || PredicateEval::evaluate(*d, object, variables);
}

namespace {

// LIKE: * any run, ? one character, backslash takes the next character literally.
bool likeMatch(const QString &text, const QString &pattern)
{
    const QChar *t = text.constData(), *p = pattern.constData();
    const qsizetype tn = text.size(), pn = pattern.size();
    qsizetype ti = 0, pi = 0, starP = -1, starT = -1;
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
    while (pi < pn && p[pi] == QLatin1Char('*'))
        ++pi;
    return pi == pn;
}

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
    return *static_cast<const QString *>(v.constData());
}

// A text value folded with the options; it reads the value in place when
// there is nothing to fold, so comparing a stored text copies nothing.
class FoldedText {
public:
    FoldedText(const QVariant &v, int options) : m_text(&textOf(v))
    {
        if (options && !m_text->isEmpty()) {
            m_folded = foldForComparison(*m_text, options);
            m_text = &m_folded;
        }
    }
    FoldedText(const FoldedText &) = delete;
    FoldedText &operator=(const FoldedText &) = delete;
    const QString &text() const { return *m_text; }

private:
    QString m_folded;
    const QString *m_text;
};

} // namespace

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
        return !textEqual(l, r, rIsPrepared);
    case Op::LessThan:
    case Op::LessThanOrEqualTo:
    case Op::GreaterThan:
    case Op::GreaterThanOrEqualTo: {
        if (!l.isValid() || !r.isValid())
            return false;
        int c = 0;
        if (bothTexts()) {
            const int raw = QString::compare(FoldedText(l, opts).text(), FoldedText(r, rOpts).text());
            c = raw < 0 ? -1 : (raw > 0 ? 1 : 0);
        } else {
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
        return bothTexts() && FoldedText(l, opts).text().startsWith(FoldedText(r, rOpts).text());
    case Op::EndsWith:
        return bothTexts() && FoldedText(l, opts).text().endsWith(FoldedText(r, rOpts).text());
    case Op::Like:
        return bothTexts() && likeMatch(FoldedText(l, opts).text(), FoldedText(r, rOpts).text());
    case Op::Matches: {
        if (!isText(l))
            return false;
        const QString subject = foldForComparison(textOf(l), opts & Predicate::DiacriticInsensitive);
        if (n.regex)
            return regexFullMatch(*n.regex, subject);
        if (!isText(r))
            return false;
        auto p = compileRegex(foldForComparison(textOf(r), opts & Predicate::DiacriticInsensitive), opts);
        return p && regexFullMatch(*p, subject);
    }
    case Op::Contains:
        if (isCollection(l)) {
            for (const QVariant &e : toList(l))
                if (textEqual(e, r, rIsPrepared))
                    return true;
            return false;
        }
        return bothTexts() && FoldedText(l, opts).text().contains(FoldedText(r, rOpts).text());
    case Op::In:
        if (isCollection(r)) {
            for (const QVariant &e : toList(r))
                if (textEqual(l, e, rIsPrepared))
                    return true;
            return false;
        }
        if (r.metaType().id() == QMetaType::QVariantMap) {
            for (const QVariant &e : r.toMap())
                if (textEqual(l, e, false))
                    return true;
            return false;
        }
        return bothTexts() && FoldedText(r, rOpts).text().contains(FoldedText(l, opts).text());
    case Op::Between: {
        const QVariantList bounds = toList(r);
        if (bounds.size() != 2 || !l.isValid())
            return false;
        return compare(n, Op::GreaterThanOrEqualTo, l, bounds[0], rIsPrepared)
            && compare(n, Op::LessThanOrEqualTo, l, bounds[1], rIsPrepared);
    }
    case Op::KindOf:
        return kindOf(l, r.toString());
    }
    return false;
}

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
            if (!p.evaluate(object, vars))
                return false;
        return true;
    case Kind::Or:
        for (const Predicate &p : n.subs)
            if (p.evaluate(object, vars))
                return true;
        return false;
    case Kind::Not:
        return n.subs.isEmpty() || !n.subs.first().evaluate(object, vars);
    case Kind::Block:
        return n.block ? n.block(object, vars) : false;
    case Kind::Comparison:
        break;
    }
    return evaluateComparison(n, evaluate(*n.lhs.d, object, vars), object, vars);
}

bool PredicateEval::evaluateComparison(const PredicateNode &n, const QVariant &l, const QVariant &object,
                                       const PredicateVariables &vars)
{
    if (n.hasFolded)
        return compareWithRight(n, l, n.folded, true);
    return compareWithRight(n, l, evaluate(*n.rhs.d, object, vars), false);
}

bool PredicateEval::compareWithRight(const PredicateNode &n, const QVariant &l, const QVariant &r, bool prepared)
{
    switch (n.modifier) {
    case Predicate::Modifier::Direct:
        return compare(n, n.op, l, r, prepared);
    case Predicate::Modifier::Any: {
        const QVariantList items = isCollection(l) ? toList(l) : (l.isValid() ? QVariantList{l} : QVariantList{});
        for (const QVariant &e : items)
            if (compare(n, n.op, e, r, prepared))
                return true;
        return false;
    }
    case Predicate::Modifier::All: {
        const QVariantList items = isCollection(l) ? toList(l) : (l.isValid() ? QVariantList{l} : QVariantList{});
        for (const QVariant &e : items)
            if (!compare(n, n.op, e, r, prepared))
                return false;
        return true;
    }
    }
    return false;
}

// ---------------------------------------------------------------- scans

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

// ---------------------------------------------------------------- text form

namespace {

QString quoteText(const QString &s)
{
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

const QDateTime &referenceDate()
{
    static const QDateTime ref(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return ref;
}

// Words the parser reads as keywords or constants: as names of keys or
// functions they are written with "#" so they read back as names.
bool isReservedWord(const QString &word)
{
    static const QSet<QString> words{
        QStringLiteral("AND"),      QStringLiteral("OR"),        QStringLiteral("NOT"),        QStringLiteral("IN"),
        QStringLiteral("BETWEEN"),  QStringLiteral("LIKE"),      QStringLiteral("MATCHES"),    QStringLiteral("CONTAINS"),
        QStringLiteral("BEGINSWITH"), QStringLiteral("ENDSWITH"), QStringLiteral("TRUEPREDICATE"),
        QStringLiteral("FALSEPREDICATE"), QStringLiteral("NIL"),  QStringLiteral("NULL"),       QStringLiteral("YES"),
        QStringLiteral("NO"),       QStringLiteral("TRUE"),      QStringLiteral("FALSE"),      QStringLiteral("SELF"),
        QStringLiteral("ANY"),      QStringLiteral("SOME"),      QStringLiteral("ALL"),        QStringLiteral("NONE"),
        QStringLiteral("SUBQUERY"), QStringLiteral("FUNCTION"),  QStringLiteral("CAST"),       QStringLiteral("FIRST"),
        QStringLiteral("LAST"),     QStringLiteral("SIZE"),      QStringLiteral("UTI")};
    return words.contains(word.toUpper());
}

// A name the tokenizer reads as one identifier: an optional "@", then a
// letter or "_", then letters, digits and "_".
bool isPlainName(const QString &name)
{
    qsizetype i = name.startsWith(QLatin1Char('@')) ? 1 : 0;
    if (i >= name.size() || !(name.at(i).isLetter() || name.at(i) == QLatin1Char('_')))
        return false;
    for (; i < name.size(); ++i)
        if (!(name.at(i).isLetterOrNumber() || name.at(i) == QLatin1Char('_')))
            return false;
    return true;
}

// A keyword, or a name the tokenizer would not read as one (it starts with a
// digit), gets "#".
QString formatName(const QString &name)
{
    return isReservedWord(name) || !isPlainName(name) ? QLatin1Char('#') + name : name;
}

QString formatKeyPath(const QString &path)
{
    QStringList steps = path.split(QLatin1Char('.'));
    for (QString &s : steps)
        s = formatName(s);
    return steps.join(QLatin1Char('.'));
}

QString formatConstant(const QVariant &v)
{
    if (!v.isValid())
        return QStringLiteral("nil");
    const int id = v.metaType().id();
    if (id == QMetaType::QString)
        return quoteText(v.toString());
    if (id == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("YES") : QStringLiteral("NO");
    if (id == QMetaType::Double || id == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 17);
    if (isNumber(v))
        return v.toString();
    if (id == QMetaType::QDateTime)
        return QStringLiteral("CAST(%1, \"NSDate\")")
            .arg(QString::number(double(referenceDate().msecsTo(v.toDateTime())) / 1000.0, 'f', 3));
    if (isCollection(v)) {
        QStringList parts;
        for (const QVariant &e : toList(v))
            parts << formatConstant(e);
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    if (ManagedObject *o = managedObject(v))
        return QStringLiteral("<%1 %2>").arg(o->entity() ? o->entity()->name() : QString(), o->objectID().uriRepresentation());
    if (id == QMetaType::QByteArray)
        return QStringLiteral("<%1>").arg(QString::fromLatin1(v.toByteArray().toHex()));
    return quoteText(v.toString());
}

QString operatorText(Predicate::Operator op)
{
    using Op = Predicate::Operator;
    switch (op) {
    case Op::EqualTo:
        return QStringLiteral("==");
    case Op::NotEqualTo:
        return QStringLiteral("!=");
    case Op::LessThan:
        return QStringLiteral("<");
    case Op::LessThanOrEqualTo:
        return QStringLiteral("<=");
    case Op::GreaterThan:
        return QStringLiteral(">");
    case Op::GreaterThanOrEqualTo:
        return QStringLiteral(">=");
    case Op::Matches:
        return QStringLiteral("MATCHES");
    case Op::Like:
        return QStringLiteral("LIKE");
    case Op::BeginsWith:
        return QStringLiteral("BEGINSWITH");
    case Op::EndsWith:
        return QStringLiteral("ENDSWITH");
    case Op::In:
        return QStringLiteral("IN");
    case Op::Contains:
        return QStringLiteral("CONTAINS");
    case Op::Between:
        return QStringLiteral("BETWEEN");
    case Op::KindOf:
        return QStringLiteral("isKindOfClass:");
    }
    return QString();
}

} // namespace

QString Expression::format() const
{
    switch (d->type) {
    case Type::Constant:
        return formatConstant(d->constant);
    case Type::EvaluatedObject:
        return QStringLiteral("SELF");
    case Type::KeyPath:
        return d->base ? Expression(d->base).format() + QLatin1Char('.') + formatKeyPath(d->name) : formatKeyPath(d->name);
    case Type::Variable:
        return QLatin1Char('$') + d->name;
    case Type::Aggregate: {
        QStringList parts;
        for (const Expression &e : d->args)
            parts << e.format();
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    case Type::Subquery:
        return QStringLiteral("SUBQUERY(%1, $%2, %3)")
            .arg(subqueryCollection().format(), d->name, subqueryPredicate().predicateFormat());
    case Type::Function: {
        QStringList parts;
        for (const Expression &e : d->args)
            parts << e.format();
        if (!isPlainName(d->name) && !parts.isEmpty()) {
            // Any other name goes in quotes: FUNCTION(receiver, "name", arguments...).
            // The reader drops one trailing ":", so a name that ends with one gets another.
            const QString name = d->name.endsWith(QLatin1Char(':')) ? d->name + QLatin1Char(':') : d->name;
            parts.insert(1, quoteText(name));
            return QStringLiteral("FUNCTION(") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        return formatName(d->name) + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    }
    return QString();
}

QString Predicate::predicateFormat() const
{
    if (!d)
        return QStringLiteral("TRUEPREDICATE");
    auto wrapped = [](const Predicate &p) {
        const QString f = p.predicateFormat();
        return (p.kind() == Kind::And || p.kind() == Kind::Or) ? QLatin1Char('(') + f + QLatin1Char(')') : f;
    };
    switch (d->kind) {
    case Kind::None:
    case Kind::True:
        return QStringLiteral("TRUEPREDICATE");
    case Kind::False:
        return QStringLiteral("FALSEPREDICATE");
    case Kind::Block:
        return QStringLiteral("BLOCKPREDICATE");
    case Kind::Not:
        return QStringLiteral("NOT ") + (d->subs.isEmpty() ? QStringLiteral("TRUEPREDICATE") : wrapped(d->subs.first()));
    case Kind::And:
    case Kind::Or: {
        if (d->subs.isEmpty())
            return d->kind == Kind::And ? QStringLiteral("TRUEPREDICATE") : QStringLiteral("FALSEPREDICATE");
        QStringList parts;
        for (const Predicate &p : d->subs)
            parts << wrapped(p);
        return parts.join(d->kind == Kind::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    }
    case Kind::Comparison:
        break;
    }
    QString out;
    if (d->modifier == Modifier::Any)
        out += QStringLiteral("ANY ");
    else if (d->modifier == Modifier::All)
        out += QStringLiteral("ALL ");
    out += d->lhs.format() + QLatin1Char(' ') + operatorText(d->op);
    if (d->options) {
        out += QLatin1Char('[');
        if (d->options & CaseInsensitive)
            out += QLatin1Char('c');
        if (d->options & DiacriticInsensitive)
            out += QLatin1Char('d');
        out += QLatin1Char(']');
    }
    out += QLatin1Char(' ') + d->rhs.format();
    return out;
}

// ---------------------------------------------------------------- parser

namespace {

enum class Tok { End, Ident, String, Number, Symbol, Variable, Argument };

struct Token {
    Tok type = Tok::End;
    QString text;      // identifier, string contents, symbol, variable name, argument conversion
    QVariant number;
    qsizetype pos = 0;
    bool escaped = false; // an identifier written with # (never a keyword)
};

class Parser {
public:
    Parser(const QString &format, const QVariantList &args) : m_src(format), m_args(args) {}

    Result<Predicate> run()
    {
        if (!tokenize())
            return m_error;
        Predicate p;
        if (!parseOr(&p))
            return m_error;
        if (cur().type != Tok::End)
            return fail(QStringLiteral("unexpected “%1”").arg(cur().text)), m_error;
        if (m_nextArg < m_args.size())
            return fail(QStringLiteral("%1 arguments given, %2 used").arg(m_args.size()).arg(m_nextArg)), m_error;
        return p;
    }

private:
    QString m_src;
    QVariantList m_args;
    qsizetype m_nextArg = 0;
    std::vector<Token> m_toks;
    size_t m_i = 0;
    // Nesting of the predicate and expression being read: bounded, so deep
    // text ends with an error and not with the stack.
    int m_depth = 0;
    static constexpr int kMaxDepth = 128;
    struct Nested {
        int &depth;
        explicit Nested(int &d) : depth(++d) {}
        ~Nested() { --depth; }
    };
    // A "(" is read first as a predicate and, failing that, as a value: nested
    // parentheses could make that exponential, so the levels entered over the
    // whole text are bounded by a multiple of its length.
    qint64 m_levelsEntered = 0;
    bool tooDeep()
    {
        const qint64 budget = 64 * qint64(m_toks.size()) + 4096;
        return m_depth > kMaxDepth || ++m_levelsEntered > budget || !hasStackSpace();
    }
    Error m_error;

    bool fail(const QString &what, qsizetype pos = -1)
    {
        if (m_error.isNull()) {
            if (pos < 0)
                pos = m_i < m_toks.size() ? m_toks[m_i].pos : m_src.size();
            m_error = Error(QString::fromLatin1(CocoaErrorDomain), 2048 /* format error */,
                            QStringLiteral("Unable to parse the format string “%1”: %2 at position %3.")
                                .arg(m_src, what)
                                .arg(pos));
        }
        return false;
    }

    const Token &cur() const { return m_toks[m_i]; }
    const Token &peek(int n = 1) const { return m_toks[std::min(m_i + size_t(n), m_toks.size() - 1)]; }
    void advance()
    {
        if (m_i + 1 < m_toks.size())
            ++m_i;
    }
    bool isKeyword(const Token &t, const char *kw) const
    {
        return t.type == Tok::Ident && !t.escaped && t.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const Token &t, const char *s) const { return t.type == Tok::Symbol && t.text == QLatin1String(s); }
    bool isComparisonWord(const Token &t) const
    {
        for (const char *w : {"BEGINSWITH", "ENDSWITH", "CONTAINS", "LIKE", "MATCHES", "IN", "BETWEEN"})
            if (isKeyword(t, w))
                return true;
        return false;
    }

    bool tokenize()
    {
        const QString &s = m_src;
        qsizetype i = 0;
        const qsizetype n = s.size();
        while (true) {
            while (i < n && s[i].isSpace())
                ++i;
            Token t;
            t.pos = i;
            if (i >= n) {
                t.type = Tok::End;
                m_toks.push_back(t);
                return true;
            }
            const QChar c = s[i];
            if (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('#') || c == QLatin1Char('@')) {
                if (c == QLatin1Char('#')) {
                    t.escaped = true;
                    ++i;
                }
                const qsizetype start = i;
                if (i < n && s[i] == QLatin1Char('@'))
                    ++i;
                while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_')))
                    ++i;
                t.type = Tok::Ident;
                t.text = s.mid(start, i - start);
                if (t.text.isEmpty() || t.text == QLatin1String("@"))
                    return fail(QStringLiteral("a name is expected"), start);
            } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())
                       || (c == QLatin1Char('-') && i + 1 < n && (s[i + 1].isDigit() || s[i + 1] == QLatin1Char('.')))) {
                const bool negative = c == QLatin1Char('-');
                if (negative)
                    ++i;
                const qsizetype start = i;
                if (c == QLatin1Char('0') && i + 1 < n && (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
                    i += 2;
                    while (i < n && std::isxdigit(s[i].toLatin1()))
                        ++i;
                    bool ok = false;
                    t.number = QVariant(qint64(s.mid(start + 2, i - start - 2).toLongLong(&ok, 16)));
                    if (!ok)
                        return fail(QStringLiteral("bad hexadecimal number"), start);
                } else {
                    bool real = false;
                    while (i < n && s[i].isDigit())
                        ++i;
                    if (i < n && s[i] == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit()) {
                        real = true;
                        ++i;
                        while (i < n && s[i].isDigit())
                            ++i;
                    }
                    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
                        qsizetype j = i + 1;
                        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
                            ++j;
                        if (j < n && s[j].isDigit()) {
                            real = true;
                            i = j;
                            while (i < n && s[i].isDigit())
                                ++i;
                        }
                    }
                    const QString text = s.mid(start, i - start);
                    bool ok = false;
                    if (real) {
                        t.number = QVariant(text.toDouble(&ok));
                    } else {
                        t.number = QVariant(qint64(text.toLongLong(&ok)));
                        if (!ok)
                            t.number = QVariant(text.toDouble(&ok));
                    }
                    if (!ok)
                        return fail(QStringLiteral("bad number"), start);
                }
                if (negative)
                    t.number = t.number.metaType().id() == QMetaType::Double ? QVariant(-t.number.toDouble())
                                                                             : QVariant(-t.number.toLongLong());
                t.type = Tok::Number;
                t.text = s.mid(t.pos, i - t.pos);
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                const QChar quote = c;
                ++i;
                QString text;
                bool closed = false;
                while (i < n) {
                    const QChar x = s[i];
                    if (x == quote) {
                        closed = true;
                        ++i;
                        break;
                    }
                    if (x == QLatin1Char('\\') && i + 1 < n) {
                        const QChar e = s[i + 1];
                        i += 2;
                        switch (e.unicode()) {
                        case 'n':
                            text += QLatin1Char('\n');
                            break;
                        case 't':
                            text += QLatin1Char('\t');
                            break;
                        case 'r':
                            text += QLatin1Char('\r');
                            break;
                        case 'u': {
                            bool ok = false;
                            const ushort code = s.mid(i, 4).toUShort(&ok, 16);
                            if (!ok || i + 4 > n)
                                return fail(QStringLiteral("bad \\u escape"), i);
                            text += QChar(code);
                            i += 4;
                            break;
                        }
                        default:
                            // Keeps the backslash before wildcard characters, so
                            // LIKE patterns keep their escapes.
                            if (e == QLatin1Char('*') || e == QLatin1Char('?'))
                                text += QLatin1Char('\\');
                            text += e;
                        }
                        continue;
                    }
                    text += x;
                    ++i;
                }
                if (!closed)
                    return fail(QStringLiteral("unterminated text"), t.pos);
                t.type = Tok::String;
                t.text = text;
            } else if (c == QLatin1Char('$')) {
                ++i;
                const qsizetype start = i;
                while (i < n && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_')))
                    ++i;
                if (i == start)
                    return fail(QStringLiteral("a variable name is expected"), start);
                t.type = Tok::Variable;
                t.text = s.mid(start, i - start);
            } else if (c == QLatin1Char('%')) {
                ++i;
                while (i < n && (s[i] == QLatin1Char('l') || s[i] == QLatin1Char('h') || s[i] == QLatin1Char('q')
                                 || s[i] == QLatin1Char('z')))
                    ++i;
                if (i >= n)
                    return fail(QStringLiteral("incomplete argument"), t.pos);
                const QChar conv = s[i++];
                if (QStringLiteral("@KdiufgeDUcx").contains(conv)) {
                    t.type = Tok::Argument;
                    t.text = QString(conv);
                } else {
                    return fail(QStringLiteral("unknown argument %%%1").arg(conv), t.pos);
                }
            } else {
                static const char *const two[] = {"==", "!=", "<>", "<=", "=<", ">=", "=>", "&&", "||"};
                bool matched = false;
                for (const char *op : two) {
                    if (s.mid(i, 2) == QLatin1String(op)) {
                        t.type = Tok::Symbol;
                        t.text = QString::fromLatin1(op);
                        i += 2;
                        matched = true;
                        break;
                    }
                }
                if (!matched) {
                    if (QStringLiteral("=<>!(){},.[]:").contains(c)) {
                        t.type = Tok::Symbol;
                        t.text = QString(c);
                        ++i;
                    } else {
                        return fail(QStringLiteral("unexpected character “%1”").arg(c), i);
                    }
                }
            }
            m_toks.push_back(t);
        }
    }

    bool nextArgument(QVariant *out)
    {
        if (m_nextArg >= m_args.size())
            return fail(QStringLiteral("too few arguments"));
        *out = m_args[m_nextArg++];
        return true;
    }

    bool parseOr(Predicate *out)
    {
        Predicate left;
        if (!parseAnd(&left))
            return false;
        QList<Predicate> parts{left};
        while (isKeyword(cur(), "OR") || isSymbol(cur(), "||")) {
            advance();
            Predicate right;
            if (!parseAnd(&right))
                return false;
            parts << right;
        }
        *out = parts.size() == 1 ? parts.first() : Predicate::orPredicate(parts);
        return true;
    }

    bool parseAnd(Predicate *out)
    {
        Predicate left;
        if (!parseNot(&left))
            return false;
        QList<Predicate> parts{left};
        while (isKeyword(cur(), "AND") || isSymbol(cur(), "&&")) {
            advance();
            Predicate right;
            if (!parseNot(&right))
                return false;
            parts << right;
        }
        *out = parts.size() == 1 ? parts.first() : Predicate::andPredicate(parts);
        return true;
    }

    bool parseNot(Predicate *out)
    {
        const Nested nested(m_depth);
        if (tooDeep())
            return fail(QStringLiteral("the predicate is nested too deep"));
        if (isKeyword(cur(), "NOT") || isSymbol(cur(), "!")) {
            advance();
            Predicate inner;
            if (!parseNot(&inner))
                return false;
            *out = Predicate::notPredicate(inner);
            return true;
        }
        return parsePrimary(out);
    }

    bool parsePrimary(Predicate *out)
    {
        if (isKeyword(cur(), "TRUEPREDICATE")) {
            advance();
            *out = Predicate::truePredicate();
            return true;
        }
        if (isKeyword(cur(), "FALSEPREDICATE")) {
            advance();
            *out = Predicate::falsePredicate();
            return true;
        }
        if (isSymbol(cur(), "(")) {
            // A parenthesised predicate, or an expression in parentheses that
            // starts a comparison: try the first, fall back to the second.
            const size_t save = m_i;
            const qsizetype saveArg = m_nextArg;
            advance();
            Predicate inner;
            if (parseOr(&inner) && isSymbol(cur(), ")")) {
                advance();
                *out = inner;
                return true;
            }
            m_i = save;
            m_nextArg = saveArg;
            m_error = Error();
        }
        return parseComparison(out);
    }

    bool parseComparison(Predicate *out)
    {
        Predicate::Modifier modifier = Predicate::Modifier::Direct;
        bool none = false;
        // ANY, SOME, ALL and NONE are modifiers only in front of a value; as
        // the first step of a key path or before an operator they are keys.
        const Token &next = peek();
        const bool keyLike = next.type == Tok::End
            || (next.type == Tok::Symbol && next.text != QLatin1String("(") && next.text != QLatin1String("{"))
            || isComparisonWord(next);
        if (keyLike) {
            // not a modifier
        } else if (isKeyword(cur(), "ANY") || isKeyword(cur(), "SOME")) {
            modifier = Predicate::Modifier::Any;
            advance();
        } else if (isKeyword(cur(), "ALL")) {
            modifier = Predicate::Modifier::All;
            advance();
        } else if (isKeyword(cur(), "NONE")) {
            modifier = Predicate::Modifier::Any;
            none = true;
            advance();
        }
        Expression lhs;
        if (!parseExpression(&lhs))
            return false;
        using Op = Predicate::Operator;
        Op op;
        const Token &t = cur();
        bool negate = false;
        if (isSymbol(t, "==") || isSymbol(t, "="))
            op = Op::EqualTo;
        else if (isSymbol(t, "!=") || isSymbol(t, "<>"))
            op = Op::NotEqualTo;
        else if (isSymbol(t, "<"))
            op = Op::LessThan;
        else if (isSymbol(t, "<=") || isSymbol(t, "=<"))
            op = Op::LessThanOrEqualTo;
        else if (isSymbol(t, ">"))
            op = Op::GreaterThan;
        else if (isSymbol(t, ">=") || isSymbol(t, "=>"))
            op = Op::GreaterThanOrEqualTo;
        else if (isKeyword(t, "BEGINSWITH"))
            op = Op::BeginsWith;
        else if (isKeyword(t, "ENDSWITH"))
            op = Op::EndsWith;
        else if (isKeyword(t, "CONTAINS"))
            op = Op::Contains;
        else if (isKeyword(t, "LIKE"))
            op = Op::Like;
        else if (isKeyword(t, "MATCHES"))
            op = Op::Matches;
        else if (isKeyword(t, "IN"))
            op = Op::In;
        else if (isKeyword(t, "BETWEEN"))
            op = Op::Between;
        else if (t.type == Tok::Ident && t.text == QLatin1String("isKindOfClass") && isSymbol(peek(), ":")) {
            op = Op::KindOf;
            advance();
        } else
            return fail(t.type == Tok::End ? QStringLiteral("a comparison is expected")
                                           : QStringLiteral("“%1” is not a comparison").arg(t.text));
        advance();
        int options = 0;
        if (isSymbol(cur(), "[")) {
            advance();
            if (cur().type != Tok::Ident)
                return fail(QStringLiteral("comparison options are expected"));
            for (QChar c : cur().text) {
                switch (c.toLower().unicode()) {
                case 'c':
                    options |= Predicate::CaseInsensitive;
                    break;
                case 'd':
                    options |= Predicate::DiacriticInsensitive;
                    break;
                case 'n':
                case 'l':
                    break; // normalised and locale-aware: no further folding here
                default:
                    return fail(QStringLiteral("unknown comparison option “%1”").arg(c));
                }
            }
            advance();
            if (!isSymbol(cur(), "]"))
                return fail(QStringLiteral("“]” is expected"));
            advance();
        }
        Expression rhs;
        if (!parseExpression(&rhs))
            return false;
        Predicate p = Predicate::comparison(lhs, op, rhs, options, modifier);
        if (negate)
            p = Predicate::notPredicate(p);
        *out = none ? Predicate::notPredicate(p) : p;
        return true;
    }

    bool parseExpression(Expression *out)
    {
        Expression base;
        if (!parsePrimaryExpression(&base))
            return false;
        // Key-path steps after any expression.
        QStringList steps;
        while (isSymbol(cur(), ".")) {
            advance();
            if (cur().type == Tok::Ident) {
                steps << cur().text;
                advance();
            } else if (cur().type == Tok::Argument && cur().text == QLatin1String("K")) {
                QVariant arg;
                if (!nextArgument(&arg))
                    return false;
                if (arg.metaType().id() != QMetaType::QString || arg.toString().isEmpty())
                    return fail(QStringLiteral("%K needs a key path text"));
                steps << arg.toString();
                advance();
            } else {
                return fail(QStringLiteral("a key is expected after “.”"));
            }
        }
        if (steps.isEmpty()) {
            *out = base;
            return true;
        }
        const QString path = steps.join(QLatin1Char('.'));
        if (base.type() == Expression::Type::KeyPath && base.arguments().isEmpty())
            *out = Expression::keyPath(base.keyPath() + QLatin1Char('.') + path);
        else
            *out = Expression::keyPath(base, path);
        return true;
    }

    bool parseArgumentList(QList<Expression> *args)
    {
        // Current token is "(".
        advance();
        if (isSymbol(cur(), ")")) {
            advance();
            return true;
        }
        while (true) {
            Expression e;
            if (!parseExpression(&e))
                return false;
            *args << e;
            if (isSymbol(cur(), ",")) {
                advance();
                continue;
            }
            if (isSymbol(cur(), ")")) {
                advance();
                return true;
            }
            return fail(QStringLiteral("“,” or “)” is expected"));
        }
    }

    bool parsePrimaryExpression(Expression *out)
    {
        const Nested nested(m_depth);
        if (tooDeep())
            return fail(QStringLiteral("the expression is nested too deep"));
        const Token t = cur();
        switch (t.type) {
        case Tok::End:
            return fail(QStringLiteral("a value is expected"));
        case Tok::String:
            advance();
            *out = Expression::constant(t.text);
            return true;
        case Tok::Number:
            advance();
            *out = Expression::constant(t.number);
            return true;
        case Tok::Variable:
            advance();
            *out = Expression::variable(t.text);
            return true;
        case Tok::Argument: {
            advance();
            QVariant arg;
            if (!nextArgument(&arg))
                return false;
            if (t.text == QLatin1String("K")) {
                if (arg.metaType().id() != QMetaType::QString || arg.toString().isEmpty())
                    return fail(QStringLiteral("%K needs a key path text"));
                *out = Expression::keyPath(arg.toString());
            } else if (t.text == QLatin1String("@")) {
                *out = Expression::constant(arg);
            } else if (QStringLiteral("fge").contains(t.text)) {
                bool ok = false;
                const double v = arg.toDouble(&ok);
                if (!ok && arg.isValid())
                    return fail(QStringLiteral("%%%1 needs a number").arg(t.text));
                *out = Expression::constant(v);
            } else {
                bool ok = false;
                const qint64 v = arg.toLongLong(&ok);
                if (!ok && arg.metaType().id() != QMetaType::Double)
                    return fail(QStringLiteral("%%%1 needs an integer").arg(t.text));
                *out = Expression::constant(ok ? v : qint64(arg.toDouble()));
            }
            return true;
        }
        case Tok::Symbol:
            if (t.text == QLatin1String("{")) {
                advance();
                QList<Expression> items;
                if (!isSymbol(cur(), "}")) {
                    while (true) {
                        Expression e;
                        if (!parseExpression(&e))
                            return false;
                        items << e;
                        if (isSymbol(cur(), ",")) {
                            advance();
                            continue;
                        }
                        break;
                    }
                }
                if (!isSymbol(cur(), "}"))
                    return fail(QStringLiteral("“}” is expected"));
                advance();
                // A list of constants is itself a constant.
                bool allConstant = true;
                QVariantList values;
                for (const Expression &e : items) {
                    allConstant = allConstant && e.type() == Expression::Type::Constant;
                    values << e.constantValue();
                }
                *out = allConstant ? Expression::constant(values) : Expression::aggregate(items);
                return true;
            }
            if (t.text == QLatin1String("(")) {
                advance();
                if (!parseExpression(out))
                    return false;
                if (!isSymbol(cur(), ")"))
                    return fail(QStringLiteral("“)” is expected"));
                advance();
                return true;
            }
            return fail(QStringLiteral("unexpected “%1”").arg(t.text));
        case Tok::Ident:
            break;
        }
        // Identifiers.
        if (isKeyword(t, "YES") || isKeyword(t, "TRUE")) {
            advance();
            *out = Expression::constant(true);
            return true;
        }
        if (isKeyword(t, "NO") || isKeyword(t, "FALSE")) {
            advance();
            *out = Expression::constant(false);
            return true;
        }
        if (isKeyword(t, "NIL") || isKeyword(t, "NULL")) {
            advance();
            *out = Expression::constant(QVariant());
            return true;
        }
        if (isKeyword(t, "SELF")) {
            advance();
            *out = Expression::evaluatedObject();
            return true;
        }
        if (isKeyword(t, "SUBQUERY") && isSymbol(peek(), "(")) {
            advance();
            advance();
            Expression collection;
            if (!parseExpression(&collection))
                return false;
            if (!isSymbol(cur(), ","))
                return fail(QStringLiteral("“,” is expected"));
            advance();
            if (cur().type != Tok::Variable)
                return fail(QStringLiteral("a $variable is expected"));
            const QString var = cur().text;
            advance();
            if (!isSymbol(cur(), ","))
                return fail(QStringLiteral("“,” is expected"));
            advance();
            Predicate inner;
            if (!parseOr(&inner))
                return false;
            if (!isSymbol(cur(), ")"))
                return fail(QStringLiteral("“)” is expected"));
            advance();
            *out = Expression::subquery(collection, var, inner);
            return true;
        }
        if (isKeyword(t, "FUNCTION") && isSymbol(peek(), "(")) {
            advance();
            QList<Expression> args;
            if (!parseArgumentList(&args))
                return false;
            if (args.size() < 2 || args[1].type() != Expression::Type::Constant
                || args[1].constantValue().metaType().id() != QMetaType::QString)
                return fail(QStringLiteral("FUNCTION needs a value and an operation name"));
            QString name = args[1].constantValue().toString();
            if (name.endsWith(QLatin1Char(':')))
                name.chop(1);
            QList<Expression> rest{args[0]};
            rest.append(args.mid(2));
            *out = Expression::function(name, rest);
            return true;
        }
        if (isKeyword(t, "CAST") && isSymbol(peek(), "(")) {
            advance();
            QList<Expression> args;
            if (!parseArgumentList(&args))
                return false;
            if (args.size() != 2 || args[0].type() != Expression::Type::Constant)
                return fail(QStringLiteral("CAST needs a value and a class name"));
            const QString cls = args[1].constantValue().toString();
            const QVariant v = args[0].constantValue();
            if (cls == QLatin1String("NSDate") && isNumber(v)) {
                const std::optional<QDateTime> date = PropertyList::dateFromReferenceTime(v.toDouble());
                if (!date)
                    return fail(QStringLiteral("CAST to NSDate of a number out of range"));
                *out = Expression::constant(*date);
            }
            else if (cls == QLatin1String("NSNumber"))
                *out = Expression::constant(v.toDouble());
            else if (cls == QLatin1String("NSString"))
                *out = Expression::constant(v.toString());
            else
                return fail(QStringLiteral("CAST to “%1” is not supported").arg(cls));
            return true;
        }
        if (isSymbol(peek(), "(")) {
            advance();
            QList<Expression> args;
            if (!parseArgumentList(&args))
                return false;
            *out = Expression::function(t.text, args);
            return true;
        }
        advance();
        *out = Expression::keyPath(t.text);
        return true;
    }
};

} // namespace

Result<Predicate> Predicate::fromFormat(const QString &format, const QVariantList &arguments)
{
    Parser parser(format, arguments);
    return parser.run();
}

Predicate Predicate::format(const QString &format, const QVariantList &arguments)
{
    auto r = fromFormat(format, arguments);
    if (!r) {
        qWarning().noquote() << r.error().localizedDescription();
        return falsePredicate();
    }
    return *r;
}

} // namespace vp
