// Photo files of the collage: extension tests, folder search and loading.
#include "KTCollage/Common/KTCollageImageLoader.h"

#include "Platform/Graphics/Image.h"

#include "KTLog/KTLog.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace KTCollageImageLoader {

QSizeF resizeLoadImagePixelSizeWithOriginImagePixelSize(QSizeF size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {0, 0};
    const float sw = static_cast<float>(KTCollageLoadImageMaxPixelSize / size.width());
    const float sh = static_cast<float>(KTCollageLoadImageMaxPixelSize / size.height());
    const double s = std::min(sw, sh);
    return {size.width() * s, size.height() * s};
}

QImage loadImageUnderSpecifiedSizeWithImagePath(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0)
        return {};
    // Decoded at the reduced size (a 100-megapixel photo never exists in
    // memory at full size), turned by its EXIF orientation; a photo whose
    // header names more pixels than the budget is refused unread.
    vp::ImageReadOptions options;
    const int side = static_cast<int>(KTCollageLoadImageMaxPixelSize);
    options.maxPixelSize = QSize(side, side);
    vp::Result<QImage> decoded = vp::ImageIO::read(path, options);
    if (!decoded) {
        KTLogError(QStringLiteral("Failed Create Image %1: %2").arg(path, decoded.error().localizedDescription()));
        return {};
    }
    QImage image = decoded.value();
    if (image.width() == 0 || image.height() == 0)
        return {};
    // One pixel format for every photo: 8 bits per channel (16-bit and
    // indexed photos converted, CMYK decoded to RGB by the reader).
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != format)
        image = image.convertToFormat(format);
    image.setDevicePixelRatio(1);
    return image;
}

QList<QUrl> extractUnreadableImageURLsFromURLs(const QList<QUrl> &urls)
{
    QList<QUrl> result;
    for (const QUrl &u : urls) {
        const QString path = u.toLocalFile();
        const QFileInfo info(path);
        QImageReader reader(path);
        if (!info.isFile() || info.size() == 0 || !reader.canRead() || !reader.size().isValid()
            || reader.size().isEmpty())
            result.append(u);
    }
    return result;
}

} // namespace KTCollageImageLoader
