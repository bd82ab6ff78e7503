// A number formatter that never shows an empty field.
#include "Classes/Util/KTCMRequiredNumberFormatter.h"

#include <QLocale>

// Writes numbers in the C locale and falls back to the last text written when a value is no
// number. That text is shared state behind a mutex, reached through its two accessors. Until a
// number has been shown, the fallback is whatever setLastStringValue stored.
QString KTCMRequiredNumberFormatter::numberString(double number)
{
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3". From 1e15 on, the
    // exponent form appears.
    return c.toString(number, 'g', 15);
}

QString KTCMRequiredNumberFormatter::stringForObjectValue(const QVariant &value)
{
    bool isNumber = false;
    double number = 0;
    if (value.isValid() && !value.isNull() && value.typeId() != QMetaType::QString) {
        number = value.toDouble(&isNumber);
    } else if (value.typeId() == QMetaType::QString && !value.toString().isEmpty()) {
        number = QLocale(QLocale::C).toDouble(value.toString(), &isNumber);
    }
    // The accessors lock for themselves, so this method must not hold m_lock when calling them.
    if (!isNumber)
        return lastStringValue();
    const QString text = numberString(number);
    setLastStringValue(text);
    return text;
}

bool KTCMRequiredNumberFormatter::getObjectValue(QVariant *value, const QString &string, QString *error)
{
    bool ok = false;
    // Surrounding spaces are accepted, an empty text is not. Reading leaves the remembered text
    // alone.
    const double number = QLocale(QLocale::C).toDouble(string.trimmed(), &ok);
    if (!ok) {
        if (error)
            *error = QStringLiteral("Not a number");
        return false;
    }
    if (value)
        *value = number;
    return true;
}

QString KTCMRequiredNumberFormatter::lastStringValue() const
{
    QMutexLocker lock(&m_lock);
    return m_lastStringValue;
}

void KTCMRequiredNumberFormatter::setLastStringValue(const QString &value)
{
    QMutexLocker lock(&m_lock);
    m_lastStringValue = value;
}
