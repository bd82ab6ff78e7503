// Queries of text rules, built as predicate objects: key paths come from the
// field-code table and values are constants, so no search text can change the
// shape of a query.
#include "KTCMPredicCondSelString.h"

#include "KTCMPredicUtil.h"

#include "Classes/JapaneseText/KTCMCompanyTitleUtil.h"
#include "Classes/JapaneseText/KTTextConversion.h"
#include "Classes/JapaneseText/KTTextOperationRegistry.h"
#include "Platform/Store/KeyValueCoding.h"

#include <mutex>

namespace {

using vp::Expression;
using vp::Predicate;
using C = KTTextConversion;
using Op = Predicate::Operator;

const QString kFold = QStringLiteral(".ktZenkakuValue.ktOogakiValue.ktHiraganaToKatakana.ktSeionValue");
constexpr int kCD = Predicate::CaseInsensitive | Predicate::DiacriticInsensitive;
constexpr int kD = Predicate::DiacriticInsensitive;

QString fold(const QString &v)
{
    return C::ktSeionValue(C::ktHiraganaToKatakana(C::ktOogakiValue(C::ktZenkakuValue(v))));
}

// The left side of one rule: a key path of the contact, or of a membership
// inside the group subquery, reached with ANY for the greeting memos.
struct Side {
    QString keyPath; // with the white-space and company-title suffixes
    bool inGroup = false;
    bool any = false;

    Expression expr(const QString &chain) const
    {
        if (inGroup)
            return Expression::keyPath(Expression::variable(QStringLiteral("s")),
                                       QStringLiteral("groupInfo.") + keyPath + chain);
        return Expression::keyPath(keyPath + chain);
    }
    Predicate cmp(const QString &chain, Op op, const QVariant &value, int options = 0) const
    {
        return Predicate::comparison(expr(chain), op, Expression::constant(value), options,
                                     any ? Predicate::Modifier::Any : Predicate::Modifier::Direct);
    }
};

Predicate emptyTest(const Side &s)
{
    return Predicate::orPredicate({s.cmp({}, Op::EqualTo, QVariant()), s.cmp({}, Op::EqualTo, QString())});
}

// Fuzzy equality: begins with the value and has its full-width length.
Predicate fuzzyEquals(const Side &s, int fieldCode, const QString &folded, qsizetype length)
{
    if (fieldCode != 55)
        return Predicate::andPredicate({s.cmp(kFold, Op::BeginsWith, folded, kCD),
                                        s.cmp(QStringLiteral(".ktLengthOfZenkaku"), Op::EqualTo, qint64(length))});
    // Greeting memos: one memo must satisfy both tests.
    const Expression var = Expression::variable(QStringLiteral("s"));
    const Predicate inner = Predicate::andPredicate(
        {Predicate::comparison(Expression::keyPath(var, kFold.mid(1)), Op::BeginsWith, Expression::constant(folded),
                               kCD),
         Predicate::comparison(Expression::keyPath(var, QStringLiteral("ktLengthOfZenkaku")), Op::EqualTo,
                               Expression::constant(qint64(length)))});
    return Predicate::comparison(
        Expression::keyPath(Expression::subquery(Expression::keyPath(s.keyPath), QStringLiteral("s"), inner),
                            QStringLiteral("@count")),
        Op::GreaterThan, Expression::constant(0));
}

// The fuzzy template filled with one value.
Predicate fuzzyRule(const Side &s, int fieldCode, int op, const QString &v)
{
    switch (op) {
    case 1:
    case 2:
        return s.cmp(kFold, Op::Contains, fold(v), kCD);
    case 3:
    case 4:
        return fuzzyEquals(s, fieldCode, fold(v), C::ktLengthOfZenkaku(v));
    case 5:
        if (fieldCode == 63 || fieldCode == 65)
            return s.cmp({}, Op::BeginsWith, v, kCD);
        return s.cmp(kFold, Op::BeginsWith, fold(v), kCD);
    case 94:
        return s.cmp(kFold, Op::BeginsWith, C::ktZenkakuValueEx1(v), kCD);
    case 6:
        return s.cmp(kFold, Op::EndsWith, fold(v), kCD);
    case 92:
    case 93:
        return emptyTest(s);
    case 95:
        if (fieldCode == 64)
            return Predicate::andPredicate({s.cmp({}, Op::BeginsWith, C::ktZenkakuValue(v), kCD),
                                            s.cmp(QStringLiteral(".length"), Op::EqualTo,
                                                  qint64(C::ktLengthOfZenkaku(v)))});
        return Predicate::andPredicate(
            {s.cmp(QStringLiteral(".ktZenkakuValue.ktFilterItemValue"), Op::BeginsWith, C::ktZenkakuValue(v), kCD),
             s.cmp(QStringLiteral(".ktFilterItemValue.ktLengthOfZenkaku"), Op::EqualTo,
                   qint64(C::ktLengthOfZenkaku(v)))});
    default:
        return Predicate::falsePredicate();
    }
}

// The exact template filled with one prepared pattern (wildcards of the
// pattern's own making stay active, the user's are escaped).
Predicate exactRule(const Side &s, int fieldCode, int op, const QString &pattern)
{
    const QString ex2 = C::ktZenkakuValueEx2(pattern);
    const qsizetype n = ex2.size();
    KTTextRange range{0, n};
    switch (op) {
    case 1:
    case 2: range = {1, qMax<qsizetype>(0, n - 2)}; break;
    case 5:
    case 94: range = {0, qMax<qsizetype>(0, n - 1)}; break;
    case 6: range = {1, qMax<qsizetype>(0, n - 1)}; break;
    default: break;
    }
    const QString escaped = C::ktEscapeWildcardWithRange(ex2, range);
    switch (op) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 94:
        return s.cmp(QStringLiteral(".ktZenkakuValueEx2"), Op::Like, escaped, kD);
    case 92:
    case 93:
        return emptyTest(s);
    case 95:
        if (fieldCode == 64)
            return s.cmp({}, Op::Like, escaped, kD);
        return s.cmp(QStringLiteral(".ktFilterItemValue.ktZenkakuValueEx2"), Op::Like, escaped, kD);
    default:
        return Predicate::falsePredicate();
    }
}

