// Address text preparation: the text rules of the layout engine.
#include "Classes/DesignEditor/Layout/KTDELayoutText.h"

#include "Classes/Util/KTDETextUtil.h"
#include "Classes/JapaneseText/KTKanjiUtil.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/PropertyList.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace KTDELayoutText {

namespace {

// Length in units of the character at i (2 for a surrogate pair).
qsizetype charLen(const QString &s, qsizetype i)
{
    // An unpaired surrogate counts as one unit, so loops that step by this length move forward
    // even through malformed text.
    if (i + 1 < s.size() && s.at(i).isHighSurrogate() && s.at(i + 1).isLowSurrogate())
        return 2;
    return 1;
}

// True when the unit at i continues the character before it: the low half of
// a surrogate pair or a combining mark.
bool continuesCharacter(const QString &s, qsizetype i)
{
    // The start and the end of the text are valid places to cut.
    if (i <= 0 || i >= s.size())
        return false;
    const QChar c = s.at(i);
    if (c.isLowSurrogate() && s.at(i - 1).isHighSurrogate())
        return true;
    // Variation selectors outside the basic plane arrive as a surrogate pair, so the pair is
    // decoded before it is tested.
    if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
        const char32_t u = QChar::surrogateToUcs4(c, s.at(i + 1));
        return QChar::isMark(u) || (u >= 0xE0100 && u <= 0xE01EF);
    }
    // The zero width joiner and the variation selectors U+FE00 to U+FE0F are tested by value, next
    // to the general mark category.
    return c.isMark() || c.unicode() == 0x200D || (c.unicode() >= 0xFE00 && c.unicode() <= 0xFE0F);
}

// The range stops before the prolonged sound mark U+30FC, so splitPosition does not break a line
// in front of one.
bool isKatakana(char16_t c) { return c >= 0x30A1 && c <= 0x30FA; }

// Characters of a building's or a company's name that a number may belong
// to ("タワー2", "ビルB3"): katakana, the prolonged sound mark and Latin
// letters, half or full width.
bool isNameCharacter(char16_t c)
{
    return isKatakana(c) || c == 0x30FC || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
           (c >= 0xFF21 && c <= 0xFF3A) || (c >= 0xFF41 && c <= 0xFF5A);
}

// A digit that starts a house number rather than continuing a name or a
// number before it.
bool startsNumber(const QString &s, qsizetype i)
{
    // Requires i to be inside the text. In "12" only the 1 starts a number; in "1-2" both digits
    // do, because a hyphen is neither a digit nor a name character.
    if (!isDigit(s.at(i).unicode()))
        return false;
    if (i == 0)
        return true;
    const char16_t before = s.at(i - 1).unicode();
    return !isNameCharacter(before) && !isDigit(before);
}

bool isSpace(char16_t c) { return c == u' ' || c == 0x3000; }

qsizetype digitRun(const QString &s, qsizetype i)
{
    // Half-width and full-width digits may mix in one run. An index at or past the end gives 0.
    qsizetype j = i;
    while (j < s.size() && isDigit(s.at(j).unicode()))
        ++j;
    return j - i;
}

qsizetype asciiDigitRun(const QString &s, qsizetype i)
{
    // Full-width digits end this run, so displayLength counts them as ordinary characters of one
    // cell each.
    qsizetype j = i;
    while (j < s.size() && isAsciiDigit(s.at(j).unicode()))
        ++j;
    return j - i;
}

// An index past the end gives false, which lets the look-aheads in houseNumberEnd go without their
// own bounds checks.
bool digitAt(const QString &s, qsizetype i) { return i < s.size() && isDigit(s.at(i).unicode()); }
bool isAt(const QString &s, qsizetype i, char16_t c) { return i < s.size() && s.at(i).unicode() == c; }

// No value means the list was not loaded yet, which differs from a loaded but empty list. Callers
// hold prefectureMutex while they use the reference.
std::optional<QStringList> &installedPrefectures()
{
    static std::optional<QStringList> names;
    return names;
}

