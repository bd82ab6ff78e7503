// Number boxes that read typed numbers the inspectors' way.
#include "Classes/DesignEditor/Inspector/KTDEInspectorNumberField.h"

#include "Classes/DesignEditor/Inspector/KTDEInspectorNumber.h"

#include <QKeyEvent>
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

// Escape: the box shows its value again, and what was typed is dropped.
template <typename Box>
bool revertOnEscape(Box &box, const QKeyEvent *e)
{
    if (e->key() != Qt::Key_Escape)
        return false;
    box.setValue(box.value());
    box.selectAll();
    return true;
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

void KTDEInspectorLengthField::keyPressEvent(QKeyEvent *e)
{
    if (!revertOnEscape(*this, e))
        QDoubleSpinBox::keyPressEvent(e);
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

void KTDEInspectorCountField::keyPressEvent(QKeyEvent *e)
{
    if (!revertOnEscape(*this, e))
        QSpinBox::keyPressEvent(e);
}
