// Romaji to hiragana and back, and katakana to hiragana.
#include "Classes/JapaneseText/KanaConv.h"
#include "Classes/JapaneseText/RomajiParser.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One pair to a line, romaji and kana parted by a tab. The kk row with its extra empty field is
// still used, and the line without a tab adds no pair.
RomajiParser smallTable()
{
    return RomajiParser(QStringLiteral("a\tあ\nka\tか\nkya\tきゃ\nn\tん\nnn\tん\nkk\tっ\t\nbroken line\n"));
}

} // namespace

TEST(RomajiParser, ConvertsWithTheLongestKey)
{
    // In kakka, ka gives か, then kk gives っ but uses up only its first k, so the second k is left
    // to form ka again. In nna the longer key nn wins over n, leaving a for あ.
    const RomajiParser p = smallTable();
    struct {
        const char16_t *in, *out;
    } cases[] = {
        {u"kakka", u"かっか"}, {u"KYA", u"きゃ"}, {u"nna", u"んあ"}, {u"q", u"q"},
        {u"1", u"１"},         {u"", u""},         {u"ka😀", u"か😀"}, {u"a b", u"あ　b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(p.convertRomajiText(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
    // A null text comes back empty but not null, whereas reverseConvert() below keeps null.
    EXPECT_FALSE(p.convertRomajiText(QString()).isNull());
    EXPECT_TRUE(p.isSmallTSUChar(QStringLiteral("KK")));
    EXPECT_FALSE(p.isSmallTSUChar(QStringLiteral("ka")));
    // The test asks for a letter, not for a table entry: no key here contains q.
    EXPECT_TRUE(p.isRomajiConvertibleCharacter(QStringLiteral("Q")));
    EXPECT_FALSE(p.isRomajiConvertibleCharacter(QStringLiteral("1")));
}

TEST(RomajiParser, ReverseConvertsByCharacter)
{
    const RomajiParser p = smallTable();
    // Each kana is looked up alone, so っ is written kk whatever follows it: ka, kk, ka. For the
    // same reason きゃ stays, as neither き nor ゃ has a row of its own.
    EXPECT_EQ(p.reverseConvert(QStringLiteral("かっか")), QStringLiteral("kakkka"));
    EXPECT_EQ(p.reverseConvert(QStringLiteral("きゃ")), QStringLiteral("きゃ"));
    EXPECT_EQ(p.reverseConvert(QStringLiteral("ヴ")), QStringLiteral("ｳﾞ"));
    EXPECT_EQ(p.reverseConvert(QStringLiteral("ん")), QStringLiteral("nn"));
    EXPECT_TRUE(p.reverseConvert(QString()).isNull());
    // The longer spelling is listed first although the table text has n before nn, and
    // reverseConvert() takes the first.
    EXPECT_EQ(p.kanaTable().value(QStringLiteral("ん")), (QStringList {QStringLiteral("nn"), QStringLiteral("n")}));
}

TEST(RomajiParser, WithoutATableLettersStayAndTheRestWidens)
{
    QTemporaryDir empty;
    qputenv("VARNO_RESOURCES", empty.path().toLocal8Bit());
    const RomajiParser p;
    EXPECT_FALSE(p.tablesLoaded());
    EXPECT_EQ(p.convertRomajiText(QStringLiteral("ka1")), QStringLiteral("ka１"));
    EXPECT_EQ(p.reverseConvert(QStringLiteral("カ１")), QStringLiteral("ｶ1"));

    QFile bad(empty.filePath(QStringLiteral("romanji-hiragana.tsv")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // These bytes are not valid UTF-8, and the table is then refused as a whole.
    bad.write("ka\t\xff\xfe\n");
    bad.close();
    EXPECT_FALSE(RomajiParser().tablesLoaded());
    // The folder is removed when the test ends, so the variable must not go on pointing to it.
    qunsetenv("VARNO_RESOURCES");
}

TEST(RomajiParser, ShippedTableConvertsNames)
{
    qputenv("VARNO_RESOURCES", QByteArray(VP_SOURCE_DIR "/resources"));
    const RomajiParser p;
    ASSERT_TRUE(p.tablesLoaded());
    // In hhh each doubled h gives one っ and uses up one letter, so two っ come out and the last h
    // stays.
    struct {
        const char16_t *in, *out;
    } cases[] = {
        {u"yamadatarou", u"やまだたろう"}, {u"suzukiichirou", u"すずきいちろう"}, {u"kitte", u"きって"},
        {u"shinnya", u"しんや"},           {u"kyouko", u"きょうこ"},             {u"matcha", u"まっちゃ"},
        {u"jun'ichi", u"じゅんいち"},      {u"sa-bisu", u"さーびす"},            {u"tsuchiya", u"つちや"},
        {u"hhh", u"っっh"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(p.convertRomajiText(QString::fromUtf16(c.in)), QString::fromUtf16(c.out))
            << QString::fromUtf16(c.in).toStdString();
    // Rebuilding from kana gives romaji that converts to the same kana.
    for (const char16_t *kana : {u"やまだたろう", u"きって", u"しんや", u"まっちゃ", u"ゔぁいおりん"}) {
        // Kana are compared rather than romaji, since several spellings share one kana. しんや
        // survives only if its ん is spelled so that it does not join the や after it.
        const QString k = QString::fromUtf16(kana);
        EXPECT_EQ(p.convertRomajiText(p.reverseConvert(k)), k) << k.toStdString();
    }
    EXPECT_EQ(RomajiParser::sharedParser(), RomajiParser::sharedParser());
    qunsetenv("VARNO_RESOURCES");
}

TEST(RomajiParser, WidthHelpers)
{
    EXPECT_EQ(RomajiParser::zenkaku(QStringLiteral("A1 ")), QStringLiteral("Ａ１\u3000"));
    EXPECT_EQ(RomajiParser::zenkaku(QString()), QStringLiteral(""));
    // EXPECT_EQ treats null and empty strings as equal, so only this check shows the difference
    // from hankaku().
    EXPECT_FALSE(RomajiParser::zenkaku(QString()).isNull());
    EXPECT_EQ(RomajiParser::hankaku(QStringLiteral("Ａカ")), QStringLiteral("Aｶ"));
    EXPECT_TRUE(RomajiParser::hankaku(QString()).isNull());
}

// Only ァ to ン move to hiragana. ヴ, ヵ and ヶ come just after ン in Unicode and stay, as do the long
// mark and half-width kana; KTTextConversion::ktKatakanaToHiragana, by contrast, turns ヴ into ゔ.
TEST(KanaConv, KatakanaToHiragana)
{
    EXPECT_EQ(KanaConv::convert(QStringLiteral("カタカナ")), QStringLiteral("かたかな"));
    EXPECT_EQ(KanaConv::convert(QStringLiteral("ヴヵヶー")), QStringLiteral("ヴヵヶー"));
    EXPECT_EQ(KanaConv::convert(QStringLiteral("ｶ")), QStringLiteral("ｶ"));
    EXPECT_EQ(KanaConv::convert(QStringLiteral("ァン")), QStringLiteral("ぁん"));
    EXPECT_EQ(KanaConv::convert(QStringLiteral("")), QStringLiteral(""));
    EXPECT_TRUE(KanaConv::convert(QString()).isNull());
}
