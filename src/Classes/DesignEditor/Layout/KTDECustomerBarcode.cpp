// The customer barcode's string and bars.
#include "Classes/DesignEditor/Layout/KTDECustomerBarcode.h"

#include "Classes/Util/KTDETextUtil.h"
#include "Classes/Util/KTDEWidthTable.h"
#include "Classes/JapaneseText/KTKanjiUtil.h"
#include "Classes/JapaneseText/KTTextConversion.h"
#include "Classes/JapaneseText/PostalLUDic.h"

#include <QRegularExpression>

#include <cmath>
#include <numeric>

namespace KTDECustomerBarcode {

namespace {

// One entry of the table that symbolBars reads from character to bars and symbolOfBars from bars
// to character. The start and stop codes have two bars, the rest three.
struct Symbol {
    char16_t c;
    const char *bars;
};
const Symbol kSymbols[] = {
    {'1', "114"}, {'2', "132"}, {'3', "312"}, {'4', "123"},  {'5', "141"},  {'6', "321"}, {'7', "213"},
    {'8', "231"}, {'9', "411"}, {'0', "144"}, {'-', "414"},  {'!', "324"},  {'"', "342"}, {'#', "234"},
    {'$', "432"}, {'%', "243"}, {'&', "423"}, {'\'', "441"}, {'(', "111"}, {'<', "13"},  {'>', "31"},
};
// The index is the check value, so this order must match the weights in checkValue: '-' stands at
// 10, '!' at 11 and '(' at 18.
const char16_t kCheckTable[] = u"0123456789-!\"#$%&'(";
constexpr int kMaxBars = 69;

// The bars of a symbol as kinds "1"-"4"; "" for a character without one.
const char *symbolBars(QChar symbol)
{
    for (const Symbol &s : kSymbols)
        if (s.c == symbol.unicode())
            return s.bars;
    // An empty string rather than null, because barsOfSymbol and barGrid dereference the result
    // without a test.
    return "";
}

bool isLetter(QChar c) { return KTKanjiUtil::isAlphabet(c); }
bool isDigit(QChar c) { return KTKanjiUtil::isNumeric(c); }

// Digits from offset: ASCII kept, full width turned into ASCII.
QString numberFrom(const QString &s, qsizetype offset)
{
    // Stops at the first other character, so "１２号３" gives "12"; no digit at the offset gives an
    // empty string.
    QString out;
    for (qsizetype i = offset; i < s.size(); ++i) {
        const char16_t u = s.at(i).unicode();
        if (u >= '0' && u <= '9')
            out += QChar(u);
        else if (u >= 0xFF10 && u <= 0xFF19)
            out += QChar(char16_t('0' + (u - 0xFF10)));
        else
            break;
    }
    return out;
}

QString boxNumber(const Address &a)
{
    // The number must follow the word directly and have one to four digits: "私書箱１２３号" gives "123".
    // A line that fails this is passed over and the next one tried.
    for (const QString *line : {&a.line1, &a.line2, &a.line3}) {
        const qsizetype at = line->indexOf(QStringLiteral("私書箱"));
        if (at < 0 || at + 3 >= line->size())
            continue;
        const QString n = numberFrom(*line, at + 3);
        if (n.size() >= 1 && n.size() <= 4)
            return n;
    }
    return {};
}

void standardizeAreaNumber(QString &t)
{
    if (t.size() < 2)
        return;
    // The position is counted from the end and i is worked out again on each pass, because a
    // replacement in front of a marker can change the length of the text.
    for (qsizetype fromEnd = 0; fromEnd < t.size() - 1; ++fromEnd) {
        const qsizetype i = t.size() - 1 - fromEnd;
        if (i < 1)
            break;
        const QChar c = t.at(i);
        // 地 counts only as the start of 地割; elsewhere it is no marker.
        const bool marker = c == QChar(u'丁') || c == QChar(u'番') || c == QChar(u'号') || c == QChar(u'線') ||
                            c == QChar(u'の') || c == QChar(u'ノ') || c == QChar(0xFF89) ||
                            (c == QChar(u'地') && i + 1 < t.size() && t.at(i + 1) == QChar(u'割'));
        if (!marker)
            continue;
        KTTextRange range;
        const long long v = KTKanjiUtil::extractNumericNumberFromCJKNumberFromIndexWithRange(t, i - 1, &range);
        if (v < 0 || range.length <= 0)
            continue;
        t.replace(range.location, range.length, QString::number(v));
    }
}

void stripFloor(QString &t)
{
    // The loop header does not advance i: after a removal the next character already stands at i.
    for (qsizetype i = 0; i < t.size();) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('F') && i > 0 && isDigit(t.at(i - 1))) {
            // An F after a digit is a floor mark. At the end or before two letters it goes ("5F"
            // gives "5"); before a digit or hyphen it becomes a hyphen ("3F1" gives "3-1");
            // otherwise it stays.
            const bool last = i == t.size() - 1;
            const bool twoLetters = i + 2 < t.size() && isLetter(t.at(i + 1)) && isLetter(t.at(i + 2));
            if (last || twoLetters) {
                t.remove(i, 1);
                continue;
            }
            // Reading i + 1 is within range here, since an F in last place was removed above.
            if (isDigit(t.at(i + 1)) || t.at(i + 1) == QLatin1Char('-'))
                t[i] = QLatin1Char('-');
            ++i;
            continue;
        }
        // Everything but letters, digits and hyphens becomes a hyphen, one for one;
        // addressPartFromRemainder later reduces the runs this makes.
        if (!isLetter(c) && !isDigit(c) && c != QLatin1Char('-'))
            t[i] = QLatin1Char('-');
        ++i;
    }
}

} // namespace

