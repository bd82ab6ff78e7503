// Text helpers shared by every field with a length limit.
#include "Classes/Util/KTDETextUtil.h"

#include "Platform/Graphics/TextLayout.h"

#include <QTextBoundaryFinder>
#include <memory>
#include <unicode/translit.h>
#include <unicode/unistr.h>

namespace {

QString transliterate(const QString &s, UTransDirection dir)
{
    // Making a transliterator parses its rules: one per thread and direction.
    thread_local std::unique_ptr<icu::Transliterator> cached[2];
    std::unique_ptr<icu::Transliterator> &t = cached[dir == UTRANS_FORWARD ? 0 : 1];
    if (!t) {
        UErrorCode status = U_ZERO_ERROR;
        t.reset(icu::Transliterator::createInstance(icu::UnicodeString("Fullwidth-Halfwidth"), dir, status));
        if (U_FAILURE(status))
            t.reset();
    }
    if (!t)
        return s;
    icu::UnicodeString u(reinterpret_cast<const UChar *>(s.utf16()), int32_t(s.size()));
    t->transliterate(u);
    return QString(reinterpret_cast<const QChar *>(u.getBuffer()), u.length());
}

// Length in code units of the composed character sequence that holds index i.
qsizetype sequenceLengthAt(const QString &s, qsizetype i)
{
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
        i += sequenceLengthAt(s, i) > 1 ? 2 : 1;
        if (i > s.size())
            i = s.size();
        if (!step(i))
            return;
    }
}

} // namespace

bool KTDETextUtil::isHyphen(char16_t c)
{
    return c == 0x002D || c == 0x00AD || (c >= 0x2010 && c <= 0x2015) || c == 0x2043 || c == 0x2212 ||
           c == 0xFF0D || c == 0xFF5C || c == 0xFF70;
}

QString KTDETextUtil::zenkaku(const QString &s)
{
    if (s.isNull())
        return QStringLiteral("");
    return transliterate(s, UTRANS_REVERSE);
}

QString KTDETextUtil::hankaku(const QString &s)
{
    if (s.isNull())
        return QString();
    return transliterate(s, UTRANS_FORWARD);
}

QString KTDETextUtil::toPostCode(const QString &s)
{
    if (s.isNull())
        return QStringLiteral("");
    QString h = hankaku(s);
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
    walk(s, [&](qsizetype end) {
        endIndex = end;
        return ++k < n;
    });
    return s.left(endIndex);
}

double KTDETextUtil::heightOfFirstLineForLayout(const vp::TextLayout &layout) { return layout.firstLineHeight(); }

bool KTDETextUtil::shouldDrawGlyphsForLayout(const vp::TextLayout &layout)
{
    return !(heightOfFirstLineForLayout(layout) > layout.usedRect().height());
}
