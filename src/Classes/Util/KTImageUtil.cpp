// Image helpers over Qt's image reader.
#include "Classes/Util/KTImageUtil.h"

#include "Classes/Util/KTPathComponents.h"
#include "Platform/Foundation/FileIO.h"
#include "Platform/Graphics/Image.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>

#include <atomic>
#include <cmath>

namespace {

// The drawing layer's limit; Qt's own process-wide limit is never changed.
std::atomic<int> g_allocationLimitMB{int(vp::ImageReadOptions::DefaultMaxDecodedBytes / (1024 * 1024))};
// Converts between dots per inch and the dots per metre that QImage records: 300 dpi is about
// 11811 dots per metre.
constexpr double kInchesPerMeter = 39.37007874015748;

} // namespace

// MIME names and bare extensions share one list, so either kind of text can be looked up in it.
// The reader's part follows the image plugins Qt finds.
QStringList KTImageUtil::filters()
{
    QStringList out;
    for (const QByteArray &m : QImageReader::supportedMimeTypes())
        out.append(QString::fromLatin1(m));
    out << QStringLiteral("ai") << QStringLiteral("pef");
    out << QStringLiteral("ps") << QStringLiteral("epsi") << QStringLiteral("epsf") << QStringLiteral("epi")
        << QStringLiteral("fpix") << QStringLiteral("qti") << QStringLiteral("rjpg") << QStringLiteral("rjpeg")
        << QStringLiteral("pam") << QStringLiteral("pfm") << QStringLiteral("ppm") << QStringLiteral("pgm")
        << QStringLiteral("hdr") << QStringLiteral("mac") << QStringLiteral("pnt") << QStringLiteral("rgb")
        << QStringLiteral("targa") << QStringLiteral("cur") << QStringLiteral("psb") << QStringLiteral("j2c")
        << QStringLiteral("j2k") << QStringLiteral("jpf") << QStringLiteral("efx") << QStringLiteral("jfax")
        << QStringLiteral("jfx") << QStringLiteral("g3") << QStringLiteral("fax") << QStringLiteral("tif")
        << QStringLiteral("jps") << QStringLiteral("jfif") << QStringLiteral("jpe") << QStringLiteral("jpg");
    return out;
}

bool KTImageUtil::isSupportedImageFileType(const QString &extensionOrType)
{
    if (extensionOrType.isEmpty())
        return false;
    // This match is exact and case-sensitive: "jpg" and "image/jpeg" can end here, while "JPG"
    // goes on to the look-up by extension.
    if (filters().contains(extensionOrType))
        return true;
    // The made-up name "x.JPG" lets the MIME database judge the extension alone; with
    // MatchExtension no file is opened. An unknown extension gives the default type, which is
    // refused below.
    const QMimeType type =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + extensionOrType, QMimeDatabase::MatchExtension);
    if (type.isValid() && !type.isDefault() && filters().contains(type.name()))
        return true;
    // Reached by spellings such as "AI" or "Pef", which the exact match above misses.
    return extensionOrType.compare(QLatin1String("ai"), Qt::CaseInsensitive) == 0
        || extensionOrType.compare(QLatin1String("pef"), Qt::CaseInsensitive) == 0;
}

QImage KTImageUtil::makeNewImageFromFile(const QString &path, const QSize &maxPixelSize, vp::Error *error)
{
    return makeNewImageFromURL(QUrl::fromLocalFile(path), maxPixelSize, error);
}

