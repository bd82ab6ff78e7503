// One rule of a rule set: whether it is used, the field code it tests, the
// value type that picks its condition, its join with the next rule (1 AND,
// 2 OR) and the names of the items its dialog row offered. The operator,
// values, sub key and switches live in the condition; setting the value type
// replaces the condition, so callers set the value type first.
#pragma once

#include "KTCMPredicCond.h"

#include <QStringList>

#include <memory>

class KTCMPredicateUnit {
public:
    static constexpr const char *ClassName = "KTCMPredicateUnit";
    // The most item names a rule keeps for its row's item menu (the program
    // has a few dozen search items); an archive with more is refused.
    static constexpr qsizetype MaxExtSearchKeyItems = 1000;

    KTCMPredicateUnit() = default;
    KTCMPredicateUnit(const KTCMPredicateUnit &other);
    KTCMPredicateUnit &operator=(const KTCMPredicateUnit &other);
    virtual ~KTCMPredicateUnit() = default;
    virtual std::unique_ptr<KTCMPredicateUnit> clone() const;

    bool getIsUse() const { return m_isUse; }
    void setIsUse(bool use) { m_isUse = use; }
    qint64 getSearchKey() const { return m_searchKey; }
    void setSearchKey(qint64 fieldCode) { m_searchKey = fieldCode; }
    qint64 getSearchKeyType() const { return m_searchKeyType; }
    // Stores the value type and gives the unit a new condition of its class
    // (none for a type outside 1 to 13).
    void setSearchKeyType(qint64 valueType);
    qint64 getCompoundType() const { return m_compoundType; }
    void setCompoundType(qint64 join) { m_compoundType = join; }
    QStringList getExtSearchKeyItems() const { return m_extSearchKeyItemArray; }
    void setExtSearchKeyItems(const QStringList &items) { m_extSearchKeyItemArray = items; }
    const KTCMPredicCond *getPredicCond() const { return m_predicCond.get(); }
    KTCMPredicCond *getPredicCond() { return m_predicCond.get(); }
    void setPredicCond(std::unique_ptr<KTCMPredicCond> condition) { m_predicCond = std::move(condition); }

    // Forwarded to the condition (0, false or none without one).
    qint64 getSearchSubKey() const;
    void setSearchSubKey(qint64 subKey);
    qint64 getOperatorType() const;
    void setOperatorType(qint64 operatorType);
    QVariant getValue1() const;
    void setValue1(const QVariant &value);
    QVariant getValue2() const;
    void setValue2(const QVariant &value);
    bool getCaseSensitive() const;
    void setCaseSensitive(bool on);
    bool getCompanySensitive() const;
    void setCompanySensitive(bool on);
    bool getIgnoreWhiteSpaces() const;
    void setIgnoreWhiteSpaces(bool on);

    // The rule's query; none when the rule is not used or has no condition.
    // Units of other modules may supply their own query here.
    virtual vp::Predicate makePredicate(const KTCMPredicateContext &context) const;
    virtual bool isNeedUpdatePredicate() const;

    void encodeWithCoder(vp::KeyedArchiver &archiver) const;
    void initWithCoder(vp::KeyedUnarchiver &unarchiver);
    bool isEqual(const KTCMPredicateUnit &other) const;

private:
    bool m_isUse = false;
    qint64 m_searchKey = 0;
    qint64 m_searchKeyType = 0;
    std::unique_ptr<KTCMPredicCond> m_predicCond;
    qint64 m_compoundType = 0;
    QStringList m_extSearchKeyItemArray;
};

// A unit as an archived value.
struct KTCMPredicateUnitRef {
    std::shared_ptr<KTCMPredicateUnit> unit;
};
Q_DECLARE_METATYPE(KTCMPredicateUnitRef)
