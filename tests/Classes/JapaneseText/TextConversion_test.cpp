// Width and kana conversions of text values, their tables, and the registry
// that reaches them by name.
#include "Classes/JapaneseText/KTTextConversion.h"
#include "Classes/JapaneseText/KTTextOperationRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QVariantList>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using K = KTTextConversion;

namespace {

// The company-title table is read once per process: point the resources at a
// small table before any test runs.
class CompanyTitleFixture : public ::testing::Environment {
public:
    // GoogleTest runs this once before the first test. The variable must be set before any
    // conversion asks for the title table, because a table already read would not be read again.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QFile f(m_dir.filePath(QStringLiteral("KTCMCompanyTitles.plist")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each row lists the written forms of one company type. The expansions expected in
        // CompanyTitleLookups are the first entries of the titles, 株式会社 and 有限会社.
        f.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
<dict><key>titles</key><array><string>株式会社</string><string>(株)</string><string>（株）</string><string>㈱</string></array>
<key>except_titles</key><array><string>株式会社</string></array></dict>
<dict><key>titles</key><array><string>有限会社</string><string>(有)</string><string>㈲</string></array>
<key>except_titles</key><array/></dict>
</array></plist>)");
        // Closing flushes the text to disk, so that the table is complete when it is read.
        f.close();
        qputenv("VARNO_RESOURCES", m_dir.path().toLocal8Bit());
    }

private:
    // A member rather than a local variable, so the folder lasts as long as the environment, which
    // is the whole test run.
    QTemporaryDir m_dir;
};
// GoogleTest takes ownership of the environment and deletes it. The variable exists only so that
// the registration runs during static initialisation, before the tests start.
const auto *const g_env = ::testing::AddGlobalTestEnvironment(new CompanyTitleFixture);

// Spells out the UTF-16 units, since ガ and カ with a combining mark look the same in a failure
// message. ｶﾞ is shown as U+FF76 U+FF9E, and an emoji as its two surrogates.
QString codes(const QString &s)
{
    QString out;
    for (QChar c : s)
        out += QStringLiteral("U+%1 ").arg(c.unicode(), 4, 16, QChar(u'0')).toUpper();
    return out.trimmed();
}

// Both texts end at the first zero unit, so a case cannot contain U+0000;
// BadInputNeverBreaksTheConversions builds such text unit by unit.
struct Case {
    const char16_t *in;
    const char16_t *out;
};

// Takes operations from text to text only, so ktLengthOfZenkaku needs its own lines. A failed case
// does not stop the rest. Null and empty compare equal here, which is why tests check isNull()
// separately.
void expectCases(QString (*f)(const QString &), std::initializer_list<Case> cases)
{
    for (const Case &c : cases) {
        const QString in = QString::fromUtf16(c.in), want = QString::fromUtf16(c.out);
        const QString got = f(in);
        EXPECT_EQ(got, want) << "input " << codes(in).toStdString() << " gave " << codes(got).toStdString()
                             << " instead of " << codes(want).toStdString();
    }
}

} // namespace

