// Kanji numerals written from integers and read back from addresses.
#include "Classes/JapaneseText/KTKanjiUtil.h"

#include <gtest/gtest.h>

using J = KTKanjiUtil;

TEST(KanjiUtil, CharacterTypes)
{
    // The answers sort characters by their part in a number: 16 for the units 十 and 萬, 8 for kanji
    // digits, 2 for Arabic digits of either width and 1 for the rest, which includes 億.
    EXPECT_EQ(J::characterTypeOfCharacter(u'十'), 16);
    EXPECT_EQ(J::characterTypeOfCharacter(u'萬'), 16);
    EXPECT_EQ(J::characterTypeOfCharacter(u'〇'), 8);
    EXPECT_EQ(J::characterTypeOfCharacter(u'九'), 8);
    EXPECT_EQ(J::characterTypeOfCharacter(u'7'), 2);
    EXPECT_EQ(J::characterTypeOfCharacter(QChar(0xFF13)), 2);
    EXPECT_EQ(J::characterTypeOfCharacter(u'億'), 1);
    EXPECT_EQ(J::characterTypeOfCharacter(u'丁'), 1);
    EXPECT_TRUE(J::isAlphabet(u'z'));
    // Full-width letters do not count as alphabet, although a full-width digit does count as a
    // digit above.
    EXPECT_FALSE(J::isAlphabet(QChar(0xFF41)));
    EXPECT_TRUE(J::isQuantifierBaseKansuji(u'万'));
    EXPECT_FALSE(J::isQuantifierBaseKansuji(u'千'));
    // Digits run from 0 to 9; a value on either side gives the null character, as does an index of
    // 0 or 12 below.
    EXPECT_EQ(J::CJKCharacterForDigit(10), QChar(0));
    EXPECT_EQ(J::CJKCharacterForDigit(-1), QChar(0));
    EXPECT_EQ(J::CJKQuantifierCharacterForIndex(0), QChar(0));
    EXPECT_EQ(J::CJKQuantifierCharacterForIndex(5), QChar(u'十'));
    EXPECT_EQ(J::CJKQuantifierCharacterForIndex(8), QChar(u'億'));
    EXPECT_EQ(J::CJKQuantifierCharacterForIndex(12), QChar(0));
}

