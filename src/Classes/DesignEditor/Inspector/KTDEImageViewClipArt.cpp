// The picture well takes clip art dropped or pasted on it: the item's file
// is fetched by its catalogue id and replaces the picture as a dropped file
// does.
#include "Classes/DesignEditor/Inspector/KTDEImageView.h"

#include "Classes/DesignEditor/Canvas/KTDEClipArtFetcher.h"
#include "Classes/DesignEditor/Utils/KTDEDropData.h"
#include "Platform/UI/Pasteboard.h"

#include <QMimeData>
#include <QPointer>

namespace {

const char *const kClipArtType = KTDEDropData::ClipArtType;

// The item id the data carries, or empty (an empty list from a Copy with
// nothing selected carries none).
QString clipArtId(const QMimeData *data)
{
    if (!data || !vp::Pasteboard::hasType(data, QString::fromLatin1(kClipArtType)))
        return {};
    const QVariant plist = vp::Pasteboard::propertyList(data, QString::fromLatin1(kClipArtType));
    const QVariant id = plist.typeId() == QMetaType::QVariantMap ? plist.toMap().value(QStringLiteral("UniqueId"))
                                                                  : QVariant();
    return id.typeId() == QMetaType::QString ? id.toString() : QString();
}

} // namespace

bool KTDEImageView::hasClipArt(const QMimeData *data)
{
    return !clipArtId(data).isEmpty();
}

void KTDEImageView::takeClipArt(const QMimeData *data)
{
    QPointer<KTDEImageView> self(this);
    KTDEClipArtFetcher::fetch(clipArtId(data), this, [self](const QString &path) {
        if (self && self->isEnabled())
            self->updateImageWithFilePath(path);
    });
}
