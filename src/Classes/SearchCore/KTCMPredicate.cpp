// Combining rules into a query, when the cached query is rebuilt, and the
// archive form of rule sets.
#include "KTCMPredicate.h"

#include "KTCMPredicCondSelString.h"

#include "Platform/Foundation/KeyedArchiver.h"

#include <mutex>

using vp::Predicate;

namespace {

// A compound of one member is that member (the same meaning, a plainer query).
Predicate joined(const QList<Predicate> &members, bool all)
{
    if (members.size() == 1)
        return members.first();
    // An empty list also lands here and gives a compound of no members, which makePredicate relies
    // on when no rule contributes.
    return all ? Predicate::andPredicate(members) : Predicate::orPredicate(members);
}

} // namespace

KTCMPredicate::KTCMPredicate(const KTCMPredicate &o)
    : m_specVersion(o.m_specVersion), m_predicate(o.m_predicate), m_hasPredicate(o.m_hasPredicate)
{
    // Units are held by shared_ptr, so copying the list would leave two rule sets editing the same
    // rules. Each one is cloned through the virtual clone instead. The calls need no null check
    // because replacing, appending and decoding all refuse or skip null units.
    for (const auto &u : o.m_units)
        m_units << std::shared_ptr<KTCMPredicateUnit>(u->clone());
}

KTCMPredicate &KTCMPredicate::operator=(const KTCMPredicate &o)
{
    if (this != &o) {
        // The copy is complete before this object changes, so a clone that throws leaves the old
        // rules in place. The move then takes over version, units and cached query together.
        KTCMPredicate copy(o);
        *this = std::move(copy);
    }
    return *this;
}

KTCMPredicateUnit *KTCMPredicate::getPredicateUnitAtIndex(qsizetype index)
{
    // The set keeps ownership of the unit. Changes made through this pointer do not drop the
    // cached query, so makePredicate has to run afterwards, as KTCMPredicateParser::endEditing
    // does.
    return index >= 0 && index < m_units.size() ? m_units[index].get() : nullptr;
}

const KTCMPredicateUnit *KTCMPredicate::getPredicateUnitAtIndex(qsizetype index) const
{
    return index >= 0 && index < m_units.size() ? m_units[index].get() : nullptr;
}

bool KTCMPredicate::setPredicateUnitCount(qsizetype count)
{
    // Existing rules are lost even when the count grows: going from 3 to 4 gives four blank units.
    // A blank unit is unused and has no condition, so it adds nothing to the query until both are
    // set. A count of zero or less leaves the set empty.
    m_units.clear();
    for (qsizetype i = 0; i < count; ++i)
        m_units << std::make_shared<KTCMPredicateUnit>();
    return true;
}

bool KTCMPredicate::replacePredicateUnitAtIndex(qsizetype index, std::unique_ptr<KTCMPredicateUnit> unit)
{
    // Refusing null here keeps the rule that every stored unit can be dereferenced without a
    // check.
    if (!unit || index < 0 || index >= m_units.size())
        return false;
    m_units[index] = std::move(unit);
    return true;
}

void KTCMPredicate::appendPredicateUnit(std::unique_ptr<KTCMPredicateUnit> unit)
{
    if (unit)
        m_units << std::shared_ptr<KTCMPredicateUnit>(std::move(unit));
}

void KTCMPredicate::setPredicate(const Predicate &predicate)
{
    m_predicate = predicate;
    // The given query is returned only while needsRebuild is false. With version 1 or less, or
    // with a rule that asks for an update, the next predicate call replaces it with one built from
    // the units.
    m_hasPredicate = true;
}

bool KTCMPredicate::needsRebuild() const
{
    // makePredicate does not raise the version, so a set of the older format is rebuilt at each
    // predicate call, not just the first.
    if (!m_hasPredicate || m_specVersion <= 1)
        return true;
    for (const auto &u : m_units)
        if (u->isNeedUpdatePredicate())
            return true;
    return false;
}

