// Queries of text rules, built as predicate objects: key paths come from the
// field-code table and values are constants, so no search text can change the
// shape of a query.
#include "KTCMPredicCondSelString.h"

#include "KTCMPredicUtil.h"
#include "KTCMPredicate.h"
#include "KTCMTextMatch.h"

#include "Classes/JapaneseText/KTCMCompanyTitleUtil.h"
#include "Classes/JapaneseText/KTTextConversion.h"
#include "Classes/JapaneseText/KTTextOperationRegistry.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Store/KeyValueCoding.h"

#include <mutex>

namespace {

using vp::Expression;
using vp::Predicate;
using C = KTTextConversion;
using namespace KTCMTextMatch;

// Fuzzy equality: begins with the value and has its full-width length.
Predicate fuzzyEquals(const Side &s, qint64 fieldCode, const QString &folded, qsizetype length)
{
    // A begins-with test alone would accept longer texts, so the full-width length has to agree as
    // well. fuzzyRule measures that length on the value itself and passes it next to the folded
    // value.
    if (fieldCode != 55)
        return Predicate::andPredicate({s.cmp(foldChain(), Op::BeginsWith, folded, kCD),
                                        s.cmp(QStringLiteral(".ktLengthOfZenkaku"), Op::EqualTo, qint64(length))});
    // Greeting memos: one memo must satisfy both tests.
    const Expression var = Expression::variable(QStringLiteral("s"));
    // Paths that hang on the subquery variable take no leading dot, so mid(1) removes the one
    // foldChain() starts with.
    const Predicate inner = Predicate::andPredicate(
        {Predicate::comparison(Expression::keyPath(var, foldChain().mid(1)), Op::BeginsWith,
                               Expression::constant(folded), kCD),
         Predicate::comparison(Expression::keyPath(var, QStringLiteral("ktLengthOfZenkaku")), Op::EqualTo,
                               Expression::constant(qint64(length)))});
    // The rule holds when at least one memo passes the inner test; a contact without memos counts
    // 0 and does not match.
    return Predicate::comparison(
        Expression::keyPath(Expression::subquery(Expression::keyPath(s.keyPath), QStringLiteral("s"), inner),
                            QStringLiteral("@count")),
        Op::GreaterThan, Expression::constant(0));
}

// The fuzzy template filled with one value.
Predicate fuzzyRule(const Side &s, qint64 fieldCode, qint64 op, const QString &v)
{
    // Negative operators are built here in their positive form: 2 as 1, 4 as 3, 94 as a plain
    // begins-with, and 93 as the emptiness test of 92. makePredicate negates the finished query
    // once, so a negation added here would cancel out.
    switch (op) {
    case 1:
    case 2: return s.cmp(foldChain(), Op::Contains, fold(v), kCD);
    case 3:
    case 4: return fuzzyEquals(s, fieldCode, fold(v), C::ktLengthOfZenkaku(v));
    case 5:
        // For these two codes neither the contact's text nor the value goes through the fold
        // chain.
        if (fieldCode == 63 || fieldCode == 65)
            return s.cmp({}, Op::BeginsWith, v, kCD);
        return s.cmp(foldChain(), Op::BeginsWith, fold(v), kCD);
    // The contact side is folded, so the value is folded too: a value only
    // widened would never match a folded hiragana or small-kana text.
    case 94: return s.cmp(foldChain(), Op::BeginsWith, fold(v), kCD);
    case 6: return s.cmp(foldChain(), Op::EndsWith, fold(v), kCD);
    case 92:
    case 93: return s.isEmpty();
    case 95:
        // Equality after filter normalisation is again a beginning plus a length. Code 64 reads
        // organizationNameFilter directly, so its path has no ktFilterItemValue step; for the
        // other codes the contact's text goes through that step in both tests.
        if (fieldCode == 64)
            return Predicate::andPredicate({s.cmp({}, Op::BeginsWith, C::ktZenkakuValue(v), kCD),
                                            s.cmp(QStringLiteral(".length"), Op::EqualTo,
                                                  qint64(C::ktLengthOfZenkaku(v)))});
        return Predicate::andPredicate(
            {s.cmp(QStringLiteral(".ktZenkakuValue.ktFilterItemValue"), Op::BeginsWith, C::ktZenkakuValue(v), kCD),
             s.cmp(QStringLiteral(".ktFilterItemValue.ktLengthOfZenkaku"), Op::EqualTo,
                   qint64(C::ktLengthOfZenkaku(v)))});
    // makePredicate turns other operators away before they get here, so this is a fallback that
    // matches nothing.
    default: return Predicate::falsePredicate();
    }
}

// The exact template filled with one prepared pattern.
Predicate exactRule(const Side &s, qint64 fieldCode, qint64 op, const QString &pattern)
{
    // Operators 1 to 6 and 94 all end in the same Like comparison below. What tells them apart is
    // the pattern: the operator is handed to rhValue in makePredicate and to escapedPattern here.
    const QString escaped = escapedPattern(op, pattern);
    switch (op) {
    case 92:
    case 93: return s.isEmpty();
    case 95:
        if (fieldCode == 64)
            return s.cmp({}, Op::Like, escaped, kD);
        return s.cmp(QStringLiteral(".ktFilterItemValue.ktZenkakuValueEx2"), Op::Like, escaped, kD);
    default: return s.cmp(QStringLiteral(".ktZenkakuValueEx2"), Op::Like, escaped, kD);
    }
}

// Codes 2 and 62 both read groupName and differ only in the group type, 10 or 40. The type test
// and the text test sit in one subquery, so the same group has to pass both; otherwise one group
// could supply the name and another the type. The text test must come from a Side built with
// inGroup set for these two codes, as makePredicate does. Other codes pass through unchanged.
Predicate wrapGroup(qint64 fieldCode, const Predicate &p)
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

} // namespace

