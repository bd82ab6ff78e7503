// The widening and the hiragana-to-katakana conversions against ICU's own
// transliterators, run here on their own: every code unit alone, every pair
// of the kana block's units and of ASCII with them, and random texts of
// Japanese address-book characters, also with the tables built beside.
#include "AddressBookTexts.h"
#include "Classes/JapaneseText/KTTextConversion.h"

#include <gtest/gtest.h>

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>
#include <thread>
#include <vector>

using K = KTTextConversion;

namespace {

class Reference {
public:
    explicit Reference(const char *id)
    {
        UErrorCode status = U_ZERO_ERROR;
        m_t.reset(icu::Transliterator::createInstance(icu::UnicodeString(id, -1, US_INV), UTRANS_FORWARD, status));
        EXPECT_TRUE(U_SUCCESS(status)) << id;
    }
    QString operator()(const QString &text) const
    {
        icu::UnicodeString u(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
        m_t->transliterate(u);
        return QString(reinterpret_cast<const QChar *>(u.getBuffer()), u.length());
    }

private:
    std::unique_ptr<icu::Transliterator> m_t;
};

struct Conversion {
    const char *name;
    QString (*convert)(const QString &);
    const char *icuId;
};

const Conversion kConversions[] = {
    {"widen", &K::widthTransformToFullwidth, "Halfwidth-Fullwidth"},
    {"katakana", &K::ktHiraganaToKatakana, "Hiragana-Katakana"},
};

QString text(std::initializer_list<char16_t> units)
{
    return QString(reinterpret_cast<const QChar *>(units.begin()), qsizetype(units.size()));
}

class Transliteration : public ::testing::TestWithParam<Conversion> {};

TEST_P(Transliteration, EveryCodeUnitAloneConvertsAsIcuDoes)
{
    const Conversion &c = GetParam();
    const Reference icu(c.icuId);
    for (char32_t u = 1; u < 0x10000; ++u) {
        if (u >= 0xD800 && u < 0xE000)
            continue;
        const QString one{QChar(char16_t(u))};
        ASSERT_EQ(c.convert(one), icu(one)) << c.name << " U+" << std::hex << unsigned(u);
    }
}

TEST_P(Transliteration, PairsOfKanaAndAsciiConvertAsIcuDoes)
{
    const Conversion &c = GetParam();
    const Reference icu(c.icuId);
    std::vector<char16_t> units;
    for (char16_t u = 0x20; u < 0x7F; u += 3)
        units.push_back(u);
    // Not the ideographic tone marks U+302A to U+302F: the conversion keeps
    // them in the order written, where ICU would sort two of them.
    for (char16_t u = 0x3000; u < 0x3100; ++u)
        if (u < 0x302A || u > 0x302F)
            units.push_back(u);
    for (char16_t u = 0xFF61; u < 0xFFA0; u += 5)
        units.push_back(u);
    for (char16_t u : {char16_t(0xFF21), char16_t(0xFF41), char16_t(0xFF9E), char16_t(0xFF9F), char16_t(0x00E9),
                       char16_t(0x0301), char16_t(u'株')})
        units.push_back(u);
    for (char16_t a : units)
        for (char16_t b : units) {
            const QString pair = text({a, b});
            ASSERT_EQ(c.convert(pair), icu(pair)) << c.name << " " << std::hex << unsigned(a) << " " << unsigned(b);
        }
}

TEST_P(Transliteration, RandomTextsConvertAsIcuDoes)
{
    const Conversion &c = GetParam();
    const Reference icu(c.icuId);
    testing_texts::forRandomTexts(20000, [&](const QString &t) {
        EXPECT_EQ(c.convert(t), icu(t)) << c.name << " " << t.toStdString();
        return !::testing::Test::HasFailure();
    });
}

// The tables built on another thread (as beside the first window) while
// this one converts: both threads' conversions are ICU's.
TEST_P(Transliteration, TablesPreparedBesideConvertAsIcuDoes)
{
    const Conversion &c = GetParam();
    const Reference icu(c.icuId);
    const QString texts[] = {u"ふじさわ ﾌｼﾞｻﾜ ＡＢＣ abc 123"_qs, u"株式会社 かぶしきがいしゃ"_qs, u"ｶﾞｷﾞｸﾞ ぱぴぷ"_qs};
    std::vector<QString> beside;
    std::thread worker([&] {
        KTTextConversion::prepareTables();
        for (const QString &t : texts)
            beside.push_back(c.convert(t));
    });
    for (const QString &t : texts)
        EXPECT_EQ(c.convert(t), icu(t)) << t.toStdString();
    worker.join();
    ASSERT_EQ(beside.size(), std::size(texts));
    for (size_t i = 0; i < beside.size(); ++i)
        EXPECT_EQ(beside[i], icu(texts[i])) << texts[i].toStdString();
}

INSTANTIATE_TEST_SUITE_P(WidthAndKana, Transliteration, ::testing::ValuesIn(kConversions),
                         [](const ::testing::TestParamInfo<Conversion> &info) { return std::string(info.param.name); });

} // namespace
