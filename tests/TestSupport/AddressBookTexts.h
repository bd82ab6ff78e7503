// Texts made of the characters an address book holds (ASCII, the CJK
// symbols, kana, full- and half-width forms, a few ideographs and Latin
// letters with their combining accent), for checking text conversions
// against a reference over many random texts.
#pragma once

#include <QString>

#include <random>
#include <vector>

namespace testing_texts {

inline std::vector<char16_t> addressBookUnits()
{
    std::vector<char16_t> units;
    for (char16_t u = 0x20; u < 0x7F; ++u)
        units.push_back(u);
    for (char16_t u = 0x3000; u < 0x3100; ++u)
        units.push_back(u);
    for (char16_t u = 0xFF01; u < 0xFFF0; ++u)
        units.push_back(u);
    for (char16_t u : {u'山', u'田', u'株', u'é', u'ß', u'Å', u'\u0301', u'\u00A5'})
        units.push_back(u);
    return units;
}

// count texts of 1 to 12 such units, the same ones on every run; fn(text)
// returns false to stop.
template <typename Fn>
void forRandomTexts(int count, Fn fn)
{
    const std::vector<char16_t> units = addressBookUnits();
    std::mt19937 random(20261228);
    std::uniform_int_distribution<size_t> pick(0, units.size() - 1);
    std::uniform_int_distribution<int> length(1, 12);
    for (int n = 0; n < count; ++n) {
        QString t;
        for (int i = length(random); i > 0; --i)
            t.append(QChar(units[pick(random)]));
        if (!fn(t))
            return;
    }
}

} // namespace testing_texts
