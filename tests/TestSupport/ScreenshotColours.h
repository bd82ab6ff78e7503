// How many colours a region of a screenshot holds (every other pixel): a
// drawn list of pictures has many, an empty or blank one few.
#pragma once

#include <QImage>
#include <QSet>

namespace screenshot_test {

inline int coloursIn(const QImage &image, const QRect &region)
{
    QSet<QRgb> colours;
    const QRect r = region.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

} // namespace screenshot_test