std::mutex &prefectureMutex()
{
    static std::mutex m;
    return m;
}

// Voiced and semi-voiced composition of a kana with the following mark.
char16_t composeSoundMark(char16_t kana, char16_t mark)
{
    // Each mark comes in a combining form (U+3099, U+309A) and a spacing form (U+309B, U+309C);
    // both compose alike. A result of 0 means that the pair has no composed form.
    const bool voiced = mark == 0x3099 || mark == 0x309B;
    const bool semi = mark == 0x309A || mark == 0x309C;
    if (!voiced && !semi)
        return 0;
    for (char16_t base : {char16_t(0x3040), char16_t(0x30A0)}) {
        // Katakana is shifted down by 0x60 onto hiragana, so one set of tests serves both: カ
        // U+30AB becomes U+304B.
        const char16_t k = kana - (base - 0x3040);
        if (kana < base || kana > base + 0x5F)
            continue;
        const bool haRow = k == 0x306F || k == 0x3072 || k == 0x3075 || k == 0x3078 || k == 0x307B;
        // Only the は row takes the semi-voiced mark, and its forms lie two codes on: ハ U+30CF
        // gives パ U+30D1.
        if (semi)
            return haRow ? char16_t(kana + 2) : char16_t(0);
        // The voiced う and ウ do not follow their base letter in the code table, so they are named
        // outright.
        if (k == 0x3046)
            return base == 0x3040 ? char16_t(0x3094) : char16_t(0x30F4);
        // From か to ち plain and voiced letters alternate, so even distances from か are the plain
        // ones. The small っ shifts the order after ち, which is why つ, て and と are listed one by
        // one.
        const bool kaToChi = k >= 0x304B && k <= 0x3061 && (k - 0x304B) % 2 == 0;
        if (kaToChi || k == 0x3064 || k == 0x3066 || k == 0x3068 || haRow)
            return char16_t(kana + 1);
    }
    return 0;
}

int cellsOf(const QString &s, bool kanji, bool upright, int numHyphen)
{
    return displayLength(s, kanji, upright, numHyphen);
}

} // namespace

bool isDigit(char16_t c) { return (c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF19); }
bool isAsciiDigit(char16_t c) { return c >= '0' && c <= '9'; }
bool isSoundMark(char16_t c) { return c >= 0x3099 && c <= 0x309C; }
bool isHalfWidth(char16_t c) { return (c >= 0x0001 && c <= 0x007F) || (c >= 0xFF61 && c <= 0xFF9F); }
bool isHyphen(char16_t c) { return KTDETextUtil::isHyphen(c); }

QString cutAtCharacterBoundary(const QString &text, qsizetype maxUnits)
{
    // A negative limit is treated as 0.
    qsizetype n = std::max<qsizetype>(0, maxUnits);
    if (text.size() <= n)
        return text;
    // The cut only moves back, so the result may be shorter than the limit or even empty: か
    // followed by U+3099 cut at 1 gives an empty text.
    while (n > 0 && continuesCharacter(text, n))
        --n;
    return text.left(n);
}

QString removeLineBreaks(const QString &text, bool remove)
{
    const auto isBreak = [](QChar ch) {
        const char16_t c = ch.unicode();
        // Tabs and the other controls from U+0009 to U+000D count as breaks too.
        return (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
    };
    // Most texts have none: they are handed back as they are.
    if (!text.isEmpty() && std::none_of(text.begin(), text.end(), isBreak))
        return text;
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        // Each break unit is replaced by itself, so a carriage return and line feed pair leaves
        // two spaces when breaks are kept as spaces.
        if (isBreak(ch)) {
            if (!remove)
                out.append(QLatin1Char(' '));
            continue;
        }
        out.append(ch);
    }
    return out;
}

QString unifyHyphens(const QString &text)
{
    const auto hyphen = [](QChar ch) { return isHyphen(ch.unicode()); };
    if (!text.isEmpty() && std::none_of(text.begin(), text.end(), hyphen))
        return text;
    QString out = text;
    for (QChar &ch : out)
        if (isHyphen(ch.unicode()))
            ch = QLatin1Char('-');
    return out;
}

