// Numbers typed into inspector fields.
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"

#include <QApplication>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace KTDEInspectorNumber {

QString folded(const QString &text)
{
    // NFKC turns "１２．５" into "12.5"; the full-width minus "－" folds to
    // "-" too, and the Unicode minus sign is taken as one.
    QString s = text.normalized(QString::NormalizationForm_KC).trimmed();
    s.replace(QChar(0x2212), QLatin1Char('-'));
    return s;
}

bool isBlank(const QString &text)
{
    return folded(text).isEmpty();
}

qint64 leadingInteger(const QString &text)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^([+-]?)0*([0-9]{1,9})")).match(folded(text));
    if (!m.hasMatch())
        return 0;
    const qint64 v = m.captured(2).toLongLong();
    return m.captured(1) == QLatin1String("-") ? -v : v;
}

std::optional<double> parse(const QString &text, Range range)
{
    const QString s = folded(text);
    if (s.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(s, &ok);
    if (!ok || !std::isfinite(v) || v < range.minimum || v > range.maximum)
        return std::nullopt;
    return v == 0 ? 0.0 : v; // a typed "-0" is plain zero
}

std::optional<double> typedNumber(const QString &text, Range range)
{
    if (isBlank(text))
        return std::nullopt;
    const std::optional<double> v = parse(text, range);
    if (!v)
        QApplication::beep();
    return v;
}

QString format(double value)
{
    if (std::abs(value) < 0.005)
        value = 0;
    return QLocale::c().toString(value, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

} // namespace KTDEInspectorNumber
