// Decimal font size ratio arithmetic over scaled integers.
#include "Classes/DesignEditor/Inspector/KTDEFontSizeRatio.h"

#include <QString>

#include <cmath>
#include <limits>

namespace KTDEFontSizeRatio {

namespace {

using Wide = __int128;
constexpr qint64 kScale = 1000000; // six decimals

// The value as written with six decimals ("%f"), in millionths. Values
// beyond what a size can be are held at the edge instead of overflowing.
Wide micro(double value)
{
    constexpr double kLimit = 1e12;
    if (!std::isfinite(value))
        value = value > 0 ? kLimit : -kLimit;
    value = std::fmax(-kLimit, std::fmin(kLimit, value));
    QString text = QString::asprintf("%f", value);
    text.remove(QLatin1Char('.'));
    return Wide(text.toLongLong());
}

// num / den through double to single precision, as the decimal number's
// float value is taken.
float toFloat(Wide num, Wide den)
{
    return float(double(num) / double(den));
}

int truncatedPercent(float quotient)
{
    const float percent = quotient * 100.0f;
    if (!std::isfinite(percent))
        return percent > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    if (percent >= float(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (percent <= float(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(std::trunc(percent));
}

} // namespace

int calcFontSizeRatio(double fontSize, double maxFontSize, double minFontSize)
{
    if (fontSize < 0 || maxFontSize == minFontSize)
        return kNoRatio;
    const Wide s = micro(fontSize), hi = micro(maxFontSize), lo = micro(minFontSize);
    if (hi == lo)
        return kNoRatio;
    return truncatedPercent(toFloat(s - lo, hi - lo));
}

double calcFontSize(int ratio, double maxFontSize, double minFontSize)
{
    if (maxFontSize == minFontSize)
        return maxFontSize;
    if (ratio < 0)
        return (maxFontSize - minFontSize) * 0.5 + minFontSize;
    const Wide hi = micro(maxFontSize), lo = micro(minFontSize);
    // ((hi - lo) x ratio / 100 + lo) in millionths, kept exact as a fraction.
    return double(toFloat((hi - lo) * ratio + lo * 100, Wide(100) * kScale));
}

bool isEqualToFontSizeRatio(int ratio1, int ratio2)
{
    return std::llabs(qint64(ratio1) - qint64(ratio2)) < 3;
}

int sliderValueWithFontSizeRatio(int ratio, int sliderMin, int sliderMax)
{
    const Wide lo = Wide(sliderMin) * kScale, hi = Wide(sliderMax) * kScale;
    const Wide span = hi - lo;
    // Truncation toward zero of the exact decimal value, in millionths.
    const Wide value = ratio < 0 ? span / 2 + lo : (span * ratio) / 100 + lo;
    return int(value / kScale);
}

int fontSliderValueRatio(double value, int sliderMin, int sliderMax)
{
    if (sliderMax == sliderMin)
        return kNoRatio;
    const Wide v = micro(double(float(value))), lo = Wide(sliderMin) * kScale, hi = Wide(sliderMax) * kScale;
    return truncatedPercent(toFloat(v - lo, hi - lo));
}

} // namespace KTDEFontSizeRatio
