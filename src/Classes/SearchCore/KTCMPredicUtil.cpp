/*
 * Builds, converts and recognises whole rule sets, and prepares the search values of text rules.
 * Built-in smart groups and the entries of a property-list template are both turned into a
 * KTCMPredicate row by row through KTCMPredicateParser, and searchOptionFromPredicate goes the
 * other way by rebuilding each template entry and comparing. The migration hooks hand the
 * smart-group builder and the print-mark conversion to the contact-list migration, with rule sets
 * travelling as variants. rhValuesExcepts and processRhValueForLIKEOperator serve the text
 * queries: the first lists spellings to exclude, the second gives a value the form its pattern
 * match needs. The functions keep no results between calls.
 */
#include "KTCMPredicUtil.h"

#include "KTCMPredicateParser.h"

#include "Classes/JapaneseText/KTCMCompanyTitleUtil.h"
#include "Classes/JapaneseText/KTTextConversion.h"
#include "Classes/Migration/KTCMContactListMigrationManager.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"

#include <limits>

namespace KTCMPredicUtil {

std::optional<KTCMPredicate> defaultSmartGroupPredicate(int index)
{
    struct Row {
        int key, type, sub, op;
    };
    // The position in this list is the index callers pass, so reordering entries would change
    // which group they get. Each inner list is one rule set: index 3 gives two rows, with keys 50
    // and 49.
    static const QList<QList<Row>> table{
        {{28, 11, 0, 68}},
        {{28, 11, 0, 69}},
        {{28, 11, 0, 70}},
        {{50, 10, 1, 56}, {49, 10, 1, 65}},
        {{50, 10, 1, 62}, {49, 10, 1, 65}},
        {{47, 3, 0, 15}},
        {{48, 3, 0, 15}},
        {{27, 13, 0, 110}},
        {{27, 13, 0, 110}, {49, 10, 1, 65}},
    };
    if (index < 0 || index >= table.size())
        return std::nullopt;
    KTCMPredicate ruleSet;
    KTCMPredicateParser parser;
    parser.beginEditing(&ruleSet);
    const QList<Row> &rows = table[index];
    parser.setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i)
        parser.setRowAtIndex(i, true, rows[i].key, rows[i].type, rows[i].sub, rows[i].op, {}, {}, false, false, 1, {});
    // Editing is closed before the rule set is returned, because the parser works on this local
    // object through a pointer.
    parser.endEditing();
    return ruleSet;
}

// Can be run again on a converted rule set without further change: converted units have type 13
// and no longer pass the type test, and the new item name does not contain the old one.
void convertPrintMarkPredicateToPrintStatusPredicate(KTCMPredicate &ruleSet)
{
    for (qsizetype i = 0; i < ruleSet.getPredicateUnitCount(); ++i) {
        KTCMPredicateUnit *u = ruleSet.getPredicateUnitAtIndex(i);
        if (u->getSearchKeyType() == 4 && u->getSearchKey() == 27) {
            const qint64 op = u->getOperatorType();
            u->setSearchKeyType(13);
            // Operator 20 becomes 112 and whatever else the unit held becomes 110.
            u->setOperatorType(op == 20 ? 112 : 110);
        }
        // The item names are renamed in every unit that has them, not just in units converted
        // above.
        QStringList items = u->getExtSearchKeyItems();
        if (!items.isEmpty()) {
            items.replaceInStrings(QStringLiteral("searchPrintMark"), QStringLiteral("searchPrintStatus"));
            u->setExtSearchKeyItems(items);
        }
    }
    if (ruleSet.getPredicateUnitCount() > 0)
        ruleSet.makePredicate();
}

