// The address text rules: notations, upright groups, display lengths,
// full-width composition, splitting and joining, postcode normalisation and
// cutting at character boundaries.
#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "Classes/DesignEditor/Layout/KTDELayoutTypes.h"

#include <gtest/gtest.h>

namespace LT = KTDELayoutText;

namespace {

// One call of convertLine and its result. In the cases below, notation 1 writes kanji with place
// words, 2 kanji digit by digit, 3 upright groups in vertical writing and 4 full-width digits;
// hyphen 1 gives の, 2 ノ, 3 a wave dash and 4 a full-width hyphen. The expected flags are 1 where a
// group of three characters was formed, 2 for one of four and 0 without such a group.
struct ConvertCase {
    const char *name;
    QString source;
    bool vertical;
    int notation, numHyphen, hyphen;
    QString expected;
    int flags;
};

TEST(KTDELayoutText, ConvertLineNotations)
{
    // Place words are used up to two digits: 23 becomes 二十三, but 105 becomes 一〇五. A group wins
    // over the hyphen setting, so 1-2丁目 keeps its hyphen although の is asked for.
    const ConvertCase cases[] = {
        {"two digits, hyphen, digit stand upright as one group", QStringLiteral("12-3"), true, 3, 1, 4,
         QStringLiteral("12-3"), 2},
        {"three digits form a group of three", QStringLiteral("123番"), true, 3, 2, 4, QStringLiteral("123番"), 1},
        {"digit hyphen digit hyphen digit is not joined", QStringLiteral("1-2-3"), true, 3, 1, 4,
         QStringLiteral("１－２－３"), 0},
        {"five digits are written full width", QStringLiteral("12345"), true, 3, 1, 4, QStringLiteral("１２３４５"), 0},
        {"a single digit is full width", QStringLiteral("5"), true, 3, 1, 4, QStringLiteral("５"), 0},
        {"horizontal writing has no upright groups", QStringLiteral("12-3"), false, 3, 1, 4,
         QStringLiteral("１２－３"), 0},
        {"kanji with place words: 10", QStringLiteral("10"), false, 1, 2, 4, QStringLiteral("十"), 0},
        {"kanji with place words: 105 digit by digit", QStringLiteral("105"), false, 1, 2, 4,
         QStringLiteral("一〇五"), 0},
        {"kanji with place words: 23", QStringLiteral("23"), false, 1, 2, 4, QStringLiteral("二十三"), 0},
        {"kanji with place words: 20 and 11", QStringLiteral("20-11"), false, 1, 2, 4,
         QStringLiteral("二十－十一"), 0},
        {"kanji digit by digit: 23", QStringLiteral("23"), false, 2, 2, 4, QStringLiteral("二三"), 0},
        {"hyphen as の with kanji digits", QStringLiteral("3-5"), false, 2, 2, 1, QStringLiteral("三の五"), 0},
        {"hyphen as ノ", QStringLiteral("3-5"), false, 4, 2, 2, QStringLiteral("３ノ５"), 0},
        {"hyphen as wave dash", QStringLiteral("3-5"), false, 4, 2, 3, QStringLiteral("３〜５"), 0},
        {"group hyphens stay half width", QStringLiteral("1-2丁目"), true, 3, 1, 1, QStringLiteral("1-2丁目"), 1},
        {"half-width kana composed", QStringLiteral("ｶﾞｰﾃﾞﾝ"), false, 4, 2, 4, QStringLiteral("ガーデン"), 0},
    };
    for (const ConvertCase &c : cases) {
        QString out;
        const int flags = LT::convertLine(out, c.source, c.vertical, c.notation, c.numHyphen, c.hyphen, true);
        EXPECT_EQ(out, c.expected) << c.name;
        EXPECT_EQ(flags, c.flags) << c.name;
    }
}

TEST(KTDELayoutText, DisplayLength)
{
    // The cells follow from how the text would be written: 23 is 二十三 and takes 3, 20 is 二十 and
    // takes 2, 05 keeps its zero and takes 2. Upright, 12-3 is one cell when numHyphen is 1, and
    // three (12, hyphen, 3) when it is 2. A combining mark adds no cell, and a surrogate pair
    // counts once.
    struct Case {
        QString text;
        bool kanji, upright;
        int numHyphen, cells;
    } cases[] = {
        {QStringLiteral("10"), true, false, 2, 1},       {QStringLiteral("23"), true, false, 2, 3},
        {QStringLiteral("20"), true, false, 2, 2},       {QStringLiteral("11"), true, false, 2, 2},
        {QStringLiteral("05"), true, false, 2, 2},       {QStringLiteral("105"), true, false, 2, 3},
        {QStringLiteral("123"), false, true, 2, 1},      {QStringLiteral("12345"), false, true, 2, 5},
        {QStringLiteral("12-3"), false, true, 1, 1},     {QStringLiteral("12-3"), false, true, 2, 3},
        {QStringLiteral("1-2-3"), false, true, 1, 5},    {QStringLiteral("が\u3099"), false, false, 2, 1},
        {QStringLiteral("😀町"), false, false, 2, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LT::displayLength(c.text, c.kanji, c.upright, c.numHyphen), c.cells) << qPrintable(c.text);
}

TEST(KTDELayoutText, FullWidthComposesSoundMarks)
{
    // Both the spacing marks (U+309B, U+309C) and the combining one (U+3099) merge with a kana
    // before them; after ワ the mark stays a character of its own.
    EXPECT_EQ(LT::fullWidth(QStringLiteral("ハ\u309C")), QStringLiteral("パ"));
    EXPECT_EQ(LT::fullWidth(QStringLiteral("ワ\u309B")), QStringLiteral("ワ\u309B"));
    EXPECT_EQ(LT::fullWidth(QStringLiteral("う\u3099ウ\u309B")), QStringLiteral("ゔヴ"));
    EXPECT_EQ(LT::fullWidth(QStringLiteral("ﾊﾟｰｸ 1")), QStringLiteral("パーク　１"));
    EXPECT_EQ(LT::fullWidth(QStringLiteral("😀")), QStringLiteral("😀"));
    // Four UTF-16 units, but two characters: the half-width mark counts with its kana, and the
    // emoji's two units count as one.
    EXPECT_EQ(LT::characterCount(QStringLiteral("ｶﾞ😀")), 2);
}

TEST(KTDELayoutText, JoinShortAddress)
{
    // The limit lies between these two cases: 8 + 6 + 4 = 18 characters are joined into the first
    // line, while one more in the third, 19 in all, leaves the lines apart.
    QString a = QStringLiteral("あいうえおかきく"), b = QStringLiteral("さしすせそた"), c = QStringLiteral("なにぬね");
    LT::joinShortAddress(a, b, c, true, 4, 2);
    EXPECT_EQ(a, QStringLiteral("あいうえおかきくさしすせそたなにぬね"));
    EXPECT_TRUE(b.isEmpty() && c.isEmpty());
    QString d = QStringLiteral("あいうえおかきく"), e = QStringLiteral("さしすせそた"), f = QStringLiteral("なにぬねの");
    LT::joinShortAddress(d, e, f, true, 4, 2);
    EXPECT_EQ(d, QStringLiteral("あいうえおかきく"));
    EXPECT_EQ(f, QStringLiteral("なにぬねの"));
}

TEST(KTDELayoutText, RebalanceAndSplit)
{
    // Line 1 empty: line 2 moves up.
    QString a, b = QStringLiteral("港区"), c;
    // The three lines are changed in place, so each case needs variables of its own.
    LT::rebalanceAndSplit(a, b, c, true, 4, 2, 2);
    EXPECT_EQ(a, QStringLiteral("港区"));
    EXPECT_TRUE(b.isEmpty());

    // The first chain of house numbers ends after 番地; the building part is long enough.
    QString l1 = QStringLiteral("山田町中央通り1丁目2番地メゾン桜ヶ丘101号室"), l2, l3 = QStringLiteral("気付");
    LT::rebalanceAndSplit(l1, l2, l3, false, 4, 2, 2);
    EXPECT_EQ(l1, QStringLiteral("山田町中央通り1丁目2番地"));
    EXPECT_EQ(l2, QStringLiteral("メゾン桜ヶ丘101号室"));
    EXPECT_EQ(l3, QStringLiteral("気付")); // moved to line 2 first, then down again by the split

    // A short tail falls through to the later rules: after the first 丁目.
    QString m1 = QStringLiteral("山田町中央通り北側商店街前広場1丁目2番地桜館"), m2, m3;
    // After 2番地 just 桜館 would be left, two characters, against eleven in the case before; the
    // break therefore moves forward to 丁目.
    LT::rebalanceAndSplit(m1, m2, m3, false, 4, 2, 2);
    EXPECT_EQ(m1, QStringLiteral("山田町中央通り北側商店街前広場1丁目"));
    EXPECT_EQ(m2, QStringLiteral("2番地桜館"));

    // A head still too long after the split takes the free third column.
    QString h1 = QStringLiteral("北海道札幌市中央区北一条西二十丁目中央区民センター通り１２番地３号第二さくらハイツ"), h2, h3;
    const QString whole = h1;
    LT::rebalanceAndSplit(h1, h2, h3, true, 4, 2, 2);
    // The pieces joined again must give the input, so a split may neither lose nor repeat a
    // character.
    EXPECT_EQ(h1 + h2 + h3, whole);
    EXPECT_FALSE(h3.isEmpty());
    for (const QString *line : {&h1, &h2, &h3})
        EXPECT_LT(LT::displayLength(*line, false, false, 2), 24) << qPrintable(*line);
    EXPECT_EQ(h3, QStringLiteral("第二さくらハイツ")); // the building keeps its own column

    // Lines 1 and 2 filled and a line 3: nothing happens.
    QString n1 = QStringLiteral("山田町中央通り北側商店街前広場1丁目2番地桜館"), n2 = QStringLiteral("二"),
            n3 = QStringLiteral("三");
    LT::rebalanceAndSplit(n1, n2, n3, false, 4, 2, 2);
    EXPECT_EQ(n2, QStringLiteral("二"));
    EXPECT_EQ(n3, QStringLiteral("三"));
}

// Long addresses break between the town, the house number and the building,
// never inside a building's name: a number that continues a name is no house
// number, and a building part too long for its column breaks only at a space
// or before its closing floor or room number.
TEST(KTDELayoutText, NoBreakInsideBuildingNames)
{
    struct Case {
        const char *what;
        QString line1;
        QString expected1, expected2, expected3;
    } cases[] = {
        {"room number after a long name",
         QStringLiteral("東京都渋谷区道玄坂一丁目12番1号渋谷マークシティウエスト棟グランドメゾンタワー1205号室"),
         QStringLiteral("東京都渋谷区道玄坂一丁目12番1号"), QStringLiteral("渋谷マークシティウエスト棟グランドメゾンタワー"),
         QStringLiteral("1205号室")},
        {"two words of a building",
         QStringLiteral("東京都港区六本木六丁目10番1号六本木ヒルズレジデンス森タワー　サウスウイング棟"),
         QStringLiteral("東京都港区六本木六丁目10番1号"), QStringLiteral("六本木ヒルズレジデンス森タワー"),
         QStringLiteral("サウスウイング棟")},
        {"a number inside a name",
         QStringLiteral("東京都豊島区東池袋サンシャイン60ビル45階"), QStringLiteral("東京都豊島区東池袋"),
         QStringLiteral("サンシャイン60ビル45階"), QString()},
        {"a floor after a name with a letter",
         QStringLiteral("大阪府大阪市北区大深町グランフロント大阪タワーＡ棟ナレッジキャピタル12階"),
         QStringLiteral("大阪府大阪市北区大深町"), QStringLiteral("グランフロント大阪タワーＡ棟ナレッジキャピタル"),
         QStringLiteral("12階")},
    };
    for (const Case &c : cases) {
        QString l1 = c.line1, l2, l3;
        LT::rebalanceAndSplit(l1, l2, l3, true, 4, 2, 2);
        EXPECT_EQ(l1, c.expected1) << c.what;
        EXPECT_EQ(l2, c.expected2) << c.what;
        EXPECT_EQ(l3, c.expected3) << c.what;
    }
    // A long line 2 takes the free third column after its house number.
    QString a1 = QStringLiteral("東京都渋谷区渋谷"), a2 = QStringLiteral("2-21-1渋谷ヒカリエ東急シアターオーブ11階"), a3;
    LT::rebalanceAndSplit(a1, a2, a3, true, 4, 2, 2);
    EXPECT_EQ(a1, QStringLiteral("東京都渋谷区渋谷"));
    EXPECT_EQ(a2, QStringLiteral("2-21-1"));
    EXPECT_EQ(a3, QStringLiteral("渋谷ヒカリエ東急シアターオーブ11階"));
    // A building part without a space or a closing number stays whole.
    EXPECT_EQ(LT::buildingBreak(QStringLiteral("グランドメゾン渋谷タワー")), -1);
    // The result is the offset of the break in the text, here 3 for the space after メゾン, and -1
    // when there is no place to break.
    EXPECT_EQ(LT::buildingBreak(QStringLiteral("メゾン 101号室")), 3);
}

TEST(KTDELayoutText, PrefectureOmission)
{
    // The cases cover a prefecture of three characters, one of four, and an address that starts
    // without one and must come back unchanged.
    EXPECT_EQ(LT::omitPrefecture(QStringLiteral("東京都千代田区丸の内")), QStringLiteral("千代田区丸の内"));
    EXPECT_EQ(LT::omitPrefecture(QStringLiteral("神奈川県横浜市")), QStringLiteral("横浜市"));
    EXPECT_EQ(LT::omitPrefecture(QStringLiteral("千代田区丸の内")), QStringLiteral("千代田区丸の内"));
}

TEST(KTDELayoutText, PostCodeNormalisation)
{
    // Full-width digits become ASCII and the postal mark is dropped. Digits after the seventh go
    // to overflow: 123456789 gives 1234567 and 89. Short input has rules of its own: a single
    // digit after the first three is dropped without being reported, so 1234 gives 123, and fewer
    // than three digits give three spaces.
    struct Case {
        QString in;
        bool hyphen;
        QString out, overflow;
    } cases[] = {
        {QStringLiteral("１２３－４５６７"), false, QStringLiteral("1234567"), {}},
        {QStringLiteral("〒123-4567"), true, QStringLiteral("123-4567"), {}},
        {QStringLiteral("123456789"), false, QStringLiteral("1234567"), QStringLiteral("89")},
        {QStringLiteral("12345"), true, QStringLiteral("123-45"), {}},
        {QStringLiteral("1234"), true, QStringLiteral("123"), {}},
        {QStringLiteral("12"), true, QStringLiteral("   "), {}},
    };
    for (const Case &c : cases) {
        // A fresh string for each case, so digits left over from one cannot show up in the next.
        QString overflow;
        EXPECT_EQ(LT::normalizePostCode(c.in, &overflow, c.hyphen, true), c.out) << qPrintable(c.in);
        EXPECT_EQ(overflow, c.overflow) << qPrintable(c.in);
    }
}

TEST(KTDELayoutText, BufferCutsAtCharacterBoundaries)
{
    QString member;
    // 79 units, then an emoji (a surrogate pair) across the 80-unit limit.
    const QString text = QString(79, QChar(u'あ')) + QStringLiteral("😀");
    AtLayChar::put(member, text, AtLayChar::AdrsLength);
    // The text has 81 units. A cut at 80 would keep the first half of the surrogate pair, so the
    // whole emoji goes and 79 units remain.
    EXPECT_EQ(member.size(), 79);
    // A combining mark is never separated from its base.
    const QString combining = QString(79, QChar(u'あ')) + QStringLiteral("か\u3099");
    AtLayChar::put(member, combining, AtLayChar::AdrsLength);
    // Again 81 units: the limit falls between か and its sound mark, and both are left out rather
    // than か kept without it.
    EXPECT_EQ(member.size(), 79);
    AtLayChar::put(member, QStringLiteral("short"), AtLayChar::AdrsLength);
    // A new text replaces the old one and is not appended to it.
    EXPECT_EQ(member, QStringLiteral("short"));
}

TEST(KTDELayoutText, StripsSeparatorsAndLineBreaks)
{
    // The direction controls U+202A to U+202E vanish without a trace, and so do line breaks and
    // tabs below: no space takes their place, so words on either side run together.
    EXPECT_EQ(LT::stripSeparators(QStringLiteral("山\u202A田\u202B\u202C\u202D\u202E")), QStringLiteral("山田"));
    EXPECT_EQ(LT::removeLineBreaks(QStringLiteral("a\r\nb\tc\u2028d")), QStringLiteral("abcd"));
    // The full-width hyphen, U+2010 and the minus sign U+2212 look alike in addresses and all
    // become the ASCII hyphen.
    EXPECT_EQ(LT::unifyHyphens(QStringLiteral("1－2‐3−4")), QStringLiteral("1-2-3-4"));
}

} // namespace
