// Age rules (value type 2): equals (3), does not equal (4), greater than (7),
// less than (8) and between (9, both bounds included) on the contact's age or,
// for field code 24, on any of the twenty joint names' ages.
#pragma once

#include "KTCMPredicCond.h"

class KTCMPredicCondSelInt : public KTCMPredicCondClass<KTCMPredicCondSelInt> {
public:
    static constexpr const char *ClassName = "KTCMPredicCondSelInt";

    QVariant getValue1() const override { return m_rhValue1; }
    void setValue1(const QVariant &value) override { m_rhValue1 = value; }
    QVariant getValue2() const override { return m_rhValue2; }
    void setValue2(const QVariant &value) override { m_rhValue2 = value; }

    static QStringList searchKeyStrs(qint64 fieldCode);
    vp::Predicate makePredicate(qint64 fieldCode, const KTCMPredicateContext &context) const override;

    void encodeWithCoder(vp::KeyedArchiver &archiver) const override;
    void initWithCoder(vp::KeyedUnarchiver &unarchiver) override;

private:
    QVariant m_rhValue1;
    QVariant m_rhValue2;
};
