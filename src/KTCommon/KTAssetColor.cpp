// Colour catalogue look-up.
#include "KTCommon/KTAssetColor.h"

#include "KTCommon/KTSystemUtil.h"
#include "Platform/Foundation/PropertyList.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Turns a colour name into a QColor by way of a bundle's property list. The parsed catalogues sit
// in a process-wide cache keyed by path, while the choice between light and dark is made after the
// cache, so a change of appearance needs no reload. A failure at any stage comes out as an invalid
// QColor.
struct Catalogue {
    QDateTime modified;
    QVariantMap colors;
};

// Catalogues by file path, read again when the file changes.
QVariantMap catalogueAt(const QString &path)
{
    static QMutex mutex;
    static QHash<QString, Catalogue> cache;
    const QDateTime modified = QFileInfo(path).lastModified();
    // Held through look-up, reading and insertion, so threads asking for the same path don't parse
    // it twice.
    QMutexLocker lock(&mutex);
    auto it = cache.find(path);
    if (it != cache.end() && it->modified == modified)
        return it->colors;
    Catalogue c;
    c.modified = modified;
    const vp::Result<QVariant> root = vp::PropertyList::readFile(path);
    if (root.ok())
        c.colors = root.value().toMap();
    // Replaces an outdated entry. A failed read is stored as an empty map and isn't retried until
    // the modification time changes.
    cache.insert(path, c);
    return c.colors;
}

} // namespace

QColor KTAssetColor::colorFromText(const QString &text)
{
    // Eight hex digits at most, so the value fits 32 bits.
    if (!text.startsWith(QLatin1Char('#')) || (text.size() != 7 && text.size() != 9))
        return QColor();
    bool ok = false;
    const uint value = text.mid(1).toUInt(&ok, 16);
    if (!ok)
        return QColor();
    if (text.size() == 7)
        return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    // Alpha is the lowest byte: "#FF800080" gives red 255, green 128, blue 0, alpha 128.
    return QColor((value >> 24) & 0xFF, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

QColor KTAssetColor::fetchAssetColorBundle(const QString &name, const vp::Bundle &bundle)
{
    const QString path = bundle.pathForResource(QStringLiteral("Colors"), QStringLiteral("plist"));
    if (path.isEmpty())
        return QColor();
    const QVariantMap entry = catalogueAt(path).value(name).toMap();
    if (entry.isEmpty())
        return QColor();
    const QString light = entry.value(QStringLiteral("light")).toString();
    const QString dark = entry.value(QStringLiteral("dark")).toString();
    // Without a dark value the light one serves both appearances.
    if (KTSystemUtil::isCurrentEffectiveAppearanceDark() && !dark.isEmpty())
        return colorFromText(dark);
    return colorFromText(light);
}

QColor KTAssetColor::fetchAssetColor(const QString &name)
{
    return fetchAssetColorBundle(name, vp::Bundle::mainBundle());
}
