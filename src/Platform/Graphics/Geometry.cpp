// Text forms of geometry values for property lists.
#include "Platform/Graphics/Geometry.h"

#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <cmath>

namespace vp {
namespace {

// The writers build a rectangle's text from its point and size texts, while the readers share one
// scan that takes numbers in order and ignores braces, commas and other text between them.
template <size_t N>
std::array<double, N> numbers(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("[-+]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][-+]?\\d+)?"));
    std::array<double, N> out{};
    size_t i = 0;
    for (auto it = re.globalMatch(text); it.hasNext() && i < N;) {
        bool ok = false;
        const double v = it.next().captured(0).toDouble(&ok);
        // A number too large for a double, as in "{1e999, 5}", becomes 0 but still fills its slot,
        // so the 5 stays second.
        out[i++] = ok && std::isfinite(v) ? v : 0.0;
    }
    return out;
}

} // namespace

QString decimalString(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Negative zero compares equal to 0 as well, so it is written without its sign.
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString stringFromPoint(const QPointF &p)
{
    return QStringLiteral("{%1, %2}").arg(decimalString(p.x()), decimalString(p.y()));
}

QString stringFromSize(const QSizeF &s)
{
    return QStringLiteral("{%1, %2}").arg(decimalString(s.width()), decimalString(s.height()));
}

QString stringFromRect(const QRectF &r)
{
    return QStringLiteral("{%1, %2}").arg(stringFromPoint(r.topLeft()), stringFromSize(r.size()));
}

QPointF pointFromString(const QString &text)
{
    const auto n = numbers<2>(text);
    return QPointF(n[0], n[1]);
}

QSizeF sizeFromString(const QString &text)
{
    const auto n = numbers<2>(text);
    return QSizeF(n[0], n[1]);
}

QRectF rectFromString(const QString &text)
{
    // Nesting is not checked: "1 2 3 4" reads like "{{1, 2}, {3, 4}}", and "{1, 2}" gives an empty
    // rectangle at (1, 2).
    const auto n = numbers<4>(text);
    return QRectF(n[0], n[1], n[2], n[3]);
}

} // namespace vp