QString stripSeparators(const QString &text)
{
    // Most texts hold none: they are handed back as they are, unshared copies spared.
    if (std::none_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() >= 0x202A && ch.unicode() <= 0x202E; }))
        return text;
    QString out;
    out.reserve(text.size());
    // U+202A to U+202E are the bidirectional embedding and override controls. The line and
    // paragraph separators just below them are left to removeLineBreaks.
    for (QChar ch : text)
        if (ch.unicode() < 0x202A || ch.unicode() > 0x202E)
            out.append(ch);
    return out;
}

QStringList prefectureNames()
{
    // Layouts of several threads read the list; it is loaded once.
    const std::lock_guard<std::mutex> lock(prefectureMutex());
    auto &names = installedPrefectures();
    if (!names) {
        QStringList list;
        const QString path = vp::Bundle::mainBundle().pathForResource(QStringLiteral("prefectures"),
                                                                      QStringLiteral("plist"));
        if (!path.isEmpty()) {
            const auto r = vp::PropertyList::readFile(path);
            if (r.ok())
                for (const QVariant &v : r.value().toList())
                    if (!v.toString().isEmpty())
                        list.append(v.toString());
        }
        // A file that is absent or unreadable leaves an empty list, which is stored as well, so
        // reading is not tried again on the next call.
        names = list;
    }
    return *names;
}

void setPrefectureNames(const QStringList &names)
{
    const std::lock_guard<std::mutex> lock(prefectureMutex());
    // Once a list is set here, even an empty one, prefectureNames returns it and does not read the
    // file.
    installedPrefectures() = names;
}

QString omitPrefecture(const QString &line1)
{
    // The first name in list order that begins the line wins, and only that one is cut. A line
    // that is just the name becomes empty.
    for (const QString &name : prefectureNames())
        if (line1.startsWith(name))
            return line1.mid(name.size());
    return line1;
}

int characterCount(const QString &text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); i += charLen(text, i)) {
        const char16_t c = text.at(i).unicode();
        // Half-width and spacing sound marks belong to the kana before them: half-width ｶﾞ counts
        // as one character.
        if (c == 0xFF9E || c == 0xFF9F || c == 0x309B || c == 0x309C)
            continue;
        ++n;
    }
    return n;
}

int displayLength(const QString &s, bool kanji, bool upright, int numHyphen)
{
    int cells = 0;
    qsizetype i = 0;
    while (i < s.size()) {
        const char16_t c = s.at(i).unicode();
        if (isAsciiDigit(c)) {
            const qsizetype h = asciiDigitRun(s, i);
            // These counts mirror the numerals that convertLine writes with places: "10" takes 1
            // cell (十), "12" and "20" take 2, "25" takes 3 (二十五). A leading zero, as in "05", and
            // runs of other lengths take one cell per digit.
            if (kanji) {
                if (h == 2) {
                    const char16_t a = s.at(i).unicode(), b = s.at(i + 1).unicode();
                    if (a == '0')
                        cells += 2;
                    else if (a == '1' && b == '0')
                        cells += 1;
                    else if (a == '1' || b == '0')
                        cells += 2;
                    else
                        cells += 3;
                } else {
                    cells += int(h);
                }
                i += h;
                continue;
            }
            if (upright) {
                // A compound of digits, a minus and digits of at most four
                // characters also stands upright in one cell.
                const qsizetype after = i + h;
                if (numHyphen == 1 && after < s.size() &&
                    (s.at(after).unicode() == '-' || s.at(after).unicode() == 0x2212)) {
                    // "1-23" has 1 + 1 + 2 = 4 characters and fills one cell. In "1-2-3" the
                    // second hyphen rules out a compound at the 1 and the first rules it out at
                    // the 2, so five cells are counted.
                    const qsizetype m = asciiDigitRun(s, after + 1);
                    const qsizetype end = after + 1 + m;
                    const bool followedBySign =
                        end < s.size() && (s.at(end).unicode() == '-' || s.at(end).unicode() == 0x2212);
                    const bool precededByHyphen = i > 0 && isHyphen(s.at(i - 1).unicode());
                    if (m > 0 && h + 1 + m <= 4 && !followedBySign && !precededByHyphen) {
                        cells += 1;
                        i = end;
                        continue;
                    }
                }
                // Up to four digits share one upright cell; a run of five or more falls through
                // and takes a cell per digit.
                if (h <= 4) {
                    cells += 1;
                    i += h;
                    continue;
                }
            }
            cells += int(h);
            i += h;
            continue;
        }
        // A sound mark is drawn with its kana and adds no cell.
        if (!isSoundMark(c))
            ++cells;
        i += charLen(s, i);
    }
    return cells;
}

