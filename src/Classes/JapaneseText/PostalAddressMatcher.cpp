// The address rules of the postal engine: prefectures and counties at the
// start of an address, numbers in digits or kanji numerals, characters that
// count as the same, the recursive matcher of dictionary keys against a
// searched address, and the formatting of result lines. Everything works on
// Shift_JIS bytes in place.
#include "Classes/JapaneseText/PostalAddressMatcher.h"
#include "PostalAddressRules.h"
#include "Classes/JapaneseText/PostalShiftJIS.h"

#include <QString>

#include <algorithm>

namespace postal {
namespace {

// Compares dictionary keys with a searched address, character by character in Shift_JIS, and rates
// how well they agree. matchRecord() sets up one key and calls MatchAddress(), which walks both
// texts with CompareChars(), hands numbers to CompareNumbers() and CompareUnits(), and calls
// itself for parentheses and wildcards. Where the texts part, tail() judges the rest of the key.
// The constants come from tables converted from Unicode once. The members matchEnd, altPos,
// restPos and bestLength carry positions and the longest agreement between these calls;
// matchRecord() does not reset bestLength, so one record is measured against those before it.
std::string sj(const char16_t *text)
{
    const QByteArray b = toShiftJIS(QString::fromUtf16(text));
    return std::string(b.constData(), size_t(b.size()));
}

int sjChar(const char16_t *text)
{
    const std::string s = sj(text);
    return s.empty() ? -1 : charAt(s.c_str());
}

std::vector<int> sjChars(const char16_t *text)
{
    std::vector<int> out;
    const std::string s = sj(text);
    for (const char *p = s.c_str(); *p; p = nextChar(p))
        out.push_back(charAt(p));
    return out;
}

Tables buildTables()
{
    Tables t;
    // The position in this list is the prefecture number that PrefectureName() takes and
    // PrefectureLength() stores in prefIndex, so the order must stay.
    static const char16_t *const prefectures[47] = {
        u"北海道", u"青森県", u"岩手県", u"宮城県", u"秋田県", u"山形県", u"福島県", u"茨城県", u"栃木県",
        u"群馬県", u"埼玉県", u"千葉県", u"東京都", u"神奈川県", u"山梨県", u"長野県", u"新潟県", u"富山県",
        u"石川県", u"福井県", u"岐阜県", u"静岡県", u"愛知県", u"三重県", u"滋賀県", u"京都府", u"大阪府",
        u"兵庫県", u"奈良県", u"和歌山県", u"鳥取県", u"島根県", u"岡山県", u"広島県", u"山口県", u"徳島県",
        u"香川県", u"愛媛県", u"高知県", u"福岡県", u"佐賀県", u"長崎県", u"熊本県", u"大分県", u"宮崎県",
        u"鹿児島県", u"沖縄県"};
    for (int i = 0; i < 47; ++i)
        t.prefectures[size_t(i)] = sj(prefectures[i]);
    static const char16_t *const company[5] = {u"株式会社", u"（株）", u"有限会社", u"（有）", u"総合病院"};
    for (int i = 0; i < 5; ++i)
        t.companyWords[size_t(i)] = sj(company[i]);
    static const char16_t *const islands[10] = {u"青ヶ島", u"青ケ島", u"大島", u"小笠原諸島", u"神津島",
                                                u"利島", u"新島", u"八丈島", u"御蔵島", u"三宅島"};
    for (int i = 0; i < 10; ++i)
        t.islands[size_t(i)] = sj(islands[i]);
    // MatchUnitWord() takes the first word that fits, so 丁目 must come before 丁, and 番地 and 番町
    // before 番. CompareUnits() and FormatLine() also test these positions by number.
    static const char16_t *const units[11] = {u"丁目", u"丁", u"番地", u"番町", u"番", u"号",
                                              u"地割", u"線", u"条", u"区", u"條"};
    for (int i = 0; i < 11; ++i)
        t.units[size_t(i)] = sj(units[i]);
    // The characters within one group count as equal to each other.
    t.groups[0] = sjChars(u"かヶケガがヵカ");
    t.groups[1] = sjChars(u"のノ丿之乃");
    t.groups[2] = sjChars(u"つっツッ");
    t.separators = sjChars(u"のノ丿\u2212");
    static const char16_t *const pairs[4] = {u"通り", u"上る", u"下る", u"入る"};
    for (int i = 0; i < 4; ++i) {
        const std::vector<int> c = sjChars(pairs[i]);
        t.directionPairs[size_t(i)] = {c.at(0), c.at(1)};
    }
    // The two strings are paired by position: 広 with 紘, 沢 with 澤. An insertion in one needs its
    // partner at the same place in the other, and the arrays hold 40 pairs.
    const std::vector<int> a = sjChars(u"広沢船淵坂川条諫竃釜桧当蕊薮鶯鯵蛍砺館頚"
                                       u"寿靱鳥壷龍階乃ヱ籠蛎梼曽篭粕才斎島峰丞\u2212");
    const std::vector<int> b = sjChars(u"紘澤舟渕阪河條諌竈竈檜當蘂藪鴬鰺螢礪舘頸"
                                       u"須靭烏壺竜Ｆ之エ篭蠣檮曾籠糟歳齋嶋峯亟ー");
    for (size_t i = 0; i < 40 && i < a.size() && i < b.size(); ++i) {
        t.variantA[i] = a[i];
        t.variantB[i] = b[i];
    }
    // Both scripts use the same index, so entry i of one is the counterpart of entry i of the
    // other: index 1 is あ and ア.
    for (int i = 0; i < 83; ++i) {
        const char16_t h[2] = {char16_t(0x3041 + i), 0};
        const char16_t k[2] = {char16_t(0x30A1 + i), 0};
        t.hiragana[size_t(i)] = sjChar(h);
        t.katakana[size_t(i)] = sjChar(k);
    }
    t.digitValue.fill(-1);
    auto setDigit = [&t](int c, int v) {
        if (c >= 0 && c < 65536)
            t.digitValue[size_t(c)] = int8_t(v);
    };
    for (int d = 0; d < 10; ++d) {
        setDigit('0' + d, d);
        const char16_t w[2] = {char16_t(0xFF10 + d), 0};
        setDigit(sjChar(w), d);
        t.wideDigits[size_t(d)] = sj(w);
    }
    // The position is the value: 〇 is 0, 九 is 9, and 十 gets 10, which ParseNumber() treats as a
    // multiplier and not as a digit.
    const std::vector<int> kanji = sjChars(u"〇一二三四五六七八九十");
    for (size_t i = 0; i < kanji.size(); ++i)
        setDigit(kanji[i], int(i));

    // Marks the characters that have some counterpart, so that CharEquivalent() can refuse the
    // others with one look-up. It has to run after the groups, kana and variants are filled; a
    // character missing here would not match its counterpart.
    auto mark = [&t](int c) {
        if (c > 0 && c < 65536)
            t.equivalent[size_t(c)] = true;
    };
    for (const auto &g : t.groups)
        for (int c : g)
            mark(c);
    for (int i = 0; i < 83; ++i) {
        mark(t.hiragana[size_t(i)]);
        mark(t.katakana[size_t(i)]);
    }
    for (int i = 0; i < 40; ++i) {
        mark(t.variantA[size_t(i)]);
        mark(t.variantB[size_t(i)]);
    }

    t.ideographicSpace = sjChar(u"\u3000");
    t.exclamation = sjChar(u"！");
    t.leftParen = sjChar(u"（");
    t.rightParen = sjChar(u"）");
    t.waveDash = 0x8160;
    t.question = sjChar(u"？");
    t.star = sjChar(u"＊");
    t.gun = sjChar(u"郡");
    t.shi = sjChar(u"市");
    t.machi = sjChar(u"町");
    t.mura = sjChar(u"村");
    t.dai = sjChar(u"大");
    t.smallKe = sjChar(u"ヶ");
    t.largeKe = sjChar(u"ケ");

    t.yamatoKoriyama = sj(u"大和郡山市");
    t.ogori = sj(u"小郡市");
    t.gamagori = sj(u"蒲郡市");
    t.yoichiGun = sj(u"余市郡");
    t.takaichiGun = sj(u"高市郡");
    t.oaza = sj(u"大字");
    t.aza = sj(u"字");
    t.zeniki = sj(u"全域");
    t.ikani = sj(u"以下に");
    t.sonotaDot = sj(u"その他・");
    t.sonota = sj(u"その他");
    t.tsuginoBi = sj(u"次のビ");
    t.jokii = sj(u"上記以");
    t.shitaniKei = sj(u"下に掲");
    t.kiigai = sj(u"記以外");
    t.machiWord = sj(u"町");
    t.hokkaido = sj(u"北海道");
    t.towada = sj(u"十和田市");
    return t;
}

bool contains(const std::vector<int> &list, int c)
{
    return std::find(list.begin(), list.end(), c) != list.end();
}

bool isSeparator(int c) { return contains(tables().separators, c); }

int indexFrom(const std::array<int, 40> &list, int c, int from)
{
    for (int i = std::max(from, 0); i < 40; ++i)
        if (list[size_t(i)] == c)
            return i;
    return -1;
}

int kanaIndex(const std::array<int, 83> &list, int c)
{
    // A quick refusal that relies on the codes rising through the list. The index is searched and
    // not subtracted because the Shift_JIS katakana skip the code 0x837F.
    if (c < list.front() || c > list.back())
        return -1;
    for (int i = 0; i < 83; ++i)
        if (list[size_t(i)] == c)
            return i;
    return -1;
}

bool variantScan(const std::array<int, 40> &first, const std::array<int, 40> &second, int a, int b)
{
    int k = 0;
    for (;;) {
        const int i = indexFrom(first, a, k);
        const int j = indexFrom(second, b, k);
        if (i < 0 || j < 0)
            return false;
        if (i == j)
            return true;
        // A character can stand in a list twice, so the first hits need not be partners. With
        // first = variantB, a = 竈 and b = 釜, the scan finds 8 and 9, starts again from 9 and then
        // finds 9 in both.
        k = i + 1;
    }
}

// Bounded appending into a fixed buffer; a character that does not fit is
// left out whole.
struct Writer {
    char *out;
    int capacity;
    int length = 0;

