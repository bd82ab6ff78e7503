// Image reading and writing over QImageReader/QImageWriter. QImageReader's
// allocation limit guards every decode; an image too large for the limit is
// decoded at a reduced scaled size instead of being refused outright.
#include "Platform/Graphics/Image.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace vp {
namespace {

Error readError(long code, const QString &what)
{
    return Error(QString::fromLatin1(CocoaErrorDomain), code, what);
}

QSizeF sizeAtResolution(const QSize &pixels, int dotsPerMeterX, int dotsPerMeterY)
{
    const double dpiX = dotsPerMeterX > 0 ? dotsPerMeterX * 0.0254 : 72.0;
    const double dpiY = dotsPerMeterY > 0 ? dotsPerMeterY * 0.0254 : 72.0;
    return QSizeF(pixels.width() * 72.0 / dpiX, pixels.height() * 72.0 / dpiY);
}

Result<QImage> readFrom(QImageReader &reader, const ImageReadOptions &options, const QString &name)
{
    const qint64 limit = options.maxDecodedBytes > 0 ? options.maxDecodedBytes : ImageReadOptions::DefaultMaxDecodedBytes;
    reader.setAutoTransform(options.autoTransform);
    if (!reader.canRead())
        return readError(FileReadCorruptFileError, QStringLiteral("The picture %1 could not be read: %2").arg(name, reader.errorString()));
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty()) {
        const double bytes = double(size.width()) * double(size.height()) * 4.0;
        if (bytes > double(limit)) {
            const double scale = std::sqrt(double(limit) / bytes) * 0.999;
            QSize scaled(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale)));
            reader.setScaledSize(scaled);
        }
    }
    // Qt's own guard, in megabytes, a little above ours so scaled reads pass.
    reader.setAllocationLimit(int(std::min<qint64>(limit / (1024 * 1024) + 2, 1 << 20)));
    QImage image = reader.read();
    if (image.isNull())
        return readError(FileReadCorruptFileError, QStringLiteral("The picture %1 could not be read: %2").arg(name, reader.errorString()));
    return image;
}

Result<ImageInfo> infoFrom(QImageReader &reader, const QString &name)
{
    if (!reader.canRead())
        return readError(FileReadCorruptFileError, QStringLiteral("The picture %1 could not be read: %2").arg(name, reader.errorString()));
    ImageInfo info;
    info.format = reader.format();
    info.pixelSize = reader.size();
    return info;
}

Result<QByteArray> encode(const QImage &image, const char *format, int quality, int compression)
{
    if (image.isNull())
        return Error(QString::fromLatin1(CocoaErrorDomain), FileWriteUnknownError, QStringLiteral("There is no picture to write."));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (compression >= 0)
        writer.setCompression(compression);
    if (!writer.write(image))
        return Error(QString::fromLatin1(CocoaErrorDomain), FileWriteUnknownError,
                     QStringLiteral("The picture could not be written as %1: %2").arg(QString::fromLatin1(format), writer.errorString()));
    return out;
}

// Writes encoded picture bytes to path atomically; an encoding error or a
// failed write is reported.
bool writeEncoded(const Result<QByteArray> &data, const QString &path, Error *error)
{
    if (!data)
        return setError(error, data.error());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data.value()) != data.value().size() || !f.commit())
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), FileWriteUnknownError,
                                     QStringLiteral("The picture could not be saved to %1.").arg(path)));
    return true;
}

} // namespace

Result<QImage> ImageIO::read(const QString &path, const ImageReadOptions &options)
{
    if (!QFileInfo::exists(path))
        return readError(260, QStringLiteral("The picture %1 does not exist.").arg(path));
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return readFrom(reader, options, QFileInfo(path).fileName());
}

Result<QImage> ImageIO::readData(const QByteArray &data, const ImageReadOptions &options)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return readFrom(reader, options, QStringLiteral("data"));
}

Result<ImageInfo> ImageIO::info(const QString &path)
{
    if (!QFileInfo::exists(path))
        return readError(260, QStringLiteral("The picture %1 does not exist.").arg(path));
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return infoFrom(reader, QFileInfo(path).fileName());
}

Result<ImageInfo> ImageIO::infoOfData(const QByteArray &data)
{
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    return infoFrom(reader, QStringLiteral("data"));
}

bool ImageIO::tiffSupported()
{
    return QImageWriter::supportedImageFormats().contains("tiff");
}

Result<QByteArray> ImageIO::tiffData(const QImage &image)
{
    // Compression 1 is LZW in Qt's TIFF plugin.
    return encode(image, "tiff", -1, 1);
}

bool ImageIO::writeTiff(const QImage &image, const QString &path, Error *error)
{
    return writeEncoded(tiffData(image), path, error);
}

Result<QByteArray> ImageIO::jpegData(const QImage &image, int quality)
{
    QImage rgb = image;
    if (image.hasAlphaChannel()) {
        // JPEG has no alpha: composite onto white as a printed card would show it.
        rgb = QImage(image.size(), QImage::Format_RGB32);
        rgb.setDotsPerMeterX(image.dotsPerMeterX());
        rgb.setDotsPerMeterY(image.dotsPerMeterY());
        rgb.fill(Qt::white);
        QImage src = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < rgb.height(); ++y) {
            auto *d = reinterpret_cast<QRgb *>(rgb.scanLine(y));
            const auto *s = reinterpret_cast<const QRgb *>(src.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x) {
                const int a = qAlpha(s[x]);
                d[x] = qRgb(qRed(s[x]) + 255 - a, qGreen(s[x]) + 255 - a, qBlue(s[x]) + 255 - a);
            }
        }
    }
    return encode(rgb, "jpeg", std::clamp(quality, 0, 100), -1);
}

Result<QByteArray> ImageIO::pngData(const QImage &image)
{
    return encode(image, "png", -1, -1);
}

bool ImageIO::write(const QImage &image, const QString &path, int quality, Error *error)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    Result<QByteArray> data = Error();
    if (suffix == QLatin1String("tif") || suffix == QLatin1String("tiff"))
        data = tiffData(image);
    else if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        data = jpegData(image, quality < 0 ? 90 : quality);
    else if (suffix == QLatin1String("png"))
        data = pngData(image);
    else
        data = encode(image, suffix.toLatin1().constData(), quality, -1);
    return writeEncoded(data, path, error);
}

QSizeF ImageIO::pointSize(const QImage &image)
{
    return sizeAtResolution(image.size(), image.dotsPerMeterX(), image.dotsPerMeterY());
}

} // namespace vp
