// Image helpers: the accepted picture types, loading a picture at one pixel per
// point, and the resolution of an image representation.
//
// Type names here are MIME type names ("image/jpeg") and file extensions ("jpg"):
// the system's type registry speaks MIME types.
#pragma once

#include "Platform/Foundation/Error.h"

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>

class KTImageUtil {
public:
    KTImageUtil() = delete;

    // The MIME types the image reader can read, then "ai" and "pef", then 32
    // further file extensions; built anew on each call.
    static QStringList filters();
    // The text is in filters(); or its MIME type as a file extension is; or it
    // is "ai" or "pef" in any case.
    static bool isSupportedImageFileType(const QString &extensionOrType);
    // The first image of the file, one pixel per point (72 dpi recorded),
    // decoded scaled to fit maxPixelSize when it is larger (invalid: as
    // stored); a null image, and the reason in error, when the extension is
    // not accepted or the file cannot be decoded within the allocation limit.
    static QImage makeNewImageFromFile(const QString &path, const QSize &maxPixelSize = {}, vp::Error *error = nullptr);
    static QImage makeNewImageFromURL(const QUrl &fileURL, const QSize &maxPixelSize = {}, vp::Error *error = nullptr);
    static bool isPICTFileAtPath(const QString &path);

    // Writes the image as an opaque JPEG of best quality. Never overwrites: an
    // existing file fails with CocoaErrorDomain 516 and stays as it was.
    static bool writeAsJpegToError(const QImage &image, const QString &path, vp::Error *error);

    // The drawing layer's largest decoding, in megabytes (256 unless set);
    // Qt's own process-wide allocation limit is left alone.
    static int allocationLimitMB();
    static void setAllocationLimitMB(int megabytes);
};

// An image representation: pixels and a size in points; the resolution
// follows from the two (72 dpi when they are equal).
class KTImageRep {
public:
    KTImageRep() = default;
    // One pixel per point (72 dpi).
    explicit KTImageRep(const QImage &image);
    // The size in points from the resolution the image records.
    static KTImageRep withRecordedResolution(const QImage &image);

    const QImage &image() const { return m_image; }
    int pixelsWide() const { return m_image.width(); }
    int pixelsHigh() const { return m_image.height(); }
    QSizeF size() const { return m_size; }
    void setSize(const QSizeF &size) { m_size = size; }

    double dpiX() const;
    double dpiY() const;
    // Width in points = pixel width x 72 / dpi; the height stays.
    void setdpiX(int dpi);
    void setdpiY(int dpi);
    // The image with the resolution recorded for an encoder.
    QImage imageWithResolution() const;

private:
    QImage m_image;
    QSizeF m_size;
};
