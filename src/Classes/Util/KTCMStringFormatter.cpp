// Maximum-length formatters of name, address and memo fields.
#include "Classes/Util/KTCMStringFormatter.h"

#include "Classes/Util/KTBeep.h"

// Cuts over-long text for display while getObjectValue passes on everything typed. The remembered
// text limits the beep to once until a different text is read. KTCMStringFormatter2 adds a cut
// form for storing, which neither beeps nor touches that memory.
KTCMStringFormatter *KTCMStringFormatter::setMaxLengthOnControl(qint64 maxLength, QLineEdit *field)
{
    auto *f = new KTCMStringFormatter(maxLength);
    f->attachTo(field);
    return f;
}

QString KTCMStringFormatter::stringForObjectValue(const QVariant &value)
{
    if (!KTText::isText(value))
        return QString(QLatin1String(""));
    const QString text = KTText::plainText(value);
    // A limit of 0 or less means none. Length and cut both use KTText's character count, not
    // QString::size(), so they agree on where the limit falls.
    if (m_maxLength > 0 && KTText::numOfChars(text) > m_maxLength) {
        if (text != m_lastStringValue)
            KTBeep();
        m_lastStringValue = text;
        return KTText::substringWithNumOfChars(text, m_maxLength);
    }
    return text;
}

bool KTCMStringFormatter::getObjectValue(QVariant *value, const QString &string, QString *)
{
    if (value)
        *value = string;
    if (string != m_lastStringValue)
        m_lastStringValue.clear();
    return true;
}

QString KTCMStringFormatter2::formattedStringForObject(const QVariant &value)
{
    const QString text = KTText::plainText(value);
    if (m_maxLength > 0 && KTText::numOfChars(text) > m_maxLength)
        return KTText::substringWithNumOfChars(text, m_maxLength);
    return text;
}