TEST(TextConversion, TablesHaveTheirPairsInOrder)
{
    EXPECT_EQ(K::ktNumberTransformTable().size(), 10);
    EXPECT_EQ(K::ktAlphabetTransformTable().size(), 52);
    EXPECT_EQ(K::ktSymbolTransformTable().size(), 38);
    EXPECT_EQ(K::ktKatakanaTransformTable().size(), 87);

    const KTTransformTable &sym = K::ktSymbolTransformTable();
    EXPECT_EQ(sym.first().zenkaku, QStringLiteral("。"));
    EXPECT_EQ(sym.first().hankaku, QStringLiteral("｡"));
    EXPECT_EQ(sym.at(5).zenkaku, QString(QChar(0x3000)));
    EXPECT_EQ(sym.at(5).hankaku, QStringLiteral(" "));
    EXPECT_EQ(sym.last().zenkaku, QString(QChar(0xFFE5)));
    EXPECT_EQ(sym.last().hankaku, QString(QChar(0x00A5)));
    for (const KTTransformPair &p : sym)
        EXPECT_NE(p.zenkaku, QString(QChar(0xFF3C))) << "the full-width reverse solidus is not in the table";

    // Order matters in this table. The sampled rows up to 30 have a half-width form of two units,
    // a kana and its sound mark, and the single kana begin at 31. If ｶ were replaced before ｶﾞ,
    // the result would be カ with a loose mark instead of ガ.
    const KTTransformTable &kata = K::ktKatakanaTransformTable();
    EXPECT_EQ(kata.at(0).zenkaku, QString::fromUtf16(u"カ\u309A"));
    EXPECT_EQ(kata.at(0).hankaku, QStringLiteral("ｶﾟ"));
    EXPECT_EQ(kata.at(5).zenkaku, QStringLiteral("ガ"));
    EXPECT_EQ(kata.at(5).hankaku, QStringLiteral("ｶﾞ"));
    EXPECT_EQ(kata.at(30).zenkaku, QStringLiteral("ヴ"));
    EXPECT_EQ(kata.at(30).hankaku, QStringLiteral("ｳﾞ"));
    EXPECT_EQ(kata.at(31).zenkaku, QStringLiteral("ァ"));
    EXPECT_EQ(kata.at(31).hankaku, QStringLiteral("ｧ"));
    EXPECT_EQ(kata.at(85).zenkaku, QStringLiteral("ン"));
    EXPECT_EQ(kata.at(86).zenkaku, QStringLiteral("ー"));
    EXPECT_EQ(kata.at(86).hankaku, QStringLiteral("ｰ"));
    // Every half-width katakana U+FF66 to U+FF9D except ｰ appears alone once.
    int singles = 0;
    for (const KTTransformPair &p : kata)
        if (p.hankaku.size() == 1)
            ++singles;
    // Of the 87 rows 56 are single, which leaves 31 pairs with a sound mark.
    EXPECT_EQ(singles, 56);
}

TEST(TextConversion, ZenkakuValue)
{
    // A half-width sound mark joins the kana before it, so ｶﾞｷﾞ shrinks from four units to two. At
    // the start of the text it has no kana to join and becomes the spacing mark ゛. The control
    // character U+007F is dropped.
    expectCases(&K::ktZenkakuValue, {
        {u"ｶﾞｷﾞ", u"ガギ"},
        {u"abc 1", u"ａｂｃ\u3000１"},
        {u"a\\b", u"ａ＼ｂ"},
        {u"ﾞｱ", u"゛ア"},
        {u"\u3099\u309Aカ\u3099", u"゛゜カ\u3099"}, // only the leading run becomes spacing marks
        {u"a\u007Fb", u"ａｂ"},
        {u"ﾊﾟｰﾃｨｰ", u"パーティー"},
        {u"｡｢｣､･", u"。「」、・"},
        {u"", u""},
        {u"山田😀ﾀ", u"山田😀タ"}, // a surrogate pair passes through
    });
    // Null stays null, which expectCases() could not show.
    EXPECT_TRUE(K::ktZenkakuValue(QString()).isNull());
}

TEST(TextConversion, LengthOfZenkaku)
{
    // The length is that of the converted text, not of the input: ｶﾞ becomes ガ and counts 1, and
    // the dropped U+007F below counts nothing.
    EXPECT_EQ(K::ktLengthOfZenkaku(QStringLiteral("ｶﾞ")), 1);
    EXPECT_EQ(K::ktLengthOfZenkaku(QStringLiteral("abc")), 3);
    EXPECT_EQ(K::ktLengthOfZenkaku(QStringLiteral("")), 0);
    EXPECT_EQ(K::ktLengthOfZenkaku(QString()), 0);
    EXPECT_EQ(K::ktLengthOfZenkaku(QStringLiteral("a\x7f")), 1);
    EXPECT_EQ(K::ktLengthOfZenkaku(QStringLiteral("😀")), 2); // code units, not characters
}

