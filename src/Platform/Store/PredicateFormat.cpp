// The text form of expressions and predicates, in the query language the
// parser reads back.
#include "Platform/Store/Predicate.h"
#include "PredicateNodes.h"

#include "Platform/Store/KeyValueCoding.h"
#include "Platform/Store/ManagedObject.h"

#include <QDateTime>

namespace vp {

namespace {

// Writes expressions and predicates as query text for the parser to read back.
// Predicate::predicateFormat calls Expression::format for the two sides of a comparison, and
// Expression::format calls it in turn for the predicate of a SUBQUERY, so both descend
// recursively. Names go through formatName and constants through formatConstant, which hold the
// quoting rules that the tokenizer undoes. A change to the tokenizer's names, escapes or keywords
// therefore has to be matched here.
QString quoteText(const QString &s)
{
    QString out = QStringLiteral("\"");
    for (QChar c : s) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        // Doubled because the tokenizer takes a backslash as the start of an escape. The LIKE
        // pattern a\*b is written "a\\*b" and reads back as a\*b.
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

// The zero point of the seconds written in CAST(..., "NSDate"). It must agree with
// PropertyList::dateFromReferenceTime, which the parser uses for the way back.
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
    // Compared in upper case because the parser ignores the case of keywords: a key named first is
    // written #first.
    return words.contains(word.toUpper());
}

// A name the tokenizer reads as one identifier: an optional "@", then a
// letter or "_", then letters, digits and "_".
bool isPlainName(const QString &name)
{
    // The optional "@" lets collection operators such as @count pass unmarked. An empty name and a
    // lone "@" both fail the next test.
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

// Marks each step by itself: items.0 becomes items.#0, because ".0" would otherwise be read as a
// number.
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
    // Tested ahead of the numbers, so a boolean is spelled YES or NO and reads back as a boolean.
    if (id == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("YES") : QStringLiteral("NO");
    // Seventeen significant digits restore any finite double exactly: 0.1 is written
    // 0.10000000000000001. A whole value such as 2.0 is written 2, which the tokenizer reads as an
    // integer.
    if (id == QMetaType::Double || id == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 17);
    if (isNumber(v))
        return v.toString();
    // Three decimals keep the milliseconds: noon UTC on 1 January 2001 gives CAST(43200.000,
    // "NSDate"). Earlier dates give a negative number, which the tokenizer accepts as one token.
    if (id == QMetaType::QDateTime)
        return QStringLiteral("CAST(%1, \"NSDate\")")
            .arg(QString::number(double(referenceDate().msecsTo(v.toDateTime())) / 1000.0, 'f', 3));
    // Nested lists come out through the recursion and an empty one gives {}. The parser makes a
    // constant list of it again when all the elements read back as constants.
    if (isCollection(v)) {
        QStringList parts;
        for (const QVariant &e : toList(v))
            parts << formatConstant(e);
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    // Managed objects here and bytes below have no spelling in the language. Their <...> form is
    // for people to read: the parser refuses a value that starts with "<".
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
        // The parser expects this exact case and the colon, which it reads as a separate symbol.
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
        // A base is there when the path starts from another value, as in $s.year or
        // SUBQUERY(...).@count. It is written by its own rules, and only the steps after it get
        // name marks.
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
        // The quoted name goes second, after the receiver: compare:to with a and b gives
        // FUNCTION(a, "compare:to", b). A plain name takes the short form name(a, b) below, with
        // "#" if it is a keyword.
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
    // AND and OR operands get parentheses whatever surrounds them. The parser's NOT takes just the
    // next operand, so NOT (a == 1 OR b == 2) would change its meaning without them.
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
        // Does not read back: the parser takes this word for a key and then misses a comparison.
        return QStringLiteral("BLOCKPREDICATE");
    case Kind::Not:
        return QStringLiteral("NOT ") + (d->subs.isEmpty() ? QStringLiteral("TRUEPREDICATE") : wrapped(d->subs.first()));
    case Kind::And:
    case Kind::Or: {
        // Joining no parts would give an empty text, which the parser refuses, so an empty AND is
        // written as true and an empty OR as false.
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
    // NONE has no modifier of its own: the parser builds it as a NOT around ANY, so it is written
    // NOT ANY ... and gives the same tree again.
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

} // namespace vp