QImage KTImageUtil::makeNewImageFromURL(const QUrl &fileURL, const QSize &maxPixelSize, vp::Error *error)
{
    const QString path = fileURL.toLocalFile();
    // A URL that is not a local file gives an empty path, so it is refused here with the same
    // error as an extension that is not accepted.
    if (path.isEmpty() || !isSupportedImageFileType(KTPath::extension(path))) {
        vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileReadCorruptFileError,
                                      QStringLiteral("画像を読み込めません。")));
        return QImage();
    }
    // Decoded scaled to the size it is needed at, within the drawing layer's
    // limit; the content decides the format whatever the extension says.
    vp::ImageReadOptions options;
    // Widened to 64 bits before multiplying: 2048 MB is 2147483648 bytes, one more than a 32-bit
    // int can hold.
    options.maxDecodedBytes = qint64(g_allocationLimitMB.load()) * 1024 * 1024;
    options.maxPixelSize = maxPixelSize;
    options.autoTransform = false;
    vp::Result<QImage> decoded = vp::ImageIO::read(path, options);
    if (!decoded) {
        vp::setError(error, decoded.error());
        return QImage();
    }
    // One pixel per point, whatever resolution the file records.
    QImage image = decoded.value().convertToFormat(decoded.value().hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                                      : QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    // QImage keeps whole dots per metre: 72 x 39.37 is 2834.65, rounded to 2835. Only the recorded
    // resolution changes here, not the pixels.
    const int dpm = int(std::lround(72.0 * kInchesPerMeter));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

bool KTImageUtil::isPICTFileAtPath(const QString &path)
{
    // Judged by the extension alone; the file is not opened and need not exist.
    const QString ext = KTPath::extension(path);
    return ext.compare(QLatin1String("pct"), Qt::CaseInsensitive) == 0
        || ext.compare(QLatin1String("pict"), Qt::CaseInsensitive) == 0;
}

int KTImageUtil::allocationLimitMB()
{
    return g_allocationLimitMB.load();
}

void KTImageUtil::setAllocationLimitMB(int megabytes)
{
    // Applies from the next load on, as each load reads the limit once when it sets its options.
    // The atomic lets one thread set it while another loads.
    g_allocationLimitMB.store(megabytes);
}

KTImageRep::KTImageRep(const QImage &image) : m_image(image), m_size(image.size()) {}

KTImageRep KTImageRep::withRecordedResolution(const QImage &image)
{
    KTImageRep rep(image);
    // The size starts at one point per pixel, and an axis without a recorded resolution keeps
    // that. Otherwise 600 pixels at 300 dpi become 600 x 72 / 300 = 144 points.
    if (image.dotsPerMeterX() > 0)
        rep.m_size.setWidth(image.width() * 72.0 / (image.dotsPerMeterX() / kInchesPerMeter));
    if (image.dotsPerMeterY() > 0)
        rep.m_size.setHeight(image.height() * 72.0 / (image.dotsPerMeterY() / kInchesPerMeter));
    return rep;
}

double KTImageRep::dpiX() const
{
    // The reverse of the size calculation: 600 pixels over 144 points give 300 dpi. A zero width
    // answers 0 instead of dividing by it.
    return m_size.width() > 0 ? pixelsWide() * 72.0 / m_size.width() : 0.0;
}

double KTImageRep::dpiY() const
{
    return m_size.height() > 0 ? pixelsHigh() * 72.0 / m_size.height() : 0.0;
}

void KTImageRep::setdpiX(int dpi)
{
    // Only the size in points changes, never the pixels: 600 pixels set to 150 dpi become 288
    // points wide. Zero and negative values are ignored.
    if (dpi > 0)
        m_size.setWidth(pixelsWide() * 72.0 / dpi);
}

void KTImageRep::setdpiY(int dpi)
{
    if (dpi > 0)
        m_size.setHeight(pixelsHigh() * 72.0 / dpi);
}

QImage KTImageRep::imageWithResolution() const
{
    // A copy, so the representation's own image keeps the resolution it came with. An axis whose
    // dpi is 0 keeps its recorded value too; 144 dpi is written as 5669 dots per metre.
    QImage out = m_image;
    if (dpiX() > 0)
        out.setDotsPerMeterX(int(std::lround(dpiX() * kInchesPerMeter)));
    if (dpiY() > 0)
        out.setDotsPerMeterY(int(std::lround(dpiY() * kInchesPerMeter)));
    return out;
}

bool KTImageUtil::writeAsJpegToError(const QImage &image, const QString &path, vp::Error *error)
{
    // Goes with each error below, so the caller can tell which path failed.
    const QVariantMap info{{QString::fromLatin1(vp::FilePathErrorKey), path}};
    if (image.isNull())
        return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteUnknownError,
                                             QStringLiteral("画像がありません。"), info));
    // Opaque: the alpha channel is dropped, not blended.
    QImage opaque = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Both formats use 32 bits a pixel, so the bytes are only relabelled. The colours stay
    // multiplied by their alpha: a fully transparent pixel turns black, and a half-transparent
    // white one turns mid-grey.
    opaque.reinterpretAsFormat(QImage::Format_RGB32);
    // Encoding into memory first means that a failed encoding leaves nothing on disk.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(100);
        if (!writer.write(opaque))
            return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), vp::FileWriteUnknownError,
                                                 writer.errorString(), info));
    }
    // A new file only: an existing one is never replaced, and the new one
    // appears whole or not at all.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), 516, // the platform's "file exists" error
                                             QStringLiteral("The file exists."), info));
    QString why;
    if (!vp::FileIO::writeAtomically(path, bytes, &why, vp::FileIO::RenameExisting::Keep)) {
        // Works out the cause after the failed write. A file that appeared since the check above
        // is reported as existing (516), then a folder that cannot be written as a missing
        // permission; anything else stays an unknown write error.
        long code = vp::FileWriteUnknownError;
        if (QFileInfo::exists(path))
            code = 516;
        else if (!QFileInfo(QFileInfo(path).absolutePath()).isWritable())
            code = vp::FileWriteNoPermissionError;
        return vp::setError(error, vp::Error(QString::fromLatin1(vp::CocoaErrorDomain), code, why, info));
    }
    return true;
}
