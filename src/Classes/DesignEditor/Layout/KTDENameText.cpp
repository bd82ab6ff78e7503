// Name text preparation.
#include "Classes/DesignEditor/Layout/KTDENameText.h"

#include "Classes/DesignEditor/Layout/KTDELayoutText.h"
#include "Classes/JapaneseText/KTCMCompanyTitleUtil.h"

#include <QStringList>

namespace KTDENameText {

namespace {

// Parses the packed joint-name string into entries, splits names and readings into surname and
// given name, and rearranges the organization lines before layout. separateRenmei has to run
// first, because separateSeimei and separateSeimeiKana read its entries; the kana pass also needs
// the name parts separateSeimei filled, since it moves readings to the parts that exist. Slot 0 of
// a Seimei is the main name and slot i + 1 is joint entry i. checkKaisha works on its own copy of
// the lines but writes resolved codes back into the caller's parameters.
int separatorCode(QChar c)
{
    switch (c.unicode()) {
    case kHonorificMark: return 2;
    case kEntryEnd: return 1;
    case kCountMark: return 3;
    case kReadingMark: return 4;
    default: return 0;
    }
}

qsizetype charLen(const QString &s, qsizetype i)
{
    return (i + 1 < s.size() && s.at(i).isHighSurrogate() && s.at(i + 1).isLowSurrogate()) ? 2 : 1;
}

// Copies characters up to a separator that stops; returns that separator's
// code (0 at the end of the text). At most limit units are kept.
int takeUntil(const QString &t, qsizetype &pos, QString &dst, qsizetype limit, std::initializer_list<int> stops)
{
    while (pos < t.size()) {
        const int code = separatorCode(t.at(pos));
        // An empty stop list means that any separator ends the field. With a list, a separator
        // outside it is copied as ordinary text.
        if (code && (stops.size() == 0 || std::find(stops.begin(), stops.end(), code) != stops.end())) {
            ++pos;
            return code;
        }
        const qsizetype n = charLen(t, pos);
        // Text past the limit is dropped but still consumed, so pos ends up behind the separator
        // and the next field starts in the right place.
        if (dst.size() < limit)
            dst += t.mid(pos, n);
        pos += n;
    }
    return 0;
}

// One entry; count is set when the entry ends with the count part.
qsizetype separateRenmeiSub(const QString &t, qsizetype pos, RenmeiSb &e, std::optional<int> &count)
{
    // The separator that ended one part decides which part is read next, so parts may be left out:
    // a name ended by the reading mark goes straight on to kana and leaves zok empty.
    int sep = takeUntil(t, pos, e.ren, 20, {});
    if (sep == 2)
        sep = takeUntil(t, pos, e.zok, 20, {1, 3, 4});
    if (sep == 4)
        sep = takeUntil(t, pos, e.kana, 20, {1, 3});
    if (sep == 3) {
        QString digits;
        takeUntil(t, pos, digits, 30, {});
        int n = 0;
        for (QChar c : digits) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                break;
            // The cap keeps a run of up to 30 digits from overflowing int: the largest
            // intermediate value is 100000 * 10 + 9.
            n = std::min(n * 10 + (c.unicode() - '0'), 100000);
        }
        // A count part without leading digits gives 0, which in layout mode removes all the
        // entries.
        count = n;
    }
    return pos;
}

QString cut30(const QString &s) { return KTDELayoutText::cutAtCharacterBoundary(s, 30); }

int count(const QString &s) { return KTDELayoutText::characterCount(s); }

// The company-type rows: abbreviation character, word, enclosed forms.
struct CompanyRow {
    char16_t abbreviation;
    const char16_t *word;
    const char16_t *enclosed;
};
// The first matching row wins, and companyTypeWords() hands out the words in this order, so moving
// rows affects both.
const CompanyRow kRows[] = {
    {u'株', u"株式会社", u"㈱㊑㍿㏍"}, {u'資', u"合資会社", u"㈾㊮"}, {u'名', u"合名会社", u"㈴㊔"},
    {u'有', u"有限会社", u"㈲㊒"},     {u'学', u"学校法人", u"㈻㊫"}, {u'財', u"財団法人", u"㈶㊖"},
    {u'社', u"社団法人", u"㈳㊓"},     {u'特', u"特殊法人", u"㈵㊕"}, {u'監', u"監査法人", u"㈼㊬"},
    {u'企', u"企業組合", u"㈽㊭"},     {u'協', u"協同組合", u"㈿㊯"}, {u'労', u"労働組合", u"㈸㊘"},
    {u'医', u"医療法人", u"㊩"},       {u'宗', u"宗教法人", u"㊪"},   {u'業', u"協業組合", u""},
    {u'同', u"協同組合", u""},         {u'合', u"合名会社", u""},
};

// The word of an abbreviation. The program's company-title table (shared
// with the text layer's conversions) decides where it knows the
// parenthesised form: so "(同)" is 合同会社 there, as everywhere else.
QString wordOf(const CompanyRow &row)
{
    const QString form = QStringLiteral("(%1)").arg(QChar(row.abbreviation));
    const KTCMCompanyTitleUtil &table = KTCMCompanyTitleUtil::instance();
    qsizetype kind = -1, index = -1;
    const KTCMTextRange r = table.findCompanyTitle(form, &kind, &index);
    // Only a match covering the whole parenthesised form counts; otherwise the row's own word is
    // used.
    if (r.found() && r.location == 0 && r.length == form.size()) {
        const QString word = table.replaceCompanyName(form, r, 0, kind, KTCMCompanyTitleUtil::IncludeTitles);
        if (!word.isEmpty() && word != form)
            return word;
    }
    return QString::fromUtf16(row.word);
}

bool isOpen(QChar c) { return c == QLatin1Char('(') || c == QChar(u'（'); }
bool isClose(QChar c) { return c == QLatin1Char(')') || c == QChar(u'）'); }

} // namespace

