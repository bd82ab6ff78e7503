/*
 * Builds date queries in two stages: days() reduces an operator to a half-open range of calendar
 * days, and makePredicate() turns that range into instants and applies it to every key of the
 * field. Stored rule dates are read as days in Japan, while today and the range limits use the
 * context's zone. Operators 10 and 11 have one open end and bypass days(). Setters normalise their
 * input through dayValue(), whereas decoding takes archived date-times as they are.
 */
#include "KTCMPredicCondSelDate.h"

#include "Platform/Foundation/KeyedArchiver.h"

namespace {

using vp::Predicate;
using Op = Predicate::Operator;

const QTimeZone &japan()
{
    static const QTimeZone zone(QByteArrayLiteral("Asia/Tokyo"));
    return zone;
}

// The zone decides the day: 5 March 00:00 in Tokyo is 4 March 15:00 UTC, so reading it in UTC
// would give the day before. An invalid value gives a null date, which callers test with
// isValid().
QDate dayOf(const QVariant &value, const QTimeZone &zone)
{
    const QDateTime t = value.toDateTime();
    return t.isValid() ? t.toTimeZone(zone).date() : QDate();
}

QDateTime startOf(const QDate &day, const QTimeZone &zone)
{
    return QDateTime(day, QTime(0, 0), zone);
}

// The same day n months earlier; a day past the end of that month rolls over
// into the next one (31 March minus one month is 2 March in a leap year).
QDate monthsEarlier(const QDate &day, int months)
{
    // Counting from the 1st avoids addMonths clamping to the end of a short month. 31 May minus
    // six months is 1 November plus 30 days, which is 1 December.
    const QDate first = QDate(day.year(), day.month(), 1).addMonths(-months);
    return first.addDays(day.day() - 1);
}

} // namespace

// Takes the calendar day as the caller's value shows it, without converting zones: 5 March 23:00
// UTC stays 5 March, though it is already the 6th in Tokyo. Text is not parsed and clears the
// value.
QVariant KTCMPredicCondSelDate::dayValue(const QVariant &value)
{
    QDate day;
    if (value.metaType().id() == QMetaType::QDate)
        day = value.toDate();
    else if (value.metaType().id() == QMetaType::QDateTime)
        day = value.toDateTime().date();
    return day.isValid() ? QVariant(startOf(day, japan())) : QVariant();
}

// Field code 23 yields twenty keys, and a rule holds if any of them satisfies it. Unlisted codes
// mean the contact's own date of birth.
QStringList KTCMPredicCondSelDate::searchKeyStrs(qint64 fieldCode)
{
    switch (fieldCode) {
    case 23: {
        QStringList keys;
        for (int i = 1; i <= 20; ++i)
            keys << QStringLiteral("jointNameItems.dateOfBirth%1").arg(i);
        return keys;
    }
    case 47: return {QStringLiteral("dateOfCreation")};
    case 48: return {QStringLiteral("lastUpdate")};
    default: return {QStringLiteral("dateOfBirth")};
    }
}

// These are exactly the operators for which days() starts from today, so a stored query goes stale
// when the day changes.
bool KTCMPredicCondSelDate::isNeedUpdatePredicate() const
{
    return getOperatorType() >= 12 && getOperatorType() <= 19;
}