QString barsOfSymbol(QChar symbol)
{
    const char *bars = symbolBars(symbol);
    return *bars ? QString::fromLatin1(bars) : QString();
}

QChar symbolOfBars(const QString &bars)
{
    for (const Symbol &s : kSymbols)
        if (bars == QLatin1String(s.bars))
            return QChar(s.c);
    return QChar();
}

QString addressPartFromRemainder(const QString &remainder)
{
    QString t = remainder;
    // Runs backwards so that a removal shifts only characters already handled. The listed signs
    // vanish and join their neighbours ("1/2" gives "12"), while the various dashes become plain
    // hyphens.
    for (qsizetype i = t.size() - 1; i >= 0; --i) {
        const char16_t u = t.at(i).unicode();
        if (u == '&' || u == '.' || u == '/' || u == 0x30FB || u == 0xFF06 || u == 0xFF0E || u == 0xFF0F ||
            u == 0xFF65)
            t.remove(i, 1);
        else if ((u >= 0x2010 && u <= 0x2015) || u == 0x2212 || u == 0xFE63 || u == 0xFF0D)
            t[i] = QLatin1Char('-');
    }
    // The order matters: stripFloor looks for a capital F, and it turns 丁, 番 and the like into
    // hyphens, so standardizeAreaNumber must use them as markers first. "2丁目3番5F" becomes "2--3-5"
    // after stripFloor and "2-3-5" at the end.
    t = KTDETextUtil::hankaku(t).toUpper();
    standardizeAreaNumber(t);
    stripFloor(t);
    // Runs of two or more letters become one hyphen.
    QString r;
    for (qsizetype i = 0; i < t.size();) {
        if (isLetter(t.at(i))) {
            qsizetype j = i;
            while (j < t.size() && isLetter(t.at(j)))
                ++j;
            r += j - i >= 2 ? QString(QLatin1Char('-')) : t.mid(i, 1);
            i = j;
        } else {
            r += t.at(i++);
        }
    }
    // One hyphen of each run, none at either end.
    QString h;
    for (QChar c : r)
        if (!(c == QLatin1Char('-') && h.endsWith(QLatin1Char('-'))))
            h += c;
    while (h.startsWith(QLatin1Char('-')))
        h.remove(0, 1);
    while (h.endsWith(QLatin1Char('-')))
        h.chop(1);
    // No hyphen beside a letter.
    QString out;
    for (qsizetype i = 0; i < h.size(); ++i) {
        // Only single letters are left here, as longer runs became hyphens above: "3-A-5" gives
        // "3A5".
        if (h.at(i) == QLatin1Char('-') &&
            ((i > 0 && isLetter(h.at(i - 1))) || (i + 1 < h.size() && isLetter(h.at(i + 1)))))
            continue;
        out += h.at(i);
    }
    return out;
}

