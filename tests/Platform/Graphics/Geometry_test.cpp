// Text forms of points, sizes and rectangles.
#include "Platform/Graphics/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vp;

// Checks that geometry values written as brace-nested text and parsed again come back unchanged,
// then pins the exact spelling written and the looser spellings accepted. Both tests call the
// conversion functions directly and share no state.
TEST(Geometry, TextFormsReadBackToTheSameDoubles)
{
    const double values[] = {0, 1, -2.5, 0.1, 1.0 / 3, 283.46456692913387, 1000000, 1e-7, -0.0, 123456789.125};
    for (double x : values)
        for (double y : {0.0, 72.0 / 25.4, -1e-3}) {
            const QPointF p(x, y);
            const QPointF back = pointFromString(stringFromPoint(p));
            // Coordinates are compared one by one as doubles, which is exact; QPointF's own == is
            // only approximate and would let a lost last digit pass.
            EXPECT_EQ(back.x(), x) << stringFromPoint(p).toStdString();
            EXPECT_EQ(back.y(), y);
            // Even 1e-7 has to be written in plain decimals, though the reader accepts exponents.
            EXPECT_FALSE(stringFromPoint(p).contains(QLatin1Char('e')));
        }
    const QRectF r(10.5, -3, 100.25, 0.1);
    EXPECT_EQ(rectFromString(stringFromRect(r)), r);
    EXPECT_EQ(sizeFromString(stringFromSize(QSizeF(3, 4))), QSizeF(3, 4));
}

TEST(Geometry, WrittenFormsAndLenientReading)
{
    EXPECT_EQ(stringFromPoint(QPointF(1.5, 2)), QStringLiteral("{1.5, 2}"));
    EXPECT_EQ(stringFromRect(QRectF(0, 0, 10, 20)), QStringLiteral("{{0, 0}, {10, 20}}"));
    struct Case {
        const char *text;
        QRectF rect;
    } cases[] = {
        {"{{1,2},{3,4}}", {1, 2, 3, 4}},
        {"{{1.0e1, -2}, {+3, .5}}", {10, -2, 3, 0.5}},
        {"{{1, 2}}", {1, 2, 0, 0}},
        {"", {0, 0, 0, 0}},
        {"garbage", {0, 0, 0, 0}},
    };
    // Numbers that are absent or unreadable count as 0, so "{{1, 2}}" gives origin (1, 2) with an
    // empty size.
    for (const Case &c : cases)
        EXPECT_EQ(rectFromString(QString::fromLatin1(c.text)), c.rect) << c.text;
    EXPECT_EQ(pointFromString(QStringLiteral("{7}")), QPointF(7, 0));
}
