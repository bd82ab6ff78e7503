// Font size ratios of the automatic items: the decimal arithmetic between a
// size percentage and its position in a kind's range, and the slider.
#include "Classes/DesignEditor/Inspector/KTDEFontSizeRatio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace KTDEFontSizeRatio;

TEST(FontSizeRatio, PercentToRatio)
{
    struct Case {
        double percent, largest, smallest;
        int ratio;
    };
    const Case cases[] = {
        {100, 120, 80, 50},  // recipient address, name, sender
        {100, 110, 80, 66},  // postal codes: 0.6666667 x 100 truncated
        {101, 120, 80, 52},  // 52.5 truncated toward zero
        {70, 120, 80, -25},  // below the range: negative, not clamped
        {130, 120, 80, 125}, // above it: more than 100
        {80, 120, 80, 0},
        {120, 120, 80, 100},
        {110, 110, 80, 100},
        {-1, 120, 80, kNoRatio}, // a sender whose parts differ
        {100, 100, 100, kNoRatio},
        {1e300, 120, 80, std::numeric_limits<int>::max()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(calcFontSizeRatio(c.percent, c.largest, c.smallest), c.ratio) << c.percent << " in " << c.smallest
                                                                              << ".." << c.largest;
}

TEST(FontSizeRatio, RatioToPercentIsExactDecimal)
{
    struct Case {
        int ratio;
        double largest, smallest;
        double percent;
    };
    const Case cases[] = {
        {50, 120, 80, 100}, {66, 110, 80, 99.8}, {0, 110, 80, 80}, {100, 120, 80, 120},
        {-5, 120, 80, 100}, // a negative ratio gives the middle
        {30, 90, 90, 90},   // an empty range gives its size
        {70, 110, 80, 101},
    };
    for (const Case &c : cases) {
        const double size = calcFontSize(c.ratio, c.largest, c.smallest);
        EXPECT_NEAR(size, c.percent, 1e-4) << c.ratio;
    }
    EXPECT_EQ(std::floor(calcFontSize(66, 110, 80)), 99);
    EXPECT_EQ(std::floor(calcFontSize(70, 110, 80)), 101);
    EXPECT_EQ(std::floor(calcFontSize(50, 120, 80)), 100);
}

TEST(FontSizeRatio, RatiosLessThanThreeApartAreEqual)
{
    EXPECT_TRUE(isEqualToFontSizeRatio(50, 52));
    EXPECT_TRUE(isEqualToFontSizeRatio(52, 50));
    EXPECT_FALSE(isEqualToFontSizeRatio(50, 53));
    EXPECT_FALSE(isEqualToFontSizeRatio(50, 66));
    EXPECT_FALSE(isEqualToFontSizeRatio(std::numeric_limits<int>::max(), std::numeric_limits<int>::min()));
}

TEST(FontSizeRatio, SliderPositions)
{
    EXPECT_EQ(sliderValueWithFontSizeRatio(50, 0, 100), 50);
    EXPECT_EQ(sliderValueWithFontSizeRatio(-100, 0, 100), 50);
    EXPECT_EQ(sliderValueWithFontSizeRatio(66, 0, 30), 19); // 19.8, fraction dropped
    EXPECT_EQ(fontSliderValueRatio(19.8, 0, 30), 66);
    EXPECT_EQ(fontSliderValueRatio(25, 0, 100), 25);
    EXPECT_EQ(fontSliderValueRatio(25, 7, 7), kNoRatio);
}
