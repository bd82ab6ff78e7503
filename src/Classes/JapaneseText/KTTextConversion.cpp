// Width and kana conversions of text values over ICU transliteration and the
// fixed tables of full/half-width forms, small kana and voiced kana.
#include "Classes/JapaneseText/KTTextConversion.h"

#include "Classes/JapaneseText/KTCMCompanyTitleUtil.h"
#include "Classes/JapaneseText/KTTextResources.h"
#include "Classes/JapaneseText/KTTextSearch.h"
#include "Platform/Foundation/CodeUnitMap.h"

#include <QFile>
#include <QStringList>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <memory>

namespace {

// ---------------------------------------------------------------------------
// ICU transliteration. Transliterator objects are not shared between threads:
// each thread keeps its own instances, made on first use.

enum TransformId { HalfToFull, FullToHalf, HiraToKata, KataToHira, TransformCount };

// The pointer belongs to the calling thread's cache and must not be handed to another thread. It
// is null when ICU could not create the transform.
icu::Transliterator *transliterator(TransformId id)
{
    thread_local std::array<std::unique_ptr<icu::Transliterator>, TransformCount> cache;
    // Attempts are recorded apart from the instances, so a creation that failed is not repeated on
    // each call; the null stays for the life of the thread.
    thread_local std::array<bool, TransformCount> tried {};
    if (!tried[id]) {
        tried[id] = true;
        static const char *const ids[TransformCount] = {"Halfwidth-Fullwidth", "Fullwidth-Halfwidth",
                                                        "Hiragana-Katakana", "Katakana-Hiragana"};
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(
            icu::Transliterator::createInstance(icu::UnicodeString(ids[id], -1, US_INV), UTRANS_FORWARD, status));
        if (U_SUCCESS(status))
            cache[id] = std::move(t);
    }
    return cache[id].get();
}

// Without a transliterator the text comes back unconverted, so callers get no sign of the failure.
QString icuTransliterate(TransformId id, const QString &text)
{
    icu::Transliterator *t = transliterator(id);
    if (!t)
        return text;
    // This constructor copies the code units, so the in-place transform works on the copy and
    // leaves the shared QString data alone. The explicit length keeps embedded null characters.
    icu::UnicodeString buffer(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    t->transliterate(buffer);
    // The length is read from the buffer again because the transform can change it: half-width ｶ
    // followed by ﾞ are two code units and become the single ガ.
    return QString(reinterpret_cast<const QChar *>(buffer.getBuffer()), buffer.length());
}

// The widening and the hiragana-to-katakana transforms as tables of code
// units, for the texts they are asked about most (names, readings, numbers);
// half-width katakana are left to the transliterator, which joins them with
// the voicing marks that follow.
const vp::CodeUnitMap *unitMap(TransformId id)
{
    // The table is filled through icuTransliterate, not transliterate, which would come back to
    // unitMap for the very table being built. As a function-local static it is set up once, even
    // when several threads arrive together.
    static const vp::CodeUnitMap widen([](const QString &t) { return icuTransliterate(HalfToFull, t); },
                                       {{0xFF61, 0xFF9F}});
    static const vp::CodeUnitMap katakana([](const QString &t) { return icuTransliterate(HiraToKata, t); },
                                          {{0xFF61, 0xFF9F}});
    switch (id) {
    case HalfToFull: return &widen;
    case HiraToKata: return &katakana;
    // Narrowing and katakana-to-hiragana have no table, so transliterate sends them straight to
    // ICU.
    default: return nullptr;
    }
}

QString transliterate(TransformId id, const QString &text)
{
    // Returning the argument itself keeps a null text null and an empty one empty, so the public
    // width transforms need no check of their own.
    if (text.isEmpty())
        return text;
    QString mapped;
    // The table's answer counts only when map returns true; otherwise whatever is in mapped is
    // dropped and the whole text goes through ICU.
    if (const vp::CodeUnitMap *map = unitMap(id); map && map->map(text, mapped))
        return mapped;
    return icuTransliterate(id, text);
}

// Code units the half- to full-width transform can change: everything outside
// the CJK, kana and full-width ranges U+3000 to U+FEFF and U+FF01 to U+FF5E.
bool mayWidenChange(const QString &text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // One such unit is enough. Half-width ｱ (U+FF71) lies above U+FF5E and answers true, while
        // full-width Ａ (U+FF21) does not. Surrogates fall between U+3000 and U+FEFF, so they do
        // not trigger the transform by themselves.
        if (u < 0x3000 || (u >= 0xFF00 && (u < 0xFF01 || u > 0xFF5E)))
            return true;
    }
    return false;
}

// Texts the hiragana-to-katakana transform leaves as they are: every code unit
// below U+0300, in U+3000 to U+3040 (CJK symbols), U+30A0 to U+30FE (katakana),
// the CJK ideographs or the full-width forms U+FF01 to U+FF60. No two such
// units compose with each other.
bool mayKatakanaChange(const QString &text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Hiragana starts at U+3041, just past the second range, and half-width katakana lie above
        // U+FF60, so both make the answer true. True only means that the transform has to run; the
        // result may still equal the text.
        if (u < 0x0300 || (u >= 0x3000 && u <= 0x3040) || (u >= 0x30A0 && u <= 0x30FE) ||
            (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF01 && u <= 0xFF60))
            continue;
        return true;
    }
    return false;
}

