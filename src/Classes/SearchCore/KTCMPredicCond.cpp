// The condition base, the value-type table and the coders of every condition
// class.
#include "KTCMPredicCond.h"

#include "KTCMPredicCondSelChoice.h"
#include "KTCMPredicCondSelDate.h"
#include "KTCMPredicCondSelHisType.h"
#include "KTCMPredicCondSelInt.h"
#include "KTCMPredicCondSelReceiverInf.h"
#include "KTCMPredicCondSelString.h"

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "KTLog/KTLogLevel.h"

#include <mutex>

// A valid `now` pins the present, so each part of one query sees the same moment. With an invalid
// one, two calls may straddle midnight.
QDateTime KTCMPredicateContext::currentTime() const
{
    return now.isValid() ? now : vp::Clock::now();
}

// A positive baseYear wins outright. Otherwise the year is read after the zone change: 31 December
// 2023 15:30 UTC is already 00:30 on 1 January in Tokyo, so the answer is 2024.
int KTCMPredicateContext::currentYear() const
{
    return baseYear > 0 ? baseYear : currentTime().toTimeZone(timeZone).date().year();
}

std::unique_ptr<KTCMPredicCond> KTCMPredicCond::clone() const
{
    return std::make_unique<KTCMPredicCond>(*this);
}

// The box holds a clone, so later setter calls on this condition do not reach a value already
// handed out.
QVariant KTCMPredicCond::archiveValue() const
{
    return QVariant::fromValue(KTCMPredicCondBox<KTCMPredicCond>{std::shared_ptr<const KTCMPredicCond>(clone())});
}

vp::Predicate KTCMPredicCond::makePredicate(qint64, const KTCMPredicateContext &) const
{
    return {};
}

void KTCMPredicCond::encodeWithCoder(vp::KeyedArchiver &a) const
{
    a.encodeInt64(m_operatorType, QStringLiteral("coderKey_operatorType"));
}

void KTCMPredicCond::initWithCoder(vp::KeyedUnarchiver &u)
{
    m_operatorType = u.decodeInt64(QStringLiteral("coderKey_operatorType"));
}

// Compares the bytes of two archives, so a field that a subclass does not encode has no say in
// equality. If either archive fails the answer is false, even for a condition compared with
// itself.
bool KTCMPredicCond::isEqual(const KTCMPredicCond &other) const
{
    if (className() != other.className())
        return false;
    const auto a = vp::KeyedArchiver::archivedData(archiveValue());
    const auto b = vp::KeyedArchiver::archivedData(other.archiveValue());
    return a.ok() && b.ok() && a.value() == b.value();
}

// Callers return this result directly. Passing it through the negation of a "not" operator would
// turn "no contact" into "every contact".
vp::Predicate KTCMPredicCond::invalidOperator(const KTCMPredicCond &condition)
{
    KTLogError(QStringLiteral("Invalid operatorType. (%1, operator %2): the rule matches no contact")
                       .arg(condition.className())
                       .arg(condition.getOperatorType()));
    return vp::Predicate::falsePredicate();
}

namespace {

// One row of the class table: the archived name, a factory, and the box type with its encoder.
struct CondClass {
    const char *name;
    std::function<std::unique_ptr<KTCMPredicCond>()> make;
    int metaTypeId;
    std::function<bool(const QVariant &, vp::KeyedArchiver &)> encode;
};

// Builds the row of T. The box type differs per class although its member does not, and that gives
// each class a meta type id of its own.
template <typename T>
CondClass entry()
{
    return {T::ClassName, [] { return std::make_unique<T>(); }, QMetaType::fromType<KTCMPredicCondBox<T>>().id(),
            [](const QVariant &value, vp::KeyedArchiver &a) {
                const auto box = value.value<KTCMPredicCondBox<T>>();
                // An empty box reports failure here instead of dereferencing a null pointer.
                if (!box.condition)
                    return false;
                box.condition->encodeWithCoder(a);
                return true;
            }};
}

// Index i holds the class of value type i (0: the base, which no unit creates).
const std::vector<CondClass> &condClasses()
{
    // The position is the value type, so Date at index 3 serves value type 3. Inserting or
    // reordering entries would make existing value types create other classes; a new class belongs
    // at the end.
    static const std::vector<CondClass> classes{
        entry<KTCMPredicCond>(),           entry<KTCMPredicCondSelString>(),     entry<KTCMPredicCondSelInt>(),
        entry<KTCMPredicCondSelDate>(),    entry<KTCMPredicCondSelBool_0>(),     entry<KTCMPredicCondSelBool_1>(),
        entry<KTCMPredicCondSelGender>(),  entry<KTCMPredicCondSelBloodType>(),  entry<KTCMPredicCondSelHoloscope>(),
        entry<KTCMPredicCondSelEto>(),     entry<KTCMPredicCondSelHisType>(),    entry<KTCMPredicCondSelReceiver>(),
        entry<KTCMPredicCondSelReceiverInf>(), entry<KTCMPredicCondSelPrintStatus>()};
    return classes;
}

} // namespace

std::unique_ptr<KTCMPredicCond> KTCMPredicCond::conditionForValueType(qint64 valueType)
{
    // Checked before indexing, because the vector's operator[] does no range check. With 14
    // entries, 1 to 13 pass; 0, negatives and 14 upwards give null.
    if (valueType < 1 || valueType >= qint64(condClasses().size()))
        return nullptr;
    return condClasses()[valueType].make();
}

QStringList KTCMPredicCond::archiveClassNames()
{
    QStringList names;
    for (const CondClass &c : condClasses())
        names << QString::fromLatin1(c.name);
    return names;
}

void KTCMPredicCond::registerArchiving()
{
    // Concurrent first callers wait here until the whole table is registered.
    static std::once_flag once;
    std::call_once(once, [] {
        for (const CondClass &c : condClasses()) {
            vp::ArchiveClass e;
            e.className = QString::fromLatin1(c.name);
            // The hierarchy runs from the class itself to the root. The base name is added for
            // subclasses only, so the base's own entry does not list it twice.
            e.classes = QStringList{e.className};
            if (e.className != QLatin1String(KTCMPredicCond::ClassName))
                e.classes << QString::fromLatin1(KTCMPredicCond::ClassName);
            e.classes << QStringLiteral("NSObject");
            e.metaTypeId = c.metaTypeId;
            e.encode = c.encode;
            auto make = c.make;
            // Decoding runs in two steps: the factory makes an empty object of the right class,
            // then the virtual initWithCoder reads that class's keys. A failed read drops the
            // half-filled object and returns an invalid value.
            e.decode = [make](vp::KeyedUnarchiver &u) {
                std::shared_ptr<KTCMPredicCond> cond = make();
                cond->initWithCoder(u);
                if (u.failed())
                    return QVariant();
                // Every class comes back in the same KTCMPredicCondRef, unlike the per-class box
                // used for writing, so the receiver needs to know only one type.
                return QVariant::fromValue(KTCMPredicCondRef{cond});
            };
            vp::KeyedArchiver::registerClass(e);
        }
    });
}