TEST(TextConversion, ZenkakuValueEx1KeepsBracketsAndWildcardsInAscii)
{
    // Brackets, the wildcards and the signs + and $ end up in ASCII whichever width they were
    // typed in, while letters still widen. So a typed （＋） and (+) give the same text.
    expectCases(&K::ktZenkakuValueEx1, {
        {u"(abc)+$", u"(ａｂｃ)+$"},
        {u"a*b?", u"ａ*ｂ?"},
        {u"a\\b", u"ａ＼ｂ"},
        {u"ﾞｱ", u"\u3099ア"}, // no leading-mark step
        {u"（＋）", u"(+)"},
    });
}

TEST(TextConversion, ZenkakuValueEx2WidensOnlyHalfwidthKatakana)
{
    // Letters and digits keep the width they came in, ABC as well as ＡＢ１. Full-width brackets, ＊,
    // ？ and ＄ are narrowed as in Ex1, and the backslash is still widened.
    expectCases(&K::ktZenkakuValueEx2, {
        {u"ABC（ｶﾅ）", u"ABC(カナ)"},
        {u"ｱ.ｲ", u"ア.イ"},
        {u"ｶﾞｯｺｳ 12", u"ガッコウ 12"},
        {u"ＡＢ１", u"ＡＢ１"},
        {u"a\\b", u"a＼b"},
        {u"｡ｱ･", u"｡ア・"}, // ･ U+FF65 is in the run, ｡ U+FF61 is not
        {u"＊？＄", u"*?$"},
        {u"\u007Fｱ", u"ア"},
    });
}

TEST(TextConversion, KanaScripts)
{
    // The pair ヴ and ゔ is converted in both directions, small kana stay small, and other
    // characters pass through.
    expectCases(&K::ktHiraganaToKatakana, {{u"きやのん", u"キヤノン"}, {u"ゔぁ", u"ヴァ"}, {u"abc山", u"abc山"}});
    expectCases(&K::ktKatakanaToHiragana, {{u"キヤノン", u"きやのん"}, {u"ヴァ", u"ゔぁ"}});
}

TEST(TextConversion, OogakiValue)
{
    // Small kana of both scripts grow to full size, including the phonetic extensions such as ㇰ.
    // Each is replaced by exactly one unit, so the length of the text does not change.
    expectCases(&K::ktOogakiValue, {
        {u"キャッシュ", u"キヤツシユ"},
        {u"ぁ", u"あ"},
        {u"ㇰ", u"ク"},
        {u"ヵヶヮゕゖゎ", u"カケワかけわ"},
        {u"ㇿ😀っ", u"ロ😀つ"},
        {u"abc", u"abc"},
    });
}

TEST(TextConversion, SeionValue)
{
    // Only katakana lose their voicing; が stays as it is. Loose sound marks, spacing or combining,
    // are removed, so カ followed by one gives カ.
    expectCases(&K::ktSeionValue, {
        {u"ガギグ", u"カキク"},
        {u"パピ", u"ハヒ"},
        {u"ヴ", u"ウ"},
        {u"カ゛", u"カ"},
        {u"カ\u3099ハ\u309A", u"カハ"},
        {u"が", u"が"},
        {u"ヷヸヹヺ", u"ワヰヱヲ"},
        {u"", u""},
    });
}

TEST(TextConversion, ReadingKeyChainTreatsWrittenFormsAlike)
{
    // The order is needed. Half-width kana must be widened before the small ones can be enlarged,
    // and hiragana must be katakana before ktSeionValue sees them. ｶﾞｯｺｳ passes through ガッコウ and
    // ガツコウ to カツコウ; ぎゃ through ぎや and ギヤ to キヤ.
    const QStringList chain {QStringLiteral("ktZenkakuValue"), QStringLiteral("ktOogakiValue"),
                             QStringLiteral("ktHiraganaToKatakana"), QStringLiteral("ktSeionValue")};
    for (const auto &[in, out] : std::initializer_list<std::pair<const char16_t *, const char16_t *>> {
             {u"ｷｬﾉﾝ", u"キヤノン"}, {u"きやのん", u"キヤノン"}, {u"ぎゃ", u"キヤ"}, {u"ｶﾞｯｺｳ", u"カツコウ"}}) {
        // Starts as false, so that the check below proves that applyChain() set it.
        bool known = false;
        EXPECT_EQ(KTTextOperationRegistry::applyChain(chain, QString::fromUtf16(in), &known).toString(),
                  QString::fromUtf16(out));
        EXPECT_TRUE(known);
    }
}

