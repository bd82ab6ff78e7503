// The length check of shared libraries against their ELF headers: small
// hand-made images of each fault, both classes and byte orders, and a real
// library of the build whole and cut short after its loaded segments.
#include "Platform/Foundation/ElfImage.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <elf.h>

#include <cstring>
#include <functional>

namespace {

using vp::ElfImageCheck;

// A little-endian ELF64 shared object: header, two program headers, a
// loaded segment, one data section, one NOBITS section and the section table.
struct Image64 {
    // Cases shorten this array or overwrite parts of it, and the accessors below work directly on
    // its storage.
    QByteArray bytes;
    // The pointer is taken anew on each call, because changing the size of the array may move its
    // storage; don't keep one across such a change.
    Elf64_Ehdr *header() { return reinterpret_cast<Elf64_Ehdr *>(bytes.data()); }
    // Found through the header's own offset, so e_phoff must be set first and a changed e_phoff
    // moves what this returns. The section accessor depends on e_shoff in the same way.
    Elf64_Phdr *program(int i) { return reinterpret_cast<Elf64_Phdr *>(bytes.data() + header()->e_phoff) + i; }
    Elf64_Shdr *section(int i) { return reinterpret_cast<Elf64_Shdr *>(bytes.data() + header()->e_shoff) + i; }
    ElfImageCheck check() const
    {
        return vp::checkElfImage(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size());
    }

    // Builds a file of 1216 bytes: the 64-byte header, two program headers up to byte 176, segment
    // data from 512 to 768, and three 64-byte section headers from 1024 to the very end.
    Image64()
    {
        const qint64 phoff = sizeof(Elf64_Ehdr), segment = 512, shoff = 1024;
        // Zero filling also makes section 0 the null entry that an ELF section table begins with.
        bytes = QByteArray(int(shoff + 3 * sizeof(Elf64_Shdr)), '\0');
        Elf64_Ehdr *h = header();
        std::memcpy(h->e_ident, ELFMAG, SELFMAG);
        h->e_ident[EI_CLASS] = ELFCLASS64;
        h->e_ident[EI_DATA] = ELFDATA2LSB;
        h->e_ident[EI_VERSION] = EV_CURRENT;
        h->e_type = ET_DYN;
        // The two table offsets have to be in place before program() and section() are used below.
        h->e_phoff = phoff;
        h->e_phentsize = sizeof(Elf64_Phdr);
        h->e_phnum = 2;
        h->e_shoff = shoff;
        h->e_shentsize = sizeof(Elf64_Shdr);
        h->e_shnum = 3;
        program(0)->p_type = PT_LOAD;
        program(0)->p_offset = 0;
        // The loaded segment ends at 768, before the section table at 1024. A file cut at 768
        // therefore keeps all its loaded bytes and lacks only the table.
        program(0)->p_filesz = segment + 256;
        program(1)->p_type = PT_DYNAMIC;
        program(1)->p_offset = segment;
        program(1)->p_filesz = 64;
        section(1)->sh_type = SHT_PROGBITS;
        section(1)->sh_offset = segment;
        section(1)->sh_size = 256;
        // Counted as file contents, this section would end far past the 1216 bytes, so the whole
        // image passes only if NOBITS sections are left out of the check.
        section(2)->sh_type = SHT_NOBITS;
        section(2)->sh_offset = shoff;
        section(2)->sh_size = 1 << 20; // takes no room in the file
    }
};

} // namespace

TEST(ElfImage, EveryRangeTheHeadersNameMustLieInTheFile)
{
    // Each case makes one change to a whole image and names the verdict it must lead to.
    struct Case {
        const char *what;
        std::function<void(Image64 &)> change;
        ElfImageCheck expected;
    };
    // In the overflow row the offset is 2^64 - 5, and adding 16 wraps round to 11, which a plain
    // comparison of the end with the file size would accept. The two shortest rows fall on either
    // side of the 16 identification bytes: 20 bytes can be known as ELF and are truncated, 8
    // can't.
    const Case cases[] = {
        {"a whole image", [](Image64 &) {}, ElfImageCheck::Whole},
        {"no section table", [](Image64 &i) { i.header()->e_shoff = 0; i.header()->e_shnum = 0; }, ElfImageCheck::Whole},
        {"cut inside the section table", [](Image64 &i) { i.bytes.chop(10); }, ElfImageCheck::Truncated},
        {"cut after the loaded segment",
         [](Image64 &i) { i.bytes.truncate(int(i.program(0)->p_filesz)); }, ElfImageCheck::Truncated},
        {"a segment past the end", [](Image64 &i) { i.program(1)->p_filesz = 1 << 20; }, ElfImageCheck::Truncated},
        {"a segment whose end overflows",
         [](Image64 &i) { i.program(1)->p_offset = ~Elf64_Off(0) - 4; i.program(1)->p_filesz = 16; }, ElfImageCheck::Truncated},
        {"a section past the end", [](Image64 &i) { i.section(1)->sh_size = 1 << 20; }, ElfImageCheck::Truncated},
        {"a program header table past the end", [](Image64 &i) { i.header()->e_phoff = 1 << 20; }, ElfImageCheck::Truncated},
        {"a section table of too many entries", [](Image64 &i) { i.header()->e_shnum = 0xffff; }, ElfImageCheck::Truncated},
        {"no program headers", [](Image64 &i) { i.header()->e_phnum = 0; }, ElfImageCheck::BadHeaders},
        {"program headers too small", [](Image64 &i) { i.header()->e_phentsize = 8; }, ElfImageCheck::BadHeaders},
        {"section headers too small", [](Image64 &i) { i.header()->e_shentsize = 8; }, ElfImageCheck::BadHeaders},
        {"an executable", [](Image64 &i) { i.header()->e_type = ET_EXEC; }, ElfImageCheck::NotSharedObject},
        {"an unknown class", [](Image64 &i) { i.header()->e_ident[EI_CLASS] = 7; }, ElfImageCheck::NotElf},
        {"no ELF magic", [](Image64 &i) { i.bytes[1] = 'X'; }, ElfImageCheck::NotElf},
        {"only the identification", [](Image64 &i) { i.bytes.truncate(20); }, ElfImageCheck::Truncated},
        {"shorter than the identification", [](Image64 &i) { i.bytes.truncate(8); }, ElfImageCheck::NotElf},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh image for each case, so that changes don't add up.
        Image64 image;
        c.change(image);
        EXPECT_EQ(image.check(), c.expected);
    }
    // No data at all is simply not ELF; the null pointer must not be read.
    EXPECT_EQ(vp::checkElfImage(nullptr, 0), ElfImageCheck::NotElf);
}