    bool put(const char *p, int n)
    {
        // One byte is kept for the closing NUL: a capacity of 8 takes three two-byte characters,
        // as a fourth would need 8 bytes of the 7 left for text.
        if (length + n > capacity - 1)
            return false;
        std::memcpy(out + length, p, size_t(n));
        length += n;
        out[length] = 0;
        return true;
    }
    void putChars(const char *from, const char *to)
    {
        while (from < to) {
            // At least 1, so that the loop moves on even where charLength() gives 0.
            const int n = std::max(charLength(from), 1);
            if (!put(from, int(std::min<ptrdiff_t>(n, to - from))))
                return;
            from += n;
        }
    }
};

} // namespace

// Walks forward from base, because a Shift_JIS trail byte can look like a lead byte or an ASCII
// character and so a step back cannot be judged alone. base must be the start of a character; for
// p == base the answer is base.
const char *previousChar(const char *base, const char *p)
{
    const char *prev = base;
    for (const char *q = base; q < p && *q; q = nextChar(q))
        prev = q;
    return prev;
}

const Tables &buildTablesOnce()
{
    // Built at the first call and shared from then on; the strings and pointers into it stay
    // valid.
    static const Tables t = buildTables();
    return t;
}

} // namespace postal

using namespace postal;

int AddressMatcher::matchRecord(const char *start)
{
    keyStart = start;
    m_matchBudget = kMatchCallsPerRecord;
    // matchEnd tells the caller where the sub-address of the line handed
    // out begins: a record passed over must not leave its own behind.
    matchEnd = nullptr;
    return MatchAddress(keyStart, m_searchBase);
}

