// The condition of one search rule: its operator and, by class, its values,
// sub key and matching switches, and the query it makes for a field code.
// One class per value type (1 to 13); every class is archived under its own
// class name with the "coderKey_*" keys, so the names are part of the stored
// rule sets of address books and user defaults.
#pragma once

#include "Platform/Store/Predicate.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QVariant>

#include <functional>
#include <memory>

namespace vp {
class KeyedArchiver;
class KeyedUnarchiver;
} // namespace vp

// What a rule's query needs from its surroundings: the searched book's current
// year (greeting rules count from it), the time zone its days are taken in, and
// the present time.
struct KTCMPredicateContext {
    int baseYear = 0;  // 0: the calendar year of `now` in `timeZone`
    QDateTime now;     // invalid: the clock's time
    QTimeZone timeZone = QTimeZone(QByteArrayLiteral("Asia/Tokyo"));

    QDateTime currentTime() const;
    int currentYear() const;
};

class KTCMPredicCond {
public:
    KTCMPredicCond() = default;
    virtual ~KTCMPredicCond() = default;

    static constexpr const char *ClassName = "KTCMPredicCond";
    // The archived class name ("KTCMPredicCondSelString", ...).
    virtual QString className() const { return QString::fromLatin1(ClassName); }
    virtual std::unique_ptr<KTCMPredicCond> clone() const;
    // The condition as a value the keyed archiver writes under its class name.
    virtual QVariant archiveValue() const;

    qint64 getOperatorType() const { return m_operatorType; }
    void setOperatorType(qint64 operatorType) { m_operatorType = operatorType; }

    // What a condition does not keep answers 0, false or none and ignores sets.
    virtual qint64 getSearchSubKey() const { return 0; }
    virtual void setSearchSubKey(qint64) {}
    virtual QVariant getValue1() const { return {}; }
    virtual void setValue1(const QVariant &) {}
    virtual QVariant getValue2() const { return {}; }
    virtual void setValue2(const QVariant &) {}
    virtual bool getCaseSensitive() const { return false; }
    virtual void setCaseSensitive(bool) {}
    virtual bool getCompanySensitive() const { return false; }
    virtual void setCompanySensitive(bool) {}
    virtual bool getIgnoreWhiteSpaces() const { return false; }
    virtual void setIgnoreWhiteSpaces(bool) {}

    // The rule's query for a field code; a null predicate when there is none.
    virtual vp::Predicate makePredicate(qint64 fieldCode, const KTCMPredicateContext &context) const;
    // True when the query depends on the day it is built (relative periods).
    virtual bool isNeedUpdatePredicate() const { return false; }

    // The archive: the base writes "coderKey_operatorType", subclasses add theirs.
    virtual void encodeWithCoder(vp::KeyedArchiver &archiver) const;
    virtual void initWithCoder(vp::KeyedUnarchiver &unarchiver);

    // Same class and same archived state.
    bool isEqual(const KTCMPredicCond &other) const;

    // A new condition of the class for a value type 1 to 13, or null.
    static std::unique_ptr<KTCMPredicCond> conditionForValueType(qint64 valueType);
    // The class names of every condition (for the allow-lists of unarchivers).
    static QStringList archiveClassNames();
    // Registers the coders of every condition class (once, idempotent).
    static void registerArchiving();

    // Logs a rule whose operator its condition does not know; the rule then
    // matches no contact.
    static vp::Predicate invalidOperator(const KTCMPredicCond &condition);

private:
    qint64 m_operatorType = 0;
};

// A decoded condition, as the unarchiver hands it to the unit.
struct KTCMPredicCondRef {
    std::shared_ptr<KTCMPredicCond> condition;
};
Q_DECLARE_METATYPE(KTCMPredicCondRef)

// A condition being archived; one type per class, so the archiver finds the
// coder of the class.
template <typename T>
struct KTCMPredicCondBox {
    std::shared_ptr<const KTCMPredicCond> condition;
};

// Gives a condition class its name, copy and archive value.
template <typename T>
class KTCMPredicCondClass : public KTCMPredicCond {
public:
    QString className() const override { return QString::fromLatin1(T::ClassName); }
    std::unique_ptr<KTCMPredicCond> clone() const override
    {
        return std::make_unique<T>(static_cast<const T &>(*this));
    }
    QVariant archiveValue() const override
    {
        return QVariant::fromValue(KTCMPredicCondBox<T>{std::shared_ptr<const KTCMPredicCond>(clone())});
    }
};