// Walks the names of KTTextOperationRegistry and registers each under the same name for use in key
// paths, preferring the text function over the value function. Callers that arrive while the first
// one is still registering wait for it, so none goes on with half a table.
void KTCMPredicCondSelString::registerTextOperations()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const QString &name : KTTextOperationRegistry::names()) {
            // A name that is already registered keeps its present function.
            if (vp::textOperation(name))
                continue;
            // A text operation on a text: the conversion itself, without
            // boxing the text into a value and out again.
            if (const KTTextOperationRegistry::StringFunction s = KTTextOperationRegistry::stringFunction(name)) {
                vp::registerTextFunction(name, s, KTTextOperationRegistry::unitMap(name));
            } else if (const KTTextOperationRegistry::ValueFunction f = KTTextOperationRegistry::valueFunction(name)) {
                vp::registerTextOperation(name, [f](const QString &text) { return f(QVariant(text)); });
            }
        }
    });
}

bool KTCMPredicCondSelString::isTextOperator(qint64 op)
{
    // These ranges decide which operators reach fuzzyRule and exactRule, so a new text operator
    // needs handling there as well as a place here.
    return (op >= 1 && op <= 6) || (op >= 92 && op <= 95);
}

// Looks in the table of single keys first, then in the computed code ranges, and ends with a
// fallback. Several paths in one result are alternatives: makePredicate builds a test for each and
// joins them with OR.
QStringList KTCMPredicCondSelString::searchKeyStrs(qint64 f)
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
    // Code 1 is answered by makePredicateAllItemSearchKey; without this line it would fall through
    // to the last return and look like a name search.
    if (f == 1)
        return {};
    for (const auto &s : single)
        if (s.code == f)
            return {QString::fromLatin1(s.key)};
    if (f == 22)
        return KTCMTextMatch::numbered("jointNameItems.name", 1, 20);
    if (f == 25)
        return KTCMTextMatch::numbered("jointNameItems.honorificName", 1, 20);
    // Code 35 searches the five memo lines together, codes 36 to 40 one line each: 38 - 35 gives
    // memoLine3. The appendix codes below work the same way, with 43 - 41 giving appendixInf2.
    if (f == 35)
        return KTCMTextMatch::numbered("memoLine", 1, 5);
    if (f >= 36 && f <= 40)
        return {QStringLiteral("memoLine%1").arg(f - 35)};
    if (f == 41)
        return KTCMTextMatch::numbered("appendixInf", 1, 3);
    if (f >= 42 && f <= 44)
        return {QStringLiteral("appendixInf%1").arg(f - 41)};
    if (f == 55)
        return {QStringLiteral("historyGreetingItems.memo"), QStringLiteral("historyGreetingItems.memoRecieved")};
    // Code 3 ends up here, and so does a code that no branch knows, which therefore searches the
    // name instead of nothing.
    return {QStringLiteral("compNameNonSpace")};
}