const char *AddressMatcher::PrefectureName(int number)
{
    if (number < 0 || number >= kPrefectureCount)
        return "";
    return tables().prefectures[size_t(number)].c_str();
}

// Gives the length in bytes, so 北海道 is 6 and 神奈川県 is 8. It also sets prefIndex, to -1 when no
// prefecture fits.
int AddressMatcher::PrefectureLength(const char *text)
{
    const Tables &t = tables();
    for (int i = 0; i < kPrefectureCount; ++i) {
        if (startsWith(text, t.prefectures[size_t(i)])) {
            prefIndex = i;
            return int(t.prefectures[size_t(i)].size());
        }
    }
    prefIndex = -1;
    return 0;
}

// Gives the byte length of the county or island at the start of the text, or 0 when the text does
// not begin with one. The county ends at the first 郡, the city at the last 市, and their order
// decides.
int AddressMatcher::CountyLength(const char *text)
{
    const Tables &t = tables();
    for (const std::string &island : t.islands) {
        if (!startsWith(text, island))
            continue;
        // An island name followed by 町, 村 or 郡 is part of a longer name, such as 大島町, and falls to
        // the ordinary county rule.
        const int c = charAt(text + island.size());
        if (c != t.machi && c != t.mura && c != t.gun)
            return int(island.size());
        break;
    }
    int countyEnd = 0;
    int cityEnd = 0;
    for (const char *p = text; *p; p = nextChar(p)) {
        const int c = charAt(p);
        const int end = int(nextChar(p) - text);
        // The first character cannot end a name: the 郡 of 郡山市 is passed over, so the city is not
        // taken for a county.
        if (p == text)
            continue;
        if (c == t.gun && countyEnd == 0)
            countyEnd = end;
        else if (c == t.shi)
            cityEnd = end;
    }
    if (countyEnd == 0)
        return 0;
    // City names with 郡 inside: in 大和郡山市 the 郡 ends at byte 6 and the 市 at byte 10, which the last
    // rule would take for a county.
    if (startsWith(text, t.yamatoKoriyama) || startsWith(text, t.ogori) || startsWith(text, t.gamagori))
        return 0;
    // County names with 市 inside: in 高市郡高取町 the 市 ends at byte 4, before the 郡 at byte 6, which
    // the last rule would take for a city.
    if (startsWith(text, t.yoichiGun) || startsWith(text, t.takaichiGun))
        return countyEnd;
    if (cityEnd == 0 || cityEnd > countyEnd)
        return countyEnd;
    return 0;
}

