// The address rules of the postal engine: county parts, numbers, character
// equivalences, the matcher of keys against searched addresses and the
// formatting of result lines.
#include "Classes/JapaneseText/PostalCLookDic98.h"
#include "Classes/JapaneseText/PostalShiftJIS.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Turns a test text into the Shift_JIS bytes the matcher works on. The check is an EXPECT because
// ASSERT macros need a function returning void; a text that cannot be converted fails the test by
// name, and the caller goes on with an empty string.
std::string sj(const QString &s)
{
    const QByteArray b = postal::toShiftJIS(s);
    EXPECT_FALSE(b.isNull()) << qPrintable(s);
    return std::string(b.constData(), size_t(b.size()));
}

// Packs one character into an int the way CharEquivalent and VariantChar take it, lead byte in the
// high half: か is 0x82 0xA9 and becomes 0x82A9. The uchar casts matter, since a signed char above
// 0x7F would spread its sign over the whole int. A text that is not exactly two bytes long gives
// just its first byte.
int sjc(const QString &ch)
{
    const std::string b = sj(ch);
    return b.size() == 2 ? (uchar(b[0]) << 8) | uchar(b[1]) : uchar(b[0]);
}

} // namespace

TEST(PostalAddressRules, CountyLength)
{
    struct Case {
        const char16_t *text;
        // Counted in Shift_JIS bytes, two for each kanji, so 余市郡 gives 6 and 西多摩郡 gives 8. 0
        // stands for an address without a county part.
        int bytes;
    };
    // The hard rows have 郡 inside a city name (大和郡山市, 蒲郡市, 小郡市) and must give 0, while 高市郡 has 市
    // before its 郡 and still counts. An island counts like a county in 三宅島三宅村, but not in 大島町 or
    // 青ヶ島村.
    const Case cases[] = {
        {u"余市郡余市町", 6},  {u"大和郡山市", 0},     {u"西多摩郡瑞穂町", 8}, {u"郡山市", 0},
        {u"三宅島三宅村", 6},  {u"大島町", 0},         {u"大島郡瀬戸内町", 6}, {u"蒲郡市", 0},
        {u"小郡市", 0},        {u"高市郡明日香村", 6}, {u"札幌市北区", 0},     {u"青ヶ島村", 0},
        {u"八丈島八丈町", 6},  {u"", 0},
    };
    CLookDic98 e(false);
    for (const Case &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(e.matcher().CountyLength(sj(text).c_str()), c.bytes) << qPrintable(text);
    }
}

TEST(PostalAddressRules, ParseNumberReadsDigitsAndKanjiNumerals)
{
    struct Case {
        const char16_t *text;
        long long value;
        const char16_t *rest;
    };
    // Kanji numerals are read both with 十 as a multiplier (二十三 is 2 x 10 + 3 = 23) and digit by
    // digit (一〇 is 10). For 百 and 北 the value is 0 and the cursor has not moved, so the rest tells
    // "no number here" from a number that was read.
    const Case cases[] = {
        {u"三", 3, u""},       {u"十", 10, u""},     {u"十五", 15, u""},   {u"二十", 20, u""},
        {u"二十三条", 23, u"条"}, {u"１２丁目", 12, u"丁目"}, {u"一〇", 10, u""}, {u"百", 0, u"百"},
        {u"12番", 12, u"番"}, {u"北", 0, u"北"},
    };
    for (const Case &c : cases) {
        const std::string text = sj(QString::fromUtf16(c.text));
        const char *cursor = text.c_str();
        EXPECT_EQ(postal::AddressMatcher::ParseNumber(cursor), c.value) << qPrintable(QString::fromUtf16(c.text));
        EXPECT_EQ(std::string(cursor), sj(QString::fromUtf16(c.rest)));
    }
    // An endless run of digits stays defined.
    const std::string many(4000, '9');
    const char *cursor = many.c_str();
    // 4000 nines fit no built-in integer, so only the sign of the value is fixed. The cursor must
    // still reach the terminator: digits beyond the representable range are consumed, not left for
    // the caller to trip over.
    EXPECT_GT(postal::AddressMatcher::ParseNumber(cursor), 0);
    EXPECT_EQ(*cursor, 0);
}

