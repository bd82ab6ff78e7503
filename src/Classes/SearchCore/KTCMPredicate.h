// A rule set of a smart or search group: numbered rows (field code, value
// type, sub key, operator, values, flags), joined row by row with and/or, and
// the query they combine into. The rule set is stored in a group as a keyed
// archive of class "KTCMPredicate"; rows are archived as dictionaries so that
// rule sets written with more row fields still read back.
#pragma once

#include "Platform/Store/Predicate.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

struct KTCMPredicateUnit {
    bool use = true;
    int searchKey = 0;     // field code
    int searchKeyType = 0; // value type
    int searchSubKey = 0;
    int operatorType = 0;
    QVariant value1;
    QVariant value2;
    bool caseSensitive = false;
    bool companySensitive = false;
    int compoundType = 1; // 1: and with the next row, 2: or
    QStringList extSearchKeyItems;

    bool getCaseSensitive() const { return caseSensitive; }
    bool getCompanySensitive() const { return companySensitive; }
    QVariantMap toMap() const;
    static KTCMPredicateUnit fromMap(const QVariantMap &map);
    bool operator==(const KTCMPredicateUnit &o) const;
};

// What a rule's query needs from its surroundings: the year the greeting
// fields count from (the book's current year) and the present time.
struct KTCMPredicateContext {
    int baseYear = 0; // 0: the calendar year of `now`
    QDateTime now;    // invalid: the clock's time
};

class KTCMPredicate {
public:
    static constexpr int CurrentSpecVersion = 2;
    static constexpr const char *ClassName = "KTCMPredicate";

    KTCMPredicate() = default;

    int ktPredicateSpecVersion() const { return m_specVersion; }
    void setKtPredicateSpecVersion(int version) { m_specVersion = version; }
    const vp::Predicate &predicate() const { return m_predicate; }
    void setPredicate(const vp::Predicate &predicate) { m_predicate = predicate; }

    const QList<KTCMPredicateUnit> &rows() const { return m_rows; }
    QList<KTCMPredicateUnit> &rows() { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    const KTCMPredicateUnit *getPredicateUnitAtIndex(int index) const;

    // Combines the rows in use into the query and keeps it as predicate().
    // No rows in use gives the always-true query.
    void makePredicate(const KTCMPredicateContext &context = {});
    // The query of one row; a row whose codes are unknown gives FALSEPREDICATE.
    static vp::Predicate predicateForUnit(const KTCMPredicateUnit &unit, const KTCMPredicateContext &context);

    bool operator==(const KTCMPredicate &o) const;

    // The keyed-archive coder of the class (registered once, idempotent).
    static void registerArchiving();
    QVariant toVariant() const { return QVariant::fromValue(*this); }
    // A rule set held by an archived value; none when the value is not one.
    static std::optional<KTCMPredicate> fromVariant(const QVariant &value);

private:
    int m_specVersion = CurrentSpecVersion;
    vp::Predicate m_predicate = vp::Predicate::truePredicate();
    QList<KTCMPredicateUnit> m_rows;
};

Q_DECLARE_METATYPE(KTCMPredicate)
