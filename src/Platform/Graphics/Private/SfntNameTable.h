// The records of a font's name table (platform, language and name ids, not
// the strings), read straight from the file: a few hundred bytes instead of
// a whole FreeType face, which also parses the outlines' tables. Only
// TrueType and OpenType files and collections laid out plainly are read this
// way; anything else is left to FreeType, whose rules for which records
// count both readers follow (an empty string, a string outside the table or
// a language tag that is missing or empty drops the record).
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace vp::detail {

struct SfntNameRecord {
    quint16 platformId = 0;
    quint16 languageId = 0;
    quint16 nameId = 0;
    bool operator==(const SfntNameRecord &) const = default;
};

// The records of face faceIndex (a collection's face in its low 16 bits) in
// table order; none when the file is not such a plain font or its tables do
// not fit in it.
std::optional<QList<SfntNameRecord>> readSfntNameRecords(const QString &path, int faceIndex);

// The same records as FreeType gives them after opening the face; none when
// FreeType cannot open it.
std::optional<QList<SfntNameRecord>> freeTypeNameRecords(const QString &path, int faceIndex);

} // namespace vp::detail
