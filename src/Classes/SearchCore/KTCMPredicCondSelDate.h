// Date rules (value type 3) on the date of birth, a joint name's date of
// birth (field code 23), the creation (47) or last-update (48) date: on the
// day (3), not on the day (4), between two days (9), after (10), before (11),
// and periods ending today (12 today, 13 yesterday, 14 and 15 the last 7 and
// 14 days, 16 to 19 the last 1, 6, 12 and 18 months).
//
// Days are half-open ranges [00:00, next 00:00) in the rule's time zone (the
// book's), so a time late on the last day is never lost and the results do
// not depend on the computer's own zone.
#pragma once

#include "KTCMPredicCond.h"

#include <QDate>

class KTCMPredicCondSelDate : public KTCMPredicCondClass<KTCMPredicCondSelDate> {
public:
    static constexpr const char *ClassName = "KTCMPredicCondSelDate";

    // A date is kept as its calendar day at 00:00 in Japan; the empty text
    // (or anything that is no date) clears the value.
    QVariant getValue1() const override { return m_rhValue1; }
    void setValue1(const QVariant &value) override { m_rhValue1 = dayValue(value); }
    QVariant getValue2() const override { return m_rhValue2; }
    void setValue2(const QVariant &value) override { m_rhValue2 = dayValue(value); }

    static QStringList searchKeyStrs(qint64 fieldCode);
    vp::Predicate makePredicate(qint64 fieldCode, const KTCMPredicateContext &context) const override;
    bool isNeedUpdatePredicate() const override;

    // The first day and the day after the last one of the rule, or none
    // (operators 10, 11 and rules without the dates they need).
    struct Days {
        QDate first;
        QDate afterLast;
    };
    std::optional<Days> days(const KTCMPredicateContext &context) const;

    void encodeWithCoder(vp::KeyedArchiver &archiver) const override;
    void initWithCoder(vp::KeyedUnarchiver &unarchiver) override;

private:
    static QVariant dayValue(const QVariant &value);
    QVariant m_rhValue1;
    QVariant m_rhValue2;
};
