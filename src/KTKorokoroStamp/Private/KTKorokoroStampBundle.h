// The framework's resource folder "KTKorokoroStamp": its string table, its
// named colours and the folder the stamp pictures are read from.
#pragma once

#include "Platform/Foundation/Bundle.h"

#include <QColor>
#include <QString>

namespace KTKorokoroStampBundle {
QString resourceFolder();
vp::Bundle &bundle();
// The text of key in the framework's "Localizable" table.
QString localizedString(const char *key);
// A named colour of the framework's "Colors.plist"; fallback when missing.
QColor color(const QString &name, const QColor &fallback);
} // namespace KTKorokoroStampBundle
