// Image reading and writing over QImageReader/QImageWriter. Every decode is
// sized before it starts: scaled to the size the caller needs, and within the
// memory limit or refused.
#include "Platform/Graphics/Image.h"
#include "Platform/Foundation/FileIO.h"

#include "SvgSanitizer.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace vp {
namespace {

std::atomic<qint64> g_maximumPixelCount{ImageIO::DefaultMaximumPixelCount};

// The largest SVG text read, compressed or not: far beyond any drawing, small
// enough to hold while it is rewritten.
constexpr qint64 MaxSvgBytes = qint64(32) * 1024 * 1024;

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

double bytesOf(const QSize &size)
{
    return double(size.width()) * double(size.height()) * 4.0;
}

// The size a picture of the given size is decoded at: inside the needed box,
// and small enough for the limit.
QSize decodeSize(const QSize &size, const ImageReadOptions &options, qint64 limit)
{
    QSize target = size;
    const QSize box = options.maxPixelSize;
    if (box.isValid() && !box.isEmpty() && (size.width() > box.width() || size.height() > box.height()))
        target = size.scaled(box, Qt::KeepAspectRatio);
    if (bytesOf(target) > double(limit)) {
        const double scale = std::sqrt(double(limit) / bytesOf(target)) * 0.999;
        target = QSize(int(target.width() * scale), int(target.height() * scale));
    }
    return target.expandedTo(QSize(1, 1));
}

bool isJpeg(const QByteArray &format)
{
    return format == "jpeg" || format == "jpg";
}

// JPEG decodes straight at 1/2, 1/4 or 1/8 of its size (at the reader's
// lower quality setting): the largest such reduction that is not smaller
// than target.
int jpegDenominator(const QSize &size, const QSize &target)
{
    int d = 1;
    while (d < 8 && size.width() / (d * 2) >= target.width() && size.height() / (d * 2) >= target.height())
        d *= 2;
    return d;
}

QSize reducedBy(const QSize &size, int d)
{
    return QSize(std::max(1, size.width() / d), std::max(1, size.height() / d));
}

// The size the reader decodes at (before any scaling of ours) for a picture
// of size wanted at target, and target itself, both within the limit; an
// invalid size when the picture cannot be decoded within it. SVG draws at the
// size asked for; JPEG decodes at its reduced size (and is scaled the rest of
// the way), or, when that does not fit, at the next reduction below target;
// every other format is decoded whole first.
QSize decodingSize(const QByteArray &format, const QSize &size, QSize &target, qint64 limit)
{
    const double room = double(limit);
    if (format == "svg" || format == "svgz")
        return bytesOf(target) <= room ? target : QSize();
    if (!isJpeg(format)) {
        const double bytes = bytesOf(size) + (target == size ? 0.0 : bytesOf(target));
        return bytes <= room ? size : QSize();
    }
    const int d = jpegDenominator(size, target);
    const QSize reduced = reducedBy(size, d);
    if (bytesOf(reduced) + (reduced == target ? 0.0 : bytesOf(target)) <= room)
        return reduced;
    if (d < 8) {
        const QSize smaller = reducedBy(size, d * 2);
        if (bytesOf(smaller) <= room) {
            target = smaller;
            return smaller;
        }
    }
    return QSize();
}

Error tooLarge(const QString &name, const QSize &size)
{
    return readError(ImageIO::FileReadTooLargeError, QStringLiteral("画像「%1」は大きすぎるため読み込めません（%2 × %3 ピクセル）。")
                                               .arg(name)
                                               .arg(size.width())
                                               .arg(size.height()));
}

Error unreadable(const QString &name, const QString &why)
{
    return readError(FileReadCorruptFileError, QStringLiteral("画像「%1」を読み込めません（%2）。").arg(name, why));
}

bool isSvg(const QByteArray &format)
{
    return format == "svg" || format == "svgz";
}

// Calls use with a reader of the picture: the reader itself, or for an SVG
// picture one over its text with every outside reference dropped, so that
// Qt's SVG reader never loads a file or URL the picture names.
template<typename Use>
auto withSafeReader(QImageReader &reader, const QString &name, Use use) -> decltype(use(reader))
{
    if (!reader.canRead())
        return unreadable(name, reader.errorString());
    if (!isSvg(reader.format()))
        return use(reader);
    QIODevice *device = reader.device();
    if (!device || !device->seek(0))
        return unreadable(name, QStringLiteral("SVG"));
    const QByteArray raw = device->read(MaxSvgBytes + 1);
    std::optional<QByteArray> clean = svg::sanitized(raw, MaxSvgBytes);
    if (!clean)
        return unreadable(name, QStringLiteral("SVG"));
    QBuffer buffer(&*clean);
    buffer.open(QIODevice::ReadOnly);
    QImageReader safe(&buffer, "svg");
    safe.setDecideFormatFromContent(false);
    if (!safe.canRead())
        return unreadable(name, safe.errorString());
    return use(safe);
}

Result<QImage> decode(QImageReader &reader, const ImageReadOptions &options, const QString &name)
{
    const qint64 limit = options.maxDecodedBytes > 0 ? options.maxDecodedBytes : ImageReadOptions::DefaultMaxDecodedBytes;
    const qint64 maxPixels = options.maxPixels > 0 ? options.maxPixels : ImageIO::maximumPixelCount();
    reader.setAutoTransform(options.autoTransform);
    // Qt's process-wide allocation limit stays as it is: the size is checked
    // here, before anything is allocated.
    const QSize size = reader.size();
    const QByteArray format = reader.format();
    // An SVG picture draws at the size asked for; every other one is refused
    // when its header names more pixels than the budget.
    if (!isSvg(format) && size.isValid() && qint64(size.width()) * qint64(size.height()) > maxPixels)
        return tooLarge(name, size);
    QSize target;
    if (size.isValid() && !size.isEmpty()) {
        target = decodeSize(size, options, limit);
        const QSize decoded = decodingSize(format, size, target, limit);
        if (!decoded.isValid())
            return tooLarge(name, size);
        if (decoded != size && isJpeg(format))
            reader.setQuality(49); // below 50 the JPEG reader decodes at the reduced scale
        if (decoded != size)
            reader.setScaledSize(decoded);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        if (size.isValid() && bytesOf(size) > double(limit))
            return tooLarge(name, size);
        return unreadable(name, reader.errorString());
    }
    // The rest of the way from a reduced JPEG, smoothly (turned by its
    // orientation tag, the picture may stand the other way round).
    if (target.isValid()) {
        const bool turned = (image.width() > image.height()) != (size.width() > size.height());
        const QSize want = turned ? target.transposed() : target;
        if (image.width() > want.width() || image.height() > want.height())
            image = image.scaled(want, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

Result<QImage> readFrom(QImageReader &reader, const ImageReadOptions &options, const QString &name)
{
    return withSafeReader(reader, name, [&](QImageReader &safe) { return decode(safe, options, name); });
}

Result<ImageInfo> infoFrom(QImageReader &reader, const QString &name)
{
    const QByteArray format = reader.canRead() ? reader.format() : QByteArray();
    return withSafeReader(reader, name, [&](QImageReader &safe) -> Result<ImageInfo> {
        ImageInfo info;
        info.format = format.isEmpty() ? safe.format() : format;
        info.pixelSize = safe.size();
        return info;
    });
}

Result<QByteArray> encode(const QImage &image, const char *format, int quality, int compression)
{
    if (image.isNull())
        return Error(QString::fromLatin1(CocoaErrorDomain), FileWriteUnknownError, QStringLiteral("書き出す画像がありません。"));
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (compression >= 0)
        writer.setCompression(compression);
    if (!writer.write(image))
        // The writer's own English stays with the error as its cause, for the log.
        return Error(QString::fromLatin1(CocoaErrorDomain), FileWriteUnknownError,
                     QStringLiteral("画像を %1 形式に変換できませんでした。").arg(QString::fromLatin1(format).toUpper()),
                     {{QString::fromLatin1(UnderlyingErrorKey), writer.errorString()}});
    return out;
}

// Writes encoded picture bytes to path atomically; an encoding error or a
// failed write is reported.
bool writeEncoded(const Result<QByteArray> &data, const QString &path, Error *error)
{
    if (!data)
        return setError(error, data.error());
    QString problem;
    if (!FileIO::writeAtomically(path, data.value(), &problem))
        return setError(error, Error(QString::fromLatin1(CocoaErrorDomain), FileWriteUnknownError,
                                     QStringLiteral("The picture could not be saved to %1 (%2).").arg(path, problem)));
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

qint64 ImageIO::maximumPixelCount()
{
    return g_maximumPixelCount.load();
}

void ImageIO::setMaximumPixelCount(qint64 pixels)
{
    g_maximumPixelCount.store(pixels > 0 ? pixels : DefaultMaximumPixelCount);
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