QString fullWidth(const QString &text)
{
    // A text with no half-width character and no sound mark to compose
    // stays as it is (most names and addresses).
    const auto unchanged = [](QChar ch) { return !isHalfWidth(ch.unicode()) && !isSoundMark(ch.unicode()); };
    if (!text.isEmpty() && std::all_of(text.begin(), text.end(), unchanged))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = charLen(text, i);
        const char16_t c = text.at(i).unicode();
        // A surrogate pair is copied whole, because the width tests below look at single units.
        if (n == 2) {
            out.append(text.mid(i, 2));
        } else if (isHalfWidth(c)) {
            out.append(QChar(KTDETextUtil::zenkakuUnit(c)));
        } else {
            out.append(QChar(c));
        }
        i += n;
        // Compose a sound mark with the kana written just before it.
        if (out.size() >= 2) {
            // The test looks at the output rather than the input, so a kana that was just widened
            // can take the mark too. A mark that does not compose stays as its own character.
            const char16_t mark = out.at(out.size() - 1).unicode();
            if (isSoundMark(mark)) {
                const char16_t composed = composeSoundMark(out.at(out.size() - 2).unicode(), mark);
                if (composed) {
                    out.chop(2);
                    out.append(QChar(composed));
                }
            }
        }
    }
    return out;
}

// Returns where the text after the first chain of house numbers begins, or -1 when there is no
// such place. f is the length of the whole line in cells. In "芝1-2-3タワー東京" the chain ends at index
// 6; f is 11 and the 5 cells left exceed 11 / 5 = 2, so 6 is returned.
qsizetype houseNumberEnd(const QString &s, int f, int numHyphen, bool kanji, bool upright)
{
    auto cellsFrom = [&](qsizetype p) { return cellsOf(s.mid(p), kanji, upright, numHyphen); };
    // The end of the first chain of house numbers (digits that continue a
    // name, as in "タワー2", are not house numbers: a break there would
    // fall inside the name).
    qsizetype first = -1;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (startsNumber(s, i)) {
            first = i;
            break;
        }
    if (first >= 0) {
        qsizetype i = first;
        // Start of the number being read. It is needed when 第 stands before it: in "芝第3ビル" the
        // split moves back to index 1, so that 第3 stays with the building's name.
        qsizetype lastRun = first;
        // Index at which the second part would start. Units such as 丁目, 番地, 号室 and 号棟 stay with
        // their number, so the split lies behind them.
        qsizetype split = -1;
        bool chainFailed = false;
        for (int guard = 0; guard < s.size() + 1; ++guard) {
            lastRun = i;
            i += digitRun(s, i);
            // The text ends inside the chain, so nothing is left to move to another line.
            if (i >= s.size()) {
                chainFailed = true;
                break;
            }
            const char16_t c = s.at(i).unicode();
            // A joining sign continues the chain only when a digit follows; otherwise it falls
            // through to the end of the chain.
            if ((isHyphen(c) || c == u'の' || c == 0xFE31) && digitAt(s, i + 1)) {
                i += 1;
                continue;
            }
            if (c == u'丁' && digitAt(s, i + 1)) {
                i += 1;
                continue;
            }
            if (c == u'丁' && isAt(s, i + 1, u'目')) {
                if (digitAt(s, i + 2)) {
                    i += 2;
                    continue;
                }
                // One direction character may stand between 丁目 and the next number, as in "2丁目北3".
                const QString dirs = QStringLiteral("上下北南東西右左");
                if (i + 2 < s.size() && dirs.contains(s.at(i + 2)) && digitAt(s, i + 3)) {
                    i += 3;
                    continue;
                }
            }
            if (c == u'番' && digitAt(s, i + 1)) {
                i += 1;
                continue;
            }
            if (c == u'番' && isAt(s, i + 1, u'地') && digitAt(s, i + 2)) {
                i += 2;
                continue;
            }
            if (c == u'条') {
                // After 条 anything up to the next digit is skipped. "北3条西5丁目" goes from 3 over 西
                // to 5 and ends behind 目. With no further digit the search gives up.
                qsizetype j = i + 1;
                while (j < s.size() && !isDigit(s.at(j).unicode()))
                    ++j;
                if (j >= s.size()) {
                    chainFailed = true;
                    break;
                }
                i = j;
                continue;
            }
            // The chain ends at c.
            if (c == u'丁')
                split = isAt(s, i + 1, u'目') ? i + 2 : i + 1;
            else if (c == u'号')
                split = (isAt(s, i + 1, u'室') || isAt(s, i + 1, u'棟')) ? i + 2 : i + 1;
            else if (c == u'番')
                split = isAt(s, i + 1, u'地') ? i + 2 : i + 1;
            else if (lastRun > 0 && s.at(lastRun - 1).unicode() == 0x7B2C)
                split = lastRun - 1;
            else
                split = i;
            break;
        }
        // A remainder of a fifth of the line or less is not worth a column of its own, so such a
        // split is refused.
        if (!chainFailed && split > 0 && split < s.size() && cellsFrom(split) > f / 5)
            return split;
    }
    return -1;
}