// Works in place, so callers pass a copy of their own and not the text they were given.
void removeDel(QString &text)
{
    if (text.contains(QChar(0x7F)))
        text.remove(QChar(0x7F));
}

// The seven replacements of the extended full-width forms.
void replaceBracketsAndWildcards(QString &text)
{
    // Six characters are narrowed and the backslash alone is widened. No replacement writes a
    // character that another one searches for, so the order among the seven does not matter.
    text.replace(QChar(0xFF08), QChar(u'('));
    text.replace(QChar(0xFF09), QChar(u')'));
    text.replace(QChar(0xFF0B), QChar(u'+'));
    text.replace(QChar(0xFF04), QChar(u'$'));
    text.replace(QChar(u'\\'), QChar(0xFF3C));
    text.replace(QChar(0xFF0A), QChar(u'*'));
    text.replace(QChar(0xFF1F), QChar(u'?'));
}

// Steps 1 to 3 of the full-width form: backslash, width transform, DEL.
QString zenkakuBase(const QString &text)
{
    QString out = text;
    // This comes before the test below, and U+FF3C counts there as already wide: a text whose only
    // narrow character was a backslash skips the transform.
    out.replace(QChar(u'\\'), QChar(0xFF3C));
    if (mayWidenChange(out))
        out = transliterate(HalfToFull, out);
    removeDel(out);
    return out;
}

// ---------------------------------------------------------------------------
// Tables.

KTTransformPair pair(std::initializer_list<char16_t> full, std::initializer_list<char16_t> half)
{
    // The full-width form goes first, matching the order of the fields in KTTransformPair. Sizes
    // are passed explicitly because the lists have no terminating zero.
    return {QString(reinterpret_cast<const QChar *>(full.begin()), qsizetype(full.size())),
            QString(reinterpret_cast<const QChar *>(half.begin()), qsizetype(half.size()))};
}

KTTransformTable buildNumberTable()
{
    KTTransformTable t;
    // Row i joins U+FF10 + i with '0' + i, so i = 3 gives ３ and 3.
    for (char16_t i = 0; i < 10; ++i)
        t.append(pair({char16_t(0xFF10 + i)}, {char16_t(u'0' + i)}));
    return t;
}

KTTransformTable buildAlphabetTable()
{
    KTTransformTable t;
    // Capitals and small letters get rows of their own, which lets a case-sensitive replacement
    // keep the case: Ａ becomes A and ａ becomes a.
    for (char16_t i = 0; i < 26; ++i)
        t.append(pair({char16_t(0xFF21 + i)}, {char16_t(u'A' + i)}));
    for (char16_t i = 0; i < 26; ++i)
        t.append(pair({char16_t(0xFF41 + i)}, {char16_t(u'a' + i)}));
    return t;
}

KTTransformTable buildSymbolTable()
{
    KTTransformTable t;
    // These six rows are written out because their two forms do not lie at the fixed distance that
    // the ranges below rely on.
    t.append(pair({0x3002}, {0xFF61}));
    t.append(pair({0x300C}, {0xFF62}));
    t.append(pair({0x300D}, {0xFF63}));
    t.append(pair({0x3001}, {0xFF64}));
    t.append(pair({0x30FB}, {0xFF65}));
    t.append(pair({0x3000}, {0x0020}));
    auto range = [&t](char16_t from, char16_t to) {
        // Full-width forms follow ASCII order from '!' on: U+FF01 gives 0x21 and U+FF0F gives
        // 0x2F, the slash.
        for (char16_t c = from; c <= to; ++c)
            t.append(pair({c}, {char16_t(c - 0xFF01 + 0x21)}));
    };
    range(0xFF01, 0xFF0F);
    // The gaps between the ranges are the digits and letters, which have tables of their own.
    range(0xFF1A, 0xFF20);
    range(0xFF3B, 0xFF3B);
    // U+FF3C, the full-width backslash, is skipped between the two ranges, so this table leaves it
    // wide.
    range(0xFF3D, 0xFF40);
    range(0xFF5B, 0xFF5E);
    t.append(pair({0xFFE5}, {0x00A5}));
    return t;
}

