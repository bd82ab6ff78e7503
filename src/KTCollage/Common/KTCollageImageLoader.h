// Which files count as photos (by their extension, exactly as the collage
// accepts them), which photos a drop or a choice holds (optionally one
// folder level deep), and loading a photo reduced to a longer side of about
// 1181 pixels: decoded at the reduced size, turned by its EXIF orientation,
// converted to 8-bit RGB whatever it was stored as.
#pragma once

#include "KTCollage/Common/KTCollageDraggingOperation.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QUrl>

inline constexpr double KTCollageLoadImageMaxPixelSize = 1181.0;

namespace KTCollageImageLoader {
// A null image when the file gives none (missing, a folder, empty, corrupt).
QImage loadImageUnderSpecifiedSizeWithImagePath(const QString &path);
QSizeF resizeLoadImagePixelSizeWithOriginImagePixelSize(QSizeF size);
QList<QUrl> extractUnreadableImageURLsFromURLs(const QList<QUrl> &urls);
} // namespace KTCollageImageLoader