void separateRenmei(const QString &text, Renmei &r, bool isLayout)
{
    for (RenmeiSb &e : r.entries)
        e = {};
    // Stands when the text has no count part, so that no entry is cut off below.
    r.num = 5;
    qsizetype pos = 0;
    for (int i = 0; i < 5 && pos < text.size(); ++i) {
        std::optional<int> c;
        pos = separateRenmeiSub(text, pos, r.entries[i], c);
        if (c) {
            r.num = *c;
            // The count closes the list; text after it is not read.
            break;
        }
    }
    if (!isLayout)
        return;
    for (int i = 0; i < 5; ++i) {
        if (!r.entries[i].ren.isEmpty())
            continue;
        // An entry without a name loses its relation and reading too, even if those were filled.
        r.entries[i] = {};
        int next = i + 1;
        while (next < 5 && r.entries[next].ren.isEmpty())
            ++next;
        if (next >= 5)
            break;
        // Moves the rest up in one go. With A, -, -, B, C and i = 1, next is 3, so the result is
        // A, B, C and two empty entries.
        for (int k = i, from = next; k < 5; ++k, ++from)
            r.entries[k] = from < 5 ? r.entries[from] : RenmeiSb{};
    }
    // Applied after the gaps are closed, so a count of 2 on A, -, B keeps both A and B. A count
    // above 5 removes nothing.
    for (int i = std::max(0, r.num); i < 5; ++i)
        r.entries[i] = {};
}

void separateSeimeiSub(const QString &text, QString &sei, QString &mei)
{
    sei.clear();
    mei.clear();
    bool metWord = false;
    qsizetype mark = -1;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        const qsizetype n = charLen(text, i);
        if (c == QLatin1Char(' ') || c == QChar(0x3000)) {
            // Remembers where the first word ended, so the spaces collected after it can be cut
            // off again. "山田 太郎" gives 山田 and 太郎; "山田 " gives 山田 and no given name.
            if (metWord && mark < 0)
                mark = sei.size();
            // Leading spaces stay in the surname part as U+3000; separateSeimeiKana relies on that
            // to recognise a reading that starts with a space.
            sei += QChar(0x3000);
        } else {
            if (mark >= 0) {
                sei.truncate(mark);
                // Everything from the second word on is the given name, including later spaces.
                mei = cut30(text.mid(i));
                sei = cut30(sei);
                return;
            }
            metWord = true;
            sei += text.mid(i, n);
        }
        i += n;
    }
    if (mark >= 0)
        sei.truncate(mark);
    sei = cut30(sei);
}