void installMigrationHooks()
{
    KTCMPredicate::registerArchiving();
    // A value that does not hold a rule set is handed back untouched, so the migration can pass it
    // through this hook without checking first.
    KTCMContactListMigrationManager::setRuleSetConverter([](const QVariant &value) {
        auto ruleSet = KTCMPredicate::fromVariant(value);
        if (!ruleSet)
            return value;
        convertPrintMarkPredicateToPrintStatusPredicate(*ruleSet);
        return ruleSet->toVariant();
    });
    // An index outside the built-in table gives an invalid variant.
    KTCMContactListMigrationManager::setDefaultSmartGroupRuleSet([](int index) {
        auto ruleSet = defaultSmartGroupPredicate(index);
        return ruleSet ? ruleSet->toVariant() : QVariant();
    });
}

// Lists the spellings that makePredicate has to exclude for a value. With both flags on, or with
// an empty value, there are none; with company sensitivity alone they come from the mark table,
// otherwise from the variants of the company title found in the value.
QStringList rhValuesExcepts(const QString &value, bool caseSensitive, bool companySensitive)
{
    using C = KTTextConversion;
    QStringList out;
    if (value.isEmpty() || (companySensitive && caseSensitive))
        return out;
    // Both texts are decomposed and widened before comparing. A variant that equals the value in
    // this form must not be excluded, or the query would reject the very text searched for.
    const auto same = [&](const QString &variant) {
        return C::ktZenkakuValue(C::ktDecomposedValue(variant)) == C::ktZenkakuValue(C::ktDecomposedValue(value));
    };
    if (companySensitive) {
        // Encircled company marks also stand for their parenthesised forms.
        static const char16_t pairs[][2] = {{u'㊑', u'㍿'}, {u'㊑', u'㈱'}, {u'㊒', u'㈲'}, {u'㊫', u'㈻'},
                                            {u'㊓', u'㍿'}, {u'㊓', u'㈳'}, {u'㊖', u'㈶'}, {u'㊕', u'㈵'},
                                            {u'㊬', u'㈼'}, {u'㊔', u'㈴'}, {u'㊮', u'㈾'}, {u'㊯', u'㈿'},
                                            {u'㊭', u'㈽'}, {u'㊘', u'㈸'}};
        for (const auto &pair : pairs) {
            const qsizetype at = value.indexOf(QChar(pair[0]));
            if (at < 0)
                continue;
            // Each variant starts from the original value and changes one mark, at its first
            // occurrence, so replacements do not pile up: "㊑AB" gives "㍿AB" and "㈱AB".
            QString variant = value;
            variant[at] = QChar(pair[1]);
            out << variant;
        }
        return out;
    }
    const KTCMCompanyTitleUtil &titles = KTCMCompanyTitleUtil::instance();
    qsizetype kind = -1, index = -1;
    const KTCMTextRange range = titles.findCompanyTitle(value, &kind, &index);
    if (!range.found())
        return out;
    // Variants that amount to the value itself and repeated ones are left out, since each
    // remaining entry adds a negated test for every key path.
    for (const QString &variant :
         titles.companyNamesWithFuzzyTitle(value, range, kind, KTCMCompanyTitleUtil::IncludeExceptTitles))
        if (!same(variant) && !out.contains(variant))
            out << variant;
    return out;
}

QString processRhValueForLIKEOperator(const QString &value, bool caseSensitive, bool companySensitive)
{
    QString v = value;
    // The contact side of a pattern match is its full-width form, in which a
    // backslash is one full-width backslash; the value gets the same form, so
    // a backslash matches itself (the pattern's escape character stays unused).
    if (caseSensitive)
        v.replace(QChar(u'\\'), QChar(0xFF3C));
    // Without company sensitivity the general conversion does the expanding. Otherwise only the
    // marks listed below are written out: "㈱AB" becomes "(株)AB", while ㍿ is not in the list and
    // stays.
    if (!companySensitive)
        return KTTextConversion::ktExpandParenthesisValue(v);
    static const char *marks[][2] = {{"㈱", "(株)"}, {"㈲", "(有)"}, {"㈻", "(学)"}, {"㈳", "(社)"},
                                     {"㈶", "(財)"}, {"㈵", "(特)"}, {"㈼", "(監)"}, {"㈴", "(名)"},
                                     {"㈾", "(資)"}, {"㈿", "(協)"}, {"㈽", "(企)"}, {"㈸", "(労)"}};
    for (const auto &m : marks)
        v.replace(QString::fromUtf8(m[0]), QString::fromUtf8(m[1]));
    return v;
}