int AddressMatcher::DigitValue(int character)
{
    if (character < 0 || character >= 65536)
        return -1;
    return tables().digitValue[size_t(character)];
}

// Reads half-width, full-width and kanji digits, mixed as they come, and leaves the cursor behind
// them. Without a digit it gives 0 and the cursor stays, so a caller that must tell this from a
// written zero has to look at the cursor.
long long AddressMatcher::ParseNumber(const char *&cursor)
{
    constexpr long long kLimit = 1000000000LL;   // keeps arithmetic defined for endless digit runs
    long long value = 0;
    for (;;) {
        const int d = DigitValue(charAt(cursor));
        if (d < 0)
            break;
        if (d <= 9) {
            // Above the limit further digits are passed over but no longer counted.
            if (value < kLimit)
                value = value * 10 + d;
            cursor = nextChar(cursor);
            continue;
        }
        // 十 multiplies only when no digit follows, since a following digit shifts the value by
        // itself: 二十 is 2 and then 20, 二十三 is 2 and then 23, 十五 is 1 and then 15, and 十 alone is
        // 10.
        const char *after = nextChar(cursor);
        if (DigitValue(charAt(after)) < 0) {
            if (value > 0) {
                if (value < kLimit)
                    value *= 10;
            } else {
                value = 10;
            }
        } else if (value <= 0) {
            value = 1;
        }
        cursor = after;
    }
    return value;
}

// Moves over a whole number or one character and gives the character after it. lastWasNumber keeps
// which of the two it was, for the parenthesis rule of MatchAddress().
int AddressMatcher::SkipToken(const char *&cursor)
{
    if (DigitValue(charAt(cursor)) >= 0) {
        ParseNumber(cursor);
        lastWasNumber = true;
    } else {
        cursor = nextChar(cursor);
        lastWasNumber = false;
    }
    return charAt(cursor);
}

// Gives the position of the word in the units table and moves past it, or gives -1 and leaves the
// cursor.
int AddressMatcher::MatchUnitWord(const char *&cursor)
{
    const Tables &t = tables();
    for (int i = 0; i < 11; ++i) {
        if (startsWith(cursor, t.units[size_t(i)])) {
            cursor += t.units[size_t(i)].size();
            return i;
        }
    }
    return -1;
}

bool AddressMatcher::SkipSmallKe(const char *&cursor)
{
    const int c = charAt(cursor);
    if (c == tables().smallKe || c == tables().largeKe) {
        cursor = nextChar(cursor);
        return true;
    }
    return false;
}

// Expects both cursors on the same character. The second character of the pair is optional on
// either side, so 上る agrees with 上 and 通り with 通. Without a pair neither cursor moves.
int AddressMatcher::SkipDirectionSuffix(const char *&keyCursor, const char *&searchCursor)
{
    const Tables &t = tables();
    const int c = charAt(keyCursor);
    for (int i = 0; i < 4; ++i) {
        if (c != t.directionPairs[size_t(i)].first)
            continue;
        keyCursor = nextChar(keyCursor);
        searchCursor = nextChar(searchCursor);
        const int second = t.directionPairs[size_t(i)].second;
        if (charAt(keyCursor) == second)
            keyCursor = nextChar(keyCursor);
        if (charAt(searchCursor) == second)
            searchCursor = nextChar(searchCursor);
        return i;
    }
    return -1;
}

