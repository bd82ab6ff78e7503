// The formatter of the search-rule value fields.
#include "Classes/Util/RuleViewStringLengthFormatter.h"

#include "Classes/Util/KTBeep.h"

QString RuleViewStringLengthFormatter::stringForObjectValue(const QVariant &value)
{
    const QString text = KTText::plainText(value);
    if (text.isEmpty())
        return QString(QLatin1String(""));
    // Compared unsigned: a negative limit never cuts.
    if (quint64(text.size()) > quint64(m_MaxLength)) {
        KTBeep();
        return text.left(qsizetype(m_MaxLength));
    }
    return text;
}

bool RuleViewStringLengthFormatter::getObjectValue(QVariant *value, const QString &string, QString *)
{
    if (value)
        *value = string;
    return true;
}
