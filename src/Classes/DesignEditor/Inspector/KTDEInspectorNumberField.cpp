// Number boxes that read typed numbers the inspectors' way.
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumberField.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"

#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

// Acceptable for a number inside the range; intermediate while a number is
// still being typed (empty, a lone sign or point, too few digits yet); any
// other text cannot be typed at all.
QValidator::State validateNumber(const QString &text, double minimum, double maximum, bool integer)
{
    const QString s = KTDEInspectorNumber::folded(text);
    if (s.isEmpty())
        return QValidator::Intermediate;
    const std::optional<double> v = KTDEInspectorNumber::parse(s, {minimum, maximum});
    if (v && (!integer || *v == std::floor(*v)))
        return QValidator::Acceptable;
    static const QRegularExpression partial(QStringLiteral("^[-+]?[0-9]*\\.?[0-9]*$"));
    return partial.match(s).hasMatch() ? QValidator::Intermediate : QValidator::Invalid;
}

} // namespace

KTDEInspectorLengthField::KTDEInspectorLengthField(QWidget *parent) : QDoubleSpinBox(parent)
{
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

QValidator::State KTDEInspectorLengthField::validate(QString &text, int &) const
{
    return validateNumber(text, minimum(), maximum(), false);
}

double KTDEInspectorLengthField::valueFromText(const QString &text) const
{
    return KTDEInspectorNumber::parse(text, {minimum(), maximum()}).value_or(value());
}

QString KTDEInspectorLengthField::textFromValue(double v) const
{
    // No group separators: what is shown reads back as the same number.
    return QLocale::c().toString(v, 'f', decimals());
}

void KTDEInspectorLengthField::fixup(QString &text) const
{
    if (onRefused && !KTDEInspectorNumber::isBlank(text))
        onRefused(text);
}

KTDEInspectorCountField::KTDEInspectorCountField(QWidget *parent) : QSpinBox(parent)
{
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

QValidator::State KTDEInspectorCountField::validate(QString &text, int &) const
{
    return validateNumber(text, minimum(), maximum(), true);
}

int KTDEInspectorCountField::valueFromText(const QString &text) const
{
    const std::optional<double> v = KTDEInspectorNumber::parse(text, {double(minimum()), double(maximum())});
    return v ? int(*v) : value();
}

QString KTDEInspectorCountField::textFromValue(int v) const
{
    return QString::number(v);
}

void KTDEInspectorCountField::fixup(QString &text) const
{
    if (onRefused && !KTDEInspectorNumber::isBlank(text))
        onRefused(text);
}
