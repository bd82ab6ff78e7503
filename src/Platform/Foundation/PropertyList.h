// Property-list values and files: reading XML and binary ("bplist00") property
// lists into QVariant trees and writing them back, keeping integers, reals,
// booleans, dates and data apart so a round trip gives back the same types.
//
// Value mapping (both directions):
//   string  <-> QString                 integer <-> qint64 (quint64 above INT64_MAX)
//   real    <-> double                  boolean <-> bool
//   date    <-> QDateTime (UTC)         data    <-> QByteArray
//   array   <-> QVariantList            dict    <-> QVariantMap
//   uid     <-> vp::PlistUID (only inside keyed archives)
// On writing, int/uint/long/short/char numbers count as integers, float as real,
// QStringList as an array of strings, QVariantHash as a dict and QDate as a date
// at midnight UTC. Anything else (an invalid QVariant, a QUrl, a QColor...) is
// not a property-list value and makes writing fail.
#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/FileIO.h"

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

namespace vp {

// A keyed-archive object reference ("CF$UID"). Registered with QMetaType.
struct PlistUID {
    quint64 value = 0;
    bool operator==(const PlistUID &o) const { return value == o.value; }
    bool operator!=(const PlistUID &o) const { return value != o.value; }
};

class PropertyList {
public:
    enum class Format { XML, Binary };

    // Deepest nesting of arrays and dicts accepted when reading or writing.
    static constexpr int MaxDepth = 512;

    // Parses XML or binary bytes (detected from the content). A malformed,
    // truncated or too deeply nested list gives an error in CocoaErrorDomain
    // with code PropertyListReadCorruptError (3840). *format, when given,
    // receives the format that was read.
    static Result<QVariant> read(const QByteArray &bytes, Format *format = nullptr);

    // Reads a file; a missing or unreadable file gives FileNoSuchFileError /
    // FileReadNoPermissionError / FileReadUnknownError, bad content 3840.
    // With Links::NotFollowed a link at path is not read (FileReadUnknownError).
    static Result<QVariant> readFile(const QString &path, Format *format = nullptr,
                                     FileIO::Links links = FileIO::Links::Follow);

    // Serialises the value. A value that is not a property-list value (see
    // isPropertyListValue) gives an error (code 3851, PropertyListWriteInvalid).
    static Result<QByteArray> write(const QVariant &value, Format format = Format::XML);

    // Writes the value to a file atomically (a temporary beside it, then renamed).
    [[nodiscard]] static bool writeFile(const QString &path, const QVariant &value, Format format = Format::XML,
                          Error *error = nullptr);

    // True when the value (and everything inside it) can be stored in a
    // property list. With allowUID, PlistUID values count too. *why receives a
    // short reason when it is not.
    static bool isPropertyListValue(const QVariant &value, bool allowUID = false, QString *why = nullptr);

    // Converts between QDateTime and the platform's date value: seconds since
    // 2001-01-01 00:00:00 UTC.
    static double toReferenceTime(const QDateTime &dateTime);
    // The largest magnitude a stored date may have, in seconds from the
    // reference date (about three million years).
    static constexpr double MaxReferenceSeconds = 1e14;
    // The date, or nullopt when seconds is not finite, beyond
    // MaxReferenceSeconds or outside the years 1 to 9999: every reader of
    // stored dates goes through this.
    static std::optional<QDateTime> dateFromReferenceTime(double seconds);
    // As dateFromReferenceTime, an invalid date for a number out of range.
    static QDateTime fromReferenceTime(double seconds);

    // How a value is stored when it is a whole number: int, uint, long, short
    // and char numbers, and quint64 up to INT64_MAX, are signed integers; a
    // quint64 above INT64_MAX is unsigned; any other value is not an integer.
    enum class IntegerKind { None, Signed, Unsigned };
    static IntegerKind integerKind(const QVariant &value);

    // The code used when a value cannot be written (NSPropertyListWriteInvalidError).
    static constexpr long WriteInvalidError = 3851;
};

} // namespace vp

Q_DECLARE_METATYPE(vp::PlistUID)
