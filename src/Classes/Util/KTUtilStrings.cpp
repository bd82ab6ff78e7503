// The texts of these helpers.
#include "Classes/Util/KTUtilStrings.h"

#include "Platform/Foundation/Bundle.h"

QString KTUtilLocalizedString(const QString &key)
{
    const vp::Bundle &bundle = vp::Bundle::mainBundle();
    const QString own = bundle.localizedString(key, QString(), QStringLiteral("KTUtil"));
    return bundle.localizedString(key, own);
}
