/*
 * Builds queries on the address, phone, mail, link and social data of a contact's locations. The
 * sub key picks the attributes and the field code the location prefix, while the operator picks
 * the kind of test: text, fixed label, other label, flag or emptiness. makePredicate() crosses the
 * keys with the written forms of the search text, joins the tests with OR, subtracts exceptions
 * and negates last. The three switches change how text is folded, how company-type words are
 * treated and whether white space counts.
 */
#include "KTCMPredicCondSelReceiverInf.h"

#include "KTCMPredicCondSelString.h"
#include "KTCMPredicUtil.h"
#include "KTCMTextMatch.h"

#include "Classes/JapaneseText/KTCMCompanyTitleUtil.h"
#include "Classes/JapaneseText/KTTextConversion.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/KeyedArchiver.h"

namespace {

using vp::Predicate;
using C = KTTextConversion;
using namespace KTCMTextMatch;

// These operators use the search text. Only they get company word variants, exceptions and pattern
// processing.
bool isTextOp(qint64 op)
{
    return (op >= 1 && op <= 6) || op == 94 || op == 95;
}

// Operators that test equality with a value fixed by labelValue(), which for 20 is the flag true.
bool isLabelOp(qint64 op)
{
    return op == 20 || (op >= 71 && op <= 91) || (op >= 97 && op <= 100) || (op >= 104 && op <= 108);
}

bool isOtherLabelOp(qint64 op)
{
    return op == 96 || (op >= 101 && op <= 103) || op == 109;
}

// An operator must be listed in one of these groups to get past the check in makePredicate(). In
// rule() an operator without a branch of its own would be treated like 95.
bool isKnownOp(qint64 op)
{
    return isTextOp(op) || isLabelOp(op) || isOtherLabelOp(op) || op == 21 || op == 92 || op == 93;
}

// The fixed label name of operators 71 to 91, 97 to 100 and 104 to 108.
QVariant labelValue(qint64 op)
{
    // Indexed by operator minus 71, so 86 gives entry 15, "E-mail". The 21 entries must keep their
    // order and number to match 71 to 91.
    static const char *names[] = {"選択なし", "電話",  "IP電話", "携帯電話", "iPhone", "PHS",    "ファクス",
                                  "TEL/FAX",  "iChat", "AIM",    "MSN",      "Skype",  "Yahoo",  "ICQ",
                                  "Jabber",   "E-mail", "SMS",   "URL",      "iDisk",  "FTP",    "News"};
    static const char *social[] = {"Facebook", "Gadu-Gadu", "Googleトーク", "QQ"};
    static const char *social2[] = {"Twitter", "Facebook", "Myspace", "LinkedIn", "Flickr"};
    if (op >= 71 && op <= 91)
        return QString::fromUtf8(names[op - 71]);
    if (op >= 97 && op <= 100)
        return QString::fromUtf8(social[op - 97]);
    if (op >= 104 && op <= 108)
        return QString::fromUtf8(social2[op - 104]);
    return true; // 20, 21: the flag
}

// The built-in labels of a row kind and the not-selected text.
QStringList builtInLabels(qint64 op)
{
    // The last alternative stands for 109, the only other operator that reaches this function.
    const char *key = op == 96 ? "TelType" : op == 101 ? "IMDomainType" : op == 102 ? "MailDomainType"
                      : op == 103 ? "URLType" : "SocialType";
    QStringList out;
    // The labels come from the application bundle; if the key yields no list, only the
    // not-selected text counts as built in.
    for (const QVariant &e : vp::Bundle::mainBundle().objectForInfoDictionaryKey(QString::fromLatin1(key)).toList())
        out << e.toString();
    out << vp::localizedString(QStringLiteral("NotSelected"));
    return out;
}

QString locationPath(const QString &prefix, const QString &path)
{
    if (prefix.isEmpty())
        return path;
    // Joins in camel case: "home" and "postCode" give "homePostCode". Only the first letter of the
    // path changes, so the part after a dot is kept.
    return prefix + path.left(1).toUpper() + path.mid(1);
}

} // namespace