std::optional<KTCMPredicCondSelDate::Days> KTCMPredicCondSelDate::days(const KTCMPredicateContext &c) const
{
    const QDate today = c.currentTime().toTimeZone(c.timeZone).date();
    const QDate v1 = dayOf(m_rhValue1, japan()), v2 = dayOf(m_rhValue2, japan());
    switch (getOperatorType()) {
    // Both operators share the range of the day; makePredicate() adds the negation for 4.
    case 3:
    case 4:
        if (!v1.isValid())
            return std::nullopt;
        return Days{v1, v1.addDays(1)};
    case 9:
        if (!v1.isValid() || !v2.isValid())
            return std::nullopt;
        // The two days may be entered in either order: 10 May and 3 May give [3 May, 11 May), with
        // both days included.
        return Days{qMin(v1, v2), qMax(v1, v2).addDays(1)};
    case 12: return Days{today, today.addDays(1)};
    case 13: return Days{today.addDays(-1), today};
    // On 10 June this gives [3 June, 11 June): today and the seven days before it.
    case 14: return Days{today.addDays(-7), today.addDays(1)};
    case 15: return Days{today.addDays(-14), today.addDays(1)};
    case 16: return Days{monthsEarlier(today, 1), today.addDays(1)};
    case 17: return Days{monthsEarlier(today, 6), today.addDays(1)};
    case 18: return Days{monthsEarlier(today, 12), today.addDays(1)};
    case 19: return Days{monthsEarlier(today, 18), today.addDays(1)};
    default: return std::nullopt;
    }
}

Predicate KTCMPredicCondSelDate::makePredicate(qint64 fieldCode, const KTCMPredicateContext &c) const
{
    const qint64 op = getOperatorType();
    const QStringList keys = searchKeyStrs(fieldCode);
    QList<Predicate> rules;
    if (const auto range = days(c)) {
        // The day of a stored value is its day in Japan; the range is taken in
        // the rule's zone from that calendar day.
        const QDateTime from = startOf(range->first, c.timeZone), to = startOf(range->afterLast, c.timeZone);
        // Both limits stay on the same key inside the AND, so one joint name's date cannot meet
        // the lower limit while another's meets the upper.
        for (const QString &key : keys)
            rules << Predicate::andPredicate({Predicate::comparison(key, Op::GreaterThanOrEqualTo, from),
                                              Predicate::comparison(key, Op::LessThan, to)});
    } else if (op == 10 || op == 11) {
        // Returns at once, since there is no day to compare with.
        if (!m_rhValue1.isValid())
            return Predicate::falsePredicate();
        const QDateTime at = startOf(dayOf(m_rhValue1, japan()), c.timeZone);
        for (const QString &key : keys)
            rules << Predicate::comparison(key, op == 10 ? Op::GreaterThan : Op::LessThan, at);
    } else if (op == 3 || op == 4 || op == 9) {
        // Without the days it needs the rule selects nothing (and its negation everything).
    } else {
        // Operators outside the known ones compare for equality with the first date, or with null
        // when it is unset.
        for (const QString &key : keys)
            rules << Predicate::comparison(key, Op::EqualTo, m_rhValue1);
    }
    const Predicate any = Predicate::orPredicate(rules);
    // The negation surrounds the whole OR, so with joint names "not on the day" means that none of
    // the twenty dates falls on it.
    return op == 4 ? Predicate::notPredicate(any) : any;
}

void KTCMPredicCondSelDate::encodeWithCoder(vp::KeyedArchiver &a) const
{
    KTCMPredicCond::encodeWithCoder(a);
    // An unset date leaves its key out; decoding then finds no date-time and clears the field
    // again.
    if (m_rhValue1.isValid())
        a.encodeObject(m_rhValue1, QStringLiteral("coderKey_rhValue1"));
    if (m_rhValue2.isValid())
        a.encodeObject(m_rhValue2, QStringLiteral("coderKey_rhValue2"));
}

void KTCMPredicCondSelDate::initWithCoder(vp::KeyedUnarchiver &u)
{
    KTCMPredicCond::initWithCoder(u);
    const QVariant v1 = u.decodeObject(QStringLiteral("coderKey_rhValue1"));
    const QVariant v2 = u.decodeObject(QStringLiteral("coderKey_rhValue2"));
    // The type check keeps foreign objects in an archive from becoming a rule date.
    m_rhValue1 = v1.metaType().id() == QMetaType::QDateTime ? v1 : QVariant();
    m_rhValue2 = v2.metaType().id() == QMetaType::QDateTime ? v2 : QVariant();
}