// Tries the break places from best to worst and returns the first that fits. The length of the
// text, or 0 for an empty one, means that no break was found, so callers must reject both ends.
qsizetype splitPosition(const QString &s, int f, int numHyphen, bool kanji, bool upright)
{
    auto cellsFrom = [&](qsizetype p) { return cellsOf(s.mid(p), kanji, upright, numHyphen); };
    // 1. After the first chain of house numbers.
    const qsizetype afterNumber = houseNumberEnd(s, f, numHyphen, kanji, upright);
    if (afterNumber > 0)
        return afterNumber;
    // 2. Search only before the position from which the rest takes at most f / 4 cells.
    qsizetype E = s.size();
    // With f = 20, E is the first position that leaves 5 cells or fewer. Steps 3 to 6 stay before
    // it, so that they do not leave a mere stub for the next line.
    for (qsizetype p = charLen(s, 0); p < s.size(); p += charLen(s, p))
        if (cellsFrom(p) <= f / 4) {
            E = p;
            break;
        }
    // 3. After the first 丁目 that ends by E.
    const qsizetype chome = s.indexOf(QStringLiteral("丁目"));
    if (chome >= 0 && chome < E && chome + 2 <= E && chome + 2 < s.size())
        return chome + 2;
    // 4.-6. Before the first digit, before the first katakana, after the first 区.
    for (qsizetype p = 1; p < E; ++p)
        if (startsNumber(s, p) && !s.at(p - 1).isHighSurrogate())
            return p;
    // Starting at 1 keeps the first line from becoming empty when the text itself begins with
    // katakana.
    for (qsizetype p = 1; p < E; ++p)
        if (isKatakana(s.at(p).unicode()))
            return p;
    for (qsizetype p = 0; p < E; ++p)
        if (s.at(p).unicode() == u'区' && p + 1 < s.size())
            return p + 1;
    // 7. Where the rest takes at most half the cells.
    for (qsizetype p = charLen(s, 0); p < s.size(); p += charLen(s, p))
        if (cellsFrom(p) <= f / 2)
            return p;
    return s.size();
}