QStringList KTCMPredicCondSelReceiverInf::searchKeyStrs(qint64 fieldCode) const
{
    QStringList paths;
    switch (m_searchSubKey) {
    case 7: paths << QStringLiteral("postCode"); break;
    case 8: paths << QStringLiteral("specialNum"); break;
    case 9: paths << QStringLiteral("address"); break;
    // Both sub keys read the same attribute; they part in rule(), where 23 has its own form of
    // operator 5.
    case 10:
    case 23: paths << QStringLiteral("addressLine1"); break;
    case 11: paths << QStringLiteral("addressLine2"); break;
    case 12: paths << QStringLiteral("addressLine3"); break;
    case 13: paths = numbered("phoneItems.id", 1, 10); break;
    case 14: paths = numbered("instantMessageItems.id", 1, 10); break;
    case 15: paths = numbered("eMailItems.id", 1, 5); break;
    case 16: paths = numbered("urlItems.url", 1, 5); break;
    case 17: paths = numbered("phoneItems.phoneDevice", 1, 10); break;
    case 18: paths = numbered("instantMessageItems.iMDomain", 1, 10); break;
    case 19: paths = numbered("eMailItems.device", 1, 5); break;
    case 20: paths = numbered("urlItems.urlType", 1, 5); break;
    case 21: paths = numbered("socialItems.id", 1, 10); break;
    case 22: paths = numbered("socialItems.socialDomain", 1, 10); break;
    // An unknown sub key has no keys, so the loops in makePredicate() add no tests.
    default: return {};
    }
    // Field codes other than 32 to 34 leave the paths without a location prefix.
    const QString prefix = fieldCode == 32   ? QStringLiteral("home")
                           : fieldCode == 33 ? QStringLiteral("office")
                           : fieldCode == 34 ? QStringLiteral("etc")
                                             : QString();
    for (QString &p : paths)
        p = locationPath(prefix, p);
    return paths;
}

Predicate KTCMPredicCondSelReceiverInf::makePredicate(qint64 fieldCode, const KTCMPredicateContext &) const
{
    // Done before any predicate is built, because the key paths below contain ".kt..." text steps.
    KTCMPredicCondSelString::registerTextOperations();
    const qint64 op = getOperatorType();
    // Leaves before the final negation, so an unknown operator cannot end up matching everyone.
    if (!isKnownOp(op))
        return invalidOperator(*this);
    const bool exact = m_caseSensitive, company = m_companySensitive;
    const QString text = m_rhValue.toString();
    // Appended to every key, for exceptions as well as matches, so both see the same form of the
    // stored text.
    const QString suffix = m_ignoreWhiteSpaces ? QStringLiteral(".ktTrimWhiteSpaces") : QString();

    // The values: with company-type words equivalent, every written form of the word.
    QStringList values{rhValue(op, text, exact)};
    const KTCMCompanyTitleUtil &titles = KTCMCompanyTitleUtil::instance();
    if (!company && isTextOp(op)) {
        qsizetype kind = -1, index = -1;
        const QString v = values.first();
        const KTCMTextRange range = titles.findCompanyTitle(v, &kind, &index);
        if (range.found()) {
            const QStringList variants =
                titles.companyNamesWithFuzzyTitle(v, range, kind, KTCMCompanyTitleUtil::IncludeTitles);
            // Without variants the original text remains, so the list never becomes empty.
            if (!variants.isEmpty())
                values = variants;
        }
    }
    const QStringList excepts = isTextOp(op) ? KTCMPredicUtil::rhValuesExcepts(text, exact, company) : QStringList();

    const QStringList keys = searchKeyStrs(fieldCode);
    // Makes the test for one key and one value. Negative operators build the same test as their
    // positive partners (2 as 1, 4 as 3, 93 as 92, 94 as 5) and rely on the negation at the end.
    // For exceptions the value is only converted, not folded or escaped like a search value.
    auto rule = [&](const Side &s, const QString &v, bool forExcept) -> Predicate {
        if (op == 92 || op == 93)
            return s.isEmpty();
        if (op == 21)
            return s.cmp({}, Op::NotEqualTo, true);
        if (isLabelOp(op))
            return s.cmp({}, Op::EqualTo, labelValue(op));
        // "Other" means a label is present but is not a built-in one. The null test is needed
        // because a missing label is not in the list either.
        if (isOtherLabelOp(op))
            return Predicate::notPredicate(Predicate::orPredicate(
                {s.cmp({}, Op::EqualTo, QVariant()), s.cmp({}, Op::In, builtInLabels(op))}));
        if (exact) {
            // Exceptions go into the pattern without escapedPattern(), whatever the operator.
            if (forExcept)
                return s.cmp(QStringLiteral(".ktZenkakuValueEx2"), Op::Like, C::ktZenkakuValueEx2(v), kD);
            return s.cmp(QStringLiteral(".ktZenkakuValueEx2"), Op::Like,
                         op == 95 ? C::ktZenkakuValueEx2(v) : escapedPattern(op, v), kD);
        }
        const QString folded = forExcept ? C::ktZenkakuValue(v) : fold(v);
        switch (op) {
        case 1:
        case 2: return s.cmp(foldChain(), Op::Contains, folded, kCD);
        case 3:
        case 4:
            // Equality is a prefix test plus equal length: for the search text "AB" the prefix
            // alone would also accept "ABC", and the length test rejects it.
            return Predicate::andPredicate({s.cmp(foldChain(), Op::BeginsWith, folded, kCD),
                                            s.cmp(QStringLiteral(".ktLengthOfZenkaku"), Op::EqualTo,
                                                  qint64(C::ktLengthOfZenkaku(v)))});
        case 5:
            // Sub key 23 compares the stored line without the folding steps, though the search
            // value is still folded. Only operator 5 makes this distinction.
            if (m_searchSubKey == 23)
                return s.cmp({}, Op::BeginsWith, folded, kCD);
            return s.cmp(foldChain(), Op::BeginsWith, folded, kCD);
        case 94: return s.cmp(foldChain(), Op::BeginsWith, folded, kCD);
        case 6: return s.cmp(foldChain(), Op::EndsWith, folded, kCD);
        default: // 95
            return Predicate::andPredicate(
                {s.cmp(QStringLiteral(".ktZenkakuValue.ktFilterItemValue"), Op::BeginsWith, C::ktZenkakuValue(v), kCD),
                 s.cmp(QStringLiteral(".ktFilterItemValue.ktLengthOfZenkaku"), Op::EqualTo,
                       qint64(C::ktLengthOfZenkaku(v)))});
        }
    };

    QList<Predicate> matches;
    for (const QString &k : keys) {
        // Each key meets each written form: two keys and three forms give six alternatives, any of
        // which is enough.
        const Side side{k + suffix};
        for (const QString &element : values) {
            QString v = element;
            if (exact && isTextOp(op))
                v = KTCMPredicUtil::processRhValueForLIKEOperator(v, true, company);
            Predicate p = rule(side, v, false);
            // With exact and company-sensitive matching, the company word of the stored text must
            // also equal the one typed. The word is looked up in `element`, not `v`, because the
            // pattern processing above may have changed the text.
            if (exact && company && isTextOp(op)) {
                qsizetype kind = -1, index = -1;
                const KTCMTextRange r = titles.findCompanyTitle(element, &kind, &index);
                if (r.found())
                    p = Predicate::andPredicate(
                        {p, side.cmp(QStringLiteral(".ktCompanyTitle.ktZenkakuValueEx2"), Op::EqualTo,
                                     C::ktZenkakuValueEx2(element.mid(r.location, r.length)))});
            }
            matches << p;
        }
    }
    Predicate query = Predicate::orPredicate(matches);
    // Exceptions are tested on every key and joined with AND, so an exception found on one key
    // rules the contact out even if another key matched.
    if (!excepts.isEmpty()) {
        QList<Predicate> all{query};
        for (const QString &k : keys)
            for (const QString &e : excepts)
                all << Predicate::notPredicate(rule(Side{k + suffix}, e, true));
        query = Predicate::andPredicate(all);
    }
    // Must come last so that it also covers the exceptions: a contact kept out of "contains" by an
    // exception is then found by "does not contain".
    if (op == 2 || op == 4 || op == 93 || op == 94)
        query = Predicate::notPredicate(query);
    return query;
}