// Meant for two different characters: CompareChars() handles equal ones first, and あ with あ gives
// false here.
bool AddressMatcher::CharEquivalent(int a, int b)
{
    const Tables &t = tables();
    if (a <= 0 || b <= 0 || a >= 65536 || b >= 65536 || !t.equivalent[size_t(a)] || !t.equivalent[size_t(b)])
        return false;
    for (const auto &group : t.groups)
        if (contains(group, a) && contains(group, b))
            return true;
    const int ha = kanaIndex(t.hiragana, a), kb = kanaIndex(t.katakana, b);
    if (ha >= 0 && ha == kb)
        return true;
    const int ka = kanaIndex(t.katakana, a), hb = kanaIndex(t.hiragana, b);
    if (ka >= 0 && ka == hb)
        return true;
    return variantScan(t.variantA, t.variantB, a, b) || variantScan(t.variantB, t.variantA, a, b);
}

// Gives one counterpart, from the first table that holds the character. Kana go first, so ヱ gives
// ゑ and not its variant エ.
int AddressMatcher::VariantChar(int c)
{
    const Tables &t = tables();
    int i = kanaIndex(t.hiragana, c);
    if (i >= 0)
        return t.katakana[size_t(i)];
    i = kanaIndex(t.katakana, c);
    if (i >= 0)
        return t.hiragana[size_t(i)];
    i = indexFrom(t.variantA, c, 0);
    if (i >= 0)
        return t.variantB[size_t(i)];
    i = indexFrom(t.variantB, c, 0);
    if (i >= 0)
        return t.variantA[size_t(i)];
    return -1;
}

// The key may hold a range: a key of 3, wave dash, 7 accepts 3 to 7 in the search. On false the
// cursors stay where the parsing left them, and MatchAddress() puts them back.
bool AddressMatcher::CompareNumbers(const char *&keyCursor, const char *&searchCursor)
{
    const long long low = ParseNumber(keyCursor);
    long long high = low;
    const char *searchStart = searchCursor;
    const long long s = ParseNumber(searchCursor);
    if (charAt(keyCursor) == tables().waveDash) {
        keyCursor = nextChar(keyCursor);
        high = ParseNumber(keyCursor);
    }
    if (low <= s && s <= high)
        return true;
    // A number at the very end of the key may also be the front part of the search's number. For
    // key 12 and search 123, 123 / 10 is 12, so one digit is given back and the search goes on at
    // 3.
    if (*keyCursor)
        return false;
    int giveBack = 0;
    if (low == s / 10)
        giveBack = 1;
    else if (low == s / 100)
        giveBack = 2;
    else if (low == s / 1000)
        giveBack = 3;
    else if (low == s / 10000)
        giveBack = 4;
    else
        return false;
    // Give back the trailing digits of the search's number, one character
    // each, never before the start of the number.
    for (int i = 0; i < giveBack && searchCursor > searchStart; ++i)
        searchCursor = previousChar(searchStart, searchCursor);
    return true;
}

// Compares what follows two agreeing numbers. MatchAddress() acts on two answers: 16, where the
// key has ended and counts as matched, and -1, where the search has ended but the key goes on
// behind its unit. After the other answers the walk continues from wherever the cursors were left.
int AddressMatcher::CompareUnits(const char *&keyCursor, const char *&searchCursor)
{
    const char *const k0 = keyCursor;
    const char *const s0 = searchCursor;
    const Tables &t = tables();
    const int uk = MatchUnitWord(keyCursor);
    const int us = MatchUnitWord(searchCursor);
    if (uk >= 0 && us >= 0) {
        if (uk == us)
            return 1;
        keyCursor = k0;
        searchCursor = s0;
        return 0;
    }
    if (uk < 0) {
        const int c = charAt(keyCursor);
        keyCursor = nextChar(keyCursor);
        // A separator in the key stands for 番地 or 番 in the search. Otherwise the search's unit is
        // passed over and the key stays, so key 5 accepts the search 5番地.
        if (us == 2 || us == 4) {   // 番地, 番
            if (isSeparator(c))
                return 4;
            keyCursor = k0;
            return (c == t.rightParen || c == 0) ? 16 : 0;
        }
        if (us < 0) {
            const int s = charAt(searchCursor);
            searchCursor = nextChar(searchCursor);
            if (isSeparator(s) && isSeparator(c))
                return 3;
            keyCursor = k0;
            searchCursor = s0;
            return 0;
        }
        keyCursor = k0;
        return (c == t.rightParen || c == 0) ? 16 : 0;
    }
    const int s = charAt(searchCursor);
    searchCursor = nextChar(searchCursor);
    // A separator in the search stands for the key's unit, so 3−5 agrees with 3丁目5.
    if (isSeparator(s))
        return 5;
    searchCursor = s0;
    // The key cursor is already behind the unit: key 3丁目 is fully matched by the search 3.
    if (s == 0) {
        const int after = charAt(keyCursor);
        return (after == t.rightParen || after == 0) ? 16 : -1;
    }
    return 0;
}