TEST(TextConversion, TrimWhiteSpaces)
{
    // Only the two ends are trimmed, so the space inside 山 田 stays.
    expectCases(&K::ktTrimWhiteSpaces, {
        {u"\u3000山田 ", u"山田"},
        {u"   ", u""},
        {u"\t山 田\t", u"山 田"},
        {u"\n山田\n", u"\n山田\n"}, // line breaks are not white space here
        {u"\u00A0\u2003x\u202F", u"x"},
    });
}

TEST(TextConversion, TrimCompanyTitleKana)
{
    // The words are matched in large kana, the form that ktOogakiValue leaves, and are removed
    // even from the middle of a name. In ユウケンカフシキカイシヤカイシヤ, taking out カフシキカイシヤ leaves ユウケンカイシヤ,
    // which must then go too.
    expectCases(&K::ktTrimCompanyTitleKana, {
        {u"カフシキカイシヤヤマタ", u"ヤマタ"},
        {u"ヤマタカフシキカイシヤ", u"ヤマタ"},
        {u"ヤマ", u"ヤマ"},
        {u"ヤマカフシキカイシヤタ", u"ヤマタ"},
        // Removing one word joins its neighbours into another one.
        {u"ユウケンカフシキカイシヤカイシヤ", u""},
        {u"カフシキカイシヤユウケンカイシヤ", u""},
    });
}

TEST(TextConversion, EscapeWildcardWithRange)
{
    const QString t = QStringLiteral("a*b?c");
    EXPECT_EQ(K::ktEscapeWildcardWithRange(t, {0, 5}), QStringLiteral("a\\*b\\?c"));
    // The range is a start and a length in the original text: {2, 2} covers b?, so the * at 1 is
    // left alone.
    EXPECT_EQ(K::ktEscapeWildcardWithRange(t, {2, 2}), QStringLiteral("a*b\\?c"));
    // Each inserted backslash moves the rest along by one, yet the range still covers all four
    // original characters.
    EXPECT_EQ(K::ktEscapeWildcardWithRange(QStringLiteral("***?"), {0, 4}), QStringLiteral("\\*\\*\\*\\?"));
    EXPECT_EQ(K::ktEscapeWildcardWithRange(QStringLiteral("*ab?*"), {1, 3}), QStringLiteral("*ab\\?*"));
    // A range that reaches outside the text is cut to it.
    EXPECT_EQ(K::ktEscapeWildcardWithRange(t, {3, 100}), QStringLiteral("a*b\\?c"));
    // This range ends before the text begins, so nothing is left of it and nothing is escaped.
    EXPECT_EQ(K::ktEscapeWildcardWithRange(t, {-5, 3}), QStringLiteral("a*b?c"));
    EXPECT_EQ(K::ktEscapeWildcardWithRange(t, {10, 3}), QStringLiteral("a*b?c"));
}

