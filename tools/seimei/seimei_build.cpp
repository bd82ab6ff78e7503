// Builds the name-reading dictionary "seimei.dic" from the person names with
// readings of the IPA morphological dictionary sources (Noun.name.csv,
// EUC-JP): family names become category 1, given names category 2, a name
// that is both carries both bits.
//
// Usage: seimei_build <Noun.name.csv> <output> [yyyymmdd]
//
// File layout written (all numbers little-endian, all text Shift_JIS):
//   header (256 bytes): "2.00", the date as eight digits, byte 48 = 2,
//     section places at 64..87 (key index, entries, name blocks);
//   key index: 15-byte records (3 key bytes, x1, x2, entry offset), one for
//     every distinct first byte, first two bytes and first three bytes of the
//     readings, sorted; each record counts the names under its prefix;
//   entries: reading, zero, 32-bit offset of its name block; sorted;
//   name blocks: 16-bit length, reading, (empty) attribute text, then per
//     name: category byte, name, count of alternative readings, and each
//     alternative as category byte and reading.
#include "Platform/CommandLine/CommandLine.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Half-width katakana for the katakana of JIS row 5 (ァ to ヶ, in code order),
// written as UTF-8 so that the table can be read.
const char *const kHalfKatakana[86] = {
    "ｧ", "ｱ", "ｨ", "ｲ", "ｩ", "ｳ", "ｪ", "ｴ", "ｫ", "ｵ",
    "ｶ", "ｶﾞ", "ｷ", "ｷﾞ", "ｸ", "ｸﾞ", "ｹ", "ｹﾞ", "ｺ", "ｺﾞ",
    "ｻ", "ｻﾞ", "ｼ", "ｼﾞ", "ｽ", "ｽﾞ", "ｾ", "ｾﾞ", "ｿ", "ｿﾞ",
    "ﾀ", "ﾀﾞ", "ﾁ", "ﾁﾞ", "ｯ", "ﾂ", "ﾂﾞ", "ﾃ", "ﾃﾞ", "ﾄ", "ﾄﾞ",
    "ﾅ", "ﾆ", "ﾇ", "ﾈ", "ﾉ",
    "ﾊ", "ﾊﾞ", "ﾊﾟ", "ﾋ", "ﾋﾞ", "ﾋﾟ", "ﾌ", "ﾌﾞ", "ﾌﾟ", "ﾍ", "ﾍﾞ", "ﾍﾟ", "ﾎ", "ﾎﾞ", "ﾎﾟ",
    "ﾏ", "ﾐ", "ﾑ", "ﾒ", "ﾓ",
    "ｬ", "ﾔ", "ｭ", "ﾕ", "ｮ", "ﾖ",
    "ﾗ", "ﾘ", "ﾙ", "ﾚ", "ﾛ",
    "ﾜ", "ﾜ", "ｲ", "ｴ", "ｦ", "ﾝ", "ｳﾞ", "ｶ", "ｹ",
};

// UTF-8 half-width katakana (U+FF61..U+FF9F) to Shift_JIS single bytes.
std::string halfWidthBytes(const std::string &utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size(); i += 3) {
        if (i + 2 >= utf8.size() || static_cast<unsigned char>(utf8[i]) != 0xEF)
            throw std::runtime_error("table is not half-width katakana");
        unsigned cp = ((static_cast<unsigned char>(utf8[i]) & 0x0F) << 12) |
                      ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                      (static_cast<unsigned char>(utf8[i + 2]) & 0x3F);
        if (cp < 0xFF61 || cp > 0xFF9F)
            throw std::runtime_error("table is not half-width katakana");
        out.push_back(static_cast<char>(0xA1 + (cp - 0xFF61)));
    }
    return out;
}

// One EUC-JP JIS X 0208 character (two bytes 0xA1..0xFE) to Shift_JIS.
void jisToSjis(unsigned char a, unsigned char b, std::string &out)
{
    unsigned j1 = a - 0x80, j2 = b - 0x80;
    unsigned s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
    unsigned s2 = (j1 & 1) ? j2 + (j2 < 0x60 ? 0x1F : 0x20) : j2 + 0x7E;
    out.push_back(static_cast<char>(s1));
    out.push_back(static_cast<char>(s2));
}

bool isEucDouble(unsigned char c) { return c >= 0xA1 && c <= 0xFE; }

