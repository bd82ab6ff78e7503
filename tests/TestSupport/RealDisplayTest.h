// The fixture of the tests that run on a real X display (under xvfb-run):
// skipped on any other platform, and a measure of what the display server
// drew in a region of a screenshot.
#pragma once
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QSet>

#include <gtest/gtest.h>

// Colours in a region of a screenshot (every second pixel either way): drawn
// controls or pages hold many, an empty or unpainted region one or two.
inline int coloursIn(const QImage &image, const QRect &region)
{
    QSet<QRgb> colours;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// The window fixture Base, set up only on a real X display.
template <typename Base>
class RealDisplayTest : public Base {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        Base::SetUp();
    }
};