// The value a rule compares with: the exact patterns get their wildcards.
QString rhValue(int op, const QString &value, bool exact)
{
    if (!exact)
        return (op == 92 || op == 93) ? QString(QLatin1String("")) : value;
    switch (op) {
    case 1: case 2: return QLatin1Char('*') + value + QLatin1Char('*');
    case 5: case 94: return value + QLatin1Char('*');
    case 6: return QLatin1Char('*') + value;
    case 92: case 93: return QString(QLatin1String(""));
    default: return value;
    }
}

Predicate wrapGroup(int fieldCode, const Predicate &p)
{
    if (fieldCode != 2 && fieldCode != 62)
        return p;
    const Predicate inner = Predicate::andPredicate(
        {Predicate::comparison(Expression::keyPath(Expression::variable(QStringLiteral("s")),
                                                   QStringLiteral("groupInfo.groupTypeID")),
                               Op::EqualTo, Expression::constant(fieldCode == 2 ? 10 : 40)),
         p});
    return Predicate::comparison(
        Expression::keyPath(Expression::subquery(Expression::keyPath(QStringLiteral("groupAndListItems")),
                                                 QStringLiteral("s"), inner),
                            QStringLiteral("@count")),
        Op::GreaterThan, Expression::constant(0));
}

QStringList numbered(const char *stem, int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::fromLatin1(stem) + QString::number(i);
    return out;
}

} // namespace

void KTCMPredicCondSelString::registerTextOperations()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const QString &name : KTTextOperationRegistry::names()) {
            const KTTextOperationRegistry::ValueFunction f = KTTextOperationRegistry::valueFunction(name);
            if (f && !vp::textOperation(name))
                vp::registerTextOperation(name, [f](const QString &text) { return f(QVariant(text)); });
        }
    });
}

bool KTCMPredicCondSelString::isTextOperator(int op)
{
    return (op >= 1 && op <= 6) || (op >= 92 && op <= 95);
}

QStringList KTCMPredicCondSelString::searchKeyStrs(int f)
{
    static const struct {
        int code;
        const char *key;
    } single[] = {{2, "groupName"},
                  {62, "groupName"},
                  {4, "compNamePronunciationNonSpace"},
                  {5, "lastName"},
                  {6, "firstName"},
                  {7, "middleName"},
                  {8, "nickName"},
                  {9, "lastNamePronunciation"},
                  {10, "firstNamePronunciation"},
                  {11, "middleNamePronunciation"},
                  {12, "honorificName"},
                  {13, "organizationName"},
                  {14, "organizationNamePronunciation"},
                  {15, "departmentLine1"},
                  {16, "departmentLine2"},
                  {17, "jobTitle"},
                  {56, "hobby"},
                  {57, "personality"},
                  {58, "organizationNamePronunciationWithoutCompanyTitle"},
                  {65, "organizationNamePronunciationWithoutCompanyTitle"},
                  {59, "compNameExcludeSpace"},
                  {60, "organizationNameExcludeSpace"},
                  {61, "formerName"},
                  {63, "lastNamePronunciationFilter"},
                  {64, "organizationNameFilter"}};
    if (f == 1)
        return {};
    for (const auto &s : single)
        if (s.code == f)
            return {QString::fromLatin1(s.key)};
    if (f == 22)
        return numbered("jointNameItems.name", 1, 20);
    if (f == 25)
        return numbered("jointNameItems.honorificName", 1, 20);
    if (f == 35)
        return numbered("memoLine", 1, 5);
    if (f >= 36 && f <= 40)
        return {QStringLiteral("memoLine%1").arg(f - 35)};
    if (f == 41)
        return numbered("appendixInf", 1, 3);
    if (f >= 42 && f <= 44)
        return {QStringLiteral("appendixInf%1").arg(f - 41)};
    if (f == 55)
        return {QStringLiteral("historyGreetingItems.memo"), QStringLiteral("historyGreetingItems.memoRecieved")};
    return {QStringLiteral("compNameNonSpace")};
}

