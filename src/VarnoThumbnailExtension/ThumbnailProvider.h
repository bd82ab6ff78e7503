// Thumbnails of design files for file managers: the picture a design stored
// in its file's metadata when it was saved, scaled to the size asked for.
// Nothing of the design is opened or laid out, so no address book is read.
#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

class ThumbnailProvider {
public:
    // The stored thumbnail (or, when it gives no picture, the stored preview)
    // scaled to fit maximumSize with one side equal to it; none for a file that
    // is no design store or holds neither picture.
    static std::optional<QImage> provideThumbnailForFile(const QString &path, QSizeF maximumSize);
    // The stored thumbnail, else the stored preview; none when neither gives a picture.
    static std::optional<QImage> storedImageAtPath(const QString &path);
    // The size an image of imageSize is drawn at within maximumSize.
    static QSize contextSizeWithImageSize(QSizeF imageSize, QSizeF maximumSize);
};