void KTCMPredicCondSelReceiverInf::encodeWithCoder(vp::KeyedArchiver &a) const
{
    KTCMPredicCond::encodeWithCoder(a);
    a.encodeInt64(m_searchSubKey, QStringLiteral("coderKey_searchSubKey"));
    a.encodeObject(m_rhValue, QStringLiteral("coderKey_rhValue"));
    a.encodeBool(m_caseSensitive, QStringLiteral("coderKey_caseSensitive"));
    a.encodeBool(m_companySensitive, QStringLiteral("coderKey_companySensitive"));
    a.encodeBool(m_ignoreWhiteSpaces, QStringLiteral("coderKey_ignoreWhiteSpaces"));
}

void KTCMPredicCondSelReceiverInf::initWithCoder(vp::KeyedUnarchiver &u)
{
    KTCMPredicCond::initWithCoder(u);
    m_searchSubKey = u.decodeInt64(QStringLiteral("coderKey_searchSubKey"));
    const QVariant v = u.decodeObject(QStringLiteral("coderKey_rhValue"));
    // A stored value that is not text is dropped, and the rule then works with an empty search
    // text.
    m_rhValue = v.metaType().id() == QMetaType::QString ? v : QVariant();
    m_caseSensitive = u.decodeBool(QStringLiteral("coderKey_caseSensitive"));
    m_companySensitive = u.decodeBool(QStringLiteral("coderKey_companySensitive"));
    m_ignoreWhiteSpaces = u.decodeBool(QStringLiteral("coderKey_ignoreWhiteSpaces"));
}
