// Key-value access on dynamic values, text operations and collection operators.
#include "Platform/Store/KeyValueCoding.h"

#include "Platform/Store/ManagedObject.h"

#include <QDateTime>
#include <QHash>
#include <QReadWriteLock>
#include <QSet>

#include <atomic>
#include <cmath>

namespace vp {

KeyValueCoding::~KeyValueCoding() = default;

// An object that does not override this takes no values; false tells the caller that nothing was
// stored.
bool KeyValueCoding::setValueForKey(const QVariant &, const QString &)
{
    return false;
}

QVariant KeyValueCoding::valueForKeyPath(const QString &keyPath) const
{
    // The variant types used here hold non-const pointers, so constness is cast away to wrap this
    // object as the start of the path.
    return vp::valueForKeyPath(objectValue(const_cast<KeyValueCoding *>(this)), keyPath);
}

// Wraps a pointer without owning it. Managed objects go in under their own pointer type and the
// rest under the base type, the two types keyValueObject looks for; null becomes an invalid
// variant, the nil of this code.
QVariant objectValue(KeyValueCoding *object)
{
    if (!object)
        return QVariant();
    if (auto *mo = dynamic_cast<ManagedObject *>(object))
        return QVariant::fromValue(mo);
    return QVariant::fromValue(object);
}

// Compares exact types, so a pointer stored as some other subclass is not recognised and gives
// null. Wrap objects with objectValue to have them found here.
KeyValueCoding *keyValueObject(const QVariant &value)
{
    const QMetaType t = value.metaType();
    if (t == QMetaType::fromType<ManagedObject *>())
        return value.value<ManagedObject *>();
    if (t == QMetaType::fromType<KeyValueCoding *>())
        return value.value<KeyValueCoding *>();
    return nullptr;
}

namespace {

// One lock guards the operation, function and unit tables, so a registration changes them in one
// step. Like the tables it is built on first use, which lets static initialisers elsewhere
// register names.
QReadWriteLock &opsLock()
{
    static QReadWriteLock l;
    return l;
}

QHash<QString, TextOperation> &ops()
{
    static QHash<QString, TextOperation> h;
    return h;
}

bool isListType(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QVariantList || id == QMetaType::QStringList;
}

bool isMapType(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QVariantMap || id == QMetaType::QVariantHash;
}

QVariant collectionOperator(const QString &op, const QVariantList &items, const QStringList &rest, int restFrom)
{
    const QStringList tail = rest.mid(restFrom);
    // With no tail the items themselves are the values. Items without a value stay in as invalid
    // variants, so each operator that uses this list skips them itself.
    auto valuesOf = [&](bool flattenLists) {
        QVariantList out;
        for (const QVariant &item : items) {
            QVariant v = tail.isEmpty() ? item : valueForKeyPath(item, tail);
            if (flattenLists && isCollection(v))
                out.append(toList(v));
            else
                out.append(v);
        }
        return out;
    };
    // Counts the items as they stand: the tail is not read, and nil items count.
    if (op == QLatin1String("@count"))
        return QVariant(qint64(items.size()));
    // Two sums run side by side so that whole numbers keep 64-bit precision, and one floating
    // value switches the result to the double. Values 1, nil and 2 give the integer 3 for @sum and
    // 1.5 for @avg, as nil is not in n. With no values @sum is 0 and @avg invalid.
    if (op == QLatin1String("@sum") || op == QLatin1String("@avg")) {
        double sum = 0;
        bool allInt = true;
        qint64 isum = 0;
        int n = 0;
        for (const QVariant &v : valuesOf(false)) {
            if (!v.isValid())
                continue;
            const int id = v.metaType().id();
            if (id == QMetaType::Double || id == QMetaType::Float)
                allInt = false;
            sum += v.toDouble();
            isum += v.toLongLong();
            ++n;
        }
        if (op == QLatin1String("@avg"))
            return n ? QVariant(sum / n) : QVariant();
        return allInt ? QVariant(isum) : QVariant(sum);
    }
    if (op == QLatin1String("@min") || op == QLatin1String("@max")) {
        QVariant best;
        const bool wantMax = op == QLatin1String("@max");
        for (const QVariant &v : valuesOf(false)) {
            // Nil ranks below everything in compareValues and would win every @min, so it is left
            // out. The comparison is strict, so the first of equal values is kept.
            if (!v.isValid())
                continue;
            if (!best.isValid() || (wantMax ? compareValues(v, best) > 0 : compareValues(v, best) < 0))
                best = v;
        }
        return best;
    }
    const bool distinct = op.startsWith(QLatin1String("@distinct"));
    const bool arrays = op.endsWith(QLatin1String("OfArrays")) || op.endsWith(QLatin1String("OfSets"));
    if (op == QLatin1String("@unionOfObjects") || op == QLatin1String("@distinctUnionOfObjects")
        || op == QLatin1String("@unionOfArrays") || op == QLatin1String("@distinctUnionOfArrays")
        || op == QLatin1String("@distinctUnionOfSets")) {
        QVariantList out;
        // The array and set forms join the lists found in the items, one level deep: [1, 2] and
        // [2, 3] give 1, 2, 2, 3, and the distinct form then leaves 1, 2, 3. A value that is no
        // list adds nothing, since toList returns an empty one.
        const QVariantList values = arrays ? [&] {
            QVariantList flat;
            for (const QVariant &item : items) {
                const QVariant v = tail.isEmpty() ? item : valueForKeyPath(item, tail);
                for (const QVariant &e : toList(v))
                    flat.append(e);
            }
            return flat;
        }()
                                           : valuesOf(false);
        for (const QVariant &v : values) {
            if (!v.isValid())
                continue; // nil members are left out, as the platform does
            // The first of equal values stays, in its place. valuesEqual decides, so int 1 and
            // double 1.0 are one value; each value is checked against those kept, which gets slow
            // for long lists of different values.
            if (distinct) {
                bool seen = false;
                for (const QVariant &o : out)
                    if (valuesEqual(o, v)) {
                        seen = true;
                        break;
                    }
                if (seen)
                    continue;
            }
            out.append(v);
        }
        return out;
    }
    return QVariant();
}

} // namespace

namespace {

// Rises with each registration that takes effect, so a caller holding on to a looked-up operation
// can tell that the tables have changed since.
std::atomic<quint64> &opsGeneration()
{
    static std::atomic<quint64> generation{0};
    return generation;
}

} // namespace

namespace {

QHash<QString, TextFunction> &functions()
{
    static QHash<QString, TextFunction> h;
    return h;
}

QHash<QString, TextFunctionUnits> &functionUnits()
{
    static QHash<QString, TextFunctionUnits> h;
    return h;
}

} // namespace

void registerTextOperation(const QString &name, TextOperation operation)
{
    QWriteLocker lock(&opsLock());
    ops().insert(name, std::move(operation));
    // The new operation replaces a function of the same name too; with these entries left in,
    // textFunction would go on returning the old one.
    functions().remove(name);
    functionUnits().remove(name);
    opsGeneration().fetch_add(1, std::memory_order_acq_rel);
}

void registerTextFunction(const QString &name, TextFunction function)
{
    registerTextFunction(name, function, nullptr);
}

void registerTextFunction(const QString &name, TextFunction function, TextFunctionUnits units)
{
    // A null function changes nothing, not even the generation; an earlier registration under the
    // name stays.
    if (!function)
        return;
    QWriteLocker lock(&opsLock());
    // The function also serves as an ordinary operation. Null text never reaches it and a null
    // result becomes an invalid variant, while empty text that is not null is passed on.
    ops().insert(name, [function](const QString &text) {
        if (text.isNull())
            return QVariant();
        const QString r = function(text);
        return r.isNull() ? QVariant() : QVariant(r);
    });
    functions().insert(name, function);
    // Units left from an earlier registration would belong to another function, so they are
    // removed when none come with this one.
    if (units)
        functionUnits().insert(name, units);
    else
        functionUnits().remove(name);
    opsGeneration().fetch_add(1, std::memory_order_acq_rel);
}

TextFunction textFunction(const QString &name)
{
    QReadLocker lock(&opsLock());
    return functions().value(name, nullptr);
}

TextFunctionUnits textFunctionUnits(const QString &name)
{
    QReadLocker lock(&opsLock());
    return functionUnits().value(name, nullptr);
}

quint64 textOperationGeneration()
{
    return opsGeneration().load(std::memory_order_acquire);
}

// Returns a copy, so the operation runs after the lock is released and may itself use these
// tables. An unknown name gives an empty operation, which valueForKey tests for.
TextOperation textOperation(const QString &name)
{
    QReadLocker lock(&opsLock());
    return ops().value(name);
}

bool isCollection(const QVariant &value)
{
    return isListType(value);
}

// Anything but the two list types gives an empty list, so callers can loop over the result without
// a test.
QVariantList toList(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QVariantList)
        return value.toList();
    if (value.metaType().id() == QMetaType::QStringList) {
        QVariantList out;
        for (const QString &s : value.toStringList())
            out.append(s);
        return out;
    }
    return {};
}

