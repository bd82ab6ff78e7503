// Character sets and whole-text character tests.
#include "Classes/JapaneseText/KTCharacterUtility.h"

#include <algorithm>

// Builds sets of UTF-16 code units as sorted ranges and tests whole texts against them. Each
// whole-text test looks for a unit in the inverted set and passes when there is none. The built-in
// sets are function-local statics, made on first use and then shared by reference, and the
// inverted ones are derived from the plain ones.
KTCharacterSet KTCharacterSet::fromCharacters(const QString &characters)
{
    QList<char16_t> units;
    for (QChar c : characters)
        units.append(c.unicode());
    // The merging below looks only at the last range, so the units must come in ascending order.
    std::sort(units.begin(), units.end());
    KTCharacterSet set;
    for (char16_t u : units) {
        // Repeated and adjacent units extend the last range: "abd" gives a to b, then d starts a
        // new range because 0x64 is above 0x62 + 1. The sum is computed as int, so 0xFFFF does not
        // wrap to 0.
        if (!set.m_ranges.isEmpty() && u <= set.m_ranges.back().second + 1)
            set.m_ranges.back().second = std::max(set.m_ranges.back().second, u);
        else
            set.m_ranges.append({u, u});
    }
    return set;
}

KTCharacterSet KTCharacterSet::fromRange(char16_t first, char16_t last)
{
    KTCharacterSet set;
    // Reversed bounds give the empty set.
    if (first <= last)
        set.m_ranges.append({first, last});
    return set;
}

bool KTCharacterSet::contains(QChar c) const
{
    const char16_t u = c.unicode();
    bool in = false;
    for (const auto &[lo, hi] : m_ranges) {
        // The ranges ascend, so a unit below this one cannot lie in a later one.
        if (u < lo)
            break;
        if (u <= hi) {
            in = true;
            break;
        }
    }
    // Inversion flips the result, so an inverted empty set contains every unit.
    return in != m_inverted;
}

KTCharacterSet KTCharacterSet::inverted() const
{
    KTCharacterSet set = *this;
    // The ranges stay as they are; inverting twice gives back the first set.
    set.m_inverted = !m_inverted;
    return set;
}

bool KTCharacterUtility::isStringContainsCharacterSet(const QString &text, const KTCharacterSet &set)
{
    // A character outside the basic plane is tested as two surrogate units, neither of which is in
    // a built-in plain set.
    return std::any_of(text.begin(), text.end(), [&set](QChar c) { return set.contains(c); });
}

bool KTCharacterUtility::isNumericCharacter(const QString &text)
{
    return !isStringContainsCharacterSet(text, invertedNumericCharacterSet());
}

bool KTCharacterUtility::isAlphabetCharacter(const QString &text)
{
    return !isStringContainsCharacterSet(text, invertedAlphabetCharacterSet());
}

bool KTCharacterUtility::isHiraganaCharacter(const QString &text)
{
    return !isStringContainsCharacterSet(text, invertedHiraganaCharacterSet());
}

bool KTCharacterUtility::isKatakanaCharacter(const QString &text)
{
    return !isStringContainsCharacterSet(text, katakanaCharacterSet().inverted());
}

const KTCharacterSet &KTCharacterUtility::numericCharacterSet()
{
    static const KTCharacterSet set = KTCharacterSet::fromCharacters(QStringLiteral("1234567890"));
    return set;
}

const KTCharacterSet &KTCharacterUtility::alphabetCharacterSet()
{
    static const KTCharacterSet set = KTCharacterSet::fromCharacters(
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    return set;
}

const KTCharacterSet &KTCharacterUtility::hiraganaCharacterSet()
{
    // The syllables of readings, plain and voiced, the small kana, ー and 〜;
    // ゎ and ゔ are not members.
    static const KTCharacterSet set = KTCharacterSet::fromCharacters(QString::fromUtf16(
        u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをんゐゑ"
        u"がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽっゃゅょぁぃぅぇぉー〜"));
    return set;
}

const KTCharacterSet &KTCharacterUtility::katakanaCharacterSet()
{
    static const KTCharacterSet set = [] {
        QString s;
        // U+30FB, the middle dot, falls between this run and the marks added below and is not a
        // member.
        for (char16_t c = 0x30A1; c <= 0x30FA; ++c)
            s += QChar(c);
        s += QChar(0x30FC);
        s += QChar(0x30FD);
        s += QChar(0x30FE);
        return KTCharacterSet::fromCharacters(s);
    }();
    return set;
}

const KTCharacterSet &KTCharacterUtility::invertedNumericCharacterSet()
{
    static const KTCharacterSet set = numericCharacterSet().inverted();
    return set;
}

const KTCharacterSet &KTCharacterUtility::invertedAlphabetCharacterSet()
{
    static const KTCharacterSet set = alphabetCharacterSet().inverted();
    return set;
}

const KTCharacterSet &KTCharacterUtility::invertedHiraganaCharacterSet()
{
    static const KTCharacterSet set = hiraganaCharacterSet().inverted();
    return set;
}
