// The stored byte form of a contact's slot identifiers: a list of lists of
// 64-bit integers in the object serialiser's little-endian layout (magic
// "TSAF", version 3.2), written and read byte for byte as stored books hold it.
#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

namespace SyncIdArchive {

using IdLists = QList<QList<qint64>>;

// An immutable outer list of mutable inner lists, each id in its shortest form.
QByteArray encode(const IdLists &lists);

// The lists, or nothing when the data is not that layout: too short, another
// magic or major version, a payload that ends early, an unknown type byte, a
// reference to a list that does not exist (yet), or a shape other than lists
// of integers. Header counts are only hints and never size anything.
std::optional<IdLists> decode(const QByteArray &data);

} // namespace SyncIdArchive
