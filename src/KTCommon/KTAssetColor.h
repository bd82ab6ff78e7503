// Named colours of a bundle's colour catalogue: the property list
// "Colors.plist" among the bundle's resources, a dictionary from colour name
// to a dictionary with "light" and (optionally) "dark" values, each written
// "#RRGGBB" or "#RRGGBBAA". The value for the application's current
// appearance is picked at every look-up.
#pragma once

#include "Platform/Foundation/Bundle.h"

#include <QColor>
#include <QString>

class KTAssetColor {
public:
    // The named colour of the bundle's catalogue; an invalid colour when the
    // catalogue or the name is missing.
    static QColor fetchAssetColorBundle(const QString &name, const vp::Bundle &bundle);
    // The same in the main bundle.
    static QColor fetchAssetColor(const QString &name);
    // "#RRGGBB" / "#RRGGBBAA"; invalid for anything else.
    static QColor colorFromText(const QString &text);
};
