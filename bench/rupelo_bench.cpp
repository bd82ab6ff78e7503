// Name-reading search speed: one search per keystroke while a reading is
// typed, through the library alone and through the application's wrapper,
// plus the cost of opening the dictionary.
#include "Classes/JapaneseText/NameReadingSearch.h"

#include <rupelo.h>

#include <benchmark/benchmark.h>

#include <QString>

#include <cstring>
#include <string>
#include <vector>

namespace {

const char *dictionaryPath() { return VP_BINARY_DIR "/resources/seimei.dic"; }

// The keystrokes of a few readings, each prefix as typed (hiragana, Shift_JIS).
const std::vector<std::string> &keystrokes()
{
    // The lambda runs once, on the first call, and later callers share the list, so a caller can
    // fetch it before its timed loop.
    static const std::vector<std::string> k = [] {
        const char *readings[] = {"\x82\xe2\x82\xb7\x82\xd0\x82\xeb", // やすひろ
                                  "\x82\xb3\x82\xc6\x82\xa4",         // さとう
                                  "\x82\xe4\x82\xa4\x82\xb1",         // ゆうこ
                                  "\x82\xed\x82\xbd\x82\xc8\x82\xd7"}; // わたなべ
        std::vector<std::string> out;
        // Each kana here takes two bytes in Shift_JIS, so a step of 2 never cuts one in half: the
        // 8 bytes of the first reading give prefixes of 2, 4, 6 and 8 bytes, and the four readings
        // together give 4 + 3 + 3 + 4 = 14 keys.
        for (const char *r : readings)
            for (size_t n = 2; n <= std::strlen(r); n += 2)
                out.emplace_back(r, n);
        return out;
    }();
    return k;
}

struct Block {
    unsigned char b[RUPELO_BLOCK_SIZE] = {};
    Block()
    {
        b[RUPELO_OFF_VERSION] = 21;
        b[RUPELO_OFF_PATH_LEN] = 255; // the path goes by pointer
        const char *p = dictionaryPath();
        // Stores the pointer's own bytes, not the text, so the string must outlive the block, as a
        // literal does. The copy works whatever the alignment of the offset.
        std::memcpy(b + RUPELO_OFF_PATH, &p, sizeof p);
    }
};

void searchEach(benchmark::State &state, unsigned char kind)
{
    Block blk;
    if (Rupelo_Open(blk.b) != 0) {
        state.SkipWithError("seimei.dic does not open");
        return;
    }
    unsigned char *b = blk.b;
    b[RUPELO_OFF_MODE] = 2;
    b[RUPELO_OFF_MATCH_KIND] = kind;
    b[RUPELO_OFF_CATEGORY] = 3;
    b[RUPELO_OFF_AT_MAX] = 1;
    const auto &keys = keystrokes();
    size_t i = 0, found = 0;
    for (auto _ : state) {
        const std::string &q = keys[i++ % keys.size()];
        // Keys also get shorter: "さ" (2 bytes) follows "やすひろ" (8 bytes), and without the clearing
        // 6 old bytes would stay behind it.
        std::memset(b + RUPELO_OFF_QUERY, 0, RUPELO_QUERY_MAX);
        std::memcpy(b + RUPELO_OFF_QUERY, q.data(), q.size());
        b[RUPELO_OFF_QUERY_LEN] = static_cast<unsigned char>(q.size());
        Rupelo_Search(b);
        // The count is read as two bytes, low one first: 0x2C then 0x01 gives 44 + 256 = 300.
        found += b[RUPELO_OFF_COUNT] | (b[RUPELO_OFF_COUNT + 1] << 8);
        benchmark::DoNotOptimize(found);
    }
    state.counters["names/search"] = benchmark::Counter(double(found) / double(state.iterations()));
    Rupelo_Close(b);
}

void BM_LibraryWholeReadingPerKeystroke(benchmark::State &state) { searchEach(state, 2); }
void BM_LibraryPrefixPerKeystroke(benchmark::State &state) { searchEach(state, 0x66); }

void BM_NameSearchPerKeystroke(benchmark::State &state)
{
    NameSearch search;
    if (search.openFromCString(dictionaryPath()) != NameSearch::OpenOK) {
        state.SkipWithError("seimei.dic does not open");
        return;
    }
    // The same readings in the same order as in keystrokes(), cut by character instead of by byte
    // pair. Both lists must stay alike for the names/search counters to be comparable.
    const QString readings[] = {QStringLiteral("やすひろ"), QStringLiteral("さとう"), QStringLiteral("ゆうこ"),
                                QStringLiteral("わたなべ")};
    std::vector<QString> keys;
    for (const QString &r : readings)
        for (int n = 1; n <= r.size(); n++)
            keys.push_back(r.left(n));
    size_t i = 0, found = 0;
    for (auto _ : state) {
        const auto items = search.searchName(keys[i++ % keys.size()]);
        // A null result counts as no names found.
        found += items ? size_t(items->size()) : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["names/search"] = benchmark::Counter(double(found) / double(state.iterations()));
    search.close();
}

void BM_OpenAndClose(benchmark::State &state)
{
    for (auto _ : state) {
        // A new block for each pass, so zeroing it and storing the path are timed along with the
        // open and close.
        Block blk;
        if (Rupelo_Open(blk.b) != 0) {
            state.SkipWithError("seimei.dic does not open");
            return;
        }
        Rupelo_Close(blk.b);
    }
}

} // namespace

BENCHMARK(BM_LibraryWholeReadingPerKeystroke);
BENCHMARK(BM_LibraryPrefixPerKeystroke);
BENCHMARK(BM_NameSearchPerKeystroke);
BENCHMARK(BM_OpenAndClose);
