// The text-conversion chains that searches and filters run for every contact,
// over 10,000 generated readings and organization names.
#include "Classes/JapaneseText/KTTextConversion.h"
#include "Classes/JapaneseText/KTTextOperationRegistry.h"
#include "Classes/JapaneseText/RomajiParser.h"

#include <benchmark/benchmark.h>

#include <QStringList>
#include <QVariant>

#include <random>

namespace {

constexpr int kReadings = 10000;

// Readings as users type them: hiragana, full-width or half-width katakana,
// with small and voiced kana, some with spaces around them.
const QStringList &readings()
{
    // The list is built by the first call and shared by later ones. Each benchmark fetches it
    // before its timing loop, so generating the strings is not counted.
    static const QStringList list = [] {
        const QString hira = QStringLiteral("あいうえおかきくけこがぎぐげごさしすせそざじずぜぞたちつてとだぢづでどなにぬねの"
                                            "はひふへほばびぶべぼぱぴぷぺぽまみむめもやゆよゃゅょっらりるれろわをんー");
        const QString kata = QStringLiteral("アイウエオカキクケコガギグゲゴサシスセソザジズゼゾタチツテトダヂヅデドナニヌネノ"
                                            "ハヒフヘホバビブベボパピプペポマミムメモヤユヨャュョッラリルレロワヲンーヴァィ");
        const QString half = QStringLiteral("ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖｬｭｮｯﾗﾘﾙﾚﾛﾜｦﾝｰﾞﾟ");
        // The seed is fixed, and both the generator's sequence and the plain modulo below are
        // fully defined, so the runs convert the same readings and their times can be compared.
        std::mt19937 random(20240601);
        QStringList out;
        for (int i = 0; i < kReadings; ++i) {
            // The index alone picks the alphabet and the spaces. For i = 35, 35 % 3 is 2, so the
            // kana are half-width, and since 35 divides by both 7 and 5 the reading gets an
            // ideographic space in front and an ASCII space behind.
            const QString &alphabet = i % 3 == 0 ? hira : (i % 3 == 1 ? kata : half);
            // The length runs from 3 to 10 kana, so no reading is empty or made of spaces alone.
            const int length = 3 + int(random() % 8);
            QString r;
            if (i % 7 == 0)
                r += QChar(0x3000);
            // Characters are drawn independently. In the half-width alphabet the voicing marks are
            // characters of their own, so a mark can open a reading or follow a kana that takes
            // none.
            for (int k = 0; k < length; ++k)
                r += alphabet.at(int(random() % alphabet.size()));
            if (i % 5 == 0)
                r += u' ';
            out << r;
        }
        return out;
    }();
    return list;
}

const QStringList &organizations()
{
    static const QStringList list = [] {
        const QStringList heads {QStringLiteral("㈱"), QStringLiteral("(有)"), QStringLiteral("株式会社"), QString(),
                                 QStringLiteral("（株）"), QStringLiteral("ｶﾌﾞｼｷｶﾞｲｼｬ")};
        const QStringList names {QStringLiteral("山田商事"), QStringLiteral("ＡＢＣ工業"), QStringLiteral("ﾔﾏﾀﾞ電機"),
                                 QStringLiteral("東京１２３"), QStringLiteral("さくら・ホーム")};
        QStringList out;
        // The two indexes together run through all 30 pairs of title and name in every 30 items,
        // including names with no title. For i = 100 the title is heads[4], the name is names[(100
        // / 3) % 5] = names[3] and the number is 100 % 97 = 3, giving （株）東京１２３3.
        for (int i = 0; i < kReadings; ++i)
            out << heads.at(i % heads.size()) + names.at((i / 3) % names.size()) + QString::number(i % 97);
        return out;
    }();
    return list;
}

void BM_ReadingKeyChain(benchmark::State &state)
{
    const QStringList &in = readings();
    for (auto _ : state) {
        for (const QString &r : in) {
            // The innermost call runs first: ktZenkakuValue, ktOogakiValue, ktHiraganaToKatakana,
            // ktSeionValue. BM_ReadingKeyChainByName lists the same steps in the same order;
            // change both together, or their times no longer compare.
            QString key = KTTextConversion::ktSeionValue(KTTextConversion::ktHiraganaToKatakana(
                KTTextConversion::ktOogakiValue(KTTextConversion::ktZenkakuValue(r))));
            benchmark::DoNotOptimize(key);
        }
    }
    // One iteration covers the whole list, so the reported time is for 10,000 strings: 20 ms would
    // mean 2 µs for each. The item count gives the rate per string.
    state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_ReadingKeyChain)->Unit(benchmark::kMillisecond);

void BM_ReadingKeyChainByName(benchmark::State &state)
{
    const QStringList &in = readings();
    // The chain is built outside the loop, so creating the list of names is not part of the
    // measured time.
    const QStringList chain {QStringLiteral("ktZenkakuValue"), QStringLiteral("ktOogakiValue"),
                             QStringLiteral("ktHiraganaToKatakana"), QStringLiteral("ktSeionValue")};
    for (auto _ : state) {
        for (const QString &r : in) {
            QVariant key = KTTextOperationRegistry::applyChain(chain, r);
            benchmark::DoNotOptimize(key);
        }
    }
    state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_ReadingKeyChainByName)->Unit(benchmark::kMillisecond);

void BM_NonBlankTest(benchmark::State &state)
{
    const QStringList &in = readings();
    for (auto _ : state) {
        for (const QString &r : in)
            benchmark::DoNotOptimize(KTTextConversion::ktLengthOfZenkaku(KTTextConversion::ktTrimWhiteSpaces(r)) > 0);
    }
    state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_NonBlankTest)->Unit(benchmark::kMillisecond);

void BM_FilterItemChain(benchmark::State &state)
{
    const QStringList &in = organizations();
    for (auto _ : state) {
        for (const QString &o : in) {
            // The calls run from the inside out: trimming, then ktFilterItemValue, then the
            // company title step, which therefore works on the already filtered text.
            QString v = KTTextConversion::ktFilterItemCompanyTitleValue(
                KTTextConversion::ktFilterItemValue(KTTextConversion::ktTrimWhiteSpaces(o)));
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_FilterItemChain)->Unit(benchmark::kMillisecond);

void BM_CompanyComparisonKey(benchmark::State &state)
{
    const QStringList &in = organizations();
    for (auto _ : state) {
        for (const QString &o : in) {
            // This starts from the same trimmed names as BM_FilterItemChain, but ktDecomposedValue
            // comes before ktFilterItemValue and ktZenkakuValueEx2 finishes the key.
            QString v = KTTextConversion::ktZenkakuValueEx2(KTTextConversion::ktFilterItemValue(
                KTTextConversion::ktDecomposedValue(KTTextConversion::ktTrimWhiteSpaces(o))));
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_CompanyComparisonKey)->Unit(benchmark::kMillisecond);

void BM_TrimCompanyTitleKana(benchmark::State &state)
{
    // The inputs are prepared before timing. Each one starts with the same kana company title, so
    // a title is there to be found in every call.
    QStringList in;
    for (const QString &r : readings())
        in << QStringLiteral("カフシキカイシヤ") + KTTextConversion::ktHiraganaToKatakana(r);
    for (auto _ : state) {
        for (const QString &r : in)
            benchmark::DoNotOptimize(KTTextConversion::ktTrimCompanyTitleKana(r));
    }
    state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_TrimCompanyTitleKana)->Unit(benchmark::kMillisecond);

void BM_RomajiToKana(benchmark::State &state)
{
    // One parser serves both the preparation and the timed loop. The romaji is made from the
    // readings beforehand through reverseConvert, so only convertRomajiText is measured.
    const RomajiParser parser;
    QStringList in;
    for (const QString &r : readings())
        in << parser.reverseConvert(KTTextConversion::ktKatakanaToHiragana(KTTextConversion::ktZenkakuValue(r)));
    for (auto _ : state) {
        for (const QString &r : in)
            benchmark::DoNotOptimize(parser.convertRomajiText(r));
    }
    state.SetItemsProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_RomajiToKana)->Unit(benchmark::kMillisecond);

} // namespace
