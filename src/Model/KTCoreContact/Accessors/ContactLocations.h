// The three locations a contact keeps addresses for (0 home, 1 office,
// 2 other): their titles, the prefixes of their stored keys and the keys of
// their stored shown-item orders.
#pragma once

#include <QString>
#include <QStringList>

namespace ContactLocations {

// The titles ("自宅", "会社", "その他"), from the bundle's "LocationType" when it lists three.
QStringList locationTypes();
QString locationTypeStr(int index); // empty outside 0 to 2
// The prefix of the location's stored keys ("home", "office", "etc"); index 0 to 2.
QString locationPrefix(int index);
// The key of the stored shown-item order of location 0 to 2 ("homeContactItemsOrder" ...).
const QString &itemsOrderKey(int location);
QString itemsOrderKeyFromLocation(const QString &location); // by title; empty when unknown

} // namespace ContactLocations
