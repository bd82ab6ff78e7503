// Font size ratios of the automatic items and the sender block: a size
// percentage as a position (0 smallest, 100 largest) inside the item kind's
// range, and back. The arithmetic is decimal, on values read with six
// decimals and kept as scaled integers, so that 100 % of 80..120 is exactly
// the ratio 50 and the ratio 50 exactly 100 %; only the final quotient goes
// through single precision, as the sizes are shown.
#pragma once
#include <QtGlobal>

namespace KTDEFontSizeRatio {

// The ratio of an item that has no range, and of a size below zero.
constexpr int kNoRatio = -100;
// The ratio shown for mixed items.
constexpr int kMixedRatio = 50;

// (size - smallest) / (largest - smallest) x 100, truncated toward zero;
// not clamped (above the range gives more than 100, below it less than 0).
// -100 for a negative size or an empty range.
int calcFontSizeRatio(double fontSize, double maxFontSize, double minFontSize);
// (largest - smallest) x ratio / 100 + smallest; the middle of the range
// for a negative ratio, the largest for an empty range.
double calcFontSize(int ratio, double maxFontSize, double minFontSize);
// Ratios less than 3 apart count as the same.
bool isEqualToFontSizeRatio(int ratio1, int ratio2);
// The slider position of a ratio on a slider from sliderMin to sliderMax
// (the middle for a negative ratio), fraction dropped.
int sliderValueWithFontSizeRatio(int ratio, int sliderMin, int sliderMax);
// The ratio of a slider position.
int fontSliderValueRatio(double value, int sliderMin, int sliderMax);

} // namespace KTDEFontSizeRatio
