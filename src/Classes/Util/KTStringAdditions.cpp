// Text helpers for collapsing runs of characters and for QR-code contact data.
#include "Classes/Util/KTStringAdditions.h"

namespace KTString {

// Rewrites texts in single passes over their UTF-16 units, each function building a new string and
// leaving its input alone. The run-collapsing overloads share one loop, and the contact-data
// helper chains the cut and the escape.
QString stringByReplacingEverySeriesOfCharactersFromSet(const QString &text,
                                                        const std::function<bool(QChar)> &inSet,
                                                        const QString &replacement)
{
    QString out;
    out.reserve(text.size());
    bool inRun = false;
    for (QChar c : text) {
        if (inSet(c)) {
            // Only the first character of a run writes the replacement: with "-" in the set and
            // "+" as replacement, "a--b-" becomes "a+b+".
            if (!inRun)
                out += replacement;
            inRun = true;
        } else {
            out += c;
            inRun = false;
        }
    }
    return out;
}

QString stringByReplacingEverySeriesOfCharactersFromSet(const QString &text, const QString &set,
                                                        const QString &replacement)
{
    // Capturing the set by reference is enough because the lambda is used only during this call.
    // An empty set matches nothing, so the text comes back unchanged.
    return stringByReplacingEverySeriesOfCharactersFromSet(
        text, [&set](QChar c) { return set.contains(c); }, replacement);
}

QString stringWithEscapedDocomoSpecialCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char(':') || c == QLatin1Char(';') || c == QLatin1Char(','))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString stringWithMaxLength(const QString &text, qsizetype n)
{
    // A negative n means no limit.
    if (n >= 0 && text.size() > n)
        return text.left(n);
    return text;
}

QString stringWithDocomoEscapeAndMaxLength(const QString &text, qsizetype n)
{
    // Cutting after escaping could part a backslash from its character. With n = 2, "a;b" is cut
    // to "a;" and then escaped to three characters.
    return stringWithEscapedDocomoSpecialCharacters(stringWithMaxLength(text, n));
}

} // namespace KTString
