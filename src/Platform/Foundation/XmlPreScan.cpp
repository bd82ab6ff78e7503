// The attribute count of each start tag, found in one pass.
#include "Platform/Foundation/XmlPreScan.h"

#include <QStringDecoder>

namespace vp::xml {

namespace {

// Where the text `end` (a short ASCII marker) next starts at or after i, or n.
template <typename Char>
qsizetype find(const Char *s, qsizetype n, qsizetype i, const char *end)
{
    const qsizetype m = qsizetype(std::char_traits<char>::length(end));
    for (; i + m <= n; ++i) {
        qsizetype k = 0;
        while (k < m && s[i + k] == Char(end[k]))
            ++k;
        if (k == m)
            return i;
    }
    return n;
}

template <typename Char>
bool startsWith(const Char *s, qsizetype n, qsizetype i, const char *what)
{
    for (qsizetype k = 0; what[k]; ++k)
        if (i + k >= n || s[i + k] != Char(what[k]))
            return false;
    return true;
}

// From just inside a tag or declaration to just past its closing '>',
// stepping over quoted values (and, in a declaration, its [internal subset]).
// Each '=' outside quotes counts one attribute; false once more than
// maxAttributes are seen.
template <typename Char>
bool skipTag(const Char *s, qsizetype n, qsizetype &i, bool declaration, int maxAttributes)
{
    int brackets = 0, attributes = 0;
    Char quote = 0;
    for (; i < n; ++i) {
        const Char c = s[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == Char('"') || c == Char('\'')) {
            quote = c;
        } else if (declaration && (c == Char('[') || c == Char(']'))) {
            brackets += c == Char('[') ? 1 : -1;
        } else if (!declaration && c == Char('=') && ++attributes > maxAttributes) {
            return false;
        } else if (c == Char('>') && brackets <= 0) {
            break;
        }
    }
    ++i;
    return true;
}

template <typename Char>
bool scan(const Char *s, qsizetype n, int maxAttributes)
{
    qsizetype i = 0;
    while (i < n) {
        if (s[i] != Char('<')) {
            ++i;
        } else if (startsWith(s, n, i, "<!--")) {
            i = find(s, n, i + 4, "-->") + 3;
        } else if (startsWith(s, n, i, "<![CDATA[")) {
            i = find(s, n, i + 9, "]]>") + 3;
        } else if (startsWith(s, n, i, "<?")) {
            i = find(s, n, i + 2, "?>") + 2;
        } else {
            // A declaration ("<!DOCTYPE ...") or a start or end tag.
            const bool declaration = startsWith(s, n, i, "<!");
            ++i;
            if (!skipTag(s, n, i, declaration, maxAttributes))
                return true;
        }
    }
    return false;
}

} // namespace

bool tooManyAttributes(QStringView text, int maxAttributes)
{
    return scan(text.utf16(), text.size(), maxAttributes);
}

bool tooManyAttributes(const QByteArray &data, int maxAttributes)
{
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        auto decode = QStringDecoder(data.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        const QString text = decode(data);
        return tooManyAttributes(QStringView(text), maxAttributes);
    }
    return scan(data.constData(), data.size(), maxAttributes);
}

QString tooManyAttributesReason(int maxAttributes)
{
    return QStringLiteral("an element of the XML text has more than %1 attributes").arg(maxAttributes);
}

} // namespace vp::xml
