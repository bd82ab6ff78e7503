// Unit conversions and small geometry helpers of the design side: the sheet is
// measured in millimetres in the store and in points in memory (one inch is
// 25.4 mm and 72 pt). The order of the arithmetic is part of every result.
#pragma once
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariantMap>

class KTDEUtil {
public:
    static double convertPoint(double mm) { return mm * 72.0 / 25.4; }
    static double convertMm(double pt) { return pt / 72.0 * 25.4; }
    static double convertPixelWithDPI(double mm, double dpi) { return mm * dpi / 25.4; }
    static double convertMmWithDPI(double px, double dpi) { return px / dpi * 25.4; }
    static double convertRadian(double degrees) { return degrees * 6.283185307179586 / 360.0; }

    // Zoom menu texts ("50 %") and their values; note the value parser expects
    // the texts without the blank ("50%").
    static QString magnifyValueToString(qint64 percent);
    static qint64 magnifyStringToValue(const QString &text);

    // (labelHeight, labelWidth) for print orientation 1, else (labelWidth, labelHeight).
    static QSizeF sizeOfLabel(const QVariantMap &label);
    // The scaling factor entry of print settings; 1 when absent or below 0.1.
    static double scalingFactorWithPrintInfo(const QVariant &scalingFactor);

    // Writes n + 1 points of a regular polygon into out (clockwise on the
    // flipped sheet; the last equals the first). n < 1 writes nothing and
    // returns false.
    static bool makePolygonPoint(QList<QPointF> &out, qint64 polygonNumber, QPointF origin, double radius,
                                 double startRadian);

    static QRectF adjustedCenterRectOther(const QRectF &r, const QRectF &other, bool isFlipped);
    static QRectF flipRect(const QRectF &r, bool isFlipped);

    static QSizeF canResizeWithWidthMMValue(double mm, QSizeF minSize, QSizeF maxSize, const QRectF &bounds);
    static QSizeF canResizeWithHeightMMValue(double mm, QSizeF minSize, QSizeF maxSize, const QRectF &bounds);
};

// x rounded to n decimal places, halves away from zero.
double roundToDecimalPlaces(int n, double x);
// |a - b| < tolerance.
inline bool isNearlyEqual(double a, double b, double tolerance) { return (a > b ? a - b : b - a) < tolerance; }

// Orders a and b by their positions in list (by identity); an item missing from
// the list comes after every listed one.
template <typename T>
int compareByIndexInArray(const T *a, const T *b, const QList<T *> &list)
{
    auto pos = [&](const T *x) {
        for (qsizetype i = 0; i < list.size(); ++i)
            if (list[i] == x)
                return i;
        return qsizetype(list.size());
    };
    qsizetype pa = pos(a), pb = pos(b);
    return pa < pb ? -1 : (pa == pb ? 0 : 1);
}
