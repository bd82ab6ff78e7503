// Reads the design's stored picture through the store metadata only and
// scales it; every failure is an empty answer, as a thumbnailer gives.
#include "ThumbnailProvider.h"

#include "Classes/DesignEditor/Document/KTDEDesignMetadata.h"

#include <QPainter>

#include <cmath>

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
    const std::optional<QImage> stored = KTDEDesignMetadata::quickLookImageAtPath(path);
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