// The full-width katakana of the half-width forms U+FF66 to U+FF9D.
constexpr char16_t kNarrowKatakana[] = {
    0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5, 0x30E7, 0x30C3, // ｦ to ｯ
    0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA,                                 // ｰ to ｵ
    0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, // ｶ to ｿ
    0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE, // ﾀ to ﾉ
    0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, // ﾊ to ﾓ
    0x30E4, 0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, // ﾔ to ﾝ
};

// The position in the array is the offset from U+FF66. カ (U+30AB) stands at index 16, which gives
// U+FF76, the half-width ｶ. The result is 0 for a character without a half-width form of its own,
// such as ガ.
char16_t narrowOf(char16_t full)
{
    for (size_t i = 0; i < std::size(kNarrowKatakana); ++i)
        if (kNarrowKatakana[i] == full)
            return char16_t(0xFF66 + i);
    return 0;
}

KTTransformTable buildKatakanaTable()
{
    // Row order matters here. When the table is applied from half to full width, the two-unit
    // forms must be replaced before the single ones; otherwise ｶ would turn into カ first and leave
    // its ﾞ behind.
    KTTransformTable t;
    // These five kana have no single code unit with the semi-voiced mark, so the full-width side
    // also takes two units: the base and the combining U+309A.
    for (char16_t base : {0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3})
        t.append(pair({base, 0x309A}, {narrowOf(base), 0xFF9F}));
    // Voiced kana: each is its unvoiced base plus one code point.
    for (char16_t v : {0x30AC, 0x30AE, 0x30B0, 0x30B2, 0x30B4, 0x30B6, 0x30B8, 0x30BA, 0x30BC, 0x30BE,
                       0x30C0, 0x30C2, 0x30C5, 0x30C7, 0x30C9})
        t.append(pair({v}, {narrowOf(char16_t(v - 1)), 0xFF9E}));
    // In this row of kana the voiced and semi-voiced forms directly follow the base: ハ is U+30CF,
    // バ U+30D0 and パ U+30D1.
    for (char16_t base : {0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB}) {
        t.append(pair({char16_t(base + 1)}, {narrowOf(base), 0xFF9E}));
        t.append(pair({char16_t(base + 2)}, {narrowOf(base), 0xFF9F}));
    }
    // ヴ needs its own row because its base ウ is not the preceding code point, as the bases of the
    // voiced list above are.
    t.append(pair({0x30F4}, {0xFF73, 0xFF9E}));
    // Single kana come last, after the pairs with marks. Characters for which narrowOf gives 0,
    // such as ガ or ヰ, add no row.
    for (char16_t c = 0x30A1; c <= 0x30F3; ++c)
        if (char16_t n = narrowOf(c))
            t.append(pair({c}, {n}));
    // The long vowel mark lies beyond U+30F3, where the loop ends.
    t.append(pair({0x30FC}, {0xFF70}));
    return t;
}

// ---------------------------------------------------------------------------
// Small kana, voiced kana.

constexpr char16_t kSmallToLarge[][2] = {
    {0x30A1, 0x30A2}, {0x30A3, 0x30A4}, {0x30A5, 0x30A6}, {0x30A7, 0x30A8}, {0x30A9, 0x30AA},
    {0x30C3, 0x30C4}, {0x30E3, 0x30E4}, {0x30E5, 0x30E6}, {0x30E7, 0x30E8}, {0x30EE, 0x30EF},
    {0x30F5, 0x30AB}, {0x30F6, 0x30B1}, {0x31F0, 0x30AF}, {0x31F1, 0x30B7}, {0x31F2, 0x30B9},
    {0x31F3, 0x30C8}, {0x31F4, 0x30CC}, {0x31F5, 0x30CF}, {0x31F6, 0x30D2}, {0x31F7, 0x30D5},
    {0x31F8, 0x30D8}, {0x31F9, 0x30DB}, {0x31FA, 0x30E0}, {0x31FB, 0x30E9}, {0x31FC, 0x30EA},
    {0x31FD, 0x30EB}, {0x31FE, 0x30EC}, {0x31FF, 0x30ED}, {0x3041, 0x3042}, {0x3043, 0x3044},
    {0x3045, 0x3046}, {0x3047, 0x3048}, {0x3049, 0x304A}, {0x3095, 0x304B}, {0x3096, 0x3051},
    {0x3063, 0x3064}, {0x3083, 0x3084}, {0x3085, 0x3086}, {0x3087, 0x3088}, {0x308E, 0x308F},
};

