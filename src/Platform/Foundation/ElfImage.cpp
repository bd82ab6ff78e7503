// Length checks of ELF shared objects against their own headers.
#include "Platform/Foundation/ElfImage.h"

#include <QFile>

#include <cstdint>

namespace vp {

namespace {

// Reads integers of the file's byte order, never past its end.
class Reader {
public:
    Reader(const unsigned char *data, quint64 size, bool bigEndian) : m_data(data), m_size(size), m_big(bigEndian) {}

    bool has(quint64 offset, quint64 length) const { return offset <= m_size && length <= m_size - offset; }

    quint64 read(quint64 offset, int bytes) const
    {
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i) {
            const quint64 byte = m_data[offset + quint64(m_big ? i : bytes - 1 - i)];
            value = (value << 8) | byte;
        }
        return value;
    }

private:
    const unsigned char *m_data;
    quint64 m_size;
    bool m_big;
};

// Offsets and sizes of the fields used here, for one ELF class.
struct Layout {
    int word;        // size of an address or offset field
    quint64 header;  // size of the file header
    quint64 phoff, shoff, phentsize, phnum, shentsize, shnum;
    quint64 phMin, pOffset, pFilesz;         // program header fields
    quint64 shMin, shType, shOffset, shSize; // section header fields
};

constexpr Layout elf32{4, 52, 28, 32, 42, 44, 46, 48, 32, 4, 16, 40, 4, 16, 20};
constexpr Layout elf64{8, 64, 32, 40, 54, 56, 58, 60, 56, 8, 32, 64, 4, 24, 32};

constexpr quint64 ET_DYN_TYPE = 3;
constexpr quint64 SHT_NOBITS_TYPE = 8;
constexpr quint64 SHT_NULL_TYPE = 0;

// A table of count entries of entrySize at offset lies in the file.
bool tableFits(const Reader &r, quint64 offset, quint64 count, quint64 entrySize)
{
    if (count != 0 && entrySize > UINT64_MAX / count)
        return false;
    return r.has(offset, count * entrySize);
}

} // namespace

ElfImageCheck checkElfImage(const unsigned char *data, qint64 size)
{
    if (!data || size < 16 || data[0] != 0x7f || data[1] != 'E' || data[2] != 'L' || data[3] != 'F')
        return ElfImageCheck::NotElf;
    const unsigned char elfClass = data[4], byteOrder = data[5];
    if ((elfClass != 1 && elfClass != 2) || (byteOrder != 1 && byteOrder != 2))
        return ElfImageCheck::NotElf;
    const Layout &l = elfClass == 1 ? elf32 : elf64;
    const Reader r(data, quint64(size), byteOrder == 2);
    if (!r.has(0, l.header))
        return ElfImageCheck::Truncated;
    if (r.read(16, 2) != ET_DYN_TYPE)
        return ElfImageCheck::NotSharedObject;

    const quint64 phoff = r.read(l.phoff, l.word), shoff = r.read(l.shoff, l.word);
    const quint64 phentsize = r.read(l.phentsize, 2), phnum = r.read(l.phnum, 2);
    const quint64 shentsize = r.read(l.shentsize, 2), shnum = r.read(l.shnum, 2);
    // A shared object loads through its program headers: it has some.
    if (phnum == 0 || phentsize < l.phMin)
        return ElfImageCheck::BadHeaders;
    if (!tableFits(r, phoff, phnum, phentsize))
        return ElfImageCheck::Truncated;
    for (quint64 i = 0; i < phnum; ++i) {
        const quint64 entry = phoff + i * phentsize;
        if (!r.has(r.read(entry + l.pOffset, l.word), r.read(entry + l.pFilesz, l.word)))
            return ElfImageCheck::Truncated;
    }

    // The section table (absent in some stripped files: no offset, no count).
    if (shoff == 0 && shnum == 0)
        return ElfImageCheck::Whole;
    if (shentsize < l.shMin)
        return ElfImageCheck::BadHeaders;
    if (!tableFits(r, shoff, shnum, shentsize))
        return ElfImageCheck::Truncated;
    for (quint64 i = 0; i < shnum; ++i) {
        const quint64 entry = shoff + i * shentsize;
        const quint64 type = r.read(entry + l.shType, 4);
        if (type == SHT_NOBITS_TYPE || type == SHT_NULL_TYPE)
            continue;
        if (!r.has(r.read(entry + l.shOffset, l.word), r.read(entry + l.shSize, l.word)))
            return ElfImageCheck::Truncated;
    }
    return ElfImageCheck::Whole;
}

ElfImageCheck checkElfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ElfImageCheck::NotElf;
    const qint64 size = file.size();
    if (size == 0)
        return ElfImageCheck::NotElf;
    uchar *mapped = file.map(0, size);
    if (!mapped)
        return ElfImageCheck::NotElf;
    const ElfImageCheck answer = checkElfImage(mapped, size);
    file.unmap(mapped);
    return answer;
}

} // namespace vp