// Returns the index at which a building's part may break, or -1. At a space it is the index of the
// space itself, the first one of several in a row, so callers trim both halves.
qsizetype buildingBreak(const QString &s)
{
    // The last space between two words.
    for (qsizetype p = s.size() - 1; p > 0; --p)
        if (isSpace(s.at(p).unicode()) && !isSpace(s.at(p - 1).unicode()) && p + 1 < s.size())
            return p;
    // The closing number with its unit: 12階, 3F, 1205号室, 2号館 and the like.
    qsizetype end = s.size();
    // The longer units must come before their endings. Were 室 tested first, "1205号室" would lose
    // only 室, and the 号 left over would hide the number.
    static const QStringList units{QStringLiteral("号室"), QStringLiteral("号館"), QStringLiteral("号棟"),
                                   QStringLiteral("階"),   QStringLiteral("号"),   QStringLiteral("F"),
                                   QStringLiteral("Ｆ"),   QStringLiteral("室")};
    for (const QString &unit : units)
        if (s.endsWith(unit)) {
            end -= unit.size();
            break;
        }
    // For "タワー1205号室" end is 7 and p walks back to 3, so the break falls before 1205. A bare
    // closing number without a unit is found as well.
    qsizetype p = end;
    while (p > 0 && isDigit(s.at(p - 1).unicode()))
        --p;
    if (p == end)
        return -1; // no closing number
    // A text that is only a number, such as "12階", has nothing to stay behind and is not split.
    return p > 0 ? p : -1;
}

// Rearranges the three lines in place so that, where a break can be found, none is 19 cells or
// longer. Empty lines are closed up first, which frees the third column for a split.
void rebalanceAndSplit(QString &l1, QString &l2, QString &l3, bool vertical, int adrs1Num, int numHyphen, int)
{
    // Taken before the moves below, which change which lines are empty.
    const bool bothFilled = !l1.isEmpty() && !l2.isEmpty();
    if (l1.isEmpty() && !l2.isEmpty()) {
        l1 = l2;
        l2.clear();
    }
    if (!l3.isEmpty()) {
        // All three lines are in use, so there is no free column and the text stays as it was
        // given.
        if (bothFilled)
            return;
        QString &target = l1.isEmpty() ? l1 : l2;
        target = l3;
        l3.clear();
    }
    const bool kanji = adrs1Num == KanjiWithPlaces;
    const bool upright = adrs1Num == UprightGroups && vertical;
    const int f = displayLength(l1, kanji, upright, numHyphen);
    if (f < 19) {
        // A long line 2 takes the free third column: after its house number,
        // else where its building's part may break.
        const int f2 = displayLength(l2, kanji, upright, numHyphen);
        if (f2 < 19 || !l3.isEmpty())
            return;
        qsizetype q = houseNumberEnd(l2, f2, numHyphen, kanji, upright);
        if (q <= 0)
            q = buildingBreak(l2);
        if (q <= 0 || q >= l2.size())
            return;
        l3 = l2.mid(q).trimmed();
        l2.truncate(q);
        l2 = l2.trimmed();
        return;
    }
    const qsizetype p = splitPosition(l1, f, numHyphen, kanji, upright);
    if (p <= 0 || p >= l1.size())
        return;
    l3 = l2;
    l2 = l1.mid(p);
    l1.truncate(p);
    // A part still too long for one column takes the free third column
    // rather than shrinking every line to its length.
    if (!l3.isEmpty())
        return;
    const int head = displayLength(l1, kanji, upright, numHyphen);
    const int tail = displayLength(l2, kanji, upright, numHyphen);
    if (std::max(head, tail) < 19)
        return;
    if (head >= tail) {
        const qsizetype q = splitPosition(l1, head, numHyphen, kanji, upright);
        if (q <= 0 || q >= l1.size())
            return;
        l3 = l2;
        l2 = l1.mid(q);
        l1.truncate(q);
        return;
    }
    // The tail breaks after a house number it still holds, else as a
    // building's part: between words or before its closing floor or room
    // number, never inside the name.
    qsizetype q = houseNumberEnd(l2, tail, numHyphen, kanji, upright);
    if (q <= 0)
        q = buildingBreak(l2);
    if (q <= 0 || q >= l2.size())
        return;
    l3 = l2.mid(q);
    l2.truncate(q);
    // Removes the spaces on both sides of the break, so that neither column ends or begins with
    // one.
    while (!l2.isEmpty() && isSpace(l2.back().unicode()))
        l2.chop(1);
    while (!l3.isEmpty() && isSpace(l3.front().unicode()))
        l3.remove(0, 1);
}