// The rows are katakana only, so a hiragana such as が is not found and stays as it is. バ and パ
// both lead to ハ, which means the mapping cannot be reversed.
constexpr char16_t kVoicedToUnvoiced[][2] = {
    {0x30F4, 0x30A6}, {0x30AC, 0x30AB}, {0x30AE, 0x30AD}, {0x30B0, 0x30AF}, {0x30B2, 0x30B1},
    {0x30B4, 0x30B3}, {0x30B6, 0x30B5}, {0x30B8, 0x30B7}, {0x30BA, 0x30B9}, {0x30BC, 0x30BB},
    {0x30BE, 0x30BD}, {0x30C0, 0x30BF}, {0x30C2, 0x30C1}, {0x30C5, 0x30C4}, {0x30C7, 0x30C6},
    {0x30C9, 0x30C8}, {0x30D0, 0x30CF}, {0x30D1, 0x30CF}, {0x30D3, 0x30D2}, {0x30D4, 0x30D2},
    {0x30D6, 0x30D5}, {0x30D7, 0x30D5}, {0x30D9, 0x30D8}, {0x30DA, 0x30D8}, {0x30DC, 0x30DB},
    {0x30DD, 0x30DB}, {0x30F7, 0x30EF}, {0x30F8, 0x30F0}, {0x30F9, 0x30F1}, {0x30FA, 0x30F2},
};

// Returns 0 for a character that is not in the table. That is unambiguous as long as no row maps
// to 0.
template <size_t N>
char16_t lookup(const char16_t (&table)[N][2], char16_t c)
{
    for (const auto &row : table)
        if (row[0] == c)
            return row[1];
    return 0;
}

// Both tables hold only characters of U+3041 to U+31FF: a cheap first test.
inline bool inKanaBlocks(char16_t c)
{
    return c >= 0x3041 && c <= 0x31FF;
}

// ---------------------------------------------------------------------------
// Company-type words.

const char16_t *const kCompanyKanaWords[] = {
    u"カフシキカイシヤ", u"ユウケンカイシヤ", u"イリヨウホウシン", u"カツコウホウシン",
    u"シユウキヨウホウシン", u"シヤタンホウシン", u"サイタンホウシン", u"トクシユホウシン",
    u"カンサホウシン", u"コウメイカイシヤ", u"コウシカイシヤ", u"キヨウトウクミアイ",
    u"キキヨウクミアイ",
};

// The enclosed company marks and their bracketed forms.
const char16_t *const kParenthesisMarks[][2] = {
    {u"\u3231", u"(株)"}, {u"\u337F", u"(株)"}, {u"\u3232", u"(有)"}, {u"\u323B", u"(学)"},
    {u"\u3233", u"(社)"}, {u"\u3236", u"(財)"}, {u"\u3235", u"(特)"}, {u"\u323C", u"(監)"},
    {u"\u3234", u"(名)"}, {u"\u323E", u"(資)"}, {u"\u323F", u"(協)"}, {u"\u323D", u"(企)"},
    {u"\u3238", u"(労)"},
};

// The company-name conversion of the layout engine: bracketed and enclosed
// abbreviations written out in full, in this order.
struct CompanyAbbreviation {
    // The character that stands between the brackets. It must be unique among the rows, since the
    // search stops at the first match.
    char16_t kanji;
    char16_t enclosed; // 0 when the type has no enclosed form
    const char16_t *full;
};
// Different abbreviations may share a word: 協 and 同 both give 協同組合, 名 and 合 both give 合名会社.
const CompanyAbbreviation kCompanyAbbreviations[] = {
    {u'株', 0x3231, u"株式会社"}, {u'資', 0x323E, u"合資会社"}, {u'名', 0x3234, u"合名会社"},
    {u'有', 0x3232, u"有限会社"}, {u'学', 0x323B, u"学校法人"}, {u'財', 0x3236, u"財団法人"},
    {u'社', 0x3233, u"社団法人"}, {u'特', 0x3235, u"特殊法人"}, {u'監', 0x323C, u"監査法人"},
    {u'企', 0x323D, u"企業組合"}, {u'協', 0x323F, u"協同組合"}, {u'労', 0x3238, u"労働組合"},
    {u'医', 0, u"医療法人"},      {u'宗', 0, u"宗教法人"},      {u'業', 0, u"協業組合"},
    {u'同', 0, u"協同組合"},      {u'合', 0, u"合名会社"},
};
// convertCompanyName looks up only characters from U+3231 to U+33CD, which are the lowest enclosed
// form above and the highest mark here. A new mark outside that span needs the test there widened
// too.
const std::pair<char16_t, const char16_t *> kCompanyMarks[] = {
    {0x33CD, u"株式会社"}, {0x32A9, u"医療法人"}, {0x3296, u"財団法人"}, {0x3298, u"労働組合"},
    {0x337F, u"株式会社"}, {0x3291, u"株式会社"}, {0x3292, u"有限会社"}, {0x32AB, u"学校法人"},
    {0x32AA, u"宗教法人"}, {0x3293, u"社団法人"}, {0x3295, u"特殊法人"}, {0x32AC, u"監査法人"},
    {0x3294, u"合名会社"}, {0x32AE, u"合資会社"}, {0x32AF, u"協同組合"}, {0x32AD, u"企業組合"},
};