void separateSeimei(const QString &name, const Renmei &r, Seimei &s)
{
    for (SeimeiSb &e : s.entries)
        e = {};
    separateSeimeiSub(name, s.entries[0].sei, s.entries[0].mei);
    for (int i = 0; i < 5; ++i)
        separateSeimeiSub(r.entries[i].ren, s.entries[i + 1].sei, s.entries[i + 1].mei);
    // Ascending order lets the rule carry on: after 山田 太郎, a lone 花子 moves to mei, and that in
    // turn makes a lone 一郎 in the next entry a given name. An empty entry ends the chain.
    for (int i = 1; i < 6; ++i)
        if (!s.entries[i - 1].mei.isEmpty() && s.entries[i].mei.isEmpty()) {
            s.entries[i].mei = s.entries[i].sei;
            s.entries[i].sei.clear();
        }
}

void separateSeimeiKana(const QString &kana, const Renmei &r, Seimei &s)
{
    SeimeiSb &e0 = s.entries[0];
    separateSeimeiSub(kana, e0.seiKana, e0.meiKana);
    const auto isSpace = [](QChar c) { return c == QLatin1Char(' ') || c == QChar(0x3000); };
    // A reading that starts with a space belongs to the given name alone.
    if (!e0.seiKana.isEmpty() && isSpace(e0.seiKana.front()) && e0.meiKana.isEmpty() && !e0.mei.isEmpty()) {
        const QString rest = kana.mid(1);
        if (!rest.isEmpty() && !isSpace(rest.back())) {
            e0.meiKana = cut30(rest.trimmed());
            e0.seiKana.clear();
        }
    }
    for (int i = 0; i < 5; ++i)
        separateSeimeiSub(r.entries[i].kana, s.entries[i + 1].seiKana, s.entries[i + 1].meiKana);
    for (int i = 1; i < 6; ++i) {
        SeimeiSb &e = s.entries[i];
        // A one-word reading follows the given name. This clears seiKana, so the joining below
        // does not act on the same entry.
        if (!e.mei.isEmpty() && e.meiKana.isEmpty()) {
            e.meiKana = e.seiKana;
            e.seiKana.clear();
        }
        // A two-word reading for an entry with a single name part is joined onto that part, so no
        // reading is left beside an empty name.
        if (e.sei.isEmpty() && !e.mei.isEmpty() && !e.seiKana.isEmpty() && !e.meiKana.isEmpty()) {
            e.meiKana = cut30(joined(e.seiKana, e.meiKana));
            e.seiKana.clear();
        } else if (!e.sei.isEmpty() && e.mei.isEmpty() && !e.seiKana.isEmpty() && !e.meiKana.isEmpty()) {
            e.seiKana = cut30(joined(e.seiKana, e.meiKana));
            e.meiKana.clear();
        }
    }
}

QString joined(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + QLatin1Char(' ') + b;
}

const QStringList &companyTypeWords()
{
    static const QStringList words = [] {
        QStringList w;
        for (const CompanyRow &row : kRows)
            w << QString::fromUtf16(row.word);
        return w;
    }();
    return words;
}