void joinShortAddress(QString &l1, QString &l2, QString &l3, bool vertical, int adrs1Num, int numHyphen)
{
    const bool kanji = adrs1Num == KanjiWithPlaces;
    const bool upright = adrs1Num == UprightGroups && vertical;
    const int sum = displayLength(l1, kanji, upright, numHyphen) + displayLength(l2, kanji, upright, numHyphen) +
                    displayLength(l3, kanji, upright, numHyphen);
    // 18 cells is the longest line that rebalanceAndSplit leaves undivided. The lines are joined
    // without a separator.
    if (sum > 18)
        return;
    l1 += l2 + l3;
    l2.clear();
    l3.clear();
}

QChar digitToKanji(QChar c)
{
    // Both digit widths fold to one value before the lookup; other characters come back unchanged.
    char16_t u = c.unicode();
    if (u >= 0xFF10 && u <= 0xFF19)
        u = char16_t('0' + (u - 0xFF10));
    if (u >= '0' && u <= '9')
        return KTKanjiUtil::CJKCharacterForDigit(u - '0');
    return c;
}

// Writes the line to dst in the chosen notation and returns flags about its upright groups: bit 1
// when one has three characters, bit 2 when one has four. src is not read after the first pass.
int convertLine(QString &dst, const QString &src, bool vertical, int notation, int numHyphen, int hyphenNotation,
                bool fullWidthFlag)
{
    // Pass 1: full width, upright digit groups kept half width.
    int flags = 0;
    QString pass1;
    QString pending;
    // Plain text is gathered and widened in one go, so a sound mark still finds the kana before
    // it.
    auto flush = [&] {
        pass1 += fullWidthFlag ? fullWidth(pending) : pending;
        pending.clear();
    };
    std::vector<bool> inGroup; // per unit of pass1: part of an upright group
    // Only the units added since the last call get the flag, so it must run after each kind of
    // text is appended. It goes by the size of pass1 because composing sound marks can make that
    // shorter than src.
    auto markPass1 = [&](bool group) { inGroup.resize(size_t(pass1.size()), group); };
    for (qsizetype i = 0; i < src.size();) {
        const char16_t c = src.at(i).unicode();
        if (isDigit(c) && vertical && fullWidthFlag && notation == UprightGroups) {
            const qsizetype n = digitRun(src, i);
            qsizetype len = n;
            // The same rule as in displayLength, so measured and written lengths agree: "1-23"
            // becomes one group of four, while "12-34" would need five characters and gives two
            // groups of two.
            if (n <= 4 && numHyphen == 1 && n < 4 && !(i > 0 && isHyphen(src.at(i - 1).unicode())) &&
                i + n < src.size() && isHyphen(src.at(i + n).unicode())) {
                const qsizetype m = digitRun(src, i + n + 1);
                const qsizetype end = i + n + 1 + m;
                if (m > 0 && n + m < 4 && !(end < src.size() && isHyphen(src.at(end).unicode())))
                    len = n + m + 1;
            }
            // Single digits and runs of five or more are not grouped; they are widened with the
            // text around them.
            if (n > 4 || len == 1) {
                pending += src.mid(i, n > 4 ? n : len);
                i += n > 4 ? n : len;
                continue;
            }
            flush();
            markPass1(false);
            QString group;
            // A group is written with half-width digits and a plain minus, whatever width the
            // source used.
            for (qsizetype k = i; k < i + len; ++k) {
                char16_t g = src.at(k).unicode();
                if (g >= 0xFF10 && g <= 0xFF19)
                    g = char16_t('0' + (g - 0xFF10));
                else if (isHyphen(g))
                    g = '-';
                group.append(QChar(g));
            }
            pass1 += group;
            markPass1(true);
            if (len == 3)
                flags |= 1;
            else if (len == 4)
                flags |= 2;
            i += len;
            continue;
        }
        const qsizetype cl = charLen(src, i);
        pending.append(src.constData() + i, cl);
        i += cl;
    }
    flush();
    markPass1(false);

    // Pass 2: hyphen notation outside the groups.
    static const char16_t hyphenChars[] = {0, u'の', u'ノ', 0x301C};
    // Each replacement is one unit for one unit, so the indices of inGroup remain valid for pass2.
    // Hyphens that are still half width are left alone.
    QString pass2 = pass1;
    if (hyphenNotation >= 1 && hyphenNotation <= 3)
        for (qsizetype i = 0; i < pass2.size(); ++i)
            if (!inGroup[size_t(i)] && isHyphen(pass2.at(i).unicode()) && !isHalfWidth(pass2.at(i).unicode()))
                pass2[i] = QChar(hyphenChars[hyphenNotation]);

    // Pass 3: numerals.
    dst.clear();
    // The other notations need no kanji numerals and end here.
    if (notation != KanjiDigits && notation != KanjiWithPlaces) {
        dst = pass2;
        return flags;
    }
    for (qsizetype i = 0; i < pass2.size();) {
        if (!isDigit(pass2.at(i).unicode()) || inGroup[size_t(i)]) {
            dst.append(pass2.at(i));
            ++i;
            continue;
        }
        const qsizetype n = digitRun(pass2, i);
        const QChar a = digitToKanji(pass2.at(i));
        // Only two-digit numbers without a leading zero get 十: "25" gives 二十五, "20" 二十, "12" 十二
        // and "10" 十. "05" and "123" are written digit by digit.
        if (notation == KanjiWithPlaces && n == 2 && a != digitToKanji(QLatin1Char('0'))) {
            const QChar b = digitToKanji(pass2.at(i + 1));
            if (a != digitToKanji(QLatin1Char('1')))
                dst.append(a);
            dst.append(QChar(u'十'));
            if (b != digitToKanji(QLatin1Char('0')))
                dst.append(b);
        } else {
            for (qsizetype k = i; k < i + n; ++k)
                dst.append(digitToKanji(pass2.at(k)));
        }
        i += n;
    }
    return flags;
}

