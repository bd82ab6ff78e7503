// A search-rule set: an ordered list of rules (units), each testing one
// contact field with one operator, combined into one query that the set
// keeps cached. Rule sets are stored in smart and search groups and in the
// user defaults as keyed archives of class "KTCMPredicate" with
// "coderKey_*" keys; the archived query, if any, is never trusted: the query
// is always built from the units.
#pragma once

#include "KTCMPredicateUnit.h"

#include "Platform/Store/Predicate.h"

#include <QList>
#include <QMetaType>

#include <memory>
#include <optional>

class KTCMPredicate {
public:
    static constexpr int CurrentSpecVersion = 2;
    static constexpr const char *ClassName = "KTCMPredicate";
    // The most rules a rule set holds: the rows the rule dialog shows. An
    // archive with more is refused as damaged before its rules are made.
    static constexpr qsizetype MaxUnits = 10;

    KTCMPredicate() = default; // version 2, no units, no query yet
    KTCMPredicate(const KTCMPredicate &other);
    KTCMPredicate &operator=(const KTCMPredicate &other);
    KTCMPredicate(KTCMPredicate &&) noexcept = default;
    KTCMPredicate &operator=(KTCMPredicate &&) noexcept = default;
    virtual ~KTCMPredicate() = default;

    // The combined query, rebuilt first when there is none yet, the rule set
    // is of the older format (version 1 or less) or a rule depends on today.
    // A null predicate is "no query" (every contact is shown).
    vp::Predicate predicate(const KTCMPredicateContext &context = {}) const;
    // Replaces the cached query (holders of a ready-made query use a rule set
    // without units).
    void setPredicate(const vp::Predicate &predicate);
    bool hasCachedPredicate() const { return m_hasPredicate; }

    int ktPredicateSpecVersion() const { return m_specVersion; }
    void setKtPredicateSpecVersion(int version) { m_specVersion = version; }

    qsizetype getPredicateUnitCount() const { return m_units.size(); }
    KTCMPredicateUnit *getPredicateUnitAtIndex(qsizetype index);
    const KTCMPredicateUnit *getPredicateUnitAtIndex(qsizetype index) const;
    // Drops every unit and puts n new units in their place.
    bool setPredicateUnitCount(qsizetype count);
    // Puts a unit (of any derived kind) at an index below the count.
    bool replacePredicateUnitAtIndex(qsizetype index, std::unique_ptr<KTCMPredicateUnit> unit);
    void appendPredicateUnit(std::unique_ptr<KTCMPredicateUnit> unit);

    // Combines the units, keeps the result as the cached query and returns it:
    // one unit gives its own query; otherwise AND runs joined by OR, where a
    // unit's join (1 AND, 2 OR) is the operator to the next contributing unit.
    vp::Predicate makePredicate(const KTCMPredicateContext &context = {});

    // Same version and equal units (the cached query is not compared).
    bool isEqual(const KTCMPredicate &other) const;
    bool operator==(const KTCMPredicate &other) const { return isEqual(other); }

    // The coders of the rule set, its units and conditions (once, idempotent).
    static void registerArchiving();
    // Every class name of a rule-set archive, for unarchivers' allow-lists.
    static QStringList archiveClassNames();
    QVariant toVariant() const { return QVariant::fromValue(*this); }
    // A rule set held by an archived value; none when the value is not one.
    static std::optional<KTCMPredicate> fromVariant(const QVariant &value);
    // Decodes a keyed archive whose root is a rule set; none (with the
    // reason in *error) for anything else.
    static std::optional<KTCMPredicate> fromArchive(const QByteArray &data, QString *error = nullptr);
    QByteArray archivedData() const;

private:
    bool needsRebuild() const;

    int m_specVersion = CurrentSpecVersion;
    QList<std::shared_ptr<KTCMPredicateUnit>> m_units;
    mutable vp::Predicate m_predicate;
    mutable bool m_hasPredicate = false;
};

Q_DECLARE_METATYPE(KTCMPredicate)
