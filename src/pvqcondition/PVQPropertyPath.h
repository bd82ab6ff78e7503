// A value inside a property list, named by a path such as "Settings.level",
// "items[2].name" or "['key with spaces']", and its text for comparison.
// The path is only ever read as such a path.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace PVQPropertyPath {
// The value at path under root; none when a step finds nothing or the path
// is not well-formed.
std::optional<QVariant> resolve(const QVariant &root, const QString &path);
// Texts as they stand, booleans "YES"/"NO", dates as UTC
// "yyyy-MM-ddTHH:mm:ssZ", numbers in their shortest round-trip decimal form
// (integers without a fraction, exponents beyond 1e21 and below 1e-6), lists
// joined with commas; "undefined" for none.
QString textOf(const std::optional<QVariant> &value);
QString numberText(double value);
} // namespace PVQPropertyPath
