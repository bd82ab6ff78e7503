// Reads the design's stored picture through the store metadata only and
// scales it; every failure is an empty answer, as a thumbnailer gives. The
// reading stands on the store and the archive reader alone, so the program a
// file manager starts for each file loads none of the design libraries.
#include "ThumbnailProvider.h"

#include "Classes/DesignEditor/Document/KTDEDesignMetadataKeys.h"
#include "Platform/Foundation/LegacyUnarchiver.h"
#include "Platform/Graphics/Image.h"
#include "Platform/Store/Store.h"

#include <QPainter>

#include <cmath>

namespace {

// The picture of one metadata entry: a classic archive whose root is the image data.
std::optional<QImage> archivedImage(const QVariant &entry)
{
    const QByteArray archive = entry.toByteArray();
    if (archive.isEmpty())
        return std::nullopt;
    const auto data = vp::LegacyUnarchiver::unarchivedObject(archive, vp::LegacyUnarchiver::propertyListClasses());
    if (!data.ok() || data.value().typeId() != QMetaType::QByteArray)
        return std::nullopt;
    // The program's one decoding of outside pictures: within the pixel
    // budget, and an SVG draws nothing it names outside the file.
    const vp::Result<QImage> image = vp::ImageIO::readData(data.value().toByteArray());
    if (!image || image.value().isNull())
        return std::nullopt;
    return image.value();
}

} // namespace

std::optional<QImage> ThumbnailProvider::storedImageAtPath(const QString &path)
{
    const auto metadata = vp::PersistentStore::metadataForStoreAtPath(path);
    if (!metadata.ok())
        return std::nullopt;
    if (auto thumbnail = archivedImage(metadata.value().value(QString::fromLatin1(KTDEDesignModel::kThumbnailKey))))
        return thumbnail;
    return archivedImage(metadata.value().value(QString::fromLatin1(KTDEDesignModel::kPreviewKey)));
}

QSize ThumbnailProvider::contextSizeWithImageSize(QSizeF imageSize, QSizeF maximumSize)
{
    const double w = imageSize.width(), h = imageSize.height();
    const double maxW = maximumSize.width(), maxH = maximumSize.height();
    if (w <= 0 || h <= 0 || maxW <= 0 || maxH <= 0)
        return {};
    // The tighter limit is taken exactly; the other side is rounded half away from zero.
    if (maxW / w >= maxH / h)
        return QSize(int(std::round(w * (maxH / h))), int(maxH));
    return QSize(int(maxW), int(std::round((maxW / w) * h)));
}

std::optional<QImage> ThumbnailProvider::provideThumbnailForFile(const QString &path, QSizeF maximumSize)
{
    const std::optional<QImage> stored = storedImageAtPath(path);
    if (!stored || stored->isNull())
        return std::nullopt;
    const QSize size = contextSizeWithImageSize(stored->size(), maximumSize);
    if (size.isEmpty())
        return std::nullopt;
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), *stored);
    return out;
}
