// Reading and writing images through Qt's image plugins, with a memory limit:
// a picture is decoded scaled to the size it is needed at; one whose decoding
// would pass the limit is read scaled down where the format decodes at a
// reduced scale (JPEG, SVG) and refused with a clear error otherwise; one
// whose header names more pixels than the pixel budget is refused before any
// decoding. SVG pictures draw only what the file holds: images and other
// references outside it are dropped before Qt's reader sees the text. Qt's
// process-wide allocation limit is left as it is. Broken or unknown data
// gives an error. Every picture from outside (files, downloads, pastes,
// drops) is decoded here; the functions are safe to call from any thread.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

class QIODevice;

namespace vp {

struct ImageReadOptions {
    // Largest decoding in bytes (32-bit pixels), the drawing layer's memory
    // limit. 0 means the default below.
    qint64 maxDecodedBytes = 0;
    static constexpr qint64 DefaultMaxDecodedBytes = qint64(256) * 1024 * 1024;
    // Most pixels a picture's header may name; 0 means the process-wide
    // setting (ImageIO::maximumPixelCount()).
    qint64 maxPixels = 0;
    // The largest size the picture is needed at: a larger one is decoded
    // scaled to fit inside it, its aspect ratio kept. Invalid: as stored.
    QSize maxPixelSize;
    // Apply the EXIF orientation of photographs.
    bool autoTransform = true;
};

struct ImageInfo {
    QSize pixelSize;        // size stored in the file
    QByteArray format;      // "png", "jpeg", "tiff", ...
};

class ImageIO {
public:
    // The platform's "file too large to read" error code (CocoaErrorDomain).
    static constexpr long FileReadTooLargeError = 263;

    // Reads a file or bytes. The error is in CocoaErrorDomain: 260 when the
    // file is missing, 259 when the data is not a readable image, 263
    // (ImageIO::FileReadTooLargeError) when the picture cannot be decoded within the
    // memory limit.
    static Result<QImage> read(const QString &path, const ImageReadOptions &options = {});
    static Result<QImage> readData(const QByteArray &data, const ImageReadOptions &options = {});
    // Size and format without decoding the pixels.
    static Result<ImageInfo> info(const QString &path);
    static Result<ImageInfo> infoOfData(const QByteArray &data);

    // The pixel budget: a picture whose header names more pixels is refused
    // with FileReadTooLargeError without being decoded. 100 megapixels unless
    // set (camera photographs stay well inside it); 0 restores the default.
    static constexpr qint64 DefaultMaximumPixelCount = 100'000'000;
    static qint64 maximumPixelCount();
    static void setMaximumPixelCount(qint64 pixels);

    // TIFF output (pasteboard pictures, exported images); LZW-compressed.
    static bool tiffSupported();
    static Result<QByteArray> tiffData(const QImage &image);
    static bool writeTiff(const QImage &image, const QString &path, Error *error = nullptr);
    // JPEG (quality 0..100) and PNG output.
    static Result<QByteArray> jpegData(const QImage &image, int quality = 90);
    static Result<QByteArray> pngData(const QImage &image);
    // Writes in the format named by the file's suffix, atomically.
    static bool write(const QImage &image, const QString &path, int quality = -1, Error *error = nullptr);

    // The size in points of an image at its own resolution (dots per metre).
    static QSizeF pointSize(const QImage &image);
};

} // namespace vp