// Builds one test for each pair of key path and value, joins them with OR, takes out the excepted
// variants with AND NOT, and negates last for the negative operators. The order matters: the
// negation has to cover the exceptions too, so a contact that matches only through an excepted
// variant does satisfy "does not contain".
Predicate KTCMPredicCondSelString::makePredicate(qint64 f, const KTCMPredicateContext &context) const
{
    registerTextOperations();
    const qint64 op = getOperatorType();
    if (!isTextOperator(op))
        return invalidOperator(*this);
    if (f == 1)
        return makePredicateAllItemSearchKey(context);
    const bool exact = m_caseSensitive;
    const bool company = m_companySensitive;
    const QString value = m_rhValue.isNull() ? QString(QLatin1String("")) : m_rhValue;
    // Key-path steps run from left to right, so white space is trimmed before the company words
    // are taken apart: with both steps code 13 reads
    // organizationName.ktTrimWhiteSpaces.ktDecomposedValue. The value is decomposed below under
    // the same condition, which keeps both sides in one form.
    QString suffix;
    if (m_ignoreWhiteSpaces)
        suffix += QStringLiteral(".ktTrimWhiteSpaces");
    if (!company)
        suffix += QStringLiteral(".ktDecomposedValue");

    const QString rh = rhValue(op, value, exact);
    QStringList values;
    if (company) {
        values << rh;
    } else {
        const QString decomposed = C::ktDecomposedValue(rh);
        // A null result falls back to the undecomposed value, so the list holds exactly one value
        // on either branch.
        values << (decomposed.isNull() ? rh : decomposed);
    }
    const QStringList excepts = KTCMPredicUtil::rhValuesExcepts(value, exact, company);
    const KTCMCompanyTitleUtil &titles = KTCMCompanyTitleUtil::instance();
    const bool inGroup = f == 2 || f == 62;
    // Greeting memos form a collection, hence the separate flag. In fuzzy matching operators 3 and
    // 4 do without it, because fuzzyEquals goes through the collection with its own subquery.
    const bool any = f == 55 && op != 3 && op != 4;

    QList<Predicate> matches;
    const QStringList keys = searchKeyStrs(f);
    for (const QString &k : keys) {
        for (const QString &element : values) {
            Side side{k + suffix, inGroup, any};
            Predicate p;
            if (exact) {
                QString v = element;
                // With company sensitivity on, the suffix has no ktDecomposedValue step. A value
                // with a composite mark gets it here on the path and on the value together;
                // changing only one of them would compare different forms.
                if (company && C::hasCompositeKabushikiGaisha(v)) {
                    side.keyPath += QStringLiteral(".ktDecomposedValue");
                    v = C::ktDecomposedValue(v);
                }
                v = KTCMPredicUtil::processRhValueForLIKEOperator(v, true, company);
                // The line above has written marks such as ㈱ out as (株) in the value, so the
                // contact's path needs the corresponding step.
                if (company)
                    side.keyPath += QStringLiteral(".ktExpandParenthesisValue");
                p = exactRule(side, f, op, v);
                // A company title found in the value must also equal the contact's own
                // ktCompanyTitle, in addition to the pattern match. The emptiness operators do not
                // use the value and skip this.
                if (company && op != 92 && op != 93) {
                    qsizetype kind = -1, index = -1;
                    const KTCMTextRange r = titles.findCompanyTitle(element, &kind, &index);
                    if (r.found()) {
                        // Starts again from the plain path, because side.keyPath has gained steps
                        // by now that do not belong before ktCompanyTitle.
                        const Side title{k + suffix, inGroup, any};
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
    Predicate query = Predicate::orPredicate(matches);

    // Each excepted variant is tested on every key path, and a contact that matches one is
    // dropped. The emptiness operators must stay out: their exception would be the emptiness test
    // again, and "empty and not empty" can never hold.
    if (!excepts.isEmpty() && op != 92 && op != 93) {
        QList<Predicate> all{query};
        for (const QString &k : keys) {
            const Side side{k + suffix, inGroup, any};
            for (const QString &e : excepts) {
                Predicate p;
                // Company sensitivity is off whenever this branch runs, since rhValuesExcepts
                // returns nothing when both flags are on. That is why the parenthesis step and the
                // title test of the main loop have no counterpart here.
                if (exact)
                    p = exactRule(side, f, op,
                                  KTCMPredicUtil::processRhValueForLIKEOperator(rhValue(op, e, true), true, company));
                else if (op == 3 || op == 4)
                    p = fuzzyEquals(side, f, C::ktZenkakuValue(e), C::ktLengthOfZenkaku(e));
                else if (op == 95)
                    p = fuzzyRule(side, f, 95, e);
                else if (op == 94)
                    p = side.cmp(foldChain(), Op::BeginsWith, fold(e), kCD);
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

// Fills a temporary rule set with one unit for each item and lets it build the joined query. Code
// 1 must stay out of the list, because its query is made here and would ask for itself again.
Predicate KTCMPredicCondSelString::makePredicateAllItemSearchKey(const KTCMPredicateContext &context) const
{
    struct Item {
        int code, type, sub;
    };
    // Built on the first call and shared afterwards; the language guards this initialisation
    // against concurrent first calls. Type 1 entries are text rules without a sub key; in type 12
    // entries sub picks the row at location 32, 33 or 34.
    static const std::vector<Item> items = [] {
        std::vector<Item> out;
        for (int code : {3, 4, 5, 6, 7, 9, 10, 11, 8, 61, 12, 13, 14, 15, 16, 17, 36, 37, 38, 39, 40})
            out.push_back({code, 1, 0});
        for (int code : {32, 33, 34})
            for (int sub : {7, 10, 11, 12})
                out.push_back({code, 12, sub});
        for (int code : {42, 43, 44, 56, 57, 22, 25})
            out.push_back({code, 1, 0});
        for (int code : {32, 33, 34})
            for (int sub : {13, 14, 15, 16, 21})
                out.push_back({code, 12, sub});
        for (int code : {55, 2, 62})
            out.push_back({code, 1, 0});
        return out;
    }();
    const qint64 op = getOperatorType();
    // Operators 2 and 4 are turned into 1 and 3 for the units and the joined query is negated at
    // the end. Joining "does not contain" units with OR would accept a contact as soon as one item
    // lacks the value.
    const qint64 unitOp = op == 2 ? 1 : op == 4 ? 3 : op;
    KTCMPredicate ruleSet;
    ruleSet.setPredicateUnitCount(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        KTCMPredicateUnit *u = ruleSet.getPredicateUnitAtIndex(i);
        u->setIsUse(true);
        u->setSearchKey(items[i].code);
        u->setSearchKeyType(items[i].type);
        u->setSearchSubKey(items[i].sub);
        u->setOperatorType(unitOp);
        u->setValue1(m_rhValue);
        u->setCaseSensitive(m_caseSensitive);
        u->setCompanySensitive(m_companySensitive);
        // 2 joins the units with OR.
        u->setCompoundType(2);
    }
    const Predicate any = ruleSet.makePredicate(context);
    return (op == 2 || op == 4) ? Predicate::notPredicate(any) : any;
}

void KTCMPredicCondSelString::encodeWithCoder(vp::KeyedArchiver &a) const
{
    KTCMPredicCond::encodeWithCoder(a);
    // A null text is stored as an empty variant, not as an empty text, so decoding brings back
    // null and getValue1 again reports no value.
    a.encodeObject(m_rhValue.isNull() ? QVariant() : QVariant(m_rhValue), QStringLiteral("coderKey_rhValue"));
    a.encodeBool(m_caseSensitive, QStringLiteral("coderKey_caseSensitive"));
    a.encodeBool(m_companySensitive, QStringLiteral("coderKey_companySensitive"));
    a.encodeBool(m_ignoreWhiteSpaces, QStringLiteral("coderKey_ignoreWhiteSpaces"));
    a.encodeBool(false, QStringLiteral("coderKey_excludeWhiteSpaces"));
}

void KTCMPredicCondSelString::initWithCoder(vp::KeyedUnarchiver &u)
{
    KTCMPredicCond::initWithCoder(u);
    const QVariant v = u.decodeObject(QStringLiteral("coderKey_rhValue"));
    // Only a stored text is taken over; a number or a missing value gives a null text instead of
    // being converted.
    m_rhValue = v.metaType().id() == QMetaType::QString ? v.toString() : QString();
    m_caseSensitive = u.decodeBool(QStringLiteral("coderKey_caseSensitive"));
    m_companySensitive = u.decodeBool(QStringLiteral("coderKey_companySensitive"));
    m_ignoreWhiteSpaces = u.decodeBool(QStringLiteral("coderKey_ignoreWhiteSpaces"));
    m_excludeWhiteSpaces = u.decodeBool(QStringLiteral("coderKey_excludeWhiteSpaces"));
}
