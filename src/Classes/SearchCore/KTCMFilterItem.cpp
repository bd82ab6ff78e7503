// The rule sets of the list filters' items.
#include "KTCMFilterItem.h"

#include "KTCMFilterUtil.h"
#include "KTCMPredicCondSelDate.h"

#include "Classes/JapaneseText/KTTextConversion.h"

namespace {

constexpr qint64 kAnd = 1, kOr = 2;
constexpr qint64 kTextType = 1, kDateType = 3, kRowType = 12;

// The defaults describe a text rule joined by OR, so a caller sets only what differs; the operator
// has no useful default and must be given.
struct Rule {
    qint64 field = 0, valueType = kTextType, subKey = 0, op = 0;
    QVariant value1, value2;
    bool exact = false, company = false, ignoreWhiteSpaces = false;
    qint64 join = kOr;
};

std::unique_ptr<KTCMPredicateUnit> unitOf(const Rule &r)
{
    auto u = std::make_unique<KTCMPredicateUnit>();
    u->setIsUse(true);
    u->setSearchKey(r.field);
    u->setSearchKeyType(r.valueType); // first: it makes the condition
    u->setSearchSubKey(r.subKey);
    u->setOperatorType(r.op);
    u->setValue1(r.value1);
    u->setValue2(r.value2);
    u->setCaseSensitive(r.exact);
    u->setCompanySensitive(r.company);
    u->setIgnoreWhiteSpaces(r.ignoreWhiteSpaces);
    u->setCompoundType(r.join);
    return u;
}

// A rule set that carries a ready-made query and no rules.
KTCMPredicate readyMade(const vp::Predicate &query)
{
    KTCMPredicate set;
    set.setPredicate(query);
    return set;
}

// The first rule of the first sibling, which names the siblings' field.
const KTCMPredicateUnit *firstRule(const QList<KTCMFilterItemRef> &siblings, std::optional<KTCMPredicate> &holder)
{
    // The unit returned belongs to the rule set kept in the holder, so the caller's holder must
    // outlive the pointer. Only the first sibling is asked: if it is null or has no rule set the
    // answer is null, even when later siblings have rules.
    if (siblings.isEmpty() || !siblings.first())
        return nullptr;
    holder = siblings.first()->searchPredicate();
    return holder ? holder->getPredicateUnitAtIndex(0) : nullptr;
}

// "is empty" (92) or "is not empty" (93) on the field of a rule, joined by AND.
Rule emptinessRule(const KTCMPredicateUnit &onField, qint64 op)
{
    Rule r;
    r.field = onField.getSearchKey();
    r.valueType = onField.getSearchKeyType();
    r.subKey = onField.getSearchSubKey();
    r.op = op;
    r.value1 = r.value2 = QString();
    r.join = kAnd;
    return r;
}

QString dateKey(qint64 field)
{
    return KTCMPredicCondSelDate::searchKeyStrs(field).value(0);
}

vp::Predicate anySibling(const QList<KTCMFilterItemRef> &siblings)
{
    // Siblings with a null query are left out. With nothing left the answer is the false
    // predicate, so its negation in KTCMFilterItemOther holds for every contact and leaves only
    // the test for a date.
    QList<vp::Predicate> taken;
    for (const KTCMFilterItemRef &s : siblings) {
        const vp::Predicate q = s ? s->query() : vp::Predicate();
        if (!q.isNull())
            taken << q;
    }
    return taken.isEmpty() ? vp::Predicate::falsePredicate() : vp::Predicate::orPredicate(taken);
}

} // namespace

bool KTCMFilterItem::isPreservedItem() const
{
    // The limit matches the first ID made from data: syllabary type 0 gets ID 11 and is not
    // preserved. An ID that does not convert to a number reads as 0 and so counts as preserved.
    const QVariant id = itemID();
    return !id.isValid() || id.toLongLong() < 11;
}

vp::Predicate KTCMFilterItem::query() const
{
    // Nothing is cached: each call builds the rule set again, and the items that negate their
    // siblings do so for every sibling.
    std::optional<KTCMPredicate> set = searchPredicate();
    return set ? set->predicate() : vp::Predicate();
}