QString changeRyakugo(const QString &src)
{
    QString out;
    for (qsizetype i = 0; i < src.size();) {
        const QChar c = src.at(i);
        // Exactly one character must stand between the parentheses, and their widths may differ.
        // "(株)山田" becomes 株式会社山田.
        if (isOpen(c) && i + 2 < src.size() && isClose(src.at(i + 2))) {
            bool replaced = false;
            for (const CompanyRow &row : kRows)
                if (src.at(i + 1).unicode() == row.abbreviation) {
                    out += wordOf(row);
                    i += 3;
                    replaced = true;
                    break;
                }
            if (replaced)
                continue;
        }
        bool enclosed = false;
        for (const CompanyRow &row : kRows)
            if (QString::fromUtf16(row.enclosed).contains(c)) {
                out += wordOf(row);
                enclosed = true;
                break;
            }
        if (!enclosed)
            out += c;
        ++i;
        if (out.size() >= 255)
            break;
    }
    // An expansion can carry the text past 255 units, since the check in the loop runs only after
    // a character is added.
    return KTDELayoutText::cutAtCharacterBoundary(out, 255);
}

KaishaLines checkKaisha(const AtLayChar &b, const QString &name, AtLayParam &param)
{
    KaishaLines k{b.kaisha, b.busho1, b.busho2, b.yakushoku, {}, {}, {}};
    auto &kd = param.mKaishaDisp;
    // Without an organization name, departments and job title are dropped too, even when the
    // buffer holds them.
    if (k.kaisha.isEmpty()) {
        k.busho1.clear();
        k.busho2.clear();
        k.yakushoku.clear();
        return k;
    }
    // Settles code 3 by length: 1 when the organization name is shorter than both departments
    // together, else 2. The result stays in param.
    if (kd.bushoSize == 3 && kd.unionBusho == 1)
        kd.bushoSize = count(k.kaisha) < count(k.busho1) + count(k.busho2) ? 1 : 2;
    if (kd.yakuPos == 5)
        kd.yakuPos = count(k.yakushoku) <= 7 ? 2 : 3;
    // The length limit is tested on the abbreviated name, while the department comparison below
    // sees the expanded one: (株)山田 counts 5 here and 6 there.
    if (kd.ryakugo == 1 && count(k.kaisha) <= kd.ryakuNum)
        k.kaisha = KTDELayoutText::cutAtCharacterBoundary(changeRyakugo(k.kaisha), 60);
    if (kd.unionBusho == 3) {
        k.busho1.clear();
        k.busho2.clear();
    } else {
        // A single department always ends up in busho1, so the code below can take an empty busho1
        // to mean none.
        if (k.busho1.isEmpty()) {
            k.busho1 = k.busho2;
            k.busho2.clear();
        }
        const bool all = !k.busho1.isEmpty() && !k.busho2.isEmpty();
        if (all && ((kd.unionBusho == 1 && count(k.busho1) + count(k.busho2) <= count(k.kaisha)) ||
                    kd.unionBusho == 4)) {
            k.busho1 += QLatin1Char(' ') + k.busho2;
            k.busho2.clear();
        }
    }
    if (kd.yakuPos == 4)
        k.yakushoku.clear();
    // Without a person's name, one line is promoted to the main position: the job title, else the
    // last department, else the organization. A title under six characters joins the last
    // department, so 営業部 and 部長 give "営業部 部長".
    if (name.isEmpty()) {
        QString &last = !k.busho2.isEmpty() ? k.busho2 : k.busho1;
        if (!k.yakushoku.isEmpty()) {
            if (count(k.yakushoku) >= 6 || last.isEmpty()) {
                k.mBusho = k.yakushoku;
            } else {
                k.mBusho = last + QLatin1Char(' ') + k.yakushoku;
                last.clear();
            }
            k.yakushoku.clear();
            return k;
        }
        if (!last.isEmpty()) {
            k.mBusho = last;
            last.clear();
        } else {
            k.mKaisha = k.kaisha;
            k.kaisha.clear();
        }
        return k;
    }
    if (!k.yakushoku.isEmpty()) {
        // With code 1 a title of six characters moves beside the name, and one of seven keeps its
        // own line.
        const bool ownLine = kd.yakuPos == 3 || (kd.yakuPos == 1 && count(k.yakushoku) > 6);
        if (!ownLine) {
            k.mYakushoku = k.yakushoku;
            k.yakushoku.clear();
        }
    }
    return k;
}

} // namespace KTDENameText