// The written-out word of a bracketed abbreviation's kanji, or of an enclosed
// or squared mark; null when there is none.
const char16_t *companyWordForKanji(char16_t kanji)
{
    for (const CompanyAbbreviation &a : kCompanyAbbreviations)
        if (a.kanji == kanji)
            return a.full;
    return nullptr;
}

const char16_t *companyWordForMark(char16_t mark)
{
    // Rows without an enclosed form hold 0, and the first condition keeps them out of the
    // comparison.
    for (const CompanyAbbreviation &a : kCompanyAbbreviations)
        if (a.enclosed && a.enclosed == mark)
            return a.full;
    for (const auto &[m, full] : kCompanyMarks)
        if (m == mark)
            return full;
    return nullptr;
}

// Every form is a bracket, a kanji and the matching bracket, or one mark, and
// no written-out word holds a bracket or a mark: one pass from the left gives
// what replacing the forms one after another in their order would.
QString convertCompanyName(const QString &text)
{
    if (text.isNull())
        return {};
    // Stays empty until the first form is found. A name without one is returned as the shared
    // original, with nothing copied.
    QString out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool changed = false;
    while (i < n) {
        const char16_t c = text.at(i).unicode();
        // The kanji and the closing bracket must both still fit, so a text that ends in "(株" is
        // left alone.
        if ((c == u'(' || c == 0xFF08) && i + 2 < n) {
            const char16_t close = text.at(i + 2).unicode();
            // Both brackets must have the same width; "(株" closed by a full-width bracket is not
            // taken as an abbreviation.
            if ((c == u'(' && close == u')') || (c == 0xFF08 && close == 0xFF09)) {
                if (const char16_t *full = companyWordForKanji(text.at(i + 1).unicode())) {
                    if (!changed) {
                        // The first hit copies everything before it, and from then on each unit is
                        // appended. For "山田(株)" the hit is at i = 2: out becomes "山田", then
                        // "山田株式会社", and i moves to 5, the end.
                        out = text.left(i);
                        changed = true;
                    }
                    out += QString::fromUtf16(full);
                    i += 3;
                    continue;
                }
            }
        } else if (c >= 0x3231 && c <= 0x33CD) {
            if (const char16_t *full = companyWordForMark(c)) {
                if (!changed) {
                    out = text.left(i);
                    changed = true;
                }
                out += QString::fromUtf16(full);
                ++i;
                continue;
            }
        }
        // A bracket or mark that matched no form arrives here as well and is kept as ordinary
        // text.
        if (changed)
            out += text.at(i);
        ++i;
    }
    return changed ? out : text;
}

// The company-type word of a name: its range in the name and its row of the
// shared company-title table.
struct CompanyTitleMatch {
    // A negative location means that no title was found; callers test this field and not kind.
    qsizetype location = -1;
    qsizetype length = 0;
    qsizetype kind = -1;
};

CompanyTitleMatch findCompanyTitle(const QString &name)
{
    CompanyTitleMatch m;
    if (name.isEmpty())
        return m;
    // The row is written straight into m.kind through the pointer, while the range is copied only
    // after found() confirms it.
    const KTCMTextRange range = KTCMCompanyTitleUtil::instance().findCompanyTitle(name, &m.kind, nullptr);
    if (range.found()) {
        m.location = range.location;
        m.length = range.length;
    }
    return m;
}

} // namespace

// ---------------------------------------------------------------------------

QString KTTextConversion::widthTransformToFullwidth(const QString &text)
{
    return transliterate(HalfToFull, text);
}

// This direction has no code-unit table, so each non-empty text goes through ICU.
QString KTTextConversion::widthTransformToHalfwidth(const QString &text)
{
    return transliterate(FullToHalf, text);
}

