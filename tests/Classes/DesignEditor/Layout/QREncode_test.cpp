// The QR Code encoder: segment modes, capacities, version information and
// masks, and every symbol read back by an independent decoder (zbarimg) to
// the exact bytes.
#include "Classes/DesignEditor/Layout/QREncode.h"

#include "Platform/Foundation/TextEncoding.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

// Creates the application on the first call and hands the same object back afterwards. It is never
// deleted. argc and argv are static because Qt keeps references to them for as long as the
// application lives.
QGuiApplication *app()
{
    static int argc = 1;
    static char name[] = "qr_test";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *a = new QGuiApplication(argc, argv);
    return a;
}

// The bytes zbarimg reads from the image; nullopt when zbarimg is missing.
std::optional<QByteArray> decode(const QImage &image)
{
    // Looking for the tool first keeps "not installed" (nullopt, which skips the test) apart from
    // "read nothing" (an empty array, which fails the comparison).
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        return std::nullopt;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qr.png"));
    image.save(path);
    QProcess p;
    // The callers compare the output untrimmed with the encoded data, so these options have to
    // yield the bare payload, with no symbology prefix and no text conversion of the Shift JIS
    // bytes.
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sbinary"), path});
    p.waitForFinished(30000);
    QByteArray out = p.readAllStandardOutput();
    return out;
}

QByteArray sjis(const QString &text)
{
    return vp::TextEncoding::encode(text, vp::Encoding::ShiftJIS);
}

TEST(QREncode, SegmentModesAndBitCounts)
{
    auto mode = [](const char *s, int g = 0) {
        // The length comes from strlen, so the helper suits only text without zero bytes.
        return QREncode::getInitDataMode(reinterpret_cast<const unsigned char *>(s), int(strlen(s)), g);
    };
    EXPECT_EQ(mode("01234567"), QREncode::ModeNumeric);
    EXPECT_EQ(mode("123ABC"), QREncode::ModeAlphanumeric);
    // Eight leading digits pay for a segment of their own: 41 bits plus 19 for the A make 60,
    // against 63 for one alphanumeric segment. Three digits before ABC do not: 24 + 30 = 54
    // against 46.
    EXPECT_EQ(mode("12345678A"), QREncode::ModeNumeric);
    EXPECT_EQ(mode("12a"), QREncode::ModeByte);
    EXPECT_EQ(mode("hello"), QREncode::ModeByte);
    EXPECT_EQ(mode("HELLO WORLD"), QREncode::ModeAlphanumeric);

    QREncode e;
    ASSERT_TRUE(e.encodeData("01234567", QREncode::LevelM, 0, true, -1));
    EXPECT_EQ(e.codeVersion(), 1);
    // 4 mode bits, 10 count bits and 27 data bits: two groups of three digits take 10 bits each
    // and the last two digits take 7.
    EXPECT_EQ(e.dataBitCount(), 41);
    ASSERT_TRUE(e.encodeData("HELLO WORLD", QREncode::LevelQ, 0, true, -1));
    EXPECT_EQ(e.codeVersion(), 1);
    // Eleven characters make five pairs of 11 bits, and the odd one left over takes 6, which gives
    // 74 in all.
    EXPECT_EQ(e.dataBitCount(), 4 + 9 + 5 * 11 + 6);
    // 12345678A: numeric then alphanumeric.
    ASSERT_TRUE(e.encodeData("12345678A", QREncode::LevelL, 0, true, -1));
    EXPECT_EQ(e.dataBitCount(), (4 + 10 + 27) + (4 + 9 + 6));
    // A kanji run: 13 bits a character.
    const QByteArray kanji = sjis(QStringLiteral("山田太郎"));
    ASSERT_TRUE(e.encodeData(kanji, QREncode::LevelL, 0, true, -1));
    EXPECT_EQ(e.dataBitCount(), 4 + 8 + 4 * 13);
    ASSERT_TRUE(e.encodeData(kanji + "abc", QREncode::LevelL, 0, true, -1));
    // The byte segment adds its own 4 mode bits and 8 count bits before its three bytes, so the
    // total goes from 64 to 100.
    EXPECT_EQ(e.dataBitCount(), 4 + 8 + 4 * 13 + 4 + 8 + 3 * 8);
}

