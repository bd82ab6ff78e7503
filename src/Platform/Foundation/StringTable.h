// String tables: the platform's ".strings" text format
//     /* comment */  "key" = "value";  // comment
//     "key";                            (the value is the key)
// with the escapes \" \\ \n \t \r \a \b \f \v \0oo (octal) \Uxxxx (UTF-16 unit),
// unquoted keys and values of letters, digits and _$+/:.-, in UTF-8 (with or
// without a byte-order mark) or UTF-16 with a byte-order mark; or a property
// list (XML or binary) whose root is a dictionary of strings.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace vp {

using StringTableEntries = QHash<QString, QString>;

class StringTable {
public:
    // Either format, decided from the bytes. A malformed table gives an error
    // (CocoaErrorDomain, 3840) naming the line, and nothing.
    static std::optional<StringTableEntries> parse(const QByteArray &bytes, Error *error = nullptr);
    // The text format alone.
    static std::optional<StringTableEntries> parseText(const QString &text, Error *error = nullptr);
    // Reads and parses a file; a missing file gives FileNoSuchFileError (4).
    static std::optional<StringTableEntries> load(const QString &path, Error *error = nullptr);
};

} // namespace vp