// Moves both cursors over the characters that agree and tells why it stopped: 0 for a difference,
// 1 for the end of the key, 2 for an opening parenthesis in the key, 4 for the end of the search,
// 5 and 6 for the wildcards ？ and ＊, and -1 for a number in the key that the caller must compare.
// The cursors are left on the characters that caused the stop.
int AddressMatcher::CompareChars(const char *&keyCursor, const char *&searchCursor)
{
    const Tables &t = tables();
    for (;;) {
        const int b = charAt(keyCursor);
        const int s = charAt(searchCursor);
        // Office names: a space of the search is passed over before anything
        // else, as the key's is, so that a name whose word after a space is a
        // number ("支店　五城目") matches itself.
        if (m_officeMode && s == t.ideographicSpace) {
            searchCursor = nextChar(searchCursor);
            continue;
        }
        if (DigitValue(b) >= 0) {
            if (s == 0)
                return 4;
            if (s == t.star)
                return 6;
            if (s == t.question)
                return 5;
            return -1;
        }
        // Outside office mode a space ends the key; in office mode it is part of the name and is
        // passed over.
        if (b == t.ideographicSpace) {
            if (!m_officeMode)
                return 1;
            keyCursor = nextChar(keyCursor);
            continue;
        }
        if (b == t.exclamation) {
            keyCursor = nextChar(keyCursor);
            continue;
        }
        if (s == t.ideographicSpace) {
            searchCursor = nextChar(searchCursor);
            continue;
        }
        // Tested before the end of the search, so two texts that end together give 1, a full
        // match, and not 4.
        if (b == t.rightParen || b == 0)
            return 1;
        if (s == t.question)
            return 5;
        if (s == t.star)
            return 6;
        if (s == 0)
            return 4;
        if (b == t.leftParen)
            return 2;
        if (b == s) {
            if (SkipDirectionSuffix(keyCursor, searchCursor) < 0) {
                keyCursor = nextChar(keyCursor);
                searchCursor = nextChar(searchCursor);
            }
            continue;
        }
        if (CharEquivalent(b, s)) {
            keyCursor = nextChar(keyCursor);
            searchCursor = nextChar(searchCursor);
            continue;
        }
        return 0;
    }
}

// Rates a key whose walk stopped at d. Keys that go on with a catch-all wording, such as その他, can
// still be accepted when they agree with the search far enough. secondPass selects the looser
// rules, which use the bestLength found earlier.
void AddressMatcher::tail(const char *d, const char *searchCursor, int &result)
{
    const Tables &t = tables();
    if (startsWith(d, t.zeniki)) {
        result = 1;
        return;
    }
    const int n = int(d - keyStart);
    if (secondPass) {
        if (startsWith(d, t.ikani)) {
            bestLength = n;
            result = 4;
        } else if (startsWith(d, t.sonotaDot)) {
            // Two bytes less, so keys that agree for one two-byte character less still reach
            // bestLength below.
            bestLength = n - 2;
            result = 4;
        } else if (startsWith(d, t.sonota)) {
            result = 4;
        } else if (bestLength < 4) {
            result = 0;
        } else {
            result = n >= bestLength ? 2 : 0;
        }
        return;
    }
    // At least 4 bytes, two full-width characters, must agree, and no fewer than in the best key
    // so far.
    if (n < 4 || n < bestLength) {
        result = 0;
        return;
    }
    // Raised even when the result is 0, since later keys and the second pass are measured against
    // it.
    bestLength = n;
    const int sc = charAt(searchCursor);
    // strcmp() asks for a key that ends with 町 here: the search left 町 out and has ended or goes
    // on with a number.
    if (std::strcmp(d, t.machiWord.c_str()) == 0 && (sc == 0 || DigitValue(sc) >= 0)) {
        matchEnd = restPos = searchCursor;
        result = 256;
        return;
    }
    // The last two words are later parts of phrases: when the search happens to have 上 at this
    // place, 上記以外 has already lost its first character and d points to 記以外.
    for (const std::string *w : {&t.sonota, &t.tsuginoBi, &t.ikani, &t.jokii, &t.shitaniKei, &t.kiigai}) {
        if (startsWith(d, *w)) {
            matchEnd = restPos = searchCursor;
            result = 256;
            return;
        }
    }
    result = 0;
}