TEST(QREncode, CapacityLimitsAndRequestedVersions)
{
    QREncode e;
    // Version 40 at level L holds 23648 data bits. 2953 bytes need 4 + 16 + 23624 = 23644, and one
    // more byte would need 23652.
    EXPECT_TRUE(e.encodeData(QByteArray(2953, 'a'), QREncode::LevelL, 0, true, -1));
    EXPECT_EQ(e.codeVersion(), 40);
    EXPECT_FALSE(e.encodeData(QByteArray(2954, 'a'), QREncode::LevelL, 0, true, -1));
    EXPECT_EQ(e.codeVersion(), 40); // a failure keeps the last success
    // Version 0 as an answer means that no version can hold the data.
    EXPECT_EQ(QREncode().getEncodeVersionWithData(QByteArray(2954, 'a'), QREncode::LevelL, -1), 0);

    // The fourth argument permits a larger version than the one asked for. Version 2 at level H
    // holds 14 bytes, so 100 bytes fail without that permission and move up with it.
    EXPECT_FALSE(e.encodeData(QByteArray(100, 'a'), QREncode::LevelH, 2, false, -1)); // too small, no extension
    EXPECT_TRUE(e.encodeData(QByteArray(100, 'a'), QREncode::LevelH, 2, true, -1));
    EXPECT_GT(e.codeVersion(), 2);
    EXPECT_TRUE(e.encodeData("A", QREncode::LevelM, 12, false, -1)); // a larger version is kept
    EXPECT_EQ(e.codeVersion(), 12);

    // Arguments outside the tables are refused.
    EXPECT_FALSE(e.encodeData("A", 4, 0, true, -1));
    EXPECT_FALSE(e.encodeData("A", -1, 0, true, -1));
    EXPECT_FALSE(e.encodeData("A", 0, 41, true, -1));
    EXPECT_FALSE(e.encodeData("A", 0, 0, true, 8));
    EXPECT_FALSE(e.encodeData(QByteArray(), 0, 0, true, -1));
    EXPECT_FALSE(e.encodeWithData("A", 0, 0, true, -1, 4, 0).has_value());
}

TEST(QREncode, ForcedMaskAndChosenMask)
{
    QREncode chosen, forced;
    ASSERT_TRUE(chosen.encodeData("MASK TEST 123", QREncode::LevelM, 0, true, -1));
    const int best = chosen.maskNumber();
    // Adding 3 modulo 8 gives a valid mask that always differs from the chosen one, for example 6
    // becomes 1.
    const int other = (best + 3) % 8;
    ASSERT_TRUE(forced.encodeData("MASK TEST 123", QREncode::LevelM, 0, true, other));
    EXPECT_EQ(forced.maskNumber(), other);
    EXPECT_GE(forced.countPenalty(), 0);
}

TEST(QREncode, SymbolsDecodeToTheExactBytes)
{
    app();
    // The fixed seed, used with a plain remainder below, builds the same data on every run, so a
    // failing version and level can be repeated.
    std::mt19937 rng(7);
    int decoded = 0;
    // Every version; every level at the versions where the tables change shape.
    const QList<int> allLevels = {1, 2, 5, 6, 7, 9, 10, 14, 20, 26, 27, 33, 40};
    int expectedDecodes = 0;
    for (int version = 1; version <= 40; ++version)
        for (int level = 0; level < 4; ++level) {
            // The 13 listed versions run at all four levels and the other 27 at the one level
            // version % 4, which makes 79 symbols.
            if (!allLevels.contains(version) && level != version % 4)
                continue;
            ++expectedDecodes;
            // Mixed content: digits, capitals, lower case, kanji; sized to need about this version.
            QREncode probe;
            QByteArray data;
            const QByteArray parts[] = {"0123456789", "HELLO WORLD ", "abc:xyz;", sjis(QStringLiteral("東京都千代田区"))};
            // Pieces are added until the next one would need a larger version or fit none (0).
            // data then holds the last content that still fitted.
            while (true) {
                QByteArray next = data + parts[rng() % 4];
                const int v = probe.getEncodeVersionWithData(next, level, -1);
                if (v == 0 || v > version)
                    break;
                data = next;
            }
            // In the smallest symbols the first piece drawn may already be too long. Version 1 at
            // level H has 72 data bits and "HELLO WORLD " needs 79. Empty data would be refused by
            // the encoder.
            if (data.isEmpty())
                data = "1";
            QREncode e;
            // The data fits the requested version, so although extension is allowed the encoder
            // must stay at exactly that version.
            auto img = e.encodeWithData(data, level, version, true, -1, 4, 3);
            ASSERT_TRUE(img) << version << "-" << level;
            EXPECT_EQ(e.codeVersion(), version);
            EXPECT_EQ(e.symbolSize(), 4 * version + 17);
            const auto read = decode(*img);
            if (!read)
                GTEST_SKIP() << "zbarimg is not installed";
            EXPECT_EQ(*read, data) << "version " << version << " level " << level;
            ++decoded;
        }
    EXPECT_EQ(decoded, expectedDecodes);
}

TEST(QREncode, EveryMaskDecodes)
{
    app();
    for (int mask = 0; mask < 8; ++mask) {
        QREncode e;
        const QByteArray data = sjis(QStringLiteral("MECARD:N:山田,太郎;TEL:03-1234-5678;;"));
        // Version 0 leaves the choice of size to the encoder; only the mask is forced.
        auto img = e.encodeWithData(data, QREncode::LevelH, 0, true, mask, 4, 4);
        ASSERT_TRUE(img);
        const auto read = decode(*img);
        if (!read)
            GTEST_SKIP() << "zbarimg is not installed";
        EXPECT_EQ(*read, data) << "mask " << mask;
    }
}

} // namespace