QString KTTextConversion::ktZenkakuValue(const QString &text)
{
    if (text.isNull())
        return {};
    QString out = zenkakuBase(text);
    // A voicing mark with nothing to combine with at the start of the text
    // becomes its spacing form.
    for (qsizetype i = 0; i < out.size(); ++i) {
        // The whole run of leading marks is converted, not just the first one. The first other
        // character ends the loop, so marks further on stay combining.
        const char16_t c = out.at(i).unicode();
        if (c == 0x3099)
            out[i] = QChar(0x309B);
        else if (c == 0x309A)
            out[i] = QChar(0x309C);
        else
            break;
    }
    return out;
}

QString KTTextConversion::ktZenkakuValueEx1(const QString &text)
{
    if (text.isNull())
        return {};
    QString out = mayWidenChange(text) ? transliterate(HalfToFull, text) : text;
    removeDel(out);
    // Has to follow the widening, which would otherwise turn the narrowed brackets and wildcards
    // back into their full-width forms.
    replaceBracketsAndWildcards(out);
    return out;
}

QString KTTextConversion::ktZenkakuValueEx2(const QString &text)
{
    if (text.isNull())
        return {};
    QString in = text;
    // DEL goes first so that it cannot split a run: with one between ｶ and ﾞ the two would be
    // widened apart and not join into ガ.
    removeDel(in);
    // Each maximal run of half-width katakana (U+FF65 to U+FF9F) is widened on
    // its own; everything else stays as it is.
    QString out;
    out.reserve(in.size());
    qsizetype i = 0;
    while (i < in.size()) {
        const char16_t c = in.at(i).unicode();
        if (c >= 0xFF65 && c <= 0xFF9F) {
            qsizetype j = i + 1;
            while (j < in.size() && in.at(j).unicode() >= 0xFF65 && in.at(j).unicode() <= 0xFF9F)
                ++j;
            // The run is passed as a whole so that voicing marks meet their base: ｶﾞｷ, three
            // units, comes back as ガキ, two.
            out += transliterate(HalfToFull, in.mid(i, j - i));
            i = j;
        } else {
            out += in.at(i);
            ++i;
        }
    }
    replaceBracketsAndWildcards(out);
    return out;
}

qsizetype KTTextConversion::ktLengthOfZenkaku(const QString &text)
{
    if (text.isEmpty())
        return 0;
    // The leading-mark step of ktZenkakuValue can be left out because it swaps one unit for one.
    // Joined marks do count: ｶﾞ has length 1.
    return zenkakuBase(text).size();
}

// Calling this again, or from several threads at once, still builds each table only once, since
// unitMap keeps them as function-local statics.
void KTTextConversion::prepareTables()
{
    (void)unitMap(HalfToFull);
    (void)unitMap(HiraToKata);
}

QString KTTextConversion::ktHiraganaToKatakana(const QString &text)
{
    if (text.isNull())
        return {};
    // Text the transform would leave alone comes back shared, without a lookup or a copy.
    return mayKatakanaChange(text) ? transliterate(HiraToKata, text) : text;
}

QString KTTextConversion::ktKatakanaToHiragana(const QString &text)
{
    if (text.isNull())
        return {};
    return transliterate(KataToHira, text);
}

QString KTTextConversion::ktOogakiValue(const QString &text)
{
    if (text.isNull())
        return {};
    QString out = text;
    // Fetched at the first small kana only. The call to data() detaches out from the caller's
    // text, so a text without small kana is never copied.
    QChar *data = nullptr;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out.at(i).unicode();
        if (!inKanaBlocks(c))
            continue;
        if (char16_t large = lookup(kSmallToLarge, c)) {
            if (!data)
                data = out.data();
            // Each row maps one unit to one unit, so positions and length stay the same: キャット
            // becomes キヤツト.
            data[i] = QChar(large);
        }
    }
    return out;
}

QString KTTextConversion::ktSeionValue(const QString &text)
{
    if (text.isNull())
        return {};
    // Most texts hold no voiced kana: they come back shared, without a copy.
    const bool changes = std::any_of(text.cbegin(), text.cend(), [](QChar ch) {
        const char16_t c = ch.unicode();
        // This test has to cover the same characters as the loop below; one missing here would let
        // a text return early with its marks still in it.
        return (c >= 0x3099 && c <= 0x309C) || (inKanaBlocks(c) && lookup(kVoicedToUnvoiced, c));
    });
    if (!changes)
        return text;
    QString out;
    // The original length is enough room, since each unit writes one unit or none; the surplus is
    // cut off at the end.
    out.resize(text.size());
    QChar *dst = out.data();
    qsizetype n = 0;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        // Separate voicing marks, combining or spacing, are dropped, so カ followed by U+3099 and
        // the single ガ both end as カ.
        if (c >= 0x3099 && c <= 0x309C)
            continue;
        const char16_t plain = inKanaBlocks(c) ? lookup(kVoicedToUnvoiced, c) : char16_t(0);
        dst[n++] = QChar(plain ? plain : c);
    }
    out.truncate(n);
    return out;
}