// Keeps only the digits, of either width, and cuts them to 7, 5 or 3. "1234567" gives "123-4567"
// with the hyphen on.
QString normalizePostCode(const QString &postCode, QString *overflow, bool hyphen, bool pad)
{
    QString digits;
    for (QChar ch : postCode) {
        const char16_t c = ch.unicode();
        if (c >= '0' && c <= '9')
            digits.append(ch);
        else if (c >= 0xFF10 && c <= 0xFF19)
            digits.append(QChar(char16_t('0' + (c - 0xFF10))));
    }
    const qsizetype e = digits.size();
    // The length is rounded down to a valid one: six digits give 5, four give 3. Fewer than three
    // are dropped, and with pad on three spaces take their place.
    qsizetype d = 3;
    if (e >= 7)
        d = 7;
    else if (e >= 5)
        d = 5;
    else if (e >= 3)
        d = 3;
    else
        digits.clear();
    if (digits.size() < d && pad)
        digits = digits.leftJustified(d, QLatin1Char(' '));
    // Must run before the digits are cut. "12345678901" puts "8901" into overflow; with seven
    // digits or fewer the caller's string is not touched.
    if (e > 7 && overflow)
        *overflow = digits.mid(7, 4);
    digits.truncate(d);
    QString out = digits.left(3);
    // A three-digit code gets no hyphen, since nothing follows it; "12345" becomes "123-45".
    if ((d == 5 || d == 7) && digits.size() > 3 && digits.at(3) != QLatin1Char(' ') && hyphen)
        out += QLatin1Char('-');
    out += digits.mid(3);
    return out;
}

} // namespace KTDELayoutText