// Bool and the character types count as numbers, so true equals 1 in comparisons.
bool isNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

QVariant valueForKey(const QVariant &object, const QString &key)
{
    if (!object.isValid())
        return QVariant();
    // Answered before the object is asked, so no object can give these two keys another meaning.
    if (key == QLatin1String("self") || key == QLatin1String("SELF"))
        return object;
    if (KeyValueCoding *o = keyValueObject(object))
        return o->valueForKey(key);
    if (isListType(object)) {
        if (key.startsWith(QLatin1Char('@')))
            return collectionOperator(key, toList(object), {}, 0);
        // A key asked of a list is asked of each item, nested lists included. Invalid answers are
        // kept, so the result lines up with the items: the texts "ab" and "c" give 2 and 1 for
        // "length".
        QVariantList out;
        for (const QVariant &item : toList(object))
            out.append(valueForKey(item, key));
        return out;
    }
    if (isMapType(object)) {
        if (object.metaType().id() == QMetaType::QVariantMap)
            return object.toMap().value(key);
        return object.toHash().value(key);
    }
    if (object.metaType().id() == QMetaType::QString) {
        // Tested before the registered operations, so one registered as "length" is not reached
        // from here.
        if (key == QLatin1String("length"))
            return QVariant(qint64(object.toString().size()));
        if (TextOperation op = textOperation(key))
            return op(object.toString());
        return QVariant();
    }
    if (key == QLatin1String("stringValue") && isNumber(object))
        return object.toString();
    return QVariant();
}

