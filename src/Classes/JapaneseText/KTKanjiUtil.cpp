// Kanji numerals: writing by digit walk, reading leftwards from the number's
// last character.
#include "Classes/JapaneseText/KTKanjiUtil.h"

namespace {

// Converts integers to kanji numerals and reads a number back out of text, given the index of its
// last character. Writing starts in CJKNumberStringWithIntOption, which either hands the magnitude
// to appendWithUnits and appendGroup or puts out one numeral per decimal digit. Reading classifies
// characters with the predicates here and builds the value from the lowest place upwards. Both
// directions share these constants, and no state is kept between calls.
constexpr char16_t kNumerals[10] = {0x3007, 0x4E00, 0x4E8C, 0x4E09, 0x56DB, 0x4E94, 0x516D, 0x4E03, 0x516B, 0x4E5D};
constexpr char16_t kTen = 0x5341, kTenFormal = 0x62FE, kHundred = 0x767E, kThousand = 0x5343;
constexpr char16_t kMan = 0x4E07, kManFormal = 0x842C, kOku = 0x5104;

// The position in kNumerals is the value, so the table must stay in order from 0 to 9; -1 means
// not a numeral.
int numeralValue(QChar c)
{
    for (int i = 0; i < 10; ++i)
        if (kNumerals[i] == c.unicode())
            return i;
    return -1;
}

bool isMan(QChar c)
{
    return c.unicode() == kMan || c.unicode() == kManFormal;
}

// 1 to 9999 (a group of four digits) with 十, 百 and 千; a 1 before them is
// not written (十, 百, 千), a 1 alone is.
void appendGroup(QString &out, unsigned long long n)
{
    static constexpr char16_t units[4] = {0, kTen, kHundred, kThousand};
    static constexpr unsigned long long scales[4] = {1, 10, 100, 1000};
    for (int i = 3; i >= 0; --i) {
        const unsigned d = unsigned((n / scales[i]) % 10);
        if (d == 0)
            continue;
        // The ones place (i == 0) keeps its 1: 111 becomes 百十一.
        if (!(d == 1 && i > 0))
            out += QChar(kNumerals[d]);
        if (units[i])
            out += QChar(units[i]);
    }
}

// Values of any size with units: groups of four digits with 万 and 億, and
// 億 repeated for the higher groups (一万億 for 10^12).
void appendWithUnits(QString &out, unsigned long long n)
{
    if (n >= 100000000ULL) {
        appendWithUnits(out, n / 100000000ULL);
        out += QChar(kOku);
        n %= 100000000ULL;
        if (n)
            appendWithUnits(out, n);
        return;
    }
    if (n >= 10000ULL) {
        // n is below 10^8 here, so the quotient fits appendGroup's four digits: 120305 gives 十二万,
        // then 三百五 from the remainder.
        appendGroup(out, n / 10000ULL);
        out += QChar(kMan);
        n %= 10000ULL;
    }
    if (n)
        appendGroup(out, n);
}

} // namespace

bool KTKanjiUtil::isAlphabet(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

bool KTKanjiUtil::isNumeric(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= 0xFF10 && u <= 0xFF19);
}

bool KTKanjiUtil::isNumericKansuji(QChar c)
{
    return numeralValue(c) >= 0;
}

// 億 is not in this set, so it classifies as CharacterTypeOther and a leftward reading stops at it.
bool KTKanjiUtil::isQuantifierKansuji(QChar c)
{
    const char16_t u = c.unicode();
    return u == kTen || u == kTenFormal || u == kHundred || u == kThousand || u == kMan || u == kManFormal;
}

bool KTKanjiUtil::isQuantifierBaseKansuji(QChar c)
{
    return isMan(c);
}

int KTKanjiUtil::characterTypeOfCharacter(QChar c)
{
    if (isQuantifierKansuji(c))
        return CharacterTypeUnitKanji;
    if (isNumericKansuji(c))
        return CharacterTypeNumeralKanji;
    if (isNumeric(c))
        return CharacterTypeDigit;
    return CharacterTypeOther;
}

QString KTKanjiUtil::characterToString(QChar c)
{
    return QString(c);
}

QChar KTKanjiUtil::CJKCharacterForDigit(long long digit)
{
    if (digit < 0 || digit > 9)
        return QChar(0);
    return QChar(kNumerals[digit]);
}

QChar KTKanjiUtil::CJKQuantifierCharacterForIndex(long long index)
{
    if (index < 1)
        return QChar(0);
    // The index is a power of ten: 十, 百 and 千 recur in each group of four (5 gives 十 again), while
    // multiples of four have a character at 4 and 8 and a null one beyond.
    switch (index % 4) {
    case 1:
        return QChar(kTen);
    case 2:
        return QChar(kHundred);
    case 3:
        return QChar(kThousand);
    default:
        if (index == 4)
            return QChar(kMan);
        if (index == 8)
            return QChar(kOku);
        return QChar(0);
    }
}