namespace {

// Digits and ASCII letters in their full-width forms, one character for one,
// so that positions in the folded text are those of the original.
QString foldWidth(const QString &s)
{
    QString out = s;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
            c = QChar(char16_t(u - 0x20 + 0xFF00));
    }
    return out;
}

// The town of a postal code as the address dictionary writes it, floor
// included ("千代田区霞が関霞が関ビル（１２階）"); empty when the code has none.
QString townOfCode(LUDic &dic, const QString &key)
{
    // The address dictionary's candidates as they stand (the chosen address
    // of a look-up drops the floor).
    for (const QStringList &c : dic.silentZipCandidates(key, 1))
        if (c.value(0) == key)
            return c.value(1) + c.value(2);
    return {};
}

} // namespace

QString withoutTownFloor(const QString &remainder, const QString &town)
{
    static const QRegularExpression floorTown(QStringLiteral("^(.*)（([0-9０-９]+)階）$"));
    const QRegularExpressionMatch m = floorTown.match(foldWidth(town));
    if (!m.hasMatch())
        return remainder;
    const QString building = m.captured(1), floorNumber = m.captured(2);
    const QString text = foldWidth(remainder);
    // The floor as the town writes it, or with a floor mark ("１Ｆ").
    static const QRegularExpression floorWord(QStringLiteral("([0-9０-９]+)(階|Ｆ)"));
    for (auto it = floorWord.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch f = it.next();
        if (f.captured(1) != floorNumber)
            continue;
        const qsizetype at = f.capturedStart();
        // The end of the town's name written directly before the floor.
        qsizetype common = 0;
        // Counts how many characters before the floor match the end of the building name, going
        // backwards. For "霞が関ビル１２階３号" and a building ending in "霞が関ビル" all five match, so only
        // "３号" remains.
        while (common < at && common < building.size() &&
               text.at(at - 1 - common) == building.at(building.size() - 1 - common))
            ++common;
        // A floor at the very start needs no name before it. Anywhere else at least two characters
        // must match, so the floor of a differently named building ("別館１２階") stays.
        if (at != 0 && common < 2)
            continue;
        return remainder.left(at - common) + remainder.mid(f.capturedEnd());
    }
    return remainder;
}

// A becomes "!0", K "\"0" and Z "#5". Only capitals are converted; addressPartFromRemainder has
// already raised its letters to upper case.
QString expandAlphabets(const QString &data)
{
    QString out;
    out.reserve(2 * data.size());
    for (QChar c : data) {
        const char16_t u = c.unicode();
        if (u >= 'A' && u <= 'J')
            out.append(QLatin1Char('!')).append(QChar(char16_t('0' + (u - 'A'))));
        else if (u >= 'K' && u <= 'T')
            out.append(QLatin1Char('"')).append(QChar(char16_t('0' + (u - 'K'))));
        else if (u >= 'U' && u <= 'Z')
            out.append(QLatin1Char('#')).append(QChar(char16_t('0' + (u - 'U'))));
        else
            out.append(c);
    }
    return out;
}

