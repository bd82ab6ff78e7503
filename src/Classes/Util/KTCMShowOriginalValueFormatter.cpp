// The formatter of an edited display-item title.
#include "Classes/Util/KTCMShowOriginalValueFormatter.h"

#include "Classes/Util/KTBeep.h"

#include <QColor>

// Shows an edited title cut to MaxTitleLength, or the earlier title when the entry is empty. The
// attributed form builds on the plain one and adds the earlier title where the two differ. The
// limit affects display only, as getObjectValue hands on the full text.
QString KTCMShowOriginalValueFormatter::stringForObjectValue(const QVariant &value)
{
    const QString text = KTText::plainText(value);
    const qsizetype n = KTText::numOfChars(text);
    if (n == 0)
        return m_orignalValue;
    if (n <= MaxTitleLength)
        return text;
    if (text != m_lastStringValue)
        KTBeep();
    m_lastStringValue = text;
    return KTText::substringWithNumOfChars(text, MaxTitleLength);
}

KTAttributedText KTCMShowOriginalValueFormatter::attributedStringForObjectValue(
    const QVariant &value, const QTextCharFormat &defaultAttributes)
{
    const QString shown = stringForObjectValue(value);
    KTAttributedText out(shown, defaultAttributes);
    // An empty entry already shows the earlier title, so nothing is added. "Office" replacing
    // "Work" gives "Office (Work)", with the bracketed part in grey.
    if (shown != m_orignalValue) {
        QTextCharFormat grey = defaultAttributes;
        grey.setForeground(QColor(Qt::gray));
        out.append(QStringLiteral(" (%1)").arg(m_orignalValue), grey);
    }
    return out;
}

bool KTCMShowOriginalValueFormatter::getObjectValue(QVariant *value, const QString &string, QString *)
{
    if (value)
        *value = string;
    return true;
}