// A name in EUC-JP to Shift_JIS double-byte characters; false when the name
// holds anything else (ASCII, half-width kana, JIS X 0212).
bool nameToSjis(const std::string &euc, std::string &out)
{
    out.clear();
    for (size_t i = 0; i < euc.size(); i += 2) {
        auto a = static_cast<unsigned char>(euc[i]);
        if (i + 1 >= euc.size() || !isEucDouble(a) || !isEucDouble(static_cast<unsigned char>(euc[i + 1])))
            return false;
        jisToSjis(a, static_cast<unsigned char>(euc[i + 1]), out);
    }
    return !out.empty();
}

// A reading in EUC-JP katakana (or hiragana) to half-width katakana bytes.
bool readingToHalf(const std::string &euc, const std::vector<std::string> &half, std::string &out)
{
    out.clear();
    if (euc.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < euc.size(); i += 2) {
        auto a = static_cast<unsigned char>(euc[i]);
        auto b = static_cast<unsigned char>(euc[i + 1]);
        bool kana = (a == 0xA5 && b >= 0xA1 && b <= 0xF6) || (a == 0xA4 && b >= 0xA1 && b <= 0xF3);
        if (kana)
            out += half[b - 0xA1];
        else if (a == 0xA1 && b == 0xBC)
            out.push_back(static_cast<char>(0xB0)); // ー
        else if (a == 0xA1 && b == 0xA6)
            out.push_back(static_cast<char>(0xA5)); // ・
        else
            return false;
    }
    return !out.empty() && out.size() <= 120;
}

std::vector<std::string> splitCsv(const std::string &line)
{
    std::vector<std::string> f;
    std::string cur;
    for (char c : line) {
        if (c == ',') {
            f.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur.push_back(c);
        }
    }
    f.push_back(cur);
    return f;
}

