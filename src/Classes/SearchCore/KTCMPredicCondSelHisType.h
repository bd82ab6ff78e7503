// Greeting-history rules (value type 10): whether a greeting of one category
// was sent or received (or was a mourning notice, or nothing) in a year
// counted from the searched book's current year (field codes 49 next year,
// 50 this year, 51 to 54 one to four years back).
#pragma once

#include "KTCMPredicCond.h"

class KTCMPredicCondSelHisType : public KTCMPredicCondClass<KTCMPredicCondSelHisType> {
public:
    static constexpr const char *ClassName = "KTCMPredicCondSelHisType";

    qint64 getSearchSubKey() const override { return m_searchSubKey; }
    void setSearchSubKey(qint64 subKey) override { m_searchSubKey = subKey; }

    static int searchYear(qint64 fieldCode, const KTCMPredicateContext &context);
    // The greeting category of a sub key 1 to 6; none for another.
    static QString categoryFromSearchSubKey(qint64 subKey);
    vp::Predicate makePredicate(qint64 fieldCode, const KTCMPredicateContext &context) const override;

    void encodeWithCoder(vp::KeyedArchiver &archiver) const override;
    void initWithCoder(vp::KeyedUnarchiver &unarchiver) override;

private:
    qint64 m_searchSubKey = 0;
};