QVariant valueForKeyPath(const QVariant &object, const QStringList &components)
{
    QVariant current = object;
    for (int i = 0; i < components.size(); ++i) {
        const QString &key = components[i];
        // Nil ends the walk before an operator is looked at, so @count on a missing list is
        // invalid and not 0.
        if (!current.isValid())
            return QVariant();
        if (key.startsWith(QLatin1Char('@'))) {
            // A collection operator takes the rest of the path as its argument.
            return collectionOperator(key, toList(current), components, i + 1);
        }
        current = valueForKey(current, key);
    }
    return current;
}

QVariant valueForKeyPath(const QVariant &object, const QString &keyPath)
{
    // An empty path means the object itself, and a single key is looked up without splitting the
    // text.
    if (keyPath.isEmpty())
        return object;
    if (!keyPath.contains(QLatin1Char('.')))
        return valueForKey(object, keyPath);
    return valueForKeyPath(object, keyPath.split(QLatin1Char('.')));
}

namespace {

// Values of different kinds sort by these ranks: nil, numbers, text, dates, bytes, then the rest.
// compareValues and valuesEqual test the numbers directly, so a changed rank must be changed there
// as well.
int typeRank(const QVariant &v)
{
    if (!v.isValid())
        return 0;
    if (isNumber(v))
        return 1;
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return 2;
    case QMetaType::QDateTime:
        return 3;
    case QMetaType::QByteArray:
        return 4;
    default:
        return 5;
    }
}

bool isIntegral(const QVariant &v)
{
    const int id = v.metaType().id();
    return isNumber(v) && id != QMetaType::Double && id != QMetaType::Float;
}

