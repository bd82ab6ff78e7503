/*
 * Holds one rule and turns it into a query by handing its field code to a condition object that it
 * owns. The value type decides the condition's class, and the operator, values and switches are
 * forwarded to it, so they exist only while there is a condition. Copying, archiving and comparing
 * treat the condition as part of the rule, and each of them allows for its absence.
 */
#include "KTCMPredicateUnit.h"

#include "Platform/Foundation/KeyedArchiver.h"

// The condition is cloned so that the copy can be edited on its own; a rule without one gives a
// copy without one.
KTCMPredicateUnit::KTCMPredicateUnit(const KTCMPredicateUnit &o)
    : m_isUse(o.m_isUse), m_searchKey(o.m_searchKey), m_searchKeyType(o.m_searchKeyType),
      m_predicCond(o.m_predicCond ? o.m_predicCond->clone() : nullptr), m_compoundType(o.m_compoundType),
      m_extSearchKeyItemArray(o.m_extSearchKeyItemArray)
{
}

KTCMPredicateUnit &KTCMPredicateUnit::operator=(const KTCMPredicateUnit &o)
{
    // Assigning a rule to itself would only clone and replace its own condition, which would leave
    // pointers from getPredicCond dangling.
    if (this != &o) {
        m_isUse = o.m_isUse;
        m_searchKey = o.m_searchKey;
        m_searchKeyType = o.m_searchKeyType;
        m_predicCond = o.m_predicCond ? o.m_predicCond->clone() : nullptr;
        m_compoundType = o.m_compoundType;
        m_extSearchKeyItemArray = o.m_extSearchKeyItemArray;
    }
    return *this;
}

std::unique_ptr<KTCMPredicateUnit> KTCMPredicateUnit::clone() const
{
    // This copies the base part only. A derived unit has to override clone, or copying its rule
    // set turns it into a plain rule and loses its own makePredicate.
    return std::make_unique<KTCMPredicateUnit>(*this);
}

void KTCMPredicateUnit::setSearchKeyType(qint64 valueType)
{
    m_searchKeyType = valueType;
    // The old condition goes even when the same type is set again, taking its operator, values and
    // sub key with it. Pointers from getPredicCond are invalid afterwards.
    m_predicCond = KTCMPredicCond::conditionForValueType(valueType);
}

qint64 KTCMPredicateUnit::getSearchSubKey() const { return m_predicCond ? m_predicCond->getSearchSubKey() : 0; }
// Like the other forwarding setters, this drops the value silently when there is no condition;
// nothing is kept for a condition set later.
void KTCMPredicateUnit::setSearchSubKey(qint64 v) { if (m_predicCond) m_predicCond->setSearchSubKey(v); }
qint64 KTCMPredicateUnit::getOperatorType() const { return m_predicCond ? m_predicCond->getOperatorType() : 0; }
void KTCMPredicateUnit::setOperatorType(qint64 v) { if (m_predicCond) m_predicCond->setOperatorType(v); }
QVariant KTCMPredicateUnit::getValue1() const { return m_predicCond ? m_predicCond->getValue1() : QVariant(); }
void KTCMPredicateUnit::setValue1(const QVariant &v) { if (m_predicCond) m_predicCond->setValue1(v); }
QVariant KTCMPredicateUnit::getValue2() const { return m_predicCond ? m_predicCond->getValue2() : QVariant(); }
void KTCMPredicateUnit::setValue2(const QVariant &v) { if (m_predicCond) m_predicCond->setValue2(v); }
bool KTCMPredicateUnit::getCaseSensitive() const { return m_predicCond && m_predicCond->getCaseSensitive(); }
void KTCMPredicateUnit::setCaseSensitive(bool v) { if (m_predicCond) m_predicCond->setCaseSensitive(v); }
bool KTCMPredicateUnit::getCompanySensitive() const { return m_predicCond && m_predicCond->getCompanySensitive(); }
void KTCMPredicateUnit::setCompanySensitive(bool v) { if (m_predicCond) m_predicCond->setCompanySensitive(v); }
bool KTCMPredicateUnit::getIgnoreWhiteSpaces() const { return m_predicCond && m_predicCond->getIgnoreWhiteSpaces(); }
void KTCMPredicateUnit::setIgnoreWhiteSpaces(bool v) { if (m_predicCond) m_predicCond->setIgnoreWhiteSpaces(v); }

