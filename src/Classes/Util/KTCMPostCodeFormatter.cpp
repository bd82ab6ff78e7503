// The formatter of postal-code fields.
#include "Classes/Util/KTCMPostCodeFormatter.h"

#include "Classes/Util/KTBeep.h"

#include <QLineEdit>

namespace {
// Filters postal codes to ASCII digits and hyphens and cuts them to a maximum length. Display and
// stored form are made separately, while getObjectValue passes the typed text on unfiltered. The
// last over-long text is remembered so that showing it again does not beep.
QString keepCodeCharacters(const QString &text, bool hyphen)
{
    QString out;
    for (QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (hyphen && c == QLatin1Char('-')))
            out.append(c);
    return out;
}
} // namespace

KTCMPostCodeFormatter::KTCMPostCodeFormatter(QObject *parent) : KTFormatter(parent) {}

KTCMPostCodeFormatter::KTCMPostCodeFormatter(qint64 maxLength, QObject *parent)
    : KTFormatter(parent), m_maxLength(maxLength), m_allowHyphen(true)
{
}

KTCMPostCodeFormatter *KTCMPostCodeFormatter::setMaxLengthOnControl(qint64 maxLength, QLineEdit *field,
                                                                     bool allowHyphen)
{
    auto *f = new KTCMPostCodeFormatter(maxLength);
    // The constructor used here allows hyphens, so the caller's choice has to be applied
    // afterwards.
    f->setAllowHyphen(allowHyphen);
    f->attachTo(field);
    return f;
}

QString KTCMPostCodeFormatter::stringForObjectValue(const QVariant &value)
{
    const QString text = KTText::plainText(value);
    QString out = keepCodeCharacters(text, m_allowHyphen);
    // Only ASCII is left, so size() counts characters. With a limit of 7, "123-45678" becomes
    // "123-456" if hyphens are allowed. A limit of 0 or less means no cut.
    if (m_maxLength > 0 && out.size() > m_maxLength) {
        out.truncate(m_maxLength);
        if (text != m_lastStringValue)
            KTBeep();
        m_lastStringValue = text;
    }
    return out;
}

bool KTCMPostCodeFormatter::getObjectValue(QVariant *value, const QString &string, QString *)
{
    if (value)
        *value = string;
    // Another text clears the memory, so entering the over-long one again beeps again.
    if (string != m_lastStringValue)
        m_lastStringValue.clear();
    return true;
}

QString KTCMPostCodeFormatter::formattedStringForObject(const QVariant &value)
{
    // Hyphens stay here whatever m_allowHyphen says: with it off, "123-4567" is shown as "1234567"
    // but returned here unchanged.
    QString out = keepCodeCharacters(KTText::plainText(value), true);
    if (m_maxLength > 0 && KTText::numOfChars(out) > m_maxLength)
        out = KTText::substringWithNumOfChars(out, m_maxLength);
    return out;
}