TEST(PostalAddressRules, EquivalentCharactersAndVariants)
{
    struct Pair {
        const char16_t *key, *search;
        bool same;
    };
    // The rows pair katakana with hiragana, voiced with plain, full-size with small kana, and old
    // with new kanji forms. 澤 and 沢 appear in both orders because the key character comes first
    // and the searched one second, and neither side may be the only one that is folded.
    const Pair pairs[] = {
        {u"ガ", u"か", true},  {u"ノ", u"之", true},  {u"ツ", u"っ", true}, {u"カ", u"か", true},
        {u"澤", u"沢", true},  {u"沢", u"澤", true},  {u"竈", u"釜", true}, {u"ヱ", u"エ", true},
        {u"北", u"南", false}, {u"か", u"さ", false}, {u"ア", u"い", false},
    };
    for (const Pair &p : pairs)
        EXPECT_EQ(postal::AddressMatcher::CharEquivalent(sjc(QString::fromUtf16(p.key)), sjc(QString::fromUtf16(p.search))), p.same)
            << qPrintable(QString::fromUtf16(p.key) + QString::fromUtf16(p.search));

    CLookDic98 e(false);
    struct Variant {
        const char16_t *from, *to;
    };
    // A variant is one concrete replacement character, narrower than equivalence: 竈 is equivalent
    // to 釜 above, yet its variant is 竃. A character without a variant gives -1, which no packed
    // character can equal.
    const Variant variants[] = {{u"か", u"カ"}, {u"カ", u"か"}, {u"沢", u"澤"}, {u"澤", u"沢"}, {u"竈", u"竃"}};
    for (const Variant &v : variants)
        EXPECT_EQ(e.matcher().VariantChar(sjc(QString::fromUtf16(v.from))), sjc(QString::fromUtf16(v.to)));
    EXPECT_EQ(e.matcher().VariantChar(sjc(QStringLiteral("北"))), -1);
}

TEST(PostalAddressRules, MatcherAcceptsAndRejectsKeys)
{
    struct Case {
        const char16_t *key, *search;
        int result;              // of the first pass
        // Compared only if matchEndOffset() is not negative, so an empty rest in a row with result
        // 1 does not by itself prove that the whole search was consumed.
        const char16_t *rest;    // the search from matchEnd, when the result is 1
        bool officeMode = false;
    };
    // In this table 1 is a match, 0 a refusal, -1 a match left open by a wildcard or by a search
    // that ends early, and 256 a town-level match. A range in a key is tested by value and not
    // consumed: ５ lies within １～１９, so the rest still starts at ５丁目, while ２０ is refused.
    const Case cases[] = {
        {u"札幌市中央区大通西", u"札幌市中央区大通西", 1, u""},
        {u"銀座", u"銀座４－６－１", 1, u"４－６－１"},
        {u"霞ヶ関", u"霞関", 1, u""},                       // small ケ skipped
        {u"霞ヶ関", u"霞関", 0, u"", true},                 // not for office names
        {u"大通西（１～１９丁目）", u"大通西５丁目１", 1, u"５丁目１"},
        {u"大通西（１～１９丁目）", u"大通西２０丁目", 0, u""},
        {u"北三条", u"北３条", 1, u""},
        {u"１丁目", u"１番地", 0, u""},
        {u"霞が関", u"霞？関", -1, u""},                     // wildcard for one character
        {u"北１０条", u"北？条", -1, u""},                   // ... or one number
        {u"鹿島全域", u"鹿島台１２", 1, u""},
        {u"四条通烏丸", u"四条通り烏丸", 1, u""},            // direction suffix
        {u"東入", u"東入る", 1, u""},
        {u"須賀", u"大字須賀", 1, u""},
        {u"元栄町", u"元栄３", 256, u""},                    // town-level
        {u"栄町", u"栄３", 0, u""},                          // prefix too short for it
        {u"札幌市北区以下に掲載がない場合", u"札幌市北区新川", 256, u""},
        {u"旭川市永山", u"旭川市", -1, u""},                 // the search ends inside the key
    };
    for (const Case &c : cases) {
        // Office mode is fixed at construction, so each row builds its own engine; this also keeps
        // the match end of one row out of the next.
        CLookDic98 e(c.officeMode);
        const std::string key = sj(QString::fromUtf16(c.key)), search = sj(QString::fromUtf16(c.search));
        const int r = e.MatchKey(key.c_str(), search.c_str());
        const QString label = QString::fromUtf16(c.key) + QStringLiteral(" / ") + QString::fromUtf16(c.search);
        EXPECT_EQ(r, c.result) << qPrintable(label);
        if (c.result == 1 && e.matchEndOffset() >= 0) {
            // The offset counts from the engine's own searchAddr(), so the rest is read from there
            // and not from the local search string.
            EXPECT_EQ(std::string(e.searchAddr() + e.matchEndOffset()), sj(QString::fromUtf16(c.rest)))
                << qPrintable(label);
        }
    }
}