QString KTKanjiUtil::CJKNumberStringWithIntOption(long long value, int option)
{
    // Negating in unsigned arithmetic keeps the smallest long long valid, whose magnitude does not
    // fit the signed type.
    const unsigned long long n = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                           : static_cast<unsigned long long>(value);
    QString out;
    // Zero needs its own case because both writers below put out nothing for it.
    if (n == 0) {
        if (option == NumberOptionPositional)
            return QString(QChar(kNumerals[0]));
        if (option == NumberOptionWithUnits)
            return QStringLiteral("零");
        return QStringLiteral("");
    }
    if (option == NumberOptionWithUnits) {
        appendWithUnits(out, n);
    } else {
        for (unsigned long long rest = n; rest; rest /= 10)
            out.prepend(QChar(kNumerals[rest % 10]));
    }
    if (value < 0)
        out.prepend(QChar(0x2212));
    return out;
}

long long KTKanjiUtil::extractNumericNumberFromCJKNumberFromIndexWithRange(const QString &text, qsizetype index,
                                                                          KTTextRange *range)
{
    if (range)
        *range = {0, 0};
    if (index < 0 || index >= text.size())
        return -1;

    enum class Kind { None, Digit, Unit };
    // place is the weight the next digit to the left would get; group is 10000 once 万 has been
    // passed, so that 十, 百 and 千 scale with it.
    long long value = 0, place = 1, group = 1;
    Kind last = Kind::None;
    bool positional = true;
    QChar previous;
    qsizetype begin = 0;
    // Values beyond this would overflow; the number ends there.
    constexpr long long kLimit = 100000000000000000LL;

    for (qsizetype pos = index; pos >= 0; --pos) {
        const QChar h = text.at(pos);
        const int type = characterTypeOfCharacter(h);
        // One digit may still start either form, so the check waits until place exceeds 10. From
        // then on a plain digit run accepts just digits, and a number with units refuses two
        // digits in a row: 百23 reads as 23, 一二十 as 20.
        if (place > 10) {
            const bool digitPair = last == Kind::Digit && (type == CharacterTypeDigit || type == CharacterTypeNumeralKanji);
            if (positional != digitPair) {
                begin = pos + 1;
                break;
            }
        }
        const char16_t u = h.unicode();
        const int numeral = (u >= u'0' && u <= u'9') ? int(u - u'0') : numeralValue(h);
        bool ended = false;
        if (numeral >= 0) {
            // Eighteen digits are taken and a nineteenth ends the number, which keeps value and
            // place within long long.
            if (place > kLimit) {
                ended = true;
            } else {
                value += numeral * place;
                place *= 10;
                last = Kind::Digit;
            }
        } else if (isMan(h)) {
            if (isMan(previous)) {
                ended = true;
            } else {
                // A unit with no digit before it stands for one of itself, so it is added before 万
                // replaces place: 万千 gives 1000 + 10000.
                if (last == Kind::Unit)
                    value += place;
                group = 10000;
                place = 10000;
                last = Kind::Unit;
                positional = false;
            }
        } else if (u == kTen || u == kTenFormal || u == kHundred || u == kThousand) {
            const long long newPlace = group * (u == kHundred ? 100 : u == kThousand ? 1000 : 10);
            const bool sameUnit = previous.unicode() == u ||
                                  ((u == kTen || u == kTenFormal) &&
                                   (previous.unicode() == kTen || previous.unicode() == kTenFormal));
            // Units must grow leftwards, so 十百 reads as just 100. Equal weights are allowed
            // because a digit already moves place up (十二 reaches 十 with place 10); a doubled 十十 is
            // therefore caught by sameUnit.
            if (place > newPlace || sameUnit) {
                ended = true;
            } else {
                // Directly left of 万 the unit multiplies it instead of adding: 二十万 moves place
                // from 10000 to 100000, and 二 then adds 200000.
                if (last == Kind::Unit && !isMan(previous))
                    value += place;
                place = newPlace;
                last = Kind::Unit;
                positional = false;
            }
        } else {
            ended = true;
        }
        if (ended) {
            begin = pos + 1;
            break;
        }
        previous = h;
    }

    // Any accepted character raises place to at least 10, so 1 means nothing was read; a lone 〇
    // still returns 0.
    if (place == 1)
        return -1;
    if (range)
        *range = {begin, index - begin + 1};
    // A leading unit is still owed its implied one: 百二十 ends with value 20 and place 100, giving
    // 120.
    return last == Kind::Unit ? value + place : value;
}