QString KTTextConversion::ktTrimWhiteSpaces(const QString &text)
{
    if (text.isNull())
        return {};
    auto white = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0, end = text.size();
    // For a text of white space only, begin runs up to end, the second loop does nothing, and the
    // result is empty but not null.
    while (begin < end && white(text.at(begin)))
        ++begin;
    while (end > begin && white(text.at(end - 1)))
        --end;
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

QString KTTextConversion::ktTrimCompanyTitleKana(const QString &text)
{
    if (text.isNull())
        return {};
    // The words are spelled in large, unvoiced kana. カブシキガイシャ takes the listed spelling カフシキカイシヤ
    // after ktSeionValue and ktOogakiValue.
    static const QStringList words = [] {
        QStringList list;
        for (const char16_t *w : kCompanyKanaWords)
            list << QString::fromUtf16(w);
        return list;
    }();
    QString out = text;
    qsizetype w = 0;
    // The loop ends although it can start over, because each restart follows a removal that made
    // the text shorter.
    while (w < words.size()) {
        const QString &word = words.at(w);
        bool removed = false;
        if (out.size() >= word.size() && out.contains(word)) {
            out.remove(word);
            removed = true;
        }
        // Tested again because the removal above may have left less text than the word is long.
        if (out.size() >= word.size()) {
            qsizetype at = kt_text_detail::ordinaryIndexOf(out, word, -1, true);
            while (at >= 0) {
                out.remove(at, word.size());
                removed = true;
                // Going on from at - 1 moves the search toward the start. After a match at 0 that
                // would pass -1, the value that begins the search anew, so the loop stops instead.
                at = at == 0 ? -1 : kt_text_detail::ordinaryIndexOf(out, word, at - 1, true);
            }
        }
        // A removal can join the text around it into a new word: start over.
        w = removed ? 0 : w + 1;
    }
    return out;
}

QString KTTextConversion::ktEscapeWildcardWithRange(const QString &text, KTTextRange range)
{
    if (text.isNull())
        return {};
    // Both ends are cut to the text: location -2 with length 5 gives the units 0 to 2. A length of
    // zero or less makes the range empty, and nothing is escaped.
    const qsizetype begin = qBound<qsizetype>(0, range.location, text.size());
    const qsizetype end = range.length <= 0 ? begin : qBound<qsizetype>(begin, range.location + range.length, text.size());
    QString out;
    out.reserve(text.size() + 4);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The range refers to positions in the original text, so inserted backslashes do not shift
        // it: "a*b*" with location 0 and length 2 becomes "a\*b*".
        if (i >= begin && i < end && (c == u'*' || c == u'?'))
            out += u'\\';
        out += c;
    }
    return out;
}

QString KTTextConversion::ktCompanyTitle(const QString &text)
{
    if (text.isNull())
        return {};
    const CompanyTitleMatch m = findCompanyTitle(text);
    // No title gives a null result, whereas ktDecomposedValue returns the text itself in that
    // case.
    if (m.location < 0)
        return {};
    return text.mid(m.location, m.length);
}

QString KTTextConversion::ktDecomposedValue(const QString &text)
{
    if (text.isNull())
        return {};
    const CompanyTitleMatch m = findCompanyTitle(text);
    if (m.location < 0)
        return text;
    return KTCMCompanyTitleUtil::instance().replaceCompanyName(text, {m.location, m.length}, 0, m.kind,
                                                                KTCMCompanyTitleUtil::IncludeTitles);
}

QString KTTextConversion::ktExpandParenthesisValue(const QString &text)
{
    if (text.isNull())
        return {};
    QString out = text;
    // ㈱ and ㍿ both become "(株)", the abbreviation and not the full word that convertCompanyName
    // writes. No bracketed form contains a mark, so the rows do not affect each other.
    for (const auto &row : kParenthesisMarks)
        out.replace(QString::fromUtf16(row[0]), QString::fromUtf16(row[1]));
    return out;
}

// Looks for the squared ㍿ alone; the enclosed ㈱ (U+3231) does not count.
bool KTTextConversion::hasCompositeKabushikiGaisha(const QString &text)
{
    return text.contains(QChar(0x337F));
}

QString KTTextConversion::ktFilterItemCompanyTitleValue(const QString &text)
{
    return convertCompanyName(text);
}

