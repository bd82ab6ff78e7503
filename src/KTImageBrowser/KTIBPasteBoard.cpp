/*
 * Packs a clip-art item into one property-list dictionary on a QMimeData and reads single strings
 * back, each reader giving an empty string when the data, the dictionary or a string entry is
 * absent.
 */
#include "KTIBPasteBoard.h"

#include "Platform/UI/Pasteboard.h"

#include <QMimeData>
#include <QVariantMap>

namespace {

QString type() { return QString::fromLatin1(KTIBPboardType); }

QVariantMap dictionary(const QMimeData *data)
{
    if (!data)
        return {};
    const QVariant value = vp::Pasteboard::propertyList(data, type());
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QString stringEntry(const QMimeData *data, const char *key)
{
    const QVariant v = dictionary(data).value(QLatin1String(key));
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

} // namespace

namespace KTIBPasteBoard {

void writeItem(QMimeData *data, const QString &uniqueId, const QString &displayName)
{
    QVariantMap item;
    // A title is written only together with an id: ("", "Cat") gives an empty dictionary, not a
    // title alone.
    if (!uniqueId.isEmpty()) {
        item.insert(QLatin1String(KTIBPasteBoardPropertyListUniqueIDKeyName), uniqueId);
        if (!displayName.isEmpty())
            item.insert(QLatin1String(KTIBPasteBoardPropertyListDisplayNameKeyName), displayName);
    }
    vp::Pasteboard::setPropertyList(data, type(), item);
}

QString uniqueId(const QMimeData *data) { return stringEntry(data, KTIBPasteBoardPropertyListUniqueIDKeyName); }
QString displayName(const QMimeData *data) { return stringEntry(data, KTIBPasteBoardPropertyListDisplayNameKeyName); }
// Looks for the type only, so uniqueId() can still be empty when this is true.
bool hasType(const QMimeData *data) { return data && vp::Pasteboard::hasType(data, type()); }

} // namespace KTIBPasteBoard
