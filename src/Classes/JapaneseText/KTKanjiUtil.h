// Integers written as Japanese numerals in kanji and back: positional years
// (二〇二三), numbers with unit kanji (千二百三十四), and the character tests
// that classify the characters of an address. Characters are UTF-16 code units.
#pragma once

#include "Classes/JapaneseText/KTTextConversion.h"

#include <QChar>
#include <QString>

class KTKanjiUtil {
public:
    // Character types of characterTypeOfCharacter; distinct bits.
    enum CharacterType : int {
        CharacterTypeOther = 1,
        CharacterTypeDigit = 2,
        CharacterTypeNumeralKanji = 8,
        CharacterTypeUnitKanji = 16,
    };
    // Writing options.
    enum NumberOption : int {
        NumberOptionPositional = 1,
        NumberOptionWithUnits = 2,
    };

    static bool isAlphabet(QChar c);
    // ASCII 0 to 9 and full-width U+FF10 to U+FF19.
    static bool isNumeric(QChar c);
    // 〇 一 二 三 四 五 六 七 八 九
    static bool isNumericKansuji(QChar c);
    // 十 拾 百 千 万 萬
    static bool isQuantifierKansuji(QChar c);
    // 万 萬
    static bool isQuantifierBaseKansuji(QChar c);
    static int characterTypeOfCharacter(QChar c);
    static QString characterToString(QChar c);

    // The numeral kanji of 0 to 9; QChar(0) for any other value.
    static QChar CJKCharacterForDigit(long long digit);
    // The unit kanji of a digit position: 十 百 千 within a group of four, 万 at
    // 4 and 億 at 8; QChar(0) otherwise.
    static QChar CJKQuantifierCharacterForIndex(long long index);

    // The kanji text of a value: positional (option 1), with units (option 2;
    // 0 is 零), or digit by digit without units for any other option (0 then
    // gives the empty text). A negative value has U+2212 in front.
    static QString CJKNumberStringWithIntOption(long long value, int option);

    // The value of the number written in kanji or ASCII digits that ends at
    // index, and its range; -1 (and the range (0, 0)) when there is none.
    static long long extractNumericNumberFromCJKNumberFromIndexWithRange(const QString &text, qsizetype index,
                                                                        KTTextRange *range);
};