// Gives 1 when the key was used up, -1 when the search ran out first or a wildcard was accepted,
// and otherwise the rating of tail(). The budget is shared by the nested calls of one record, so
// wildcards and parentheses cannot multiply the work without bound; once it is spent, the answer
// is 0.
int AddressMatcher::MatchAddress(const char *keyPosition, const char *searchPosition)
{
    if (--m_matchBudget < 0)
        return 0;
    const Tables &t = tables();
    const char *kc = keyPosition;
    const char *sc = searchPosition;
    int result = 0;

    // After a wildcard matched the rest: whether that counts as a match (-1)
    // or the search goes on (0).
    auto wildcardAccepts = [&](const char *afterMark) {
        if ((matchEnd && *matchEnd == 0) || (altPos && *altPos == 0))
            return true;
        // altPos still at the mark means that the nested match did not move it, so matchEnd is
        // looked at instead. A digit there is accepted as the number that follows the matched
        // name.
        const char *look = (altPos == afterMark) ? matchEnd : altPos;
        return look && DigitValue(charAt(look)) >= 0;
    };

    for (;;) {
        const int r = CompareChars(kc, sc);
        if (r == 1) {
            matchEnd = altPos = sc;
            return 1;
        }
        if (r == 4) {
            restPos = sc;
            return -1;
        }
        if (r == 0) {
            // Drops one ヶ or ケ, from the key if it has one there and otherwise from the search,
            // and compares again; so 霞ヶ関 agrees with 霞関.
            if (!m_officeMode && (SkipSmallKe(kc) || SkipSmallKe(sc)))
                continue;
            if (startsWith(sc, t.oaza)) {
                sc += t.oaza.size();
                continue;
            }
            if (startsWith(sc, t.aza)) {
                // The 大 of 大字 may already have been matched with a 大 of the key. For key 大町 and
                // search 大字大町 the walk stops at 町 and 字; the key goes back to its 大, and 大町 is
                // compared with 大町.
                if (sc != searchPosition && charAt(previousChar(m_searchBase, sc)) == t.dai
                    && kc > m_keyBase)
                    kc = previousChar(m_keyBase, kc);
                sc += t.aza.size();
                continue;
            }
            break;
        }
        if (r == -1) {
            if (startsWith(sc, t.oaza)) {
                sc += t.oaza.size();
                continue;
            }
            if (startsWith(sc, t.aza)) {
                sc += t.aza.size();
                continue;
            }
            const char *k1 = kc, *s1 = sc;
            // On failure both cursors return to the start of their numbers, so tail() measures the
            // agreement up to there and not into the number.
            if (!CompareNumbers(kc, sc)) {
                kc = k1;
                sc = s1;
                break;
            }
            const int u = CompareUnits(kc, sc);
            if (u == -1) {
                restPos = sc;
                return -1;
            }
            if (u == 16) {
                matchEnd = sc;
                return 1;
            }
            continue;
        }
        if (r == 2) {
            const char *p = nextChar(kc);
            const char *s1 = sc;
            // The trial calls below can raise bestLength through tail(), so it is put back after
            // each trial.
            const int b0 = bestLength;
            // The text in the parentheses is tried here first and then at later places of the
            // search. On success matchEnd is the place where the parenthesis was met, so the part
            // that it covers still belongs to the rest of the address.
            if (MatchAddress(p, s1) == 1) {
                matchEnd = s1;
                bestLength = b0;
                return 1;
            }
            const char *tpos = s1;
            for (;;) {
                bestLength = b0;
                const char *probe = tpos;
                // A number in the parentheses is not looked for behind a unit word: with key text
                // 5 and search 3丁目5 the trials stop at 丁目, as the 5 counts something else.
                if (MatchUnitWord(probe) >= 0 && DigitValue(charAt(p)) >= 0)
                    break;
                const int c = SkipToken(tpos);
                if (c == t.question || c == t.star || c == 0)
                    break;
                if (MatchAddress(p, tpos) == 1) {
                    matchEnd = s1;
                    bestLength = b0;
                    return 1;
                }
                if (m_matchBudget < 0)
                    return 0;
            }
            const char *probe = p;
            // The parentheses begin with a bare unit word, such as 丁目, and the last token passed
            // over was a number: accepted whatever the number is.
            if (lastWasNumber && MatchUnitWord(probe) >= 0) {
                matchEnd = s1;
                return 1;
            }
            sc = s1;
            kc = p;
            break;
        }
        if (r == 5) {
            sc = nextChar(sc);
            // ？ stands for one character of the key, or for a whole number there.
            SkipToken(kc);
            altPos = sc;
            const char *afterMark = sc;
            const int r2 = MatchAddress(kc, sc);
            if (r2 == -1)
                return -1;
            if (r2 != 1)
                break;
            if (wildcardAccepts(afterMark))
                return -1;
            break;
        }
        if (r == 6) {
            sc = nextChar(sc);
            altPos = sc;
            const char *afterMark = sc;
            bool toTail = false;
            for (;;) {
                // ＊ is tried with nothing first and then with one key token more each time. For
                // search ＊町 and key 本町 the first trial compares 本町 with 町 and fails; the second
                // compares 町 with 町 and uses up the search, which gives -1.
                const int r2 = MatchAddress(kc, afterMark);
                if (r2 == 1 && wildcardAccepts(afterMark))
                    return -1;
                if (r2 == -1)
                    return -1;
                if (m_matchBudget < 0)
                    return 0;
                SkipToken(kc);
                const int c = charAt(kc);
                // The mark does not reach beyond the end of the key or of its parentheses.
                if (c == t.rightParen || c == 0) {
                    toTail = true;
                    break;
                }
            }
            sc = afterMark;
            if (toTail)
                break;
        }
        break;
    }
    tail(kc, sc, result);
    return result;
}

