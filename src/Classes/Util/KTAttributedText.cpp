// Text with character formats over ranges of it.
#include "Classes/Util/KTAttributedText.h"

#include <QTextBoundaryFinder>

// An empty format adds no range, so such text equals text built without any format.
KTAttributedText::KTAttributedText(const QString &s, const QTextCharFormat &format) : string(s)
{
    if (!format.isEmpty() && !s.isEmpty())
        formats.append({0, int(s.size()), format});
}

void KTAttributedText::append(const QString &s, const QTextCharFormat &format)
{
    // Taken before the text grows: appending "cde" with a format to "ab" records start 2, length
    // 3.
    const int start = int(string.size());
    string += s;
    if (!format.isEmpty() && !s.isEmpty())
        formats.append({start, int(s.size()), format});
}

// Ranges are half-open, so start 2 with length 3 covers positions 2 to 4. Where ranges overlap,
// the earliest in the list wins.
QTextCharFormat KTAttributedText::formatAt(qsizetype position) const
{
    for (const auto &r : formats)
        if (position >= r.start && position < r.start + r.length)
            return r.format;
    return {};
}

// Ranges are compared pairwise in list order; the same look split into different ranges counts as
// unequal.
bool KTAttributedText::operator==(const KTAttributedText &o) const
{
    if (string != o.string || formats.size() != o.formats.size())
        return false;
    for (qsizetype i = 0; i < formats.size(); ++i)
        if (formats[i].start != o.formats[i].start || formats[i].length != o.formats[i].length
            || formats[i].format != o.formats[i].format)
            return false;
    return true;
}

namespace KTText {

bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString || value.userType() == qMetaTypeId<KTAttributedText>();
}

QString plainText(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<KTAttributedText>())
        return value.value<KTAttributedText>().string;
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    if (value.isValid() && !value.isNull() && value.canConvert<QString>())
        return value.toString();
    return QString();
}

qsizetype numOfChars(const QString &text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    // The finder starts at position 0, so each boundary reached closes one character, and -1 comes
    // after the end of the text.
    while (finder.toNextBoundary() != -1)
        ++n;
    return n;
}

QString substringWithNumOfChars(const QString &text, qsizetype n)
{
    if (n <= 0)
        return QString(QLatin1String(""));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    qsizetype pos = 0;
    while (count < n) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            break;
        // The position counts UTF-16 units, not characters: for "e", a combining accent and "x", n
        // = 1 stops at 2. If n exceeds the character count, the last boundary stays and the whole
        // text is returned.
        pos = next;
        ++count;
    }
    return text.left(pos);
}

} // namespace KTText