// The result brings the sum up to a multiple of 19. "1234567" with thirteen '$' sums to 28 + 13 *
// 14 = 210, which leaves 1, so the value is 18 and the character '('. Characters outside the table
// add nothing.
int checkValue(const QString &data)
{
    // kCheckTable in order: the digits, '-', then CC1-CC8 as '!' to '('.
    int sum = 0;
    for (QChar c : data) {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '9')
            sum += u - '0';
        else if (u == '-')
            sum += 10;
        else if (u >= '!' && u <= '(')
            sum += 11 + (u - '!');
    }
    // A remainder of 0 must give 0, since 19 lies outside the range checkCharacter accepts.
    return sum % 19 == 0 ? 0 : 19 - sum % 19;
}

QChar checkCharacter(int value) { return value >= 0 && value < 19 ? QChar(kCheckTable[value]) : QChar(); }

QString barcodeString(const Address &a, LUDic *dic)
{
    // The postcode as digits: full-width digits, 〒 marks and other signs of
    // imported codes would otherwise become characters without bars.
    QString pc;
    pc.reserve(a.postCode.size());
    for (QChar c : a.postCode) {
        char16_t units[2];
        // One character can fold to more than one unit, so each of the n units is tested for a
        // digit.
        const int n = KTDEWidthTable::halfWidth(c.unicode(), units);
        for (int i = 0; i < n; ++i)
            if (units[i] >= u'0' && units[i] <= u'9')
                pc.append(QChar(units[i]));
    }
    if (pc.size() < 7)
        return {};
    const QString key = pc.left(3) + QLatin1Char('-') + pc.mid(3);
    QString data;
    bool complete = false;
    // A special number uses all its digits, not just the first seven, and needs neither the
    // dictionary nor the address.
    if (a.specialNum) {
        data = pc;
        complete = true;
    } else {
        data = pc.left(7);
        QString selZip;
        // A successful look-up counts only when it gives back the very code that was asked for.
        if (dic && dic->lookupZipSilentDicSelZipSelAddrSelOffice(key, true, 2, &selZip, nullptr, nullptr) == 0 &&
            selZip == key) {
            complete = true;
        } else {
            const QString box = boxNumber(a);
            // The box number follows the postcode directly: 100-8692 with "私書箱１２３号" gives
            // "1008692123". Without a usable box number such a code falls to the next branch,
            // which accepts it alone because its digits 4 and 5 are "86".
            if (pc.mid(3, 3) == QLatin1String("869") && !box.isEmpty()) {
                data += box;
                complete = true;
            } else if (pc.at(3) == QLatin1Char('8') && QStringLiteral("567").contains(pc.at(4))) {
                complete = true;
            } else if (a.line1.isEmpty() && a.line2.isEmpty() && a.line3.isEmpty() && dic &&
                       dic->lookupZipSilentDicSelZipSelAddrSelOffice(key, true, 0, &selZip, nullptr, nullptr) == 0 &&
                       selZip == key) {
                complete = true;
            }
        }
    }
    // The postcode alone was not enough, so the address lines must supply the rest; without a
    // dictionary, or with a result other than 1 or 3, there is no barcode.
    if (!complete) {
        if (!dic)
            return {};
        QString selZip, sub;
        const int r = dic->lookupAddrOfficeZipSilentSelZipSubAddr(a.line1 + a.line2 + a.line3, a.line3, a.postCode,
                                                                   true, &selZip, &sub);
        if (r != 1 && r != 3)
            return {};
        // The town's floor must go before addressPartFromRemainder, which turns 階 into a hyphen
        // and would leave the floor number in the data.
        sub = withoutTownFloor(sub, townOfCode(*dic, key));
        data += addressPartFromRemainder(sub);
    }
    if (data.isEmpty())
        return {};
    return finish(data);
}

QString finish(const QString &raw)
{
    // Letters are expanded before the cut because each takes two places. "12345673A5" becomes
    // "12345673!05", 11 characters, and gets nine '$'. A letter whose pair starts at the 20th
    // place keeps only its control character.
    QString data = expandAlphabets(raw);
    if (data.size() > 20)
        data.truncate(20);
    while (data.size() < 20)
        data.append(QLatin1Char('$'));
    QString out;
    out.reserve(23);
    out.append(QLatin1Char('<')).append(data).append(checkCharacter(checkValue(data))).append(QLatin1Char('>'));
    return out;
}

