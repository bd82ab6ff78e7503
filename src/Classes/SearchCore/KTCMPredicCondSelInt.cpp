/*
 * Compares ages with one number or a pair of bounds. Values are kept as they were set and pass
 * through number() only when a query or archive is made, so numeric text works like a number.
 * Joint name rules repeat the comparison for each of twenty keys and join them with OR.
 */
#include "KTCMPredicCondSelInt.h"

#include "Platform/Foundation/KeyedArchiver.h"

namespace {

using vp::Predicate;
using Op = Predicate::Operator;

// Text such as "30" becomes 30. Unset or non-numeric input becomes null instead of 0, which would
// be a valid age.
QVariant number(const QVariant &v)
{
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? QVariant(n) : QVariant();
}

} // namespace

QStringList KTCMPredicCondSelInt::searchKeyStrs(qint64 fieldCode)
{
    if (fieldCode != 24)
        return {QStringLiteral("age")};
    QStringList keys;
    for (int i = 1; i <= 20; ++i)
        keys << QStringLiteral("jointNameItems.age%1").arg(i);
    return keys;
}

Predicate KTCMPredicCondSelInt::makePredicate(qint64 fieldCode, const KTCMPredicateContext &) const
{
    const qint64 op = getOperatorType();
    // 3 and 4 both compare for equality, as do unknown operators; 4 is negated at the end.
    const Op cmp = op == 7 ? Op::GreaterThan : op == 8 ? Op::LessThan : op == 9 ? Op::Between : Op::EqualTo;
    QVariant value = number(m_rhValue1);
    if (op == 9) {
        const QVariant a = number(m_rhValue1), b = number(m_rhValue2);
        // Between needs its lower bound first, so 40 and 20 become {20, 40}.
        value = a.toLongLong() <= b.toLongLong() ? QVariantList{a, b} : QVariantList{b, a};
    }
    QList<Predicate> rules;
    for (const QString &key : searchKeyStrs(fieldCode))
        rules << Predicate::comparison(key, cmp, value);
    const Predicate any = Predicate::orPredicate(rules);
    // Negating the OR makes "does not equal 30" mean that none of the ages is 30; negating each
    // comparison would accept a contact as soon as one age differed.
    return op == 4 ? Predicate::notPredicate(any) : any;
}

void KTCMPredicCondSelInt::encodeWithCoder(vp::KeyedArchiver &a) const
{
    KTCMPredicCond::encodeWithCoder(a);
    // Writing the normalised number makes a rule holding the text "30" and one holding 30 produce
    // the same value here, so isEqual() does not tell them apart.
    a.encodeObject(number(m_rhValue1), QStringLiteral("coderKey_rhValue1"));
    a.encodeObject(number(m_rhValue2), QStringLiteral("coderKey_rhValue2"));
}

void KTCMPredicCondSelInt::initWithCoder(vp::KeyedUnarchiver &u)
{
    KTCMPredicCond::initWithCoder(u);
    m_rhValue1 = number(u.decodeObject(QStringLiteral("coderKey_rhValue1")));
    m_rhValue2 = number(u.decodeObject(QStringLiteral("coderKey_rhValue2")));
}