// A 32-bit big-endian image: the fields are read at that class's places and
// in that byte order.
TEST(ElfImage, ThirtyTwoBitBigEndianImagesAreReadInTheirOwnLayout)
{
    QByteArray bytes(200, '\0');
    // Bytes are stored highest first by hand, so the image is big-endian whatever the byte order
    // of the machine running the test.
    auto put16 = [&](int at, quint16 v) { bytes[at] = char(v >> 8); bytes[at + 1] = char(v); };
    auto put32 = [&](int at, quint32 v) {
        // The shifts run 24, 16, 8, 0, so 200 is stored as 00 00 00 C8.
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(v >> (24 - 8 * i));
    };
    bytes.replace(0, 4, ELFMAG);
    bytes[EI_CLASS] = ELFCLASS32;
    bytes[EI_DATA] = ELFDATA2MSB;
    put16(16, ET_DYN);
    // The 32-bit header is 52 bytes long, so the program header follows it directly. In the 64-bit
    // layout this field is at byte 32 instead of 28.
    put32(28, 52);  // e_phoff
    put32(32, 0);   // e_shoff
    put16(42, 32);  // e_phentsize
    put16(44, 1);   // e_phnum
    put32(52 + 4, 0);     // p_offset
    // The segment ends exactly at the file's 200 bytes, which is still whole; one byte more,
    // below, is not.
    put32(52 + 16, 200);  // p_filesz
    auto check = [&] { return vp::checkElfImage(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size()); };
    EXPECT_EQ(check(), ElfImageCheck::Whole);
    put32(52 + 16, 201);
    EXPECT_EQ(check(), ElfImageCheck::Truncated);
}

// A library of the build, and the same cut after the end of its last loaded
// segment: the dynamic loader would still take it.
TEST(ElfImage, ARealLibraryCutAfterItsSegmentsIsTruncated)
{
    const QString library = QStringLiteral(VP_BINARY_DIR "/lib/libVarnoPellikCore.so");
    // The library must pass uncut first, so that the later verdict can only come from the cut.
    ASSERT_EQ(vp::checkElfFile(library), ElfImageCheck::Whole);
    QFile file(library);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // Points into the array and is used only before the truncation below. The fields are read as
    // native ELF64, so the library has to be a 64-bit one in the host's byte order.
    const auto *h = reinterpret_cast<const Elf64_Ehdr *>(bytes.constData());
    // Collects the furthest file position that a loaded segment reaches, whatever the order of the
    // program headers.
    quint64 loadedEnd = 0;
    for (int i = 0; i < h->e_phnum; ++i) {
        const auto *p = reinterpret_cast<const Elf64_Phdr *>(bytes.constData() + h->e_phoff) + i;
        if (p->p_type == PT_LOAD)
            loadedEnd = std::max<quint64>(loadedEnd, p->p_offset + p->p_filesz);
    }
    ASSERT_GT(loadedEnd, 0u);
    // There must be bytes after the segments, or the cut would remove nothing and the test would
    // prove nothing.
    ASSERT_LT(loadedEnd, quint64(bytes.size()));
    bytes.truncate(int(loadedEnd));
    QTemporaryDir dir;
    QFile cut(dir.filePath(QStringLiteral("libcut.so")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes);
    // Closing flushes the bytes to disk before the check opens the file by name.
    cut.close();
    EXPECT_EQ(vp::checkElfFile(cut.fileName()), ElfImageCheck::Truncated);
    // A file that can't be opened gets the same verdict as one that isn't ELF.
    EXPECT_EQ(vp::checkElfFile(dir.filePath(QStringLiteral("missing.so"))), ElfImageCheck::NotElf);
}
