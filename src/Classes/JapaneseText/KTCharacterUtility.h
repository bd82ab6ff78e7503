// Character sets of digits, letters and hiragana, and tests whether a text
// consists only of such characters. Characters are UTF-16 code units.
#pragma once

#include <QList>
#include <QString>

#include <utility>

// An immutable set of UTF-16 code units, given as inclusive ranges, possibly
// inverted (every code unit not in the ranges).
class KTCharacterSet {
public:
    KTCharacterSet() = default;
    static KTCharacterSet fromCharacters(const QString &characters);
    static KTCharacterSet fromRange(char16_t first, char16_t last);

    bool contains(QChar c) const;
    KTCharacterSet inverted() const;
    bool isInverted() const { return m_inverted; }

private:
    QList<std::pair<char16_t, char16_t>> m_ranges; // sorted, merged
    bool m_inverted = false;
};

class KTCharacterUtility {
public:
    // YES when a character of the set occurs in the text.
    static bool isStringContainsCharacterSet(const QString &text, const KTCharacterSet &set);
    // YES when no character of the text lies outside the set (so YES for an
    // empty text).
    static bool isNumericCharacter(const QString &text);
    static bool isAlphabetCharacter(const QString &text);
    static bool isHiraganaCharacter(const QString &text);
    // Full-width katakana U+30A1 to U+30FA and the marks U+30FC to U+30FE.
    static bool isKatakanaCharacter(const QString &text);

    // "1234567890"
    static const KTCharacterSet &numericCharacterSet();
    // ASCII a to z and A to Z
    static const KTCharacterSet &alphabetCharacterSet();
    // The 84 hiragana of names and readings, with ー and 〜.
    static const KTCharacterSet &hiraganaCharacterSet();
    static const KTCharacterSet &katakanaCharacterSet();
    static const KTCharacterSet &invertedNumericCharacterSet();
    static const KTCharacterSet &invertedAlphabetCharacterSet();
    static const KTCharacterSet &invertedHiraganaCharacterSet();
};
