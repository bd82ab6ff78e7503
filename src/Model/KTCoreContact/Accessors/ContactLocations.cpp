#include "ContactLocations.h"

#include "Platform/Foundation/Bundle.h"

namespace ContactLocations {

QStringList locationTypes()
{
    static const QStringList types = [] {
        const QStringList fromInfo = vp::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("LocationType"))
                                         .toStringList();
        if (fromInfo.size() == 3)
            return fromInfo;
        return QStringList{QStringLiteral("自宅"), QStringLiteral("会社"), QStringLiteral("その他")};
    }();
    return types;
}

QString locationTypeStr(int index)
{
    const QStringList t = locationTypes();
    return index >= 0 && index < t.size() ? t.at(index) : QString();
}

QString locationPrefix(int index)
{
    static const char *const prefixes[3] = {"home", "office", "etc"};
    return QString::fromLatin1(prefixes[index]);
}

const QString &itemsOrderKey(int location)
{
    // Made once: every contact's lists are read and written by these keys.
    static const QString keys[3] = {QStringLiteral("homeContactItemsOrder"), QStringLiteral("officeContactItemsOrder"),
                                    QStringLiteral("etcContactItemsOrder")};
    return keys[location];
}

QString itemsOrderKeyFromLocation(const QString &location)
{
    const int i = int(locationTypes().indexOf(location));
    return i < 0 ? QString() : itemsOrderKey(i);
}

} // namespace ContactLocations