// The small addition keeps a length that is whole in tenths from being floored one too low by
// rounding error: 72 points give 254.
int areaLength(double points) { return int(std::floor(points * 25.4 / 72 * 10 + 0.001)); }

// The limits are tested from the largest down, so the first one reached decides: 820 (82 mm) gives
// 10, 819 gives 9.
double barSizeForAreaLength(int length)
{
    if (length >= 980)
        return 11.5;
    if (length >= 900)
        return 11;
    if (length >= 820)
        return 10;
    if (length >= 740)
        return 9;
    if (length >= 650)
        return 8;
    return 0;
}

// Indexes 1 to 7 give 0.45 to 0.75 in steps of 0.05, so 4 gives 0.6; another index keeps the
// current weight.
double barWeightForWidthIndex(qint64 index, double current)
{
    return index >= 1 && index <= 7 ? 0.4 + 0.05 * double(index) : current;
}

BarGrid barGrid(const QString &barcode, const Geometry &g)
{
    const double s = g.barSize / 10, mm = 72 / 25.4;
    BarGrid grid;
    // In twentieths of a millimetre at size 10 the width w and the space 24 - w
    // are whole, a long bar 72 and its thirds 24; their common divisor makes
    // the unit as large as it can be.
    const double twentieths = g.barWeight * 20;
    const int w = int(std::lround(twentieths));
    double width, space, third;
    // The tolerance accepts products such as 0.45 * 20 that may miss a whole number slightly, and
    // w below 24 keeps the space positive.
    if (w > 0 && w < 24 && std::abs(twentieths - w) < 1e-9) {
        // Weight 0.6 gives w = 12 and d = 12, so width and space are 1 and a third is 2 units of
        // 0.6 mm at size 10. Weight 0.45 gives w = 9 and d = 3, so they are 3, 5 and 8. The
        // divisions below leave no remainder.
        const int d = std::gcd(std::gcd(w, 24 - w), 24);
        grid.unit = s * 0.05 * d * mm;
        width = w / d;
        space = (24 - w) / d;
        third = 24 / d;
    } else {
        width = s * g.barWeight * mm;
        space = s * (1.2 - g.barWeight) * mm;
        third = s * 1.2 * mm;
    }
    grid.bars.reserve(kMaxBars);
    // Each bar is followed by a space, so the advance includes one at both ends. A finished string
    // has 2 + 21 * 3 + 2 = 67 bars, which at weight 0.6 makes 1 + 67 * 2 = 135 units.
    double x = space;
    for (QChar c : barcode)
        for (const char *k = symbolBars(c); *k; ++k) {
            if (grid.bars.size() < kMaxBars) {
                switch (*k) {
                case '2': grid.bars.append(QRectF(x, 0, width, 2 * third)); break;
                case '3': grid.bars.append(QRectF(x, third, width, 2 * third)); break;
                case '4': grid.bars.append(QRectF(x, third, width, third)); break;
                default: grid.bars.append(QRectF(x, 0, width, 3 * third)); break;
                }
            }
            // Stands outside the limit test, so bars past the limit still count in the advance.
            x += width + space;
        }
    grid.advance = x;
    return grid;
}

QList<QRectF> barRects(const QString &barcode, const Geometry &geometry, double *advance)
{
    const BarGrid grid = barGrid(barcode, geometry);
    QList<QRectF> bars;
    bars.reserve(grid.bars.size());
    for (const QRectF &r : grid.bars)
        bars.append(QRectF(r.x() * grid.unit, r.y() * grid.unit, r.width() * grid.unit, r.height() * grid.unit));
    if (advance)
        *advance = grid.advance * grid.unit;
    return bars;
}

} // namespace KTDECustomerBarcode