// The usual numbers of stores and constants (int, qlonglong) read straight,
// without the conversions every other number goes through.
bool plainInteger(const QVariant &v, qint64 &out)
{
    // Each cast reads the variant's storage directly, so it must match the type id of its case
    // exactly.
    switch (v.metaType().id()) {
    case QMetaType::Int:
        out = *static_cast<const int *>(v.constData());
        return true;
    case QMetaType::LongLong:
        out = *static_cast<const qlonglong *>(v.constData());
        return true;
    default:
        return false;
    }
}

} // namespace

int compareValues(const QVariant &a, const QVariant &b)
{
    if (qint64 x, y; plainInteger(a, x) && plainInteger(b, y))
        return x < y ? -1 : (x > y ? 1 : 0);
    const int ra = typeRank(a), rb = typeRank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    switch (ra) {
    case 0:
        return 0;
    case 1: {
        if (isIntegral(a) && isIntegral(b)) {
            if (a.metaType().id() == QMetaType::ULongLong || b.metaType().id() == QMetaType::ULongLong) {
                const quint64 x = a.toULongLong(), y = b.toULongLong();
                return x < y ? -1 : (x > y ? 1 : 0);
            }
            // Compared as integers because doubles cannot tell all whole numbers above 2^53 apart.
            const qint64 x = a.toLongLong(), y = b.toLongLong();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const double x = a.toDouble(), y = b.toDouble();
        // NaN is neither below nor above any number and would come out equal to all of them, which
        // breaks sorting. Here it equals itself and comes before every other number.
        if (std::isnan(x) || std::isnan(y))
            return std::isnan(x) == std::isnan(y) ? 0 : (std::isnan(x) ? -1 : 1);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2: {
        // Compares by character code, not by the rules of a language, so "Z" comes before "a".
        const int c = QString::compare(a.toString(), b.toString(), Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case 3: {
        // Compares moments in milliseconds, so the same instant given in two time zones is equal.
        const qint64 x = a.toDateTime().toMSecsSinceEpoch(), y = b.toDateTime().toMSecsSinceEpoch();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 4: {
        const int c = a.toByteArray().compare(b.toByteArray());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    default: {
        KeyValueCoding *x = keyValueObject(a), *y = keyValueObject(b);
        // Objects are ordered by address, which keeps a sort consistent but means nothing beyond
        // this run. std::less is used because < is not guaranteed to order unrelated pointers.
        if (x || y)
            return std::less<const void *>()(x, y) ? -1 : (x == y ? 0 : 1);
        if (isListType(a) && isListType(b)) {
            const QVariantList l = toList(a), m = toList(b);
            // The first differing pair decides, and otherwise the shorter list comes first: [1, 2]
            // is before [1, 3], and [1] before [1, 0].
            for (int i = 0; i < l.size() && i < m.size(); ++i)
                if (int c = compareValues(l[i], m[i]))
                    return c;
            return l.size() < m.size() ? -1 : (l.size() > m.size() ? 1 : 0);
        }
        return a == b ? 0 : (a.metaType().id() < b.metaType().id() ? -1 : 1);
    }
    }
}

bool valuesEqual(const QVariant &a, const QVariant &b)
{
    if (qint64 x, y; plainInteger(a, x) && plainInteger(b, y))
        return x == y;
    const int ra = typeRank(a), rb = typeRank(b);
    // No conversion between kinds: the text "1" does not equal the number 1.
    if (ra != rb)
        return false;
    // Lists and maps are compared member by member with valuesEqual, so 1 and 1.0 also match
    // inside them. Objects are equal only when they are the same object.
    if (ra == 5) {
        KeyValueCoding *x = keyValueObject(a), *y = keyValueObject(b);
        if (x || y)
            return x == y;
        if (isListType(a) && isListType(b)) {
            const QVariantList l = toList(a), m = toList(b);
            if (l.size() != m.size())
                return false;
            for (int i = 0; i < l.size(); ++i)
                if (!valuesEqual(l[i], m[i]))
                    return false;
            return true;
        }
        if (isMapType(a) && isMapType(b)) {
            const QVariantMap l = a.toMap(), m = b.toMap();
            if (l.size() != m.size())
                return false;
            for (auto it = l.begin(); it != l.end(); ++it)
                if (!m.contains(it.key()) || !valuesEqual(it.value(), m.value(it.key())))
                    return false;
            return true;
        }
        return a == b;
    }
    return compareValues(a, b) == 0;
}

} // namespace vp
