// Name-table records read from the file itself, every offset and count from
// the file checked against its size before it is used, and through FreeType.
#include "SfntNameTable.h"

#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H

namespace vp::detail {
namespace {

// The first character lands in the highest byte, so a tag compares equal to what u32 reads from
// the same four bytes.
constexpr quint32 tag(char a, char b, char c, char d)
{
    return quint32(quint8(a)) << 24 | quint32(quint8(b)) << 16 | quint32(quint8(c)) << 8 | quint32(quint8(d));
}

// Big-endian, unchecked: the caller makes sure that at + 1 is inside b. The quint8 casts stop a
// byte of 0x80 or more from being sign-extended.
quint16 u16(const QByteArray &b, qsizetype at)
{
    return quint16(quint8(b[at]) << 8 | quint8(b[at + 1]));
}

quint32 u32(const QByteArray &b, qsizetype at)
{
    return quint32(u16(b, at)) << 16 | u16(b, at + 2);
}

// Exactly length bytes at offset, or nothing when the file ends before.
std::optional<QByteArray> readAt(QFile &file, quint64 offset, quint64 length)
{
    // The length is compared with what is left instead of adding it to the offset, so no sum can
    // wrap: in a file of 100 bytes, 12 bytes at 90 are refused because 12 > 10.
    if (offset > quint64(file.size()) || length > quint64(file.size()) - offset || !file.seek(qint64(offset)))
        return std::nullopt;
    QByteArray bytes = file.read(qint64(length));
    // A read may still come back short; the callers index the bytes without further checks and
    // rely on the exact length.
    if (quint64(bytes.size()) != length)
        return std::nullopt;
    return bytes;
}

} // namespace

// Goes from the file header to the face's table directory, from there to the name table and then
// through its records. An empty list means a table without usable records, while nullopt means the
// file could not be read this way.
std::optional<QList<SfntNameRecord>> readSfntNameRecords(const QString &path, int faceIndex)
{
    QFile file(path);
    if (faceIndex < 0 || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const quint32 index = quint32(faceIndex) & 0xFFFF;

    // A collection names the offset of each face's table directory.
    const std::optional<QByteArray> head = readAt(file, 0, 12);
    if (!head)
        return std::nullopt;
    quint64 directory = 0;
    if (u32(*head, 0) == tag('t', 't', 'c', 'f')) {
        if (index >= u32(*head, 8))
            return std::nullopt;
        // The 4-byte offsets follow the 12-byte header: face 2 has its offset at byte 20.
        const std::optional<QByteArray> offset = readAt(file, 12 + 4 * quint64(index), 4);
        if (!offset)
            return std::nullopt;
        directory = u32(*offset, 0);
    } else if (index != 0) {
        // A file that is not a collection holds a single face, so only index 0 can be meant.
        return std::nullopt;
    }
    // With directory 0 the 12 bytes already read are the font header themselves.
    const std::optional<QByteArray> sfnt = directory == 0 ? head : readAt(file, directory, 12);
    if (!sfnt)
        return std::nullopt;
    const quint32 version = u32(*sfnt, 0);
    if (version != 0x00010000 && version != tag('O', 'T', 'T', 'O') && version != tag('t', 'r', 'u', 'e'))
        return std::nullopt;
    const quint16 tables = u16(*sfnt, 4);
    // Each directory entry takes 16 bytes, with its tag at 0, the table's offset at 8 and its
    // length at 12.
    const std::optional<QByteArray> entries = readAt(file, directory + 12, 16 * quint64(tables));
    if (!entries)
        return std::nullopt;
    quint64 tablePos = 0, tableLength = 0;
    bool found = false;
    for (quint16 i = 0; i < tables; ++i) {
        // An entry of length 0 does not end the search; the first name table with content is
        // taken.
        if (u32(*entries, 16 * i) == tag('n', 'a', 'm', 'e') && u32(*entries, 16 * i + 12) != 0) {
            tablePos = u32(*entries, 16 * i + 8);
            tableLength = u32(*entries, 16 * i + 12);
            found = true;
            break;
        }
    }
    if (!found || tablePos > quint64(file.size()) || tableLength > quint64(file.size()) - tablePos)
        return std::nullopt;

    const std::optional<QByteArray> header = readAt(file, tablePos, 6);
    if (!header)
        return std::nullopt;
    const quint16 format = u16(*header, 0);
    const quint16 count = u16(*header, 2);
    const quint64 storageOffset = u16(*header, 4);
    // The lowest offset a string may have, past the header and records: 42 for 3 records.
    quint64 storageStart = 6 + 12 * quint64(count); // within the table
    if (storageStart > tableLength)
        return std::nullopt;

    // Format 1 adds language tags after the records; a record's language
    // 0x8000 + n needs tag n to be there and not empty.
    QList<bool> usableTags;
    if (format == 1) {
        const std::optional<QByteArray> tagCount = readAt(file, tablePos + storageStart, 2);
        if (!tagCount)
            return std::nullopt;
        const quint16 tagRecords = u16(*tagCount, 0);
        const std::optional<QByteArray> tags = readAt(file, tablePos + storageStart + 2, 4 * quint64(tagRecords));
        if (!tags)
            return std::nullopt;
        // The tags push the strings back: 3 records and 2 tags give 42 + 2 + 8 = 52. Both loops
        // below compare with this value, so it must be final before they run.
        storageStart += 2 + 4 * quint64(tagRecords);
        for (quint16 i = 0; i < tagRecords; ++i) {
            const quint64 length = u16(*tags, 4 * i);
            const quint64 offset = storageOffset + u16(*tags, 4 * i + 2);
            usableTags.append(length != 0 && offset >= storageStart && offset + length <= tableLength);
        }
    }

    const std::optional<QByteArray> records = readAt(file, tablePos + 6, 12 * quint64(count));
    if (!records)
        return std::nullopt;
    QList<SfntNameRecord> out;
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype at = 12 * qsizetype(i);
        const quint64 length = u16(*records, at + 8);
        const quint64 offset = storageOffset + u16(*records, at + 10);
        // A bad string drops its own record and not the whole table; a string that began before
        // storageStart would overlap the records.
        if (length == 0 || offset < storageStart || offset + length > tableLength)
            continue;
        SfntNameRecord record;
        record.platformId = u16(*records, at);
        record.languageId = u16(*records, at + 4);
        record.nameId = u16(*records, at + 6);
        // value() answers false past the end of the list, so 0x8002 with only two tags is dropped
        // like an empty tag.
        if (format == 1 && record.languageId >= 0x8000
            && !usableTags.value(qsizetype(record.languageId - 0x8000), false))
            continue;
        out.append(record);
    }
    return out;
}

std::optional<QList<SfntNameRecord>> freeTypeNameRecords(const QString &path, int faceIndex)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return std::nullopt;
    std::optional<QList<SfntNameRecord>> out;
    FT_Face ft = nullptr;
    // faceIndex is passed on whole, without the cut to 16 bits made above.
    if (FT_New_Face(library, QFile::encodeName(path).constData(), faceIndex, &ft) == 0 && ft) {
        // Set before the loop so that a face which opens but has no names gives an empty list, not
        // nullopt.
        out.emplace();
        const FT_UInt count = FT_Get_Sfnt_Name_Count(ft);
        for (FT_UInt i = 0; i < count; ++i) {
            FT_SfntName name;
            if (FT_Get_Sfnt_Name(ft, i, &name) != 0)
                continue;
            out->append(SfntNameRecord{name.platform_id, name.language_id, name.name_id});
        }
        // The face belongs to the library and has to be released before it.
        FT_Done_Face(ft);
    }
    FT_Done_FreeType(library);
    return out;
}

} // namespace vp::detail
