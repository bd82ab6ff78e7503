// Version comparison as the message conditions use it: "10.10" > "10.9",
// "1.0" == "1", "2.1b3" reads as "2.13", components saturate at 32 bits.
#include "VersionCompare.h"

#include <limits>

namespace KTStringUtil {

// Compares two version texts by cleaning both, splitting them at the dots, padding the shorter
// with zeros and reading the parts as numbers from left to right. The first unequal pair decides,
// and equal versions give false. No input is refused: an empty text compares as 0.
QString removeUnknownChars(const QString &text)
{
    QString out;
    for (QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('.'))
            out.append(c);
    return out;
}

} // namespace KTStringUtil

namespace VersionCompare {
namespace {

// A decimal reader's value: optional sign, the leading digits, saturated.
qint32 componentValue(const QString &text)
{
    int i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    qint64 value = 0;
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        // Stopping here keeps the 64-bit value from overflowing on long digit runs. The limit is
        // one above the largest 32-bit value so that -2147483648 can still be read exactly;
        // 99999999999 ends as 2147483647.
        if (value > qint64(std::numeric_limits<qint32>::max()) + 1)
            break;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    if (value < std::numeric_limits<qint32>::min())
        return std::numeric_limits<qint32>::min();
    return qint32(value);
}

} // namespace

QStringList addForArray(const QStringList &list, int count)
{
    QStringList out = list;
    // A zero or negative count adds nothing, which lets the comparison call this for both lists
    // without asking which is shorter.
    for (int i = 0; i < count; ++i)
        out.append(QStringLiteral("0"));
    return out;
}

QStringList replaceEmptyForArray(const QStringList &list)
{
    QStringList out;
    // The empty part in "3..1" makes it 3, 0, 1.
    for (const QString &s : list)
        out.append(s.isEmpty() ? QStringLiteral("0") : s);
    return out;
}

bool compareVersionSourceDestination(const QString &source, const QString &destination)
{
    QStringList s = KTStringUtil::removeUnknownChars(source).split(QLatin1Char('.'));
    QStringList d = KTStringUtil::removeUnknownChars(destination).split(QLatin1Char('.'));
    s = replaceEmptyForArray(addForArray(s, int(d.size() - s.size())));
    d = replaceEmptyForArray(addForArray(d, int(s.size() - d.size())));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const qint32 a = componentValue(s.at(i)), b = componentValue(d.at(i));
        if (a != b)
            return a > b;
    }
    return false;
}

} // namespace VersionCompare