// Copies a tab-separated result line and, for some places, writes the kanji numbers before unit
// words in full-width digits. The destination ends with NUL whenever the capacity is above 0.
void AddressMatcher::FormatLine(char *destination, int capacity, const char *line)
{
    if (!destination || capacity <= 0)
        return;
    destination[0] = 0;
    Writer w {destination, capacity};
    const Tables &t = tables();
    const char *p = line;
    const char *prefecture = nullptr;
    // The first three fields go out unchanged; the third is kept to test for the prefecture. A
    // line with fewer tabs is copied whole.
    for (int field = 0; field < 3 && *p; ++field) {
        if (field == 2)
            prefecture = p;
        const char *end = std::strchr(p, '\t');
        if (!end) {
            w.putChars(p, p + std::strlen(p));
            return;
        }
        w.putChars(p, end + 1);
        p = end + 1;
    }
    const bool rewrite = (prefecture && startsWith(prefecture, t.hokkaido)) || startsWith(p, t.towada);
    if (!rewrite) {
        w.putChars(p, p + std::strlen(p));
        return;
    }
    while (*p) {
        // The rewriting covers this one field; the tab and what follows are copied as they are.
        if (*p == '\t') {
            w.putChars(p, p + std::strlen(p));
            return;
        }
        const char *q = p;
        const long long n = ParseNumber(q);
        if (n > 0) {
            const char *unit = q;
            const int u = MatchUnitWord(unit);
            // Units 0 to 8 run from 丁目 to 条, so 二十四条 becomes ２４条, while a number before 区 or 條
            // stays. The 十 of 十和田市 is read as 10 but has no unit behind it, so it is copied
            // unchanged.
            if (u >= 0 && u <= 8) {
                char digits[24];
                const int len = std::snprintf(digits, sizeof digits, "%lld", n);
                for (int i = 0; i < len; ++i) {
                    const std::string &wide = t.wideDigits[size_t(digits[i] - '0')];
                    w.put(wide.data(), int(wide.size()));
                }
                w.putChars(q, unit);
                p = unit;
            } else {
                w.putChars(p, q);
                p = q;
            }
            continue;
        }
        if (charAt(p) == t.exclamation) {
            // Text between two ！ is copied without its marks and without changing numbers: ！三条！町
            // becomes 三条町.
            const char *from = nextChar(p);
            const char *close = from;
            while (*close && charAt(close) != t.exclamation)
                close = nextChar(close);
            w.putChars(from, close);
            p = *close ? nextChar(close) : close;
            continue;
        }
        const char *next = nextChar(p);
        w.putChars(p, next);
        p = next;
    }
}