TEST(KanjiUtil, Writing)
{
    // Option 1 writes digit by digit, option 2 with units, and option 3 differs for zero, which it
    // leaves blank. With units a leading one is dropped before 十, 百 and 千 but kept before 万: 1234
    // is 千二百三十四, 10000 is 一万. Larger values go in groups of four digits, so 120034 is 12 times 万
    // plus 34.
    struct {
        long long value;
        int option;
        const char16_t *text;
    } cases[] = {
        {1, 2, u"一"},       {10, 2, u"十"},        {11, 2, u"十一"},  {19, 2, u"十九"},
        {20, 2, u"二十"},    {31, 2, u"三十一"},    {100, 2, u"百"},   {110, 2, u"百十"},
        {1234, 2, u"千二百三十四"}, {2005, 2, u"二千五"}, {-5, 2, u"\u2212五"}, {-10, 2, u"\u2212十"},
        {2023, 1, u"二〇二三"}, {10, 1, u"一〇"},   {0, 1, u"〇"},     {0, 2, u"零"},
        {0, 3, u""},         {7, 3, u"七"},
        {10000, 2, u"一万"}, {100000, 2, u"十万"},  {120034, 2, u"十二万三十四"},
        {100000000, 2, u"一億"}, {1000000000000LL, 2, u"一万億"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(J::CJKNumberStringWithIntOption(c.value, c.option), QString::fromUtf16(c.text))
            << c.value << " option " << c.option;
    // The smallest value has no positive counterpart in long long, so it cannot simply be negated
    // before writing.
    EXPECT_FALSE(J::CJKNumberStringWithIntOption(std::numeric_limits<long long>::min(), 1).isEmpty());
}

TEST(KanjiUtil, Reading)
{
    // Reading runs leftwards from the index, and the range tells which characters were used. In
    // 二三十 the 三 multiplies 十 to 30 and 二 no longer fits, so the range starts at 1. In 十五番地, index
    // 1 gives 15 from 0. In 百23 the reading stops at 百.
    struct {
        const char16_t *text;
        int index; // -1: the last character
        long long value;
        qsizetype location, length;
    } cases[] = {
        {u"三十五", -1, 35, 0, 3},       {u"二〇二三", -1, 2023, 0, 4}, {u"千二百三十四", -1, 1234, 0, 6},
        {u"一万五千", -1, 15000, 0, 4},  {u"二万三千", -1, 23000, 0, 4}, {u"十万", -1, 100000, 0, 2},
        {u"三千万", -1, 30000000, 0, 3}, {u"十", -1, 10, 0, 1},          {u"千百", -1, 1100, 0, 2},
        {u"十2", -1, 12, 0, 2},          {u"第3", -1, 3, 1, 1},          {u"百23", -1, 23, 1, 2},
        {u"二三十", -1, 30, 1, 2},       {u"十十", -1, 10, 1, 1},        {u"百百", -1, 100, 1, 1},
        {u"三丁目", 0, 3, 0, 1},         {u"三丁目", 2, -1, 0, 0},       {u"３", 0, -1, 0, 0},
        {u"一億", 1, -1, 0, 0},          {u"十五番地", 1, 15, 0, 2},     {u"拾壱", 0, 10, 0, 1},
        {u"萬萬", 1, 10000, 1, 1},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        // The odd start values show that a failed reading resets the range to 0, 0.
        KTTextRange range {99, 99};
        const qsizetype index = c.index < 0 ? text.size() - 1 : c.index;
        EXPECT_EQ(J::extractNumericNumberFromCJKNumberFromIndexWithRange(text, index, &range), c.value)
            << text.toStdString();
        EXPECT_EQ(range.location, c.location) << text.toStdString();
        EXPECT_EQ(range.length, c.length) << text.toStdString();
    }
    KTTextRange range;
    // An index equal to the length is already outside, as is a negative one.
    EXPECT_EQ(J::extractNumericNumberFromCJKNumberFromIndexWithRange(QStringLiteral("十"), 1, &range), -1);
    EXPECT_EQ(J::extractNumericNumberFromCJKNumberFromIndexWithRange(QStringLiteral("十"), -1, &range), -1);
    // The range pointer may be null.
    EXPECT_EQ(J::extractNumericNumberFromCJKNumberFromIndexWithRange(QStringLiteral(""), 0, nullptr), -1);
    // A long run of digits ends before the value would overflow.
    const QString many(40, u'9');
    // A long long holds at most 19 decimal digits, so 40 nines cannot all be taken. The range
    // tells how many were.
    EXPECT_GT(J::extractNumericNumberFromCJKNumberFromIndexWithRange(many, many.size() - 1, &range), 0);
    EXPECT_LT(range.length, 40);
}

TEST(KanjiUtil, WrittenNumbersReadBack)
{
    // Both ways of writing must read back to the same value. The largest number stays below 億, a
    // unit the reader does not accept.
    for (long long v : {1LL, 9LL, 10LL, 15LL, 99LL, 100LL, 101LL, 999LL, 1000LL, 1001LL, 4321LL, 9999LL, 12345LL,
                        99999999LL}) {
        const QString text = J::CJKNumberStringWithIntOption(v, 2);
        KTTextRange range;
        EXPECT_EQ(J::extractNumericNumberFromCJKNumberFromIndexWithRange(text, text.size() - 1, &range), v)
            << text.toStdString();
        const QString positional = J::CJKNumberStringWithIntOption(v, 1);
        EXPECT_EQ(J::extractNumericNumberFromCJKNumberFromIndexWithRange(positional, positional.size() - 1, &range), v)
            << positional.toStdString();
    }
}