void put16(std::string &s, unsigned v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string &s, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void set32(std::string &s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

struct Name {
    std::string sjis;
    unsigned category = 0; // bit 0 family name, bit 1 given name
    long cost = 0;         // lower is more common
};

} // namespace

namespace {

const vp::CommandLineUsage kUsage{
    "seimei_build",
    "NOUN.NAME.CSV OUTPUT [YYYYMMDD]",
    "IPA 形態素辞書の読み付きの人名（Noun.name.csv、EUC-JP）から、氏名の読みの辞書\n"
    "seimei.dic を OUTPUT に作る。YYYYMMDD はその見出しに書く日付（既定は 20070801）。",
    {},
    "  0  書いた;  1  一覧を読めない、または OUTPUT を書けない;  2  引数の誤り\n"};

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = vp::answerStandardOptions(argc, argv, kUsage))
        return *answered;
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-')
            return vp::usageError(kUsage, std::string("不明なオプション ") + argv[i]);
    if (argc < 3 || argc > 4)
        return vp::usageError(kUsage);
    std::string date = argc > 3 ? argv[3] : "20070801";
    if (date.size() != 8 || !std::all_of(date.begin(), date.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return vp::usageError(kUsage, "the date must be eight digits");
    }
    std::vector<std::string> half;
    try {
        for (const char *k : kHalfKatakana)
            half.push_back(halfWidthBytes(k));
    } catch (const std::exception &e) {
        std::cerr << "seimei_build: " << e.what() << "\n";
        return 1;
    }

    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::cerr << "seimei_build: cannot read " << argv[1] << "\n";
        return 1;
    }
    const std::string kFamily = "\xC0\xAB"; // 姓 in EUC-JP
    const std::string kGiven = "\xCC\xBE";  // 名

    // reading -> surface -> name; surface -> readings
    std::map<std::string, std::map<std::string, Name>> byReading;
    size_t lines = 0, taken = 0;
    std::string line;
    while (std::getline(in, line)) {
        lines++;
        auto f = splitCsv(line);
        if (f.size() < 12)
            continue;
        unsigned cat = f[7] == kFamily ? 1 : f[7] == kGiven ? 2 : 0;
        if (!cat)
            continue;
        std::string name, reading;
        if (!nameToSjis(f[0], name) || name.size() > 80 || !readingToHalf(f[11], half, reading))
            continue;
        Name &n = byReading[reading][name];
        if (n.sjis.empty()) {
            n.sjis = name;
            n.cost = std::strtol(f[3].c_str(), nullptr, 10);
        } else {
            n.cost = std::min(n.cost, std::strtol(f[3].c_str(), nullptr, 10));
        }
        n.category |= cat;
        taken++;
    }
    if (byReading.empty()) {
        std::cerr << "seimei_build: no names found in " << argv[1] << "\n";
        return 1;
    }

    // every reading of each surface, for the alternatives
    std::map<std::string, std::vector<std::pair<std::string, const Name *>>> readingsOf;
    for (const auto &[reading, names] : byReading)
        for (const auto &[surface, n] : names)
            readingsOf[surface].push_back({reading, &n});
    for (auto &[surface, list] : readingsOf)
        std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.second->cost < b.second->cost; });

    std::string entries, blocks;
    struct Prefix { uint32_t offset = 0; int64_t x1 = 0, x2 = 0; };
    std::map<std::string, Prefix> prefixes; // key bytes (1 to 3) -> first entry, counts
    size_t dropped = 0;
    for (const auto &[reading, names] : byReading) {
        std::vector<const Name *> order;
        for (const auto &[surface, n] : names)
            order.push_back(&n);
        std::stable_sort(order.begin(), order.end(), [](const Name *a, const Name *b) { return a->cost < b->cost; });

        std::string content = reading; // block reading, empty attribute text
        int64_t x1 = 0, x2 = 0;
        for (const Name *n : order) {
            std::string rec;
            rec.push_back(static_cast<char>(n->category));
            rec += n->sjis;
            std::string alts;
            unsigned k = 0;
            for (const auto &[otherReading, other] : readingsOf[n->sjis]) {
                if (otherReading == reading || k >= 100)
                    continue;
                alts.push_back(static_cast<char>(other->category));
                alts += otherReading;
                k++;
            }
            rec.push_back(static_cast<char>(k));
            rec += alts;
            if (content.size() + rec.size() + 2 > 0xFFFF) {
                dropped++;
                continue;
            }
            content += rec;
            x1 += (n->category & 1) ? 1 : 0;
            x2 += (n->category & 2) ? 1 : 0;
        }

        uint32_t entryOffset = static_cast<uint32_t>(entries.size());
        for (size_t len = 1; len <= 3 && len <= reading.size(); len++) {
            auto [it, fresh] = prefixes.try_emplace(reading.substr(0, len));
            if (fresh)
                it->second.offset = entryOffset;
            it->second.x1 += x1;
            it->second.x2 += x2;
        }
        entries += reading;
        entries.push_back('\0');
        put32(entries, static_cast<uint32_t>(blocks.size()));
        put16(blocks, static_cast<unsigned>(content.size() + 2));
        blocks += content;
    }

    std::string index;
    for (const auto &[key, p] : prefixes) {
        std::string k = key;
        k.resize(3, '\0');
        index += k;
        put32(index, static_cast<uint32_t>(p.x1));
        put32(index, static_cast<uint32_t>(p.x2));
        put32(index, p.offset);
    }
    if (prefixes.size() > 65536) {
        std::cerr << "seimei_build: too many index records\n";
        return 1;
    }

    std::string header(256, '\0');
    header.replace(0, 4, "2.00");
    header.replace(4, 8, date);
    header[48] = 2;
    header[49] = 0;
    uint32_t at = 256;
    set32(header, 64, at);
    set32(header, 68, static_cast<uint32_t>(index.size()));
    at += static_cast<uint32_t>(index.size());
    set32(header, 72, at);
    set32(header, 76, static_cast<uint32_t>(entries.size()));
    at += static_cast<uint32_t>(entries.size());
    set32(header, 80, at);
    set32(header, 84, static_cast<uint32_t>(blocks.size()));

    std::string tmp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << header << index << entries << blocks;
        out.close();
        if (!out) {
            std::cerr << "seimei_build: cannot write " << tmp << "\n";
            std::remove(tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
        std::remove(tmp.c_str());
        std::cerr << "seimei_build: cannot write " << argv[2] << "\n";
        return 1;
    }
    std::cout << "seimei_build: " << taken << " names of " << lines << " lines, " << byReading.size()
              << " readings, " << prefixes.size() << " index records" << (dropped ? ", some names dropped" : "")
              << "\n";
    return 0;
}
