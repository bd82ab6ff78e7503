// Texts of the print order.
#include "KTNetPrint/KTNetPrintStrings.h"

#include "Platform/Foundation/Bundle.h"

// Looks texts up by key; the format variant fills in just the first "%@" and returns a text
// without that mark unchanged.
QString KTNetPrintText(const char *key)
{
    return vp::localizedString(QString::fromLatin1(key), QStringLiteral("KTNetPrint"));
}

QString KTNetPrintFormat(const char *key, const QString &argument)
{
    QString text = KTNetPrintText(key);
    const qsizetype at = text.indexOf(QLatin1String("%@"));
    if (at < 0)
        return text;
    return text.replace(at, 2, argument);
}