TEST(TextConversion, CompanyTitleLookups)
{
    // The title comes back as it is written in the text, while ktDecomposedValue puts the full
    // word in its place and leaves the rest of the name where it was.
    EXPECT_EQ(K::ktCompanyTitle(QStringLiteral("山田(株)")), QStringLiteral("(株)"));
    EXPECT_EQ(K::ktDecomposedValue(QStringLiteral("山田(株)")), QStringLiteral("山田株式会社"));
    EXPECT_EQ(K::ktDecomposedValue(QStringLiteral("㈱山田")), QStringLiteral("株式会社山田"));
    // The earlier row wins wherever the words stand.
    EXPECT_EQ(K::ktCompanyTitle(QStringLiteral("有限会社山田(株)")), QStringLiteral("(株)"));
    EXPECT_EQ(K::ktDecomposedValue(QStringLiteral("㈲山田")), QStringLiteral("有限会社山田"));
    // Any two written forms of one type decompose alike.
    EXPECT_EQ(K::ktDecomposedValue(QStringLiteral("（株）山田")), K::ktDecomposedValue(QStringLiteral("㈱山田")));
    // Without a title the name is returned unchanged, whereas ktCompanyTitle answers null.
    EXPECT_EQ(K::ktDecomposedValue(QStringLiteral("山田商店")), QStringLiteral("山田商店"));
    EXPECT_TRUE(K::ktCompanyTitle(QStringLiteral("山田商店")).isNull());
    EXPECT_TRUE(K::ktCompanyTitle(QString()).isNull());
    EXPECT_TRUE(K::ktDecomposedValue(QString()).isNull());
}

TEST(TextConversion, ParenthesisAndCompanyNameExpansion)
{
    expectCases(&K::ktExpandParenthesisValue, {
        {u"㈱山田", u"(株)山田"},
        {u"㍿", u"(株)"},
        {u"㈲㈻㈳㈶㈵㈼㈴㈾㈿㈽㈸", u"(有)(学)(社)(財)(特)(監)(名)(資)(協)(企)(労)"},
    });
    // Only the single character ㍿ counts; ㈱ does not, although both expand to (株) above.
    EXPECT_TRUE(K::hasCompositeKabushikiGaisha(QStringLiteral("山田㍿")));
    EXPECT_FALSE(K::hasCompositeKabushikiGaisha(QStringLiteral("山田㈱")));
    // These words cannot come from the small title table, which knows two company types only. A
    // short form is replaced wherever it stands and as often as it occurs; in ((株)) the inner
    // brackets go with it and the outer ones stay.
    expectCases(&K::ktFilterItemCompanyTitleValue, {
        {u"（株）山田", u"株式会社山田"},
        {u"(有)山田", u"有限会社山田"},
        {u"㈱山田㍿", u"株式会社山田株式会社"},
        {u"(医)山田会", u"医療法人山田会"},
        {u"㊯山田", u"協同組合山田"},
        {u"山田", u"山田"},
        {u"((株))", u"(株式会社)"},
        {u"(株）山田(株", u"(株）山田(株"}, // mixed or unclosed brackets stay
        {u"(同)(合)（業）", u"協同組合合名会社協業組合"},
        {u"㏍㊑㊒(山)", u"株式会社株式会社有限会社(山)"},
        {u"", u""},
    });
}

TEST(TextConversion, FilterItemValue)
{
    // Letters, digits and symbols narrow while katakana widen. The middle dot ・ goes with the
    // symbols and becomes ･. ＼ stays because the symbol table has no row for it.
    expectCases(&K::ktFilterItemValue, {
        {u"ＡＢＣ１２３ｶﾅ・", u"ABC123カナ･"},
        {u"\u3000", u" "},
        {u"￥＼", u"\u00A5＼"},
        {u"ｶﾞｯﾂ\u007F", u"ガッツ"},
        {u"「山田」。", u"｢山田｣｡"},
    });
    // Only the katakana table is applied here. It has no row for a lone ﾞ or for ･, so both stay
    // half-width.
    expectCases(&K::ktKatakanaZenkakuValue, {
        {u"ｶﾟ", u"カ\u309A"},
        {u"ﾞ", u"ﾞ"},
        {u"ﾊﾟﾋﾞｳﾞ", u"パビヴ"},
        {u"･", u"･"},
    });
    expectCases(&K::ktNumberHankakuValue, {{u"０１２３４５６７８９", u"0123456789"}});
    expectCases(&K::ktAlphabetHankakuValue, {{u"ＡＺａｚ", u"AZaz"}});
    expectCases(&K::ktSymbolHankakuValue, {{u"！＠［］｛～", u"!@[]{~"}});
}