QString predicateTemplatePath()
{
    return vp::Bundle::mainBundle().pathForResource(QStringLiteral("KTCMSearchOptionPredicateTemplate"),
                                                    QStringLiteral("plist"));
}

// The template is a dictionary keyed by the option number as text, and each entry holds the
// parallel lists keys, keyTypes and subkeys. A missing file, option or dictionary gives nullopt.
std::optional<KTCMPredicate> predicateWithTemplate(const QString &templatePath, const QString &searchValue,
                                                   int searchOption, bool caseSensitive, bool companyCaseSensitive)
{
    if (templatePath.isEmpty())
        return std::nullopt;
    const auto root = vp::PropertyList::readFile(templatePath);
    if (!root.ok() || root.value().typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap entries = root.value().toMap();
    const auto it = entries.constFind(QString::number(searchOption));
    if (it == entries.constEnd() || it->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap entry = it->toMap();
    const QVariantList keys = entry.value(QStringLiteral("keys")).toList();
    const QVariantList types = entry.value(QStringLiteral("keyTypes")).toList();
    const QVariantList subkeys = entry.value(QStringLiteral("subkeys")).toList();
    KTCMPredicate ruleSet;
    KTCMPredicateParser parser;
    parser.beginEditing(&ruleSet);
    parser.setRowCount(int(keys.size()));
    // The length of keys decides the number of rows; where keyTypes or subkeys is shorter, the
    // missing number is read as 0. Every row searches the same value with operator 1, and the rows
    // are linked by 2 with 1 on the last: three keys give 2, 2, 1.
    for (int i = 0; i < keys.size(); ++i)
        parser.setRowAtIndex(i, true, keys[i].toInt(), types.value(i).toInt(), subkeys.value(i).toInt(), 1,
                             searchValue, {}, caseSensitive, companyCaseSensitive, i + 1 < keys.size() ? 2 : 1, {});
    return ruleSet;
}

// Compares key, type and sub key row by row and in order; operators, values and flags play no
// part, so a rule set is recognised whatever text it searches for.
qint64 searchOptionFromPredicate(const KTCMPredicate &ruleSet, const QString &templatePath)
{
    const auto root = vp::PropertyList::readFile(templatePath);
    if (root.ok() && root.value().typeId() == QMetaType::QVariantMap) {
        const QVariantMap entries = root.value().toMap();
        // The map is sorted by text, so "10" comes before "2", and the first entry that fits wins.
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            const auto option = predicateWithTemplate(templatePath, QString(), it.key().toInt(), false, false);
            // Equal counts also keep the index loop below within both rule sets.
            if (!option || option->getPredicateUnitCount() != ruleSet.getPredicateUnitCount())
                continue;
            bool same = true;
            for (qsizetype i = 0; same && i < ruleSet.getPredicateUnitCount(); ++i) {
                const KTCMPredicateUnit *a = option->getPredicateUnitAtIndex(i), *b = ruleSet.getPredicateUnitAtIndex(i);
                same = a->getSearchKey() == b->getSearchKey() && a->getSearchKeyType() == b->getSearchKeyType() &&
                       a->getSearchSubKey() == b->getSearchSubKey();
            }
            if (same)
                return it.key().toLongLong();
        }
    }
    // The largest number stands for "no option fits" and is also the answer when the template
    // cannot be read.
    return std::numeric_limits<qint64>::max();
}

} // namespace KTCMPredicUtil