Predicate KTCMPredicCondSelString::makePredicate(int f, int op, const QString &value, const Options &o)
{
    registerTextOperations();
    if (!isTextOperator(op))
        return Predicate::falsePredicate();
    if (f == 1)
        return makePredicateAllItemSearchKey(op, value, o);
    const bool exact = o.caseSensitive;
    QString suffix;
    if (o.ignoreWhiteSpaces)
        suffix += QStringLiteral(".ktTrimWhiteSpaces");
    if (!o.companySensitive)
        suffix += QStringLiteral(".ktDecomposedValue");

    const QString rh = rhValue(op, value, exact);
    QStringList values;
    if (o.companySensitive) {
        values << rh;
    } else {
        const QString decomposed = C::ktDecomposedValue(rh);
        values << (decomposed.isNull() ? rh : decomposed);
    }
    const QStringList excepts = KTCMPredicUtil::rhValuesExcepts(value, exact, o.companySensitive);
    const KTCMCompanyTitleUtil &titles = KTCMCompanyTitleUtil::instance();

    QList<Predicate> matches;
    const QStringList keys = searchKeyStrs(f);
    for (const QString &k : keys) {
        for (const QString &element : values) {
            Side side{k + suffix, f == 2 || f == 62, f == 55 && op != 3 && op != 4};
            Predicate p;
            if (exact) {
                QString v = element;
                if (o.companySensitive && C::hasCompositeKabushikiGaisha(v)) {
                    side.keyPath += QStringLiteral(".ktDecomposedValue");
                    v = C::ktDecomposedValue(v);
                }
                v = KTCMPredicUtil::processRhValueForLIKEOperator(v, true, o.companySensitive);
                if (o.companySensitive)
                    side.keyPath += QStringLiteral(".ktExpandParenthesisValue");
                p = exactRule(side, f, op, v);
                if (o.companySensitive && op != 92 && op != 93) {
                    qsizetype kind = -1, index = -1;
                    const KTCMTextRange r = titles.findCompanyTitle(element, &kind, &index);
                    if (r.found()) {
                        Side title{k + suffix, side.inGroup, side.any};
                        // Both words with their parenthesised marks written out, as the pattern.
                        const QString word = KTCMPredicUtil::processRhValueForLIKEOperator(
                            element.mid(r.location, r.length), false, true);
                        p = Predicate::andPredicate(
                            {p, title.cmp(QStringLiteral(".ktCompanyTitle.ktExpandParenthesisValue.ktZenkakuValueEx2"),
                                          Op::EqualTo, C::ktZenkakuValueEx2(word))});
                    }
                }
            } else {
                p = fuzzyRule(side, f, op, element);
            }
            matches << wrapGroup(f, p);
        }
    }
    Predicate query = matches.isEmpty() ? Predicate::falsePredicate()
                      : matches.size() == 1 ? matches.first()
                                            : Predicate::orPredicate(matches);

    if (!excepts.isEmpty() && op != 92 && op != 93) {
        QList<Predicate> all{query};
        for (const QString &k : keys) {
            const Side side{k + suffix, f == 2 || f == 62, f == 55 && op != 3 && op != 4};
            for (const QString &e : excepts) {
                Predicate p;
                if (exact)
                    p = exactRule(side, f, op,
                                  KTCMPredicUtil::processRhValueForLIKEOperator(rhValue(op, e, true), true,
                                                                                o.companySensitive));
                else if (op == 3 || op == 4 || op == 95)
                    p = (op == 95) ? fuzzyRule(side, f, 95, e)
                                   : fuzzyEquals(side, f, C::ktZenkakuValue(e), C::ktLengthOfZenkaku(e));
                else if (op == 94)
                    p = side.cmp(kFold, Op::BeginsWith, C::ktZenkakuValueEx1(e), kCD);
                else
                    p = fuzzyRule(side, f, op, e);
                all << Predicate::notPredicate(wrapGroup(f, p));
            }
        }
        query = Predicate::andPredicate(all);
    }
    if (op == 2 || op == 4 || op == 93 || op == 94)
        query = Predicate::notPredicate(query);
    return query;
}

Predicate KTCMPredicCondSelString::makePredicateAllItemSearchKey(int op, const QString &value, const Options &o)
{
    // The text items of every searched field; the address and phone-like
    // items of the three locations are rules of their own value type.
    static const int codes[] = {3,  4,  5,  6,  7,  9,  10, 11, 8,  61, 12, 13, 14, 15, 16, 17, 36,
                                37, 38, 39, 40, 42, 43, 44, 56, 57, 22, 25, 55, 2,  62};
    const int unitOp = op == 2 ? 1 : op == 4 ? 3 : op;
    QList<Predicate> rules;
    for (int code : codes)
        rules << makePredicate(code, unitOp, value, o);
    const Predicate any = Predicate::orPredicate(rules);
    return (op == 2 || op == 4) ? Predicate::notPredicate(any) : any;
}