QString KTTextConversion::ktFilterItemValue(const QString &text)
{
    if (text.isNull())
        return {};
    QString out = text;
    removeDel(out);
    // Katakana are widened while digits, symbols and letters are narrowed, so "ｶﾞ１２Ａ" becomes
    // "ガ12A". The katakana step writes nothing that the later tables search for.
    out = ktKatakanaZenkakuValue(out);
    out = ktNumberHankakuValue(out);
    out = ktSymbolHankakuValue(out);
    out = ktAlphabetHankakuValue(out);
    return out;
}

QString KTTextConversion::ktNumberHankakuValue(const QString &text)
{
    return ktTransformStringOptionsReverse(text, ktNumberTransformTable(), KTLiteralSearch, false);
}

QString KTTextConversion::ktAlphabetHankakuValue(const QString &text)
{
    return ktTransformStringOptionsReverse(text, ktAlphabetTransformTable(), KTLiteralSearch, false);
}

QString KTTextConversion::ktSymbolHankakuValue(const QString &text)
{
    return ktTransformStringOptionsReverse(text, ktSymbolTransformTable(), KTLiteralSearch, false);
}

// The one table conversion here that runs with reverse set, from half to full width.
QString KTTextConversion::ktKatakanaZenkakuValue(const QString &text)
{
    return ktTransformStringOptionsReverse(text, ktKatakanaTransformTable(), KTLiteralSearch, true);
}

QString KTTextConversion::ktTransformStringOptionsReverse(const QString &text, const KTTransformTable &table,
                                                          unsigned options, bool reverse)
{
    if (text.isNull())
        return {};
    QString out = text;
    if (out.isEmpty())
        return out;
    const Qt::CaseSensitivity cs = (options & KTCaseInsensitiveSearch) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Ignoring case also selects the literal path; ordinaryIndexOf serves only a case-sensitive
    // search without KTLiteralSearch.
    const bool literal = (options & KTLiteralSearch) || cs == Qt::CaseInsensitive;
    // A pair can only match when the text holds its first code unit: keep the
    // text's code units as a sorted set, and add what each replacement writes,
    // since a later pair may search for it.
    QVarLengthArray<char16_t, 64> units;
    for (QChar c : out)
        units.append(c.unicode());
    std::sort(units.begin(), units.end());
    units.erase(std::unique(units.begin(), units.end()), units.end());
    auto holds = [&units](char16_t u) { return std::binary_search(units.begin(), units.end(), u); };
    auto add = [&units](const QString &written) {
        for (QChar c : written) {
            const auto at = std::lower_bound(units.begin(), units.end(), c.unicode());
            // Inserting at the lower bound keeps the set sorted and free of duplicates, which the
            // binary search in holds depends on.
            if (at == units.end() || *at != c.unicode())
                units.insert(at, c.unicode());
        }
    };
    for (const KTTransformPair &p : table) {
        const QString &search = reverse ? p.hankaku : p.zenkaku;
        const QString &replacement = reverse ? p.zenkaku : p.hankaku;
        // An empty search form has no first unit for the test below.
        if (search.isEmpty())
            continue;
        // The shortcut is limited to case-sensitive searches because the set holds exact units: a
        // search for "a" could match an "A" that holds would not report.
        if (cs == Qt::CaseSensitive && !holds(search.front().unicode()))
            continue;
        // The set may hold more than the text does, since replaced units stay in it and the
        // replacement is added even if nothing matches. That costs a needless search, not a missed
        // pair.
        add(replacement);
        if (literal) {
            if (search.size() == 1 && replacement.size() == 1)
                out.replace(search.front(), replacement.front(), cs);
            else
                out.replace(search, replacement, cs);
            continue;
        }
        qsizetype at = kt_text_detail::ordinaryIndexOf(out, search);
        while (at >= 0) {
            out.replace(at, search.size(), replacement);
            // The search goes on behind the inserted text, so a replacement that contains its own
            // search form is not replaced again without end.
            at = kt_text_detail::ordinaryIndexOf(out, search, at + replacement.size());
        }
    }
    return out;
}

const KTTransformTable &KTTextConversion::ktNumberTransformTable()
{
    // The language guarantees that a local static is initialised once even under concurrent first
    // calls. The reference stays valid until the program exits.
    static const KTTransformTable table = buildNumberTable();
    return table;
}

const KTTransformTable &KTTextConversion::ktAlphabetTransformTable()
{
    static const KTTransformTable table = buildAlphabetTable();
    return table;
}

const KTTransformTable &KTTextConversion::ktSymbolTransformTable()
{
    static const KTTransformTable table = buildSymbolTable();
    return table;
}

const KTTransformTable &KTTextConversion::ktKatakanaTransformTable()
{
    static const KTTransformTable table = buildKatakanaTable();
    return table;
}
