/*
 * Turns an operator number into a comparison of one contact attribute with a fixed value. The list
 * conditions go through choice(), which subtracts the first operator of their block and picks the
 * text at that position; most results then pass through equals(). The operator is the only state
 * read, apart from the field code in the print mark condition. Operators outside a block are not
 * rejected: each method has its own fallback.
 */
#include "KTCMPredicCondSelChoice.h"

namespace {

using vp::Predicate;
using Op = Predicate::Operator;

// The OR has a single member, so it selects the same contacts as the bare comparison.
Predicate equals(const QString &key, const QVariant &value)
{
    return Predicate::orPredicate({Predicate::comparison(key, Op::EqualTo, value)});
}

// The text of a choice numbered from `first`; none outside the list.
QVariant choice(qint64 op, qint64 first, std::initializer_list<const char *> names)
{
    // Blood type starts at 27, so operator 29 gives index 2, "O型". An operator below `first` gives
    // a negative index and is refused by the next test.
    const qint64 i = op - first;
    if (i < 0 || i >= qint64(names.size()))
        return {};
    return QString::fromUtf8(names.begin()[i]);
}

} // namespace

Predicate KTCMPredicCondSelBool_0::makePredicate(qint64 fieldCode, const KTCMPredicateContext &) const
{
    // Only field code 29 selects the occupation flag; any other code tests the print mark.
    const QString key = fieldCode == 29 ? QStringLiteral("occupationToPrint") : QStringLiteral("checkMark");
    return Predicate::orPredicate(
        {Predicate::comparison(key, getOperatorType() == 21 ? Op::NotEqualTo : Op::EqualTo, true)});
}

Predicate KTCMPredicCondSelBool_1::makePredicate(qint64, const KTCMPredicateContext &) const
{
    // Presence is tested against null: 23 finds contacts without a picture, any other operator
    // those with one.
    return Predicate::orPredicate({Predicate::comparison(
        QStringLiteral("picture"), getOperatorType() == 23 ? Op::EqualTo : Op::NotEqualTo, QVariant())});
}

Predicate KTCMPredicCondSelGender::makePredicate(qint64, const KTCMPredicateContext &) const
{
    const qint64 op = getOperatorType();
    const char *value = op == 25 ? "男" : op == 26 ? "女" : "選択なし";
    return equals(QStringLiteral("sex"), QString::fromUtf8(value));
}

Predicate KTCMPredicCondSelBloodType::makePredicate(qint64, const KTCMPredicateContext &) const
{
    // The block is 27 to 30. Anything else searches for the not-selected text rather than for
    // null.
    const QVariant value = choice(getOperatorType(), 27, {"A型", "B型", "O型", "AB型"});
    return equals(QStringLiteral("bloodType"), value.isValid() ? value : QVariant(QStringLiteral("選択なし")));
}

Predicate KTCMPredicCondSelHoloscope::makePredicate(qint64, const KTCMPredicateContext &) const
{
    // The block is 32 to 43, so 36 gives "しし座". Outside it the comparison is with null, as there
    // is no fallback text here.
    return equals(QStringLiteral("constellation"),
                  choice(getOperatorType(), 32,
                         {"おひつじ座", "おうし座", "ふたご座", "かに座", "しし座", "おとめ座", "てんびん座",
                          "さそり座", "いて座", "やぎ座", "みずがめ座", "うお座"}));
}

Predicate KTCMPredicCondSelEto::makePredicate(qint64, const KTCMPredicateContext &) const
{
    // The block is 44 to 55, so 50 gives "午"; outside it the comparison is with null.
    return equals(QStringLiteral("eto"), choice(getOperatorType(), 44,
                                                {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"}));
}

Predicate KTCMPredicCondSelReceiver::makePredicate(qint64, const KTCMPredicateContext &) const
{
    // The block is 68 to 70; any other operator falls back to the home address text.
    const QVariant value = choice(getOperatorType(), 68, {"自宅", "会社", "その他"});
    return equals(QStringLiteral("defaultPrintTargetLocation"),
                  value.isValid() ? value : QVariant(QStringLiteral("自宅")));
}

Predicate KTCMPredicCondSelPrintStatus::makePredicate(qint64, const KTCMPredicateContext &) const
{
    const qint64 op = getOperatorType();
    // 111 gives status 2 and 112 gives 3; every other operator means status 1.
    const qint64 status = op == 111 ? 2 : op == 112 ? 3 : 1;
    return Predicate::comparison(QStringLiteral("printStatus"), Op::EqualTo, status);
}
