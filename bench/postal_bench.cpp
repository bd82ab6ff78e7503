// Postal look-ups over the shipped dictionaries: forward (seven digits to
// addresses) and reverse (prefecture, municipality and town to codes), at the
// engine and through the look-up service, for every address row of the
// postal-code data in turn. Besides the mean, each run reports the median, the
// 99th percentile and the worst single look-up.
#include "Classes/JapaneseText/PostalCLookDic98.h"
#include "Classes/JapaneseText/PostalDictionaryFile.h"
#include "Classes/JapaneseText/PostalLUDic.h"
#include "Classes/JapaneseText/PostalShiftJIS.h"

#include "Platform/Foundation/Bundle.h"
#include "../tests/TestSupport/PostalSourceRows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

struct Row {
    QByteArray code;      // seven digits
    QByteArray address;   // prefecture, municipality and town in Shift_JIS
    QString text;
};

const std::vector<Row> &rows()
{
    static const std::vector<Row> all = [] {
        std::vector<Row> out;
        for (const test_support::PostalSourceRow &r : test_support::postalSourceRows()) {
            if (!r.office.isEmpty())
                continue;
            const QString address = r.prefecture + r.city + r.town;
            out.push_back({r.code.toLatin1(), postal::toShiftJIS(address), address});
        }
        return out;
    }();
    return all;
}

const QByteArray addressDic(VP_BINARY_DIR "/resources/postal-address.dic");

// Times each call of lookUp(row) and reports the median and the worst.
template <typename F>
void timeEach(benchmark::State &state, F lookUp)
{
    const auto &all = rows();
    if (all.empty()) {
        state.SkipWithError("no postal-code rows: build the target postal_dictionaries first");
        return;
    }
    std::vector<double> micros;
    micros.reserve(all.size());
    size_t i = 0;
    for (auto _ : state) {
        const Row &row = all[i++ % all.size()];
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(lookUp(row));
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["worst_us"] = micros.back();
    state.counters["lookups"] = double(micros.size());
}

// The engine alone maps the file per search unless it is kept, as the
// look-up service keeps its dictionaries; state.range(0) says which.
void BM_EngineForward(benchmark::State &state)
{
    if (state.range(0))
        postal::DictionaryFile::keep(addressDic.toStdString());
    timeEach(state, [](const Row &row) {
        CLookDic98 engine(false);
        int lines = 0;
        if (engine.OpenZip(addressDic.constData(), row.code.constData())) {
            char line[CLookDic98::kLineSize];
            for (engine.NextZip(line); line[0]; engine.NextZip(line))
                ++lines;
        }
        engine.Close();
        return lines;
    });
}

void BM_EngineReverse(benchmark::State &state)
{
    if (state.range(0))
        postal::DictionaryFile::keep(addressDic.toStdString());
    timeEach(state, [](const Row &row) {
        CLookDic98 engine(false);
        int lines = 0;
        if (engine.OpenAddr(addressDic.constData(), row.address.constData())) {
            char line[CLookDic98::kLineSize];
            for (engine.NextAddr(line); line[0]; engine.NextAddr(line))
                ++lines;
        }
        engine.Close();
        return lines;
    });
}

LUDic &service()
{
    static LUDic *dic = [] {
        qputenv("VARNO_RESOURCES", QByteArray(VP_BINARY_DIR "/resources:" VP_SOURCE_DIR "/resources"));
        vp::Bundle::resetMainBundle();
        return new LUDic();
    }();
    return *dic;
}

void BM_ServiceForwardSilent(benchmark::State &state)
{
    timeEach(state, [](const Row &row) {
        QString zip;
        return service().lookupZipSilentDicSelZipSelAddrSelOffice(QString::fromLatin1(row.code), true, 0, &zip, nullptr, nullptr);
    });
}

void BM_ServiceReverseSilent(benchmark::State &state)
{
    timeEach(state, [](const Row &row) {
        QString zip, sub;
        return service().lookupAddrOfficeZipSilentSelZipSubAddr(row.text, QString(), QString(), true, &zip, &sub);
    });
}

} // namespace

// Every row of the postal data once, so that the figures cover the whole
// dictionary and not only its first prefectures. The unkept runs come first:
// keeping a file lasts for the rest of the process.
const int registered = [] {
    const auto all = std::max<int64_t>(1, int64_t(rows().size()));
    benchmark::RegisterBenchmark("BM_EngineForward/unkept", BM_EngineForward)->Arg(0)->Iterations(all)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_EngineReverse/unkept", BM_EngineReverse)->Arg(0)->Iterations(all)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_EngineForward/kept", BM_EngineForward)->Arg(1)->Iterations(all)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_EngineReverse/kept", BM_EngineReverse)->Arg(1)->Iterations(all)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ServiceForwardSilent", BM_ServiceForwardSilent)->Iterations(all)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_ServiceReverseSilent", BM_ServiceReverseSilent)->Iterations(all)->Unit(benchmark::kMicrosecond);
    return 0;
}();