TEST(TextConversion, TransformStringBothDirections)
{
    const KTTransformTable &t = K::ktKatakanaTransformTable();
    // The last argument gives the direction: false goes from full width to half width, true the
    // other way.
    EXPECT_EQ(K::ktTransformStringOptionsReverse(QStringLiteral("ガッコウ"), t, KTLiteralSearch, false),
              QStringLiteral("ｶﾞｯｺｳ"));
    EXPECT_EQ(K::ktTransformStringOptionsReverse(QStringLiteral("ｶﾞｯｺｳ"), t, KTLiteralSearch, true),
              QStringLiteral("ガッコウ"));
    EXPECT_EQ(K::ktTransformStringOptionsReverse(QStringLiteral("ａＢ"), K::ktAlphabetTransformTable(),
                                                 KTLiteralSearch, false),
              QStringLiteral("aB"));
    // A decomposed voiced kana is one character to the ordinary comparison:
    // its base alone does not match.
    KTTransformTable one {{QStringLiteral("カ"), QStringLiteral("X")}};
    // Without the literal option カ and its combining mark are compared as one character, so only
    // the bare カ at the end becomes X. With the option units are compared, and the mark is left
    // behind the first X.
    EXPECT_EQ(K::ktTransformStringOptionsReverse(QString::fromUtf16(u"カ\u3099カ"), one, 0, false),
              QString::fromUtf16(u"カ\u3099X"));
    EXPECT_EQ(K::ktTransformStringOptionsReverse(QString::fromUtf16(u"カ\u3099カ"), one, KTLiteralSearch, false),
              QString::fromUtf16(u"X\u3099X"));
}

TEST(TextConversion, RegistryReachesEveryOperationByName)
{
    const QStringList names = KTTextOperationRegistry::names();
    for (const char *n : {"ktZenkakuValue", "ktZenkakuValueEx1", "ktZenkakuValueEx2", "ktLengthOfZenkaku",
                          "ktHiraganaToKatakana", "ktKatakanaToHiragana", "ktOogakiValue", "ktSeionValue",
                          "ktTrimWhiteSpaces", "ktTrimCompanyTitleKana", "ktCompanyTitle", "ktDecomposedValue",
                          "ktExpandParenthesisValue", "hasCompositeKabushikiGaisha", "ktFilterItemValue",
                          "ktFilterItemCompanyTitleValue", "ktNumberHankakuValue", "ktAlphabetHankakuValue",
                          "ktSymbolHankakuValue", "ktKatakanaZenkakuValue"}) {
        EXPECT_TRUE(names.contains(QString::fromLatin1(n))) << n;
        EXPECT_NE(KTTextOperationRegistry::valueFunction(QString::fromLatin1(n)), nullptr) << n;
    }
    // stringFunction() answers only for operations that return text. The length is a number, so it
    // is reached through valueFunction() alone.
    EXPECT_EQ(KTTextOperationRegistry::stringFunction(u"ktSeionValue"), &K::ktSeionValue);
    EXPECT_EQ(KTTextOperationRegistry::stringFunction(u"ktLengthOfZenkaku"), nullptr);

    // Starts as true, so that the unknown name must clear it.
    bool known = true;
    EXPECT_FALSE(KTTextOperationRegistry::apply(u"ktNoSuchValue", QStringLiteral("a"), &known).isValid());
    EXPECT_FALSE(known);
}