Predicate KTCMPredicate::predicate(const KTCMPredicateContext &context) const
{
    // makePredicate writes only the two mutable cache members, so a const rule set keeps its rules
    // unchanged. The context counts only when a rebuild happens; otherwise the query built with an
    // earlier context is returned.
    if (needsRebuild())
        const_cast<KTCMPredicate *>(this)->makePredicate(context);
    return m_predicate;
}

Predicate KTCMPredicate::makePredicate(const KTCMPredicateContext &context)
{
    Predicate result;
    // A single unit's query is taken as it is, whatever its join. If that unit is unused the
    // result is null, meaning no query, whereas several unused units end in the OR of no members.
    if (m_units.size() == 1) {
        result = m_units.first()->makePredicate(context);
    } else {
        QList<Predicate> andRun, orList;
        qint64 previous = 0;
        // Rules A (join 1), B (join 2), C (join 2) run like this: A opens andRun, B sees previous
        // 1 and closes the run as (A AND B), C sees previous 2 and goes in alone. The result is (A
        // AND B) OR C.
        for (const auto &u : m_units) {
            // Skipped units leave previous untouched, so the join of the last contributing unit
            // reaches over them: A (join 1), an unused B (join 2), C (join 2) gives A AND C.
            if (!u->getIsUse())
                continue;
            const Predicate p = u->makePredicate(context);
            if (p.isNull())
                continue;
            const qint64 join = u->getCompoundType();
            if (join == 1) {
                andRun << p;
            } else if (join == 2) {
                // Zero means that no unit has contributed yet, so this one starts an alternative
                // of its own, just as after an OR.
                if (previous == 0 || previous == 2) {
                    orList << p;
                } else if (previous == 1) {
                    andRun << p;
                    orList << joined(andRun, true);
                    andRun.clear();
                }
            }
            previous = join;
        }
        // A run is still open when the last contributing unit has join 1: A (join 2), B (join 1),
        // C (join 1) gives A OR (B AND C).
        if (!andRun.isEmpty())
            orList << joined(andRun, true);
        // No contributing unit: the OR of no members, which selects nothing.
        result = joined(orList, false);
    }
    m_predicate = result;
    m_hasPredicate = true;
    return result;
}

bool KTCMPredicate::isEqual(const KTCMPredicate &o) const
{
    if (m_specVersion != o.m_specVersion || m_units.size() != o.m_units.size())
        return false;
    // Units are compared by position, so the same rules in another order are not equal.
    for (qsizetype i = 0; i < m_units.size(); ++i)
        if (!m_units[i]->isEqual(*o.m_units[i]))
            return false;
    return true;
}

QStringList KTCMPredicate::archiveClassNames()
{
    return QStringList{QString::fromLatin1(ClassName), QString::fromLatin1(KTCMPredicateUnit::ClassName)}
           << KTCMPredicCond::archiveClassNames();
}

