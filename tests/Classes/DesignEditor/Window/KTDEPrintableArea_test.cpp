#include "Classes/DesignEditor/Window/KTDEPrintableArea.h"

#include <gtest/gtest.h>

TEST(PrintableArea, TheFirstAxisWhoseOriginsDifferDecides)
{
    const QRectF printer(10, 10, 263, 399); // a postcard less 10 pt all round
    struct Case {
        QRectF layout;
        double scale;
        bool expected;
    } cases[] = {
        {QRectF(0, 0, 283, 419), 1, true},     // larger than the printable area
        {QRectF(10, 10, 263, 399), 1, false},  // exactly the printable area
        {QRectF(5, 10, 100, 100), 1, true},    // starts left of it
        {QRectF(20, 10, 100, 100), 1, false},  // inside, across
        {QRectF(10, 350, 100, 100), 1, true},  // same x, runs off the bottom
        {QRectF(20, 350, 100, 100), 1, false}, // x differs and fits: y is not looked at
        {QRectF(10, 10, 263, 399), 2, true},   // at 200 % the area halves
    };
    for (const Case &c : cases)
        EXPECT_EQ(KTDEPrintableAreaCheck::check(printer, c.layout, c.scale).hasNonPrintableArea, c.expected)
            << c.layout.x() << "," << c.layout.y() << " scale " << c.scale;
}