std::optional<KTCMPredicate> KTCMFilterItemOther::searchPredicate() const
{
    std::optional<KTCMPredicate> holder;
    const KTCMPredicateUnit *first = firstRule(m_siblings, holder);
    if (!first)
        return KTCMPredicate();
    // A date has no text to begin with: the rest is every dated contact that
    // no sibling takes.
    if (first->getSearchKeyType() == kDateType) {
        // The test against nil leaves undated contacts to the "未設定" item, which asks for nil under
        // the same key.
        const QString key = dateKey(first->getSearchKey());
        return readyMade(vp::Predicate::andPredicate(
            {vp::Predicate::format(QStringLiteral("%K != nil"), {key}), vp::Predicate::notPredicate(anySibling(m_siblings))}));
    }
    // A contact belongs here only if it fails every sibling, so the siblings' rules, joined by OR
    // at home, are joined by AND here. Siblings with two and three rules give five changed copies
    // and the closing "is not empty" rule, six units in all.
    KTCMPredicate set;
    for (const KTCMFilterItemRef &sibling : m_siblings) {
        const std::optional<KTCMPredicate> rules = sibling ? sibling->searchPredicate() : std::nullopt;
        if (!rules)
            continue;
        for (qsizetype i = 0; i < rules->getPredicateUnitCount(); ++i) {
            // A copy is needed because the sibling's set owns its unit and ends with this turn of
            // the loop. The field and values are kept; the operator becomes 94 whatever it was
            // before.
            std::unique_ptr<KTCMPredicateUnit> copy = rules->getPredicateUnitAtIndex(i)->clone();
            copy->setOperatorType(94);
            copy->setIgnoreWhiteSpaces(false);
            copy->setCompoundType(kAnd);
            set.appendPredicateUnit(std::move(copy));
        }
    }
    // Keeps contacts with an empty field out, as those belong to "未設定".
    set.appendPredicateUnit(unitOf(emptinessRule(*first, 93)));
    return set;
}

std::optional<KTCMPredicate> KTCMFilterItemOtherAndBlank::searchPredicate() const
{
    // Negates whole queries instead of rewriting rules, so the siblings' operators and value types
    // do not matter. There is no "is not empty" test, which is how contacts without a value get
    // in; without any sibling query every contact matches.
    QList<vp::Predicate> none;
    for (const KTCMFilterItemRef &s : m_siblings) {
        const vp::Predicate q = s ? s->query() : vp::Predicate();
        if (!q.isNull())
            none << vp::Predicate::notPredicate(q);
    }
    return readyMade(none.isEmpty() ? vp::Predicate::truePredicate() : vp::Predicate::andPredicate(none));
}

std::optional<KTCMPredicate> KTCMFilterItemBlank::searchPredicate() const
{
    std::optional<KTCMPredicate> holder;
    const KTCMPredicateUnit *first = firstRule(m_siblings, holder);
    if (!first)
        return KTCMPredicate();
    // Undated means that the key holds nil; the text rule for emptiness below is not used for
    // dates.
    if (first->getSearchKeyType() == kDateType)
        return readyMade(vp::Predicate::format(QStringLiteral("%K == nil"), {dateKey(first->getSearchKey())}));
    Rule blank = emptinessRule(*first, 92);
    blank.exact = true;
    blank.company = true;
    blank.ignoreWhiteSpaces = m_ignoreWhiteSpaces;
    KTCMPredicate set;
    set.appendPredicateUnit(unitOf(blank));
    return set;
}

// The conditions are kept as raw variants, not taken from compItems(), which would turn dates into
// text before searchPredicate can use them.
KTCMFilterItemCommon::KTCMFilterItemCommon(const KTCMFilterItemConf &itemConf)
    : m_conf(itemConf), m_name(itemConf.filterItemName()), m_id(itemConf.filterID()),
      m_conditions(itemConf.dictionary().value(QStringLiteral("CompItems")).toList())
{
}

