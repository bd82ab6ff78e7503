// Text helpers shared by every field with a length limit.
#include "Classes/Util/KTDETextUtil.h"
#include "Classes/Util/KTDEWidthTable.h"

#include "Platform/Graphics/TextLayout.h"

#include <QTextBoundaryFinder>
#include <memory>
#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace {

// Half-width to full-width, which composes a kana with a following sound
// mark and so needs the transliterator rather than a table.
QString toFullWidth(const QString &s)
{
    // Making a transliterator parses its rules: one per thread.
    thread_local std::unique_ptr<icu::Transliterator> t;
    // After a failed creation the pointer stays null, so the next call tries again and the text
    // meanwhile comes back unconverted.
    if (!t) {
        UErrorCode status = U_ZERO_ERROR;
        t.reset(icu::Transliterator::createInstance(icu::UnicodeString("Fullwidth-Halfwidth"), UTRANS_REVERSE, status));
        if (U_FAILURE(status))
            t.reset();
    }
    if (!t)
        return s;
    icu::UnicodeString u(reinterpret_cast<const UChar *>(s.utf16()), int32_t(s.size()));
    t->transliterate(u);
    // The length is passed explicitly because the buffer need not end in a zero and composing can
    // shorten the text: U+FF76 U+FF9E becomes the single U+30AC.
    return QString(reinterpret_cast<const QChar *>(u.getBuffer()), u.length());
}

// Length in code units of the composed character sequence that holds index i.
qsizetype sequenceLengthAt(const QString &s, qsizetype i)
{
    // An index inside a sequence is first moved back to the sequence's start. The position is then
    // set again, since looking back has moved the finder. A result of -1 means no boundary was
    // found and falls back to the string's ends.
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, s);
    f.setPosition(i);
    qsizetype start = f.isAtBoundary() ? i : f.toPreviousBoundary();
    f.setPosition(i);
    qsizetype end = f.toNextBoundary();
    if (start < 0)
        start = 0;
    if (end < 0)
        end = s.size();
    return end - start;
}

// Walks the string in the counting steps; calls step(end index) for each.
template <typename F>
void walk(const QString &s, F step)
{
    qsizetype i = 0;
    while (i < s.size()) {
        // A step covers two units at most: a surrogate pair counts as one character, a four-unit
        // sequence as two.
        i += sequenceLengthAt(s, i) > 1 ? 2 : 1;
        // A two-unit step may overshoot the last unit; the clamp keeps the end index usable for
        // cutting.
        if (i > s.size())
            i = s.size();
        if (!step(i))
            return;
    }
}

} // namespace

bool KTDETextUtil::isHyphen(char16_t c)
{
    // Besides dashes and minus signs the set holds the full-width vertical bar (U+FF5C) and the
    // half-width prolonged sound mark (U+FF70), so toPostCode() turns these into "-" as well.
    return c == 0x002D || c == 0x00AD || (c >= 0x2010 && c <= 0x2015) || c == 0x2043 || c == 0x2212 ||
           c == 0xFF0D || c == 0xFF5C || c == 0xFF70;
}

QString KTDETextUtil::zenkaku(const QString &s)
{
    if (s.isNull())
        return QStringLiteral("");
    return toFullWidth(s);
}

char16_t KTDETextUtil::zenkakuUnit(char16_t unit)
{
    // U+FF61 to U+FF9F: half-width punctuation, katakana and sound marks.
    static constexpr char16_t kana[] = {
        0x3002, 0x300C, 0x300D, 0x3001, 0x30FB, 0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5,
        0x30E7, 0x30C3, 0x30FC, 0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,
        0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC,
        0x30CD, 0x30CE, 0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4,
        0x30E6, 0x30E8, 0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F3, 0x3099, 0x309A};
    // The space needs its own case because the offset used for the other ASCII characters would
    // give U+FF00, not the ideographic space.
    if (unit == 0x20)
        return 0x3000;
    // The full-width forms lie in ASCII order at a fixed distance: "A", 0x41, becomes 0xFF21.
    if (unit > 0x20 && unit < 0x7F)
        return char16_t(unit + 0xFEE0);
    if (unit >= 0xFF61 && unit <= 0xFF9F)
        return kana[unit - 0xFF61];
    return unit;
}

QString KTDETextUtil::hankaku(const QString &s)
{
    if (s.isNull())
        return QString();
    QString out;
    // Only a starting size, as a voiced katakana yields two units.
    out.reserve(s.size());
    for (const QChar c : s) {
        char16_t units[2];
        const int n = KTDEWidthTable::halfWidth(c.unicode(), units);
        out.append(QChar(units[0]));
        if (n == 2)
            out.append(QChar(units[1]));
    }
    return out;
}

QString KTDETextUtil::toPostCode(const QString &s)
{
    if (s.isNull())
        return QStringLiteral("");
    QString h = hankaku(s);
    // Hyphens are replaced after the width conversion, so units it produces are tested too: "123",
    // U+2013, "4567" becomes "123-4567".
    for (QChar &c : h)
        if (isHyphen(c.unicode()))
            c = QLatin1Char('-');
    return h;
}

qint64 KTDETextUtil::numOfChars(const QString &s)
{
    qint64 n = 0;
    walk(s, [&](qsizetype) {
        ++n;
        return true;
    });
    return n;
}

QString KTDETextUtil::substringWithNumOfChars(const QString &s, qint64 n)
{
    if (s.isNull())
        return QString();
    if (n <= 0)
        return QStringLiteral("");
    if (n >= numOfChars(s))
        return QString(s);
    qint64 k = 0;
    qsizetype endIndex = 0;
    // Stops at the end of the nth step, so a surrogate pair is never split: for "a", a pair and
    // "b" with n = 2 the end index goes 1, 3 and the pair is kept whole.
    walk(s, [&](qsizetype end) {
        endIndex = end;
        return ++k < n;
    });
    return s.left(endIndex);
}

double KTDETextUtil::heightOfFirstLineForLayout(const vp::TextLayout &layout) { return layout.firstLineHeight(); }

bool KTDETextUtil::shouldDrawGlyphsForLayout(const vp::TextLayout &layout)
{
    // Equal heights still draw; a first line of 20 in a used height of 15 does not.
    return !(heightOfFirstLineForLayout(layout) > layout.usedRect().height());
}
