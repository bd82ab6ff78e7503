/*
 * Reads a photo-panel drag as a property list; a root value that does not convert to a list counts
 * as empty and yields no path.
 */
#include "Classes/DesignEditor/Utils/KTDEDropData.h"

#include "Platform/Foundation/PropertyList.h"

#include <QMimeData>

QString KTDEDropData::photoPanelPath(const QMimeData *data)
{
    const vp::Result<QVariant> list = vp::PropertyList::read(data->data(QString::fromLatin1(PhotoPanelType)));
    if (!list.ok())
        return QString();
    const QVariantList paths = list.value().toList();
    return paths.isEmpty() ? QString() : paths.first().toString();
}
