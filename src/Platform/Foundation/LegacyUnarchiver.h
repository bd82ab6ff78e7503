// Read-only decoder for the platform's older non-keyed archives (the
// "typed stream" written by the old sequential archiver). Values stored by
// older releases may be in this form; readers try a keyed archive first and
// fall back to this one.
//
// The stream, as publicly described:
//   header   0x04 (streamer version), 0x0B, "streamtyped" (little-endian
//            numbers) or "typedstream" (big-endian), system version (integer)
//   group    a shared type string ("@", "i", "ffff", "[16c]", ...) followed by
//            one value per type
//   integer  one signed byte, or 0x81 + 2 bytes, or 0x82 + 4 bytes
//   real     0x83 + 4 (f) or 8 (d) bytes, or an integer
//   0x84     a new string, class or object follows; 0x85 nil; 0x86 ends an
//            object's fields
//   labels   a value other than a tag refers back to an earlier string or
//            object: label n is written as the integer n - 110. Type strings
//            and class names share one table; objects, classes and C strings
//            share another, numbered in the order they start.
//   class    0x84, name (shared string), version (integer), then its
//            superclass the same way, ending with nil or a label
//   object   0x84, class, then field groups until 0x86
// The root object is the first group of type "@".
//
// Built-in classes and their QVariant values (as the keyed unarchiver gives):
//   NSString, NSMutableString          QString
//   NSNumber, NSValue                  qint64 / double / bool ("c" numbers
//                                      of 0 or 1 are bool), structs QVariantList
//   NSData, NSMutableData              QByteArray
//   NSArray, NSMutableArray            QVariantList
//   NSDictionary, NSMutableDictionary  QVariantMap (string keys)
//   NSDate                             QDateTime
// nil is an invalid QVariant. Other modules register readers for their own
// classes (registerClass), e.g. the graphics library for "NSColor".
#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace vp {

class LegacyUnarchiver {
public:
    struct Options {
        // Class names that may be decoded. A class is allowed when its own
        // name, or a name of its chain from the class whose reader is used
        // upward, is listed (allowing NSArray allows NSMutableArray).
        QStringList allowedClasses;
        // With secure coding off the allow-list is not consulted: every class
        // with a built-in or registered reader is decoded (unknown classes
        // are still refused, and the limits below still hold).
        bool requiresSecureCoding = true;
        int maxDepth = 64;        // nesting of objects (at most 1000)
        int maxObjects = 100000;  // objects, classes and C strings in the stream
    };

    // Reads the fields of one object (the groups after its class) and returns
    // its value; returning an invalid QVariant after failWithReason stops
    // decoding with that error. Fields the reader leaves unread are skipped.
    using ClassReader = std::function<QVariant(LegacyUnarchiver &unarchiver)>;

    // Registers (or replaces) the reader of a class. Thread-safe.
    static bool registerClass(const QString &className, ClassReader reader);
    static bool hasReader(const QString &className);

    // The built-in property-list classes (NSString, NSNumber, NSDate, NSData,
    // NSArray, NSDictionary; the mutable forms come through the chain).
    static QStringList propertyListClasses();

    // Whether the data starts with the archive's header.
    static bool isLegacyArchive(const QByteArray &data);

    // Decodes the root object. Any fault (bad header, truncation, a label
    // not seen yet, a class not allowed or unknown, a cycle, too deep, too
    // many objects, a group of the wrong type) gives an error in
    // CocoaErrorDomain with code CoderReadCorruptError (4864), never a crash.
    static Result<QVariant> unarchivedObject(const QByteArray &data, const Options &options);
    static Result<QVariant> unarchivedObject(const QByteArray &data, const QStringList &allowedClasses);

    // Used inside a class reader, on the object being decoded.
    // Reads the next field group; its type string must equal `types`. Gives
    // one value per type: integers qint64, reals double, "+" "*" ":" "%"
    // QByteArray, "[N c]" QByteArray, other arrays and structs QVariantList,
    // "@" the decoded object, "#" the class name. Empty after a failure.
    QVariantList decodeValues(const QByteArray &types);
    QVariant decodeValue(const QByteArray &type);
    QVariant decodeObject() { return decodeValue("@"); }
    qint64 decodeInt() { return decodeValue("i").toLongLong(); }
    // Whether the object's fields end here (for optional trailing fields).
    bool atEndOfObject() const;
    // The class names of the object being decoded, its own class first.
    QStringList classChain() const;
    // The version stored for a class of the chain, or -1 when absent.
    qint64 versionOfClass(const QString &className) const;

    void failWithReason(const QString &reason);
    bool failed() const;
    const Error &error() const;

    ~LegacyUnarchiver();
    LegacyUnarchiver(const LegacyUnarchiver &) = delete;
    LegacyUnarchiver &operator=(const LegacyUnarchiver &) = delete;

private:
    LegacyUnarchiver();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace vp