TEST(TextConversion, RegistryValuesFollowTheKeyPathRules)
{
    // The non-blank test chain answers an integer.
    const QVariant len = KTTextOperationRegistry::applyChain(
        {QStringLiteral("ktTrimWhiteSpaces"), QStringLiteral("ktLengthOfZenkaku")}, QStringLiteral("\u3000ｶﾞ "));
    // The trimmed text is ｶﾞ, which is one character in full width.
    EXPECT_EQ(len.toLongLong(), 1);
    EXPECT_EQ(KTTextOperationRegistry::apply(u"hasCompositeKabushikiGaisha", QStringLiteral("㍿")).toBool(), true);
    // Absent stays absent along a chain; so does a value that is not a text.
    EXPECT_FALSE(KTTextOperationRegistry::applyChain({QStringLiteral("ktCompanyTitle"), QStringLiteral("ktZenkakuValueEx2")},
                                                     QStringLiteral("山田"))
                     .isValid());
    // Absent and empty are kept apart: an absent value gives an invalid one, an empty text gives
    // an empty text. The number 42 is not turned into a text first.
    EXPECT_FALSE(KTTextOperationRegistry::apply(u"ktZenkakuValue", QVariant()).isValid());
    EXPECT_FALSE(KTTextOperationRegistry::apply(u"ktZenkakuValue", QVariant(42)).isValid());
    EXPECT_EQ(KTTextOperationRegistry::apply(u"ktZenkakuValue", QStringLiteral("")).toString(), QStringLiteral(""));
    // A list maps element by element, absent elements staying absent.
    const QVariantList list = KTTextOperationRegistry::apply(
        u"ktCompanyTitle", QVariantList {QStringLiteral("山田(株)"), QStringLiteral("山田"), QVariant()}).toList();
    // Stops the test on a wrong size, since the lines below index the list.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].toString(), QStringLiteral("(株)"));
    EXPECT_FALSE(list[1].isValid());
    EXPECT_FALSE(list[2].isValid());
}

TEST(TextConversion, BadInputNeverBreaksTheConversions)
{
    QString nasty;
    // Fifteen units: a valid surrogate pair, lone halves, sound marks with no kana before them, a
    // zero and other control or invisible characters. Repeated 2000 times they make 30000 units.
    for (char16_t c : {0xD83D, 0xDE00, 0xD800, 0x0041, 0xDC00, 0x0301, 0x3099, 0xFF9E, 0xFFFF, 0x0000, 0x007F,
                       0xFF9F, 0x309A, 0xFEFF, 0x200D})
        nasty += QChar(c);
    QString big;
    for (int i = 0; i < 2000; ++i)
        big += nasty;
    for (const QString &name : KTTextOperationRegistry::names()) {
        for (const QString &in : {nasty, big, QStringLiteral("ﾞﾟﾞﾟ"), QString::fromUtf16(u"e\u0301\u0301")}) {
            const QVariant out = KTTextOperationRegistry::apply(name, in);
            // An operation that returns text must not answer null for a text, even if it removed
            // everything. ktCompanyTitle is left out because null is its proper answer when there
            // is no title.
            if (auto f = KTTextOperationRegistry::stringFunction(name); f && name != u"ktCompanyTitle") {
                EXPECT_TRUE(out.isValid()) << name.toStdString();
            }
        }
    }
    // Each repetition loses its two combining marks, so 26000 of the 30000 units remain; the
    // half-width marks U+FF9E and U+FF9F are kept.
    EXPECT_EQ(K::ktSeionValue(big).size(), big.size() - 2000 * 2); // U+3099 and U+309A dropped
    EXPECT_EQ(K::ktOogakiValue(big).size(), big.size());
}

TEST(TextConversion, ConversionsAreSafeFromSeveralThreads)
{
    std::vector<std::thread> threads;
    std::atomic<int> wrong {0};
    for (int t = 0; t < 8; ++t) {
        // The threads only count, and the assertion is made after they have ended. A round adds at
        // most one however many of its three conversions fail, so the count cannot exceed 1600.
        threads.emplace_back([&wrong] {
            for (int i = 0; i < 200; ++i) {
                if (K::ktZenkakuValue(QStringLiteral("ｶﾞｷﾞ")) != QStringLiteral("ガギ") ||
                    K::ktFilterItemValue(QStringLiteral("ＡＢｶﾅ")) != QStringLiteral("ABカナ") ||
                    K::ktHiraganaToKatakana(QStringLiteral("かな")) != QStringLiteral("カナ"))
                    ++wrong;
            }
        });
    }
    // Each thread must be joined before the vector is destroyed, or std::terminate would end the
    // program. Joining also keeps the captured counter alive while it is in use.
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}
