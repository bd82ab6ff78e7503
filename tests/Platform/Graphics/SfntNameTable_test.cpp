// The name-table reader against FreeType as the oracle: every installed face
// and damaged copies of a small renamed font give the same records, and what
// the reader cannot read plainly is left to FreeType.
#include "FontFixtures.h"
#include "Platform/Graphics/Font.h"
#include "Platform/Graphics/FontCatalog.h"
#include "SfntNameTable.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using vp::detail::freeTypeNameRecords;
using vp::detail::readSfntNameRecords;
using vp::detail::SfntNameRecord;

namespace {

void put16(QByteArray &b, qsizetype at, quint16 v)
{
    b[at] = char(v >> 8);
    b[at + 1] = char(v & 0xFF);
}

quint16 get16(const QByteArray &b, qsizetype at)
{
    return quint16(quint8(b[at]) << 8 | quint8(b[at + 1]));
}

quint32 get32(const QByteArray &b, qsizetype at)
{
    return quint32(get16(b, at)) << 16 | get16(b, at + 2);
}

// Where a single font's name table starts (its directory read in the test's own few lines).
qsizetype nameTableOffset(const QByteArray &font)
{
    const quint16 tables = get16(font, 4);
    for (quint16 i = 0; i < tables; ++i)
        if (font.mid(12 + 16 * i, 4) == "name")
            return qsizetype(get32(font, 12 + 16 * i + 8));
    return -1;
}

} // namespace

TEST(SfntNameTable, EveryInstalledFaceGivesFreeTypesRecords)
{
    vp::initializeFonts();
    int compared = 0;
    for (const vp::FontFace &face : vp::FontDatabase::allFaces()) {
        SCOPED_TRACE(qPrintable(face.filePath + QLatin1Char('#') + QString::number(face.faceIndex)));
        const auto direct = readSfntNameRecords(face.filePath, face.faceIndex);
        const auto oracle = freeTypeNameRecords(face.filePath, face.faceIndex);
        ASSERT_TRUE(oracle);
        if (face.filePath.endsWith(QLatin1String(".ttf")) || face.filePath.endsWith(QLatin1String(".otf"))
            || face.filePath.endsWith(QLatin1String(".ttc"))) {
            EXPECT_TRUE(direct);
        }
        if (direct) {
            EXPECT_FALSE(direct->isEmpty());
            EXPECT_EQ(*direct, *oracle);
            ++compared;
        }
    }
    EXPECT_GE(compared, 80); // IPA, IPAex, Noto CJK's collections, DejaVu and the rest
}

TEST(SfntNameTable, DamagedNameTablesDropWhatFreeTypeDropsOrAreLeftToIt)
{
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("Source.ttf"));
    QString why;
    ASSERT_TRUE(fontfixtures::makeRenamedFont(fontfixtures::ipaGothic, source, QStringLiteral("VarnoNames"),
                                              QStringLiteral("VarnoNames-Regular"),
                                              {QStringLiteral("ja:名前"), QStringLiteral("zh-Hans:名字")}, &why))
        << qPrintable(why);
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray font = in.readAll();
    const qsizetype name = nameTableOffset(font);
    ASSERT_GT(name, 0);
    const quint16 count = get16(font, name + 2);
    ASSERT_GE(count, 4);
    const auto intact = readSfntNameRecords(source, 0);
    ASSERT_TRUE(intact);
    ASSERT_EQ(intact->size(), count);

    const qsizetype record = name + 6; // the first record: platform, encoding, language, name, length, offset
    const struct {
        const char *what;
        std::function<void(QByteArray &)> damage;
        int records; // what the direct reader keeps; -1: it leaves the file to FreeType; -2: FreeType's records
    } cases[] = {
        {"a record with an empty string", [&](QByteArray &b) { put16(b, record + 8, 0); }, count - 1},
        {"a record whose string lies past the table", [&](QByteArray &b) { put16(b, record + 10, 0xFFF0); }, count - 1},
        {"more records than the table holds", [&](QByteArray &b) { put16(b, name + 2, 0xFFFF); }, -1},
        // The storage's first bytes now count as language tags.
        {"a format-1 table whose tags are made of its strings",
         [&](QByteArray &b) {
             put16(b, name, 1);
             put16(b, record + 4, 0x8000); // language tag 0
         },
         -2},
        {"the file cut inside the name table", [&](QByteArray &b) { b.truncate(name + 20); }, -1},
        {"the file cut inside the directory", [&](QByteArray &b) { b.truncate(20); }, -1},
        {"no font at all", [&](QByteArray &b) { b = QByteArray(4096, 'x'); }, -1},
        {"a collection naming fewer faces", [&](QByteArray &b) { b = QByteArray("ttcf\0\1\0\0\0\0\0\0", 12); }, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = font;
        c.damage(bytes);
        const QString path = folder.filePath(QStringLiteral("Damaged.ttf"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        const auto direct = readSfntNameRecords(path, 0);
        if (c.records == -1) {
            EXPECT_FALSE(direct);
        } else if (direct || c.records >= 0) {
            ASSERT_TRUE(direct);
            if (c.records >= 0) {
                EXPECT_EQ(direct->size(), c.records);
            }
            const auto oracle = freeTypeNameRecords(path, 0);
            ASSERT_TRUE(oracle);
            EXPECT_EQ(*direct, *oracle);
        }
        // Whichever reader answers, the languages come without a crash.
        vp::FontFace face;
        face.filePath = path;
        const QStringList languages = vp::FontCatalog::readFamilyNameLanguages(face);
        EXPECT_LE(languages.size(), 8);
    }
    // A face index a single font does not have.
    EXPECT_FALSE(readSfntNameRecords(source, 1));
    EXPECT_FALSE(readSfntNameRecords(folder.filePath(QStringLiteral("Missing.ttf")), 0));
}
