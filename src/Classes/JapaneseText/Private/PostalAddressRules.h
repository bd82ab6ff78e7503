// The Shift_JIS tables of the postal address rules, built once from their
// Unicode texts, and the character helpers the engine and the matcher share.
// Internal to the postal engine.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace postal {

// A byte from 0x80 to 0x9F or from 0xE0 up begins a two-byte character.
inline bool isLeadByte(uint8_t b) { return (b >= 0x80 && b <= 0x9F) || b >= 0xE0; }
// Bytes of the character at p: 0 at the terminating NUL, 2 for a lead byte
// followed by anything but NUL, else 1.
inline int charLength(const char *p)
{
    const auto b = uint8_t(*p);
    if (!b)
        return 0;
    return (isLeadByte(b) && p[1]) ? 2 : 1;
}
inline int charAt(const char *p)
{
    const int n = charLength(p);
    if (n == 2)
        return (uint8_t(p[0]) << 8) | uint8_t(p[1]);
    return uint8_t(p[0]);
}
inline const char *nextChar(const char *p) { return p + charLength(p); }
inline bool startsWith(const char *p, const std::string &word)
{
    // The first byte decides most calls without a library call.
    return !word.empty() && p[0] == word[0] && std::strncmp(p, word.data(), word.size()) == 0;
}
// The start of the character before p, scanning from base; p itself at base.
const char *previousChar(const char *base, const char *p);

struct Tables {
    std::array<std::string, 47> prefectures;
    std::array<std::string, 5> companyWords;
    std::array<std::string, 10> islands;
    std::array<std::string, 11> units;
    std::array<std::vector<int>, 3> groups;
    std::vector<int> separators;
    std::array<std::pair<int, int>, 4> directionPairs;
    std::array<int, 40> variantA {};
    std::array<int, 40> variantB {};
    std::array<int, 83> hiragana {};
    std::array<int, 83> katakana {};
    std::array<int8_t, 65536> digitValue {};    // by character value; -1 for no digit
    // Characters that take part in any equivalence (groups, kana, variants):
    // any other pair of different characters is never equivalent.
    std::array<bool, 65536> equivalent {};
    std::array<std::string, 10> wideDigits;

    int ideographicSpace = 0, exclamation = 0, leftParen = 0, rightParen = 0, waveDash = 0x8160;
    int question = 0, star = 0, gun = 0, shi = 0, machi = 0, mura = 0, dai = 0, smallKe = 0, largeKe = 0;

    std::string yamatoKoriyama, ogori, gamagori, yoichiGun, takaichiGun;
    std::string oaza, aza, zeniki, ikani, sonotaDot, sonota, tsuginoBi, jokii, shitaniKei, kiigai;
    std::string machiWord, hokkaido, towada;
};

// Built on first use (the program's start-up); read-only afterwards.
const Tables &buildTablesOnce();
inline const Tables &tables()
{
    static const Tables &t = buildTablesOnce();
    return t;
}

} // namespace postal