vp::Predicate KTCMPredicateUnit::makePredicate(const KTCMPredicateContext &context) const
{
    // KTCMPredicate::makePredicate leaves out a null query when it joins several rules, so such a
    // rule neither widens nor narrows the search.
    if (!m_isUse || !m_predicCond)
        return {};
    return m_predicCond->makePredicate(m_searchKey, context);
}

bool KTCMPredicateUnit::isNeedUpdatePredicate() const
{
    // m_isUse is not consulted, so an unused rule whose condition needs updating still makes its
    // rule set rebuild the query.
    return m_predicCond && m_predicCond->isNeedUpdatePredicate();
}

void KTCMPredicateUnit::encodeWithCoder(vp::KeyedArchiver &a) const
{
    a.encodeBool(m_isUse, QStringLiteral("coderKey_isUse"));
    a.encodeInt64(m_searchKey, QStringLiteral("coderKey_searchKey"));
    a.encodeInt64(m_searchKeyType, QStringLiteral("coderKey_searchKeyType"));
    // The condition and the item list are left out when there is nothing to write, and
    // initWithCoder accepts an archive without either key.
    if (m_predicCond)
        a.encodeObject(m_predicCond->archiveValue(), QStringLiteral("coderKey_predicCond"));
    a.encodeInt64(m_compoundType, QStringLiteral("coderKey_compoundType"));
    if (!m_extSearchKeyItemArray.isEmpty())
        a.encodeObject(QVariant(m_extSearchKeyItemArray), QStringLiteral("coderKey_extSearchKeyItemArray"));
}

void KTCMPredicateUnit::initWithCoder(vp::KeyedUnarchiver &u)
{
    // Meant for a newly made unit, as in KTCMPredicate::registerArchiving: a condition the unit
    // already has stays in place when the archive holds none.
    m_isUse = u.decodeBool(QStringLiteral("coderKey_isUse"));
    m_searchKey = u.decodeInt64(QStringLiteral("coderKey_searchKey"));
    m_searchKeyType = u.decodeInt64(QStringLiteral("coderKey_searchKeyType"));
    // The condition keeps its archived class; the value type does not pick it here.
    const QVariant cond = u.decodeObject(QStringLiteral("coderKey_predicCond"));
    // A value of any other type is passed over and the rule stays without a condition. The decoded
    // condition is cloned because the unit needs to be its only owner.
    if (cond.metaType() == QMetaType::fromType<KTCMPredicCondRef>())
        if (auto ref = cond.value<KTCMPredicCondRef>(); ref.condition)
            m_predicCond = ref.condition->clone();
    m_compoundType = u.decodeInt64(QStringLiteral("coderKey_compoundType"));
    m_extSearchKeyItemArray.clear();
    // Checked before the list is decoded: 1000 items pass, 1001 fail the archive. The unit is then
    // only partly filled, and the registered decoder discards it because the unarchiver reports
    // failure.
    if (u.countOfElementsForKey(QStringLiteral("coderKey_extSearchKeyItemArray")) > MaxExtSearchKeyItems) {
        u.failWithReason(QStringLiteral("a rule lists more search items than the program has"));
        return;
    }
    // Items that are not strings are skipped without failing the rule, unlike foreign elements in
    // a rule set's unit array.
    for (const QVariant &item : u.decodeObject(QStringLiteral("coderKey_extSearchKeyItemArray")).toList())
        if (item.metaType().id() == QMetaType::QString)
            m_extSearchKeyItemArray << item.toString();
}

bool KTCMPredicateUnit::isEqual(const KTCMPredicateUnit &o) const
{
    if (m_isUse != o.m_isUse || m_searchKey != o.m_searchKey || m_searchKeyType != o.m_searchKeyType ||
        m_compoundType != o.m_compoundType || m_extSearchKeyItemArray != o.m_extSearchKeyItemArray)
        return false;
    // Two rules without a condition are equal; a rule with one never equals a rule without.
    if (!m_predicCond || !o.m_predicCond)
        return !m_predicCond && !o.m_predicCond;
    return m_predicCond->isEqual(*o.m_predicCond);
}
