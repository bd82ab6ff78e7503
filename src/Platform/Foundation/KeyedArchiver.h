// Keyed archives in the platform's public format: a property list whose top
// dict holds "$archiver" = "NSKeyedArchiver", "$version" = 100000, "$objects"
// (index 0 is "$null") and "$top" (usually "root" -> UID). Objects are dicts
// whose "$class" refers to a class entry {"$classname", "$classes"}; strings,
// numbers and data sit in "$objects" as plain values.
//
// Built-in classes and their QVariant values:
//   NSString, NSMutableString          QString
//   NSNumber                           qint64 / quint64 / double / bool (and other numbers)
//   NSDate (NS.time)                   QDateTime
//   NSData, NSMutableData (NS.data)    QByteArray
//   NSArray, NSMutableArray            QVariantList / QStringList
//   NSDictionary, NSMutableDictionary  QVariantMap / QVariantHash (string keys)
//   NSNull                             QVariant holding std::nullptr_t (see nullValue())
//   NSSet, NSMutableSet                QSet<QString> (sets of strings only; not among
//                                      propertyListClasses(): allow "NSSet" to read them)
// nil is an invalid QVariant and is archived as "$null".
//
// Other modules register coders for their own types (registerClass); the
// unarchiver only decodes classes named in its allow-list.
#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/PropertyList.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QSet>
#include <QVariant>

#include <functional>
#include <memory>

namespace vp {

class KeyedArchiver;
class KeyedUnarchiver;

// How one class is archived.
struct ArchiveClass {
    // The name written as "$classname", e.g. "KTDEItemInfo".
    QString className;
    // The chain written as "$classes": the class itself first, then its
    // superclasses (e.g. {"KTDEItemInfo", "NSObject"}). Empty means {className, "NSObject"}.
    QStringList classes;
    // The QVariant type this coder archives (QMetaType::fromType<T>().id()).
    // 0 registers a decoder only.
    int metaTypeId = 0;
    // Writes the value's fields with the archiver's encode… operations.
    // Returning false (after archiver.failWithError, or not) stops archiving.
    std::function<bool(const QVariant &value, KeyedArchiver &archiver)> encode;
    // Reads the fields with the unarchiver's decode… operations and returns
    // the value; returning an invalid QVariant after failWithError stops
    // unarchiving with that error.
    std::function<QVariant(KeyedUnarchiver &unarchiver)> decode;
};

class KeyedArchiver {
public:
    // Archives root under "$top"/"root". Binary by default.
    static Result<QByteArray> archivedData(const QVariant &root,
                                           PropertyList::Format format = PropertyList::Format::Binary);
    // Archives root and writes it to a file atomically.
    static bool archiveToFile(const QString &path, const QVariant &root, Error *error = nullptr,
                              PropertyList::Format format = PropertyList::Format::Binary);

    // Registers (or replaces) the coder of a class. Thread-safe; usually done
    // once at start-up. Returns false when the entry has no class name.
    static bool registerClass(const ArchiveClass &entry);
    // The coder registered for a class name, or null.
    static std::shared_ptr<const ArchiveClass> registeredClass(const QString &className);

    // The value standing for NSNull.
    static QVariant nullValue();
    static bool isNullValue(const QVariant &value);

    // An archiver for encoding by hand: encode… into the root object, then
    // finishEncoding(). Most callers use archivedData instead.
    KeyedArchiver();
    ~KeyedArchiver();
    KeyedArchiver(const KeyedArchiver &) = delete;
    KeyedArchiver &operator=(const KeyedArchiver &) = delete;

    // Encoding into the object being written (the top-level dict when used by
    // hand, the object's own dict inside a coder's encode function).
    void encodeObject(const QVariant &value, const QString &key); // a reference; invalid = $null
    void encodeBool(bool value, const QString &key);
    void encodeInt64(qint64 value, const QString &key);
    void encodeInt32(qint32 value, const QString &key) { encodeInt64(value, key); }
    void encodeDouble(double value, const QString &key);
    void encodeFloat(float value, const QString &key) { encodeDouble(value, key); }
    void encodeBytes(const QByteArray &bytes, const QString &key); // inline data

    // Stops archiving with an error (a coder's encode function uses it).
    void failWithError(const Error &error);
    bool failed() const;
    const Error &error() const;

    // Finishes and returns the archive (an error after a failure).
    Result<QByteArray> finishEncoding(PropertyList::Format format = PropertyList::Format::Binary);
    // The archive as a property-list value (top dict), for inspection.
    Result<QVariant> finishedPropertyList();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

class KeyedUnarchiver {
public:
    struct Options {
        // Class names that may be decoded. A class is allowed when a name of
        // its registered chain is listed (allowing NSArray allows NSMutableArray).
        QStringList allowedClasses;
        // With secure coding off the allow-list is not consulted: every class
        // with a built-in or registered coder is decoded (unknown classes are
        // still refused, and the limits below still hold).
        bool requiresSecureCoding = true;
        int maxDepth = 64;         // nesting of objects (at most 1000)
        int maxObjects = 100000;   // entries of "$objects"
        QString rootKey = QStringLiteral("root");
    };

    // The built-in property-list classes: NSString, NSNumber, NSDate, NSData,
    // NSArray, NSDictionary, NSNull (and their mutable forms through the chain).
    static QStringList propertyListClasses();

    // Decodes the root object of an archive. Any fault (not an archive, a
    // class not allowed or unknown, a reference out of range, a cycle, too deep,
    // too many objects, a field of the wrong type) gives an error in
    // CocoaErrorDomain with code CoderReadCorruptError (4864) and never a crash.
    static Result<QVariant> unarchivedObject(const QByteArray &data, const Options &options);
    static Result<QVariant> unarchivedObject(const QByteArray &data, const QStringList &allowedClasses);
    static Result<QVariant> unarchivedObjectFromFile(const QString &path, const Options &options);

    // Used inside a coder's decode function, on the object being decoded.
    bool containsValueForKey(const QString &key) const;
    QVariant decodeObject(const QString &key);   // invalid for $null or a missing key
    bool decodeBool(const QString &key);         // false when missing
    qint64 decodeInt64(const QString &key);      // 0 when missing
    qint32 decodeInt32(const QString &key) { return qint32(decodeInt64(key)); }
    double decodeDouble(const QString &key);     // 0 when missing
    float decodeFloat(const QString &key) { return float(decodeDouble(key)); }
    QByteArray decodeBytes(const QString &key);  // empty when missing
    // Decodes a reference and requires a string (a missing key gives a null string).
    QString decodeString(const QString &key);
    // The number of elements of the array (or set) the field refers to,
    // read without decoding any of them, so a coder can refuse a list longer
    // than its own limit before its elements are made; -1 when the field
    // does not refer to such an object.
    qsizetype countOfElementsForKey(const QString &key) const;
    // The class name of the object being decoded.
    QString currentClassName() const;

    void failWithError(const Error &error);
    // Fails with 4864 and the given reason.
    void failWithReason(const QString &reason);
    bool failed() const;
    const Error &error() const;

    ~KeyedUnarchiver();
    KeyedUnarchiver(const KeyedUnarchiver &) = delete;
    KeyedUnarchiver &operator=(const KeyedUnarchiver &) = delete;

private:
    KeyedUnarchiver();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vp
