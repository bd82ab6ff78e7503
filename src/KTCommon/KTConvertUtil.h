// Conversions: byte sizes, decimals, digit strings, hexadecimal dumps, angles,
// image resizing and the file-name table.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <cstdint>

class KTConvertUtil {
public:
    // "%0.2fB", "%0.2fKB", "%0.2fMB" or "%0.2fGB", cut (never rounded up) to
    // two decimals: 1024 -> "1024.00B", 1025 -> "1.00KB", 2047 -> "1.99KB".
    static QString byteSizeConvertToString(double bytes);
    // floor(x * 10^n) * 0.1^n.
    static double truncationDecimalTargetNumber(int digits, double number);
    // The text without the characters 0 to 9.
    static QString removeNumberFromTargetString(const QString &text);
    // The text without 0 to 9 and "_".
    static QString removeNumberAndUnderBarFromTargetString(const QString &text);
    // What follows the first "_"; the whole text without one; "" when "_" is last.
    static QString underbarBehindString(const QString &text);
    // The name the resource table "KTFileNameConversionTable" maps the file
    // name to, or a null string (the table is read on every call).
    static QString convertFileNameByPlist(const QString &fileName);
    // The text read as base 2 (up to the first other character) in upper-case
    // hexadecimal without leading zeros; "0" for an empty text.
    static QString convertBinaryDigitStrToHexStr(const QString &binary);
    // The `digit` lowest bits, highest first; "" for a width of 0 or less.
    // Bits above the 64th read as 0.
    static QString convertNumberToBinaryDigitStrDigit(uint64_t number, int digit);
    // "<" + two upper-case hex digits a byte, a blank after every fourth
    // byte (the last included) + ">".
    static QString convertHexOfNSData(const QByteArray &data);
    // The code units before the first zero unit; null for a null pointer.
    static QString convertUnicharToNSString(const char16_t *buffer);
    static double covertDegreeToRadian(double degrees);

    // A new image of w by h pixels (sizes cut to whole numbers), the input
    // stretched to fill, premultiplied ARGB, at 72 dots per inch. A null image
    // gives a null image; a zero width or height gives the input unchanged.
    static QImage resizeImageSize(const QImage &image, const QSizeF &size);
    // The same, with a resolution so that its size in points is w * 72 / dpi
    // by h * 72 / dpi.
    static QImage resizeImagePixelSizeDpi(const QImage &image, const QSizeF &pixelSize, int dpi);
    // The same image when its longer side is at most maxImageSize, otherwise
    // redrawn at sizeHoldingAspectRatioWithSizeAdjustSize of its size.
    static QImage resizeImageHoldingAspectRatioIfOverMaxSizeWithImageMaxImageSize(const QImage &image,
                                                                                 double maxImageSize);
    // (w * r, h * r), r the smaller of t / w and t / h in single precision.
    static QSizeF sizeHoldingAspectRatioWithSizeAdjustSize(const QSizeF &size, double adjustSize);
};