void KTCMPredicate::registerArchiving()
{
    static std::once_flag once;
    std::call_once(once, [] {
        KTCMPredicCond::registerArchiving();
        KTCMPredicCondSelString::registerTextOperations();

        vp::ArchiveClass unit;
        unit.className = QString::fromLatin1(KTCMPredicateUnit::ClassName);
        unit.metaTypeId = QMetaType::fromType<KTCMPredicateUnitRef>().id();
        unit.encode = [](const QVariant &value, vp::KeyedArchiver &a) {
            const auto ref = value.value<KTCMPredicateUnitRef>();
            if (!ref.unit)
                return false;
            ref.unit->encodeWithCoder(a);
            return true;
        };
        unit.decode = [](vp::KeyedUnarchiver &u) {
            // Decoding always makes the plain unit class, whatever kind of unit was encoded.
            auto decoded = std::make_shared<KTCMPredicateUnit>();
            decoded->initWithCoder(u);
            return u.failed() ? QVariant() : QVariant::fromValue(KTCMPredicateUnitRef{decoded});
        };
        vp::KeyedArchiver::registerClass(unit);

        vp::ArchiveClass set;
        set.className = QString::fromLatin1(ClassName);
        set.metaTypeId = QMetaType::fromType<KTCMPredicate>().id();
        set.encode = [](const QVariant &value, vp::KeyedArchiver &a) {
            const KTCMPredicate p = value.value<KTCMPredicate>();
            a.encodeObject(qint64(p.m_specVersion), QStringLiteral("coderKey_ktPredicateSpecVersion"));
            QVariantList units;
            for (const auto &u : p.m_units)
                units << QVariant::fromValue(KTCMPredicateUnitRef{u});
            a.encodeObject(units, QStringLiteral("coderKey_predicateUnitArray"));
            // The query is never written: a reader builds it from the units.
            return true;
        };
        set.decode = [](vp::KeyedUnarchiver &u) {
            KTCMPredicate p;
            const QVariant version = u.decodeObject(QStringLiteral("coderKey_ktPredicateSpecVersion"));
            // A missing version becomes 0, which makes needsRebuild true for this set from then
            // on.
            p.m_specVersion = version.isValid() ? int(version.toLongLong()) : 0;
            // The count is checked before decodeObject makes the rules: ten pass, eleven fail the
            // whole archive.
            if (u.countOfElementsForKey(QStringLiteral("coderKey_predicateUnitArray")) > MaxUnits) {
                u.failWithReason(QStringLiteral("a rule set holds more rules than the rule dialog shows"));
                return QVariant();
            }
            const QVariant units = u.decodeObject(QStringLiteral("coderKey_predicateUnitArray"));
            for (const QVariant &v : units.toList()) {
                // One foreign element fails the whole set. Dropping it would change how its
                // neighbours are joined, and so which contacts are found.
                if (v.metaType() != QMetaType::fromType<KTCMPredicateUnitRef>()) {
                    u.failWithReason(QStringLiteral("a rule set holds something other than a rule"));
                    return QVariant();
                }
                if (auto ref = v.value<KTCMPredicateUnitRef>(); ref.unit)
                    p.m_units << ref.unit;
            }
            // "coderKey_predicate" (a query stored with the rules) is not read:
            // a stored file cannot carry its own expression.
            return u.failed() ? QVariant() : QVariant::fromValue(p);
        };
        vp::KeyedArchiver::registerClass(set);
    });
}

std::optional<KTCMPredicate> KTCMPredicate::fromVariant(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<KTCMPredicate>())
        return value.value<KTCMPredicate>();
    return std::nullopt;
}

std::optional<KTCMPredicate> KTCMPredicate::fromArchive(const QByteArray &data, QString *error)
{
    // Static initialisers of other source files may run before the one at the end of this file, so
    // registration is requested here too; after the first time it costs almost nothing.
    registerArchiving();
    vp::KeyedUnarchiver::Options options;
    options.allowedClasses = vp::KeyedUnarchiver::propertyListClasses() << archiveClassNames();
    const auto value = vp::KeyedUnarchiver::unarchivedObject(data, options);
    if (!value.ok()) {
        if (error)
            *error = value.error().localizedDescription();
        return std::nullopt;
    }
    auto ruleSet = fromVariant(value.value());
    // Reached when the archive decodes well but its root is some other permitted value. On success
    // *error is left as it was.
    if (!ruleSet && error)
        *error = QStringLiteral("the archive holds no rule set");
    return ruleSet;
}

QByteArray KTCMPredicate::archivedData() const
{
    registerArchiving();
    const auto data = vp::KeyedArchiver::archivedData(toVariant());
    // A failed encoding shows only as an empty byte array, so callers have to test for that before
    // storing it.
    return data.ok() ? data.value() : QByteArray();
}

namespace {
// Registers the coders while the program loads, so that archives decoded elsewhere can already
// hold rule sets.
const bool predicateArchiving = [] {
    KTCMPredicate::registerArchiving();
    return true;
}();
} // namespace