int KTCMFilterItemCommon::operatorForItem(const QVariant &compareType, const QString &name)
{
    // A known compare type wins over the name: 1 gives 6 even for an item called "昨日". An unknown
    // one, say 7, falls through to the name, and "昨日" then gives 13.
    if (compareType.isValid()) {
        switch (compareType.toInt()) {
        case 0: return 5;
        case 1: return 6;
        case 2: return 1;
        case -10: return 95;
        default: break;
        }
    }
    if (name == QStringLiteral("今日"))
        return 12;
    if (name == QStringLiteral("昨日"))
        return 13;
    if (name == QStringLiteral("過去7日間"))
        return 14;
    if (name == QStringLiteral("過去30日間"))
        return 16;
    // Date buckets are recognised by their name alone: "3月" and "2019年" both give 9, the operator
    // that takes its range from the start and end dates. Changing how buckets are named therefore
    // changes which rule they get.
    if (name.contains(QStringLiteral("月")) || name.contains(QStringLiteral("年")))
        return 9;
    if (name == QStringLiteral("日付なし"))
        return 10;
    return 0;
}

std::optional<KTCMPredicate> KTCMFilterItemCommon::searchPredicate() const
{
    const QString target = m_conf.targetItem();
    const int field = KTCMFilterUtil::searchKeyFromfilterTargetItem(target);
    const int subKey = KTCMFilterUtil::searchSubKeyFromfilterTargetItem(target);
    const int op = operatorForItem(m_conf.compareType(), m_name);
    // A date item without a name stands for recent contacts the fixed items
    // already took: it matches nothing.
    if (op == 0)
        return readyMade(vp::Predicate::falsePredicate());
    KTCMPredicate set;
    // Under operator 9 the condition's own value is not used, but it still has to be there: a date
    // bucket with an empty "CompItems" makes no rule and matches nothing.
    for (const QVariant &condition : m_conditions) {
        Rule r;
        r.field = field;
        r.subKey = subKey;
        // The date fields are tested first, so a sub key cannot turn them into another type. The
        // type set here is also what the "その他" and "未設定" items look at to choose between a date
        // query and text rules.
        r.valueType = field == 47 || field == 48 ? kDateType : subKey != 0 ? kRowType : kTextType;
        r.op = op;
        if (op == 9) {
            r.value1 = m_conf.startDate();
            r.value2 = m_conf.endDate();
        } else {
            // A date rule keeps its date; a text rule compares text.
            r.value1 = r.valueType == kDateType ? condition : QVariant(condition.toString());
        }
        r.exact = m_caseSensitive;
        r.company = m_companyCaseSensitive;
        r.ignoreWhiteSpaces = m_ignoreWhiteSpaces;
        r.join = kOr;
        set.appendPredicateUnit(unitOf(r));
    }
    // Without conditions the item must match nothing; answering no rule set at all would mean
    // every contact.
    if (set.getPredicateUnitCount() == 0)
        return readyMade(vp::Predicate::falsePredicate());
    return set;
}

QString KTCMFilterItemPresetJapaneseSyllabary::itemName() const
{
    return KTCMFilterUtil::japaneseSyllabaryStringBySyllabaryType(m_type);
}

QVariant KTCMFilterItemPresetJapaneseSyllabary::itemID() const
{
    // Types 0 to 17 give IDs 11 to 28, clear of the fixed items, so isPreservedItem is false for
    // each row.
    return 11 + m_type;
}

QStringList KTCMFilterItemPresetJapaneseSyllabary::prv_conditionStrings() const
{
    // A type without letters gives an empty list, and searchPredicate then answers a set without
    // rules.
    return KTCMFilterUtil::japaneseSyllabariesBySyllabaryType(m_type).value_or(QStringList());
}

std::optional<KTCMPredicate> KTCMFilterItemPresetJapaneseSyllabary::searchPredicate() const
{
    KTCMPredicate set;
    for (const QString &letter : prv_conditionStrings()) {
        Rule r;
        // The virtual call is all that separates the two kinds: 63 here, 58 in the company
        // subclass, with the same letters and flags.
        r.field = searchKey();
        r.op = 5;
        // The readings are compared in their full-width form, so the Latin
        // letters are given in full width too.
        r.value1 = KTTextConversion::ktZenkakuValue(KTTextConversion::ktHiraganaToKatakana(letter));
        // By now a hiragana か has become カ and a half-width A has become Ａ; the katakana step
        // comes first, then the widening.
        r.company = true;
        r.join = kOr;
        set.appendPredicateUnit(unitOf(r));
    }
    return set;
}