TEST(PostalAddressRules, SecondPassAcceptsTheRestOfTownEntries)
{
    struct Case {
        const char16_t *key, *search;
        int result;
    };
    // The first row returns 256 in the first pass; with setSecondPass(true) set before MatchKey
    // the same pair gives 4. An ordinary mismatch stays 0 in both passes.
    const Case cases[] = {
        {u"札幌市北区以下に掲載がない場合", u"札幌市北区新川", 4},
        {u"高尾町その他", u"高尾町五番", 4},
        {u"北", u"南", 0},
    };
    for (const Case &c : cases) {
        CLookDic98 e(false);
        e.setSecondPass(true);
        const std::string key = sj(QString::fromUtf16(c.key)), search = sj(QString::fromUtf16(c.search));
        EXPECT_EQ(e.MatchKey(key.c_str(), search.c_str()), c.result) << qPrintable(QString::fromUtf16(c.key));
    }
}

TEST(PostalAddressRules, HostileSearchesEndQuickly)
{
    // Nested wildcards against a long key of numbers and parentheses: the
    // matcher's work per record is bounded.
    QString key, search = QStringLiteral("一");
    for (int i = 0; i < 60; ++i)
        key += QStringLiteral("（１");
    // Every ＊ could start a new attempt at each number of the key, so 70 of them against 60 groups
    // would multiply without a limit. No time is measured: an unbounded matcher shows up as a test
    // that does not finish.
    for (int i = 0; i < 70; ++i)
        search += QStringLiteral("＊１");
    CLookDic98 e(false);
    const std::string k = sj(key), s = sj(search);
    const int r = e.MatchKey(k.c_str(), s.c_str());
    // Which result comes out is left open; it only has to be one of the first-pass codes.
    EXPECT_TRUE(r == 0 || r == -1 || r == 1 || r == 256) << r;
}

TEST(PostalAddressRules, FormatLineWritesHokkaidoAndTowadaNumbersInFullWidth)
{
    struct Case {
        const char16_t *line, *formatted;
    };
    // Only the address field changes, and only for Hokkaido and 十和田市; the Tokyo row keeps 二十四.
    // Text between two ！ keeps its kanji numerals and loses the marks, so 一番館 survives while 北一条
    // becomes 北１条. A single ！ protects everything up to the end of the address. A fifth field
    // passes through unchanged.
    const Case cases[] = {
        {u"0010024\t001\t北海道\t札幌市北区北二十四条西", u"0010024\t001\t北海道\t札幌市北区北２４条西"},
        {u"0010024\t001\t北海道\t東１５線", u"0010024\t001\t北海道\t東１５線"},
        {u"0340000\t034\t青森県\t十和田市西十二番町", u"0340000\t034\t青森県\t十和田市西１２番町"},
        {u"0600000\t060\t北海道\t！一番館！北一条", u"0600000\t060\t北海道\t一番館北１条"},
        {u"0600000\t060\t北海道\t北一条！一番館", u"0600000\t060\t北海道\t北１条一番館"},
        {u"0600000\t060\t北海道\t北十条西\t12345", u"0600000\t060\t北海道\t北１０条西\t12345"},
        {u"1000000\t100\t東京都\t北二十四条西", u"1000000\t100\t東京都\t北二十四条西"},
        {u"0600000\t060\t北海道\t一〇線", u"0600000\t060\t北海道\t１０線"},
    };
    for (const Case &c : cases) {
        const std::string line = sj(QString::fromUtf16(c.line));
        char out[CLookDic98::kLineSize];
        postal::AddressMatcher::FormatLine(out, sizeof out, line.c_str());
        EXPECT_EQ(postal::fromShiftJIS(out), QString::fromUtf16(c.formatted));
    }
    // A small destination is filled, never overrun.
    char small[8];
    // Eight bytes hold the seven digits and the terminator, so the expected text also proves that
    // the cut line is terminated. The temporary string lives until the call returns, which is long
    // enough for its c_str().
    postal::AddressMatcher::FormatLine(small, sizeof small, sj(QString::fromUtf16(cases[0].line)).c_str());
    EXPECT_EQ(std::string(small), "0010024");
}
