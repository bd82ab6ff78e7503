// The [c] and [d] folds of text comparisons against ICU's normaliser and case
// folding, applied here on their own: every code unit alone, every pair of
// the kana block's units and of ASCII with them, and random texts of
// Japanese address-book characters.
#include "AddressBookTexts.h"
#include "Platform/Store/Predicate.h"

#include <gtest/gtest.h>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <vector>

using vp::Predicate;

namespace {

constexpr int C = Predicate::CaseInsensitive, D = Predicate::DiacriticInsensitive;

// Canonical decomposition, every non-spacing mark dropped, composition, then
// case folding: the rule the comparisons document.
QString reference(const QString &text, int options)
{
    // Leaving early also hands a null text back as null, a difference that a trip through ICU
    // would lose.
    if (!(options & (C | D)) || text.isEmpty())
        return text;
    icu::UnicodeString u(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    if (options & D) {
        // Decomposing splits a letter from its mark, so that the mark can be dropped alone: é
        // becomes e and U+0301, ガ becomes カ and U+3099.
        icu::UnicodeString decomposed = icu::Normalizer2::getNFDInstance(status)->normalize(u, status);
        icu::UnicodeString kept;
        for (int32_t i = 0; i < decomposed.length();) {
            const UChar32 c = decomposed.char32At(i);
            if (u_charType(c) != U_NON_SPACING_MARK)
                kept.append(c);
            // Steps by code point: a character outside the basic plane takes two units, and
            // reading its halves separately would give the wrong category.
            i += U16_LENGTH(c);
        }
        // What is left is composed again, because decomposition also splits characters whose parts
        // are not marks, such as Hangul syllables.
        u = icu::Normalizer2::getNFCInstance(status)->normalize(kept, status);
    }
    if (options & C)
        u.foldCase();
    // ICU calls do nothing once status holds an error, so one check at the end covers them all.
    EXPECT_TRUE(U_SUCCESS(status));
    // The buffer need not end in a zero, so the length is passed along; QString copies the units
    // before u is destroyed.
    return QString(reinterpret_cast<const QChar *>(u.getBuffer()), u.length());
}

QString text(std::initializer_list<char16_t> units)
{
    return QString(reinterpret_cast<const QChar *>(units.begin()), qsizetype(units.size()));
}

const int kOptionSets[] = {C, D, C | D};

TEST(PredicateFolding, EveryCodeUnitAloneFoldsAsTheNormaliserDoes)
{
    // The counter below is a char32_t because a char16_t would wrap at 0xFFFF and the loop would
    // not end.
    for (int options : kOptionSets)
        for (char32_t u = 1; u < 0x10000; ++u) {
            // Surrogates are not characters on their own.
            if (u >= 0xD800 && u < 0xE000)
                continue;
            const QString one{QChar(char16_t(u))};
            ASSERT_EQ(vp::foldForComparison(one, options), reference(one, options))
                << "U+" << std::hex << unsigned(u) << " options " << options;
        }
}

TEST(PredicateFolding, PairsOfKanaAndAsciiFoldAsTheNormaliserDoes)
{
    // 32 ASCII units, 256 from the kana block and 7 others make 295, hence 87,025 pairs for each
    // option set. Among them are pairs that compose, such as e with U+0301.
    std::vector<char16_t> units;
    for (char16_t u = 0x20; u < 0x7F; u += 3)
        units.push_back(u);
    for (char16_t u = 0x3000; u < 0x3100; ++u)
        units.push_back(u);
    for (char16_t u : {char16_t(0xFF21), char16_t(0xFF41), char16_t(0xFF76), char16_t(0xFF9E), char16_t(0xFF9F),
                       char16_t(0x00E9), char16_t(0x0301)})
        units.push_back(u);
    for (int options : kOptionSets)
        for (char16_t a : units)
            for (char16_t b : units) {
                const QString pair = text({a, b});
                ASSERT_EQ(vp::foldForComparison(pair, options), reference(pair, options))
                    << std::hex << unsigned(a) << " " << unsigned(b) << " options " << options;
            }
}

TEST(PredicateFolding, RandomTextsFoldAsTheNormaliserDoes)
{
    testing_texts::forRandomTexts(20000, [](const QString &t) {
        for (int options : kOptionSets)
            EXPECT_EQ(vp::foldForComparison(t, options), reference(t, options)) << t.toStdString();
        // Gives false as soon as a comparison in this test has failed.
        return !::testing::Test::HasFailure();
    });
}

TEST(PredicateFolding, NoOptionsAndEmptyTextsStayAsTheyAre)
{
    const QString kana = QStringLiteral("ガッコウ");
    EXPECT_EQ(vp::foldForComparison(kana, 0), kana);
    EXPECT_TRUE(vp::foldForComparison(QString(), C | D).isNull());
    EXPECT_TRUE(vp::foldForComparison(QStringLiteral(""), C | D).isEmpty());
}

} // namespace
