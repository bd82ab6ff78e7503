// The code-unit maps the text conversions declare: each maps every text of
// the units it covers as its conversion does, and maps combined one after
// the other map such texts as the conversions do one after the other.
#include "Classes/JapaneseText/KTTextOperationRegistry.h"
#include "Platform/Foundation/CodeUnitMap.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Conversion = QString (*)(const QString &);

// The units a map covers, over the whole BMP.
std::vector<char16_t> coveredUnits(const vp::CodeUnitMap &map)
{
    std::vector<char16_t> out;
    for (char32_t u = 0; u < 0x10000; ++u)
        if (map.covers(char16_t(u)))
            out.push_back(char16_t(u));
    return out;
}

QString mapped(const vp::CodeUnitMap &map, const QString &text)
{
    std::vector<char16_t> out(size_t(text.size()) + 1);
    const qsizetype n = map.map(text, out.data());
    return n < 0 ? QStringLiteral("(not covered)") : QString(reinterpret_cast<const QChar *>(out.data()), n);
}

// Every covered unit alone, then random texts of covered units, favouring
// kana and the full- and half-width forms where the conversions differ.
void expectMapsAsConverted(const vp::CodeUnitMap &map, const std::function<QString(const QString &)> &convert,
                           const char *name)
{
    const std::vector<char16_t> units = coveredUnits(map);
    ASSERT_GT(units.size(), 500u) << name;
    for (char16_t u : units) {
        const QString text(QChar{u});
        ASSERT_EQ(mapped(map, text), convert(text)) << name << " U+" << std::hex << int(u);
    }
    std::vector<char16_t> interesting;
    for (char16_t u : units)
        if (u < 0x80 || (u >= 0x3000 && u < 0x3100) || u >= 0xFF00)
            interesting.push_back(u);
    std::mt19937 random(1228);
    for (int i = 0; i < 3000; ++i) {
        QString text;
        for (int n = 2 + int(random() % 8); n > 0; --n)
            text += QChar(interesting[random() % interesting.size()]);
        ASSERT_EQ(mapped(map, text), convert(text)) << name << " " << text.toStdString();
    }
    // Units outside the map are reported, not mapped.
    EXPECT_EQ(mapped(map, QStringLiteral("a\u00E9")), QStringLiteral("(not covered)")) << name;
}

TEST(TextOperationUnitMaps, EachDeclaredMapConvertsAsItsConversion)
{
    int declared = 0;
    for (const QString &name : KTTextOperationRegistry::names()) {
        const KTTextOperationRegistry::UnitMapFunction units = KTTextOperationRegistry::unitMap(name);
        if (!units)
            continue;
        ++declared;
        const Conversion f = KTTextOperationRegistry::stringFunction(name);
        ASSERT_TRUE(f) << name.toStdString();
        expectMapsAsConverted(units(), f, qPrintable(name));
    }
    EXPECT_GE(declared, 5);
    // Conversions that are not unit by unit declare no map.
    for (const char *name : {"ktDecomposedValue", "ktTrimWhiteSpaces", "ktFilterItemValue", "ktLengthOfZenkaku"})
        EXPECT_EQ(KTTextOperationRegistry::unitMap(QString::fromLatin1(name)), nullptr) << name;
}

TEST(TextOperationUnitMaps, CombinedMapsConvertAsTheConversionsInTurn)
{
    const QStringList chains[] = {
        {QStringLiteral("ktZenkakuValue"), QStringLiteral("ktOogakiValue"), QStringLiteral("ktHiraganaToKatakana"),
         QStringLiteral("ktSeionValue")},
        {QStringLiteral("ktSeionValue"), QStringLiteral("ktZenkakuValue")},
        {QStringLiteral("ktZenkakuValueEx2"), QStringLiteral("ktHiraganaToKatakana")},
    };
    for (const QStringList &chain : chains) {
        std::vector<std::unique_ptr<vp::CodeUnitMap>> combined;
        const vp::CodeUnitMap *map = &KTTextOperationRegistry::unitMap(chain.front())();
        for (qsizetype i = 1; i < chain.size(); ++i) {
            combined.push_back(std::make_unique<vp::CodeUnitMap>(*map, KTTextOperationRegistry::unitMap(chain[i])()));
            map = combined.back().get();
        }
        expectMapsAsConverted(
            *map,
            [&chain](const QString &text) {
                QString out = text;
                for (const QString &name : chain)
                    out = KTTextOperationRegistry::stringFunction(name)(out);
                return out;
            },
            qPrintable(chain.join(QLatin1Char('.'))));
    }
}

} // namespace
