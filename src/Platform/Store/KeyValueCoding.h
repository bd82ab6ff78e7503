// Key-value access over dynamic values: objects that answer valueForKey,
// dictionaries (QVariantMap), lists (a key maps over the elements), texts
// (named text operations such as "ktZenkakuValue" and "length"), and the
// collection operators "@count", "@sum", "@avg", "@min", "@max",
// "@distinctUnionOfObjects", "@unionOfObjects", "@distinctUnionOfArrays" and
// "@unionOfArrays". Predicates, sort descriptors and bindings evaluate their
// key paths here.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace vp {

class CodeUnitMap;
class ManagedObject;

// An object with keyed values. Managed objects and design items implement it.
class KeyValueCoding {
public:
    virtual ~KeyValueCoding();
    // The value for one key; an invalid QVariant for nil or an unknown key.
    virtual QVariant valueForKey(const QString &key) const = 0;
    // Sets one key; false when the key is unknown or the value does not fit.
    virtual bool setValueForKey(const QVariant &value, const QString &key);
    // Follows a dotted key path from this object.
    QVariant valueForKeyPath(const QString &keyPath) const;
};

// Boxes an object for use inside QVariant values. Managed objects are boxed as
// ManagedObject* (see ManagedObject.h), other objects as KeyValueCoding*.
QVariant objectValue(KeyValueCoding *object);
// The object a value holds (either boxing), or null.
KeyValueCoding *keyValueObject(const QVariant &value);

// A named operation on a text, reachable as a key-path component of any text
// value ("name.ktZenkakuValue"). A nil text gives nil without calling it.
using TextOperation = std::function<QVariant(const QString &)>;
// Registers (or replaces) an operation. Thread-safe; usually done at start-up
// by the text layer.
void registerTextOperation(const QString &name, TextOperation operation);
// An operation from a text to a text, a null text standing for nil: the
// operation registered with it gives nil for a nil text without calling it
// and nil for a null result. Evaluators chain such functions on texts
// without boxing each step's result.
using TextFunction = QString (*)(const QString &);
// A text function keeps nothing of the text it is given (evaluators may lend
// it an object's characters for the call) and depends on nothing else.
// Registers (or replaces) the operation name as that function.
void registerTextFunction(const QString &name, TextFunction function);
// A text function that maps a text of the units a CodeUnitMap covers unit by
// unit, as that map does (an address book's usual texts), declares it with
// the map, made on first use by units(). Evaluators then run several such
// functions on one text as one pass through their combined map.
using TextFunctionUnits = const CodeUnitMap &(*)();
void registerTextFunction(const QString &name, TextFunction function, TextFunctionUnits units);
// The registered operation, or an empty function.
TextOperation textOperation(const QString &name);
// The function an operation was registered as, or null (an operation
// registered as a TextOperation has none).
TextFunction textFunction(const QString &name);
// The unit map a text function was registered with, or null.
TextFunctionUnits textFunctionUnits(const QString &name);
// A number that changes whenever an operation is registered: what
// textOperation() answered stays true while it is the same.
quint64 textOperationGeneration();

// Key-value access on any value.
QVariant valueForKey(const QVariant &object, const QString &key);
QVariant valueForKeyPath(const QVariant &object, const QString &keyPath);
QVariant valueForKeyPath(const QVariant &object, const QStringList &components);

// Lists, string lists and sets of the value as a list; a single value is not
// a collection.
bool isCollection(const QVariant &value);
QVariantList toList(const QVariant &value);

// Numbers (bool included) as one kind of value.
bool isNumber(const QVariant &value);

// The default comparison of two values: nil first, then numbers by value,
// texts by UTF-16 code units, dates in time order, byte blocks bytewise,
// objects by identity. Returns -1, 0 or 1.
int compareValues(const QVariant &a, const QVariant &b);
// Equality under the same rules (numbers by value, objects by identity,
// lists element by element).
bool valuesEqual(const QVariant &a, const QVariant &b);

} // namespace vp

Q_DECLARE_METATYPE(vp::KeyValueCoding *)
