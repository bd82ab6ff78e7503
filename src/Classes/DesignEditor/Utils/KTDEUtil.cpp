// Unit conversions and small geometry helpers of the design side.
#include "Classes/DesignEditor/Utils/KTDEUtil.h"

#include "Platform/Foundation/Bundle.h"

#include <cmath>
#include <limits>

QString KTDEUtil::magnifyValueToString(qint64 percent)
{
    // 0 stands for fitting the window. 100 and every value not listed, such as 110, come out as
    // "100 %".
    switch (percent) {
    case 0:
        return QStringLiteral("ウインドウに合わせる");
    case 50:
    case 75:
    case 125:
    case 150:
    case 200:
    case 300:
    case 400:
        return QStringLiteral("%1 %").arg(percent);
    default:
        return QStringLiteral("100 %");
    }
}

// Only exact texts match: "75%" gives 75, the fit-to-window text gives 0, and a null, empty or
// unknown text gives 100.
qint64 KTDEUtil::magnifyStringToValue(const QString &text)
{
    if (text.isNull())
        return 100;
    static const qint64 values[] = {50, 75, 100, 125, 150, 200, 300, 400};
    for (qint64 v : values)
        if (text == QStringLiteral("%1%").arg(v))
            return v;
    if (text == QStringLiteral("ウインドウに合わせる"))
        return 0;
    return 100;
}

QSizeF KTDEUtil::sizeOfLabel(const QVariantMap &label)
{
    // A missing key reads as 0, so an empty map gives a 0 x 0 size in the usual orientation.
    const double w = label.value(QStringLiteral("labelWidth")).toDouble();
    const double h = label.value(QStringLiteral("labelHeight")).toDouble();
    if (label.value(QStringLiteral("printOrientation")).toLongLong() == 1)
        return QSizeF(h, w);
    return QSizeF(w, h);
}

double KTDEUtil::scalingFactorWithPrintInfo(const QVariant &scalingFactor)
{
    if (!scalingFactor.isValid())
        return 1.0;
    bool ok = false;
    const double f = scalingFactor.toDouble(&ok);
    // Written as a negated comparison so that NaN also falls back to 1. There is no upper limit.
    if (!ok || !(f >= 0.1))
        return 1.0;
    return f;
}

bool KTDEUtil::makePolygonPoint(QList<QPointF> &out, qint64 n, QPointF o, double r, double t0)
{
    if (n < 1) {
        qCritical("polyNum less than 0.");
        return false;
    }
    out.clear();
    out.reserve(n + 1);
    // The minus signs suit a y axis that grows downwards. With n = 4, r = 10, o = (0, 0) and t0 =
    // pi/2 the points are (0, -10), (10, 0), (0, 10), (-10, 0) and (0, -10) again, up to rounding.
    for (qint64 i = 0; i <= n; ++i) {
        const double t = t0 - 2.0 * M_PI * double(i) / double(n);
        out.append(QPointF(o.x() + r * std::cos(t), o.y() - r * std::sin(t)));
    }
    return true;
}

QRectF KTDEUtil::adjustedCenterRectOther(const QRectF &r, const QRectF &o, bool isFlipped)
{
    // Only the size of r counts, not its position. For a 20 x 10 r and o = (0, 0, 100, 50) the
    // origin is (40, 20) when flipped and (40, 30) when not.
    const double x = o.center().x() - r.width() / 2.0;
    const double y = isFlipped ? o.center().y() - r.height() / 2.0 : o.center().y() + r.height() / 2.0;
    return QRectF(x, y, r.width(), r.height());
}

QRectF KTDEUtil::flipRect(const QRectF &r, bool isFlipped)
{
    // Swaps width and height about the same centre: (0, 0, 40, 20) flipped becomes (10, -10, 20,
    // 40).
    return adjustedCenterRectOther(QRectF(0, 0, r.height(), r.width()), r, isFlipped);
}

QSizeF KTDEUtil::canResizeWithWidthMMValue(double mm, QSizeF mn, QSizeF mx, const QRectF &b)
{
    double w = convertPoint(mm);
    if (w < mn.width())
        w = mn.width();
    else if (w > mx.width())
        w = mx.width();
    // The height follows the proportions of b, whose sides must not be zero. If it breaks a height
    // limit, that limit wins and the width is derived anew without a second check. 25.4 mm is 72
    // pt; with b 100 x 50 the height is 36, and a minimum height of 40 turns the result into 80 x
    // 40.
    double h = w / b.width() * b.height();
    if (h < mn.height()) {
        h = mn.height();
        w = b.width() * h / b.height();
    } else if (h > mx.height()) {
        h = mx.height();
        w = b.width() * h / b.height();
    }
    return QSizeF(w, h);
}

QSizeF KTDEUtil::canResizeWithHeightMMValue(double mm, QSizeF mn, QSizeF mx, const QRectF &b)
{
    double h = convertPoint(mm);
    if (h < mn.height())
        h = mn.height();
    else if (h > mx.height())
        h = mx.height();
    // The mirror case: here the width limits are applied last and win over the requested height.
    double w = h / b.height() * b.width();
    if (w < mn.width()) {
        w = mn.width();
        h = b.height() * w / b.width();
    } else if (w > mx.width()) {
        w = mx.width();
        h = b.height() * w / b.width();
    }
    return QSizeF(w, h);
}

double roundToDecimalPlaces(int n, double x)
{
    // For n = 1, -2.25 becomes -22.5, rounds to -23 and returns -2.3.
    const double f = std::pow(10.0, n);
    return std::round(x * f) / f;
}
