// Conversions.
#include "KTCommon/KTConvertUtil.h"

#include "KTCommon/KTCommonBundle.h"
#include "Platform/Foundation/PropertyList.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Converts between numbers, text, bytes and image sizes without keeping any state. Size texts go
// through the truncation helper, and the resizing methods share redraw, which does the scaling and
// sets the resolution. The file-name look-up is the one conversion that depends on a resource,
// read through KTCommonBundle.
QString KTConvertUtil::byteSizeConvertToString(double bytes)
{
    const double k = bytes / 1024.0;
    const double m = k / 1024.0;
    const double g = m / 1024.0;
    // Upper limits are inclusive: 1048576 bytes give "1024.00KB" and one byte more gives "1.00MB".
    // Gigabytes are the last unit, so larger sizes just grow in number.
    if (k <= 1.0)
        return QString::asprintf("%0.2fB", truncationDecimalTargetNumber(2, bytes));
    if (k <= 1024.0)
        return QString::asprintf("%0.2fKB", truncationDecimalTargetNumber(2, k));
    if (m <= 1024.0)
        return QString::asprintf("%0.2fMB", truncationDecimalTargetNumber(2, m));
    return QString::asprintf("%0.2fGB", truncationDecimalTargetNumber(2, g));
}

double KTConvertUtil::truncationDecimalTargetNumber(int digits, double number)
{
    // A product such as 1.15 × 100 lands just below 115; a relative epsilon
    // keeps it from losing a whole step.
    const double scale = std::pow(10.0, digits);
    const double scaled = number * scale;
    // floor goes towards minus infinity, so with two digits -1.234 becomes -1.24, not -1.23.
    return std::floor(scaled + 1e-9 * std::max(1.0, std::fabs(scaled))) / scale;
}

QString KTConvertUtil::removeNumberFromTargetString(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Only the ASCII digits are dropped; full-width and other Unicode digits stay.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            out.append(c);
    }
    return out;
}

QString KTConvertUtil::removeNumberAndUnderBarFromTargetString(const QString &text)
{
    QString out = removeNumberFromTargetString(text);
    out.remove(QLatin1Char('_'));
    return out;
}

QString KTConvertUtil::underbarBehindString(const QString &text)
{
    const qsizetype i = text.indexOf(QLatin1Char('_'));
    if (i < 0)
        return text;
    // Later underscores are kept: "a_b_c" gives "b_c".
    return text.mid(i + 1);
}

QString KTConvertUtil::convertFileNameByPlist(const QString &fileName)
{
    const QString path = KTCommonBundle::bundle().pathForResource(QStringLiteral("KTFileNameConversionTable"),
                                                                  QStringLiteral("plist"));
    if (path.isEmpty())
        return QString();
    const vp::Result<QVariant> root = vp::PropertyList::readFile(path);
    if (!root.ok())
        return QString();
    const QVariantMap table = root.value().toMap().value(QStringLiteral("conversionTable")).toMap();
    const QVariant name = table.value(fileName);
    // Values of another type count as missing and are not converted to text.
    if (name.typeId() != QMetaType::QString)
        return QString();
    return name.toString();
}

QString KTConvertUtil::convertBinaryDigitStrToHexStr(const QString &binary)
{
    // strtoul's reading: leading blanks, a sign, then binary digits.
    const QByteArray bytes = binary.toUtf8();
    // "1010" is read as 10 and gives "A". Input too large for unsigned long saturates at
    // ULONG_MAX, and that type's width depends on the platform.
    const unsigned long value = std::strtoul(bytes.constData(), nullptr, 2);
    return QString::asprintf("%lX", value);
}

QString KTConvertUtil::convertNumberToBinaryDigitStrDigit(uint64_t number, int digit)
{
    if (digit <= 0)
        return QString(QLatin1String(""));
    QString out;
    out.reserve(digit);
    for (int bit = digit - 1; bit >= 0; --bit) {
        // The bound is tested first because shifting a 64-bit value by 64 or more is undefined.
        // Number 5 at width 4 gives "0101".
        const bool set = bit < 64 && ((number >> bit) & 1u);
        out.append(set ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return out;
}

QString KTConvertUtil::convertHexOfNSData(const QByteArray &data)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(2 + data.size() * 2 + data.size() / 4);
    out.append(QLatin1Char('<'));
    for (qsizetype i = 0; i < data.size(); ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        out.append(QLatin1Char(hex[b >> 4]));
        out.append(QLatin1Char(hex[b & 0x0F]));
        // Five bytes 01 to 05 give "<01020304 05>".
        if ((i + 1) % 4 == 0)
            out.append(QLatin1Char(' '));
    }
    out.append(QLatin1Char('>'));
    return out;
}

QString KTConvertUtil::convertUnicharToNSString(const char16_t *buffer)
{
    if (!buffer)
        return QString();
    qsizetype n = 0;
    // The buffer must end in a zero unit, as nothing else stops the scan.
    while (buffer[n] != 0)
        ++n;
    return QString(reinterpret_cast<const QChar *>(buffer), n);
}

double KTConvertUtil::covertDegreeToRadian(double degrees)
{
    return degrees * 3.141592653589793 / 180.0;
}

namespace {

QImage redraw(const QImage &image, const QSizeF &size, int dpi)
{
    if (image.isNull())
        return QImage();
    const int w = int(size.width());
    const int h = int(size.height());
    // Tested after the cut to whole pixels, so a width of 0.9 counts as zero.
    if (w <= 0 || h <= 0)
        return image;
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return QImage();
    // A new QImage holds uninitialised pixels, which would show through transparent parts of the
    // source.
    out.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is changed further and returned.
        QPainter painter(&out);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, w, h), image);
    }
    // Qt stores dots per metre and an inch is 0.0254 m, so 72 dpi becomes 2835.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    out.setDotsPerMeterX(dotsPerMeter);
    out.setDotsPerMeterY(dotsPerMeter);
    return out;
}

} // namespace

QImage KTConvertUtil::resizeImageSize(const QImage &image, const QSizeF &size)
{
    return redraw(image, size, 72);
}

QImage KTConvertUtil::resizeImagePixelSizeDpi(const QImage &image, const QSizeF &pixelSize, int dpi)
{
    // A resolution of zero or less falls back to 72.
    return redraw(image, pixelSize, dpi > 0 ? dpi : 72);
}

QImage KTConvertUtil::resizeImageHoldingAspectRatioIfOverMaxSizeWithImageMaxImageSize(const QImage &image,
                                                                                    double maxImageSize)
{
    if (image.isNull())
        return QImage();
    if (std::max(image.width(), image.height()) <= maxImageSize)
        return image;
    return resizeImageSize(image, sizeHoldingAspectRatioWithSizeAdjustSize(QSizeF(image.size()), maxImageSize));
}

QSizeF KTConvertUtil::sizeHoldingAspectRatioWithSizeAdjustSize(const QSizeF &size, double adjustSize)
{
    const float t = float(adjustSize);
    const float rw = t / float(size.width());
    const float rh = t / float(size.height());
    // The smaller ratio makes both sides fit: 400 by 200 with a limit of 100 gives ratios 0.25 and
    // 0.5, hence 100 by 50.
    const float r = std::min(rw, rh);
    return QSizeF(size.width() * r, size.height() * r);
}
