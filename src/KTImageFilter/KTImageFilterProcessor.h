// Renders a picture with its adjustment values, keeping one adjustable image
// per source picture (by QImage::cacheKey) so that the automatic adjustment
// and the last result are reused across draws. Thread-safe.
#pragma once

#include <QImage>
#include <QString>

namespace KTImageFilterProcessor {

struct Values {
    double saturation = 1, brightness = 0, contrast = 1, filterRate = 1, alpha = 1;
    bool autoAdjust = false;
    QString filterID;
};

QImage process(const QImage &source, const Values &values);

} // namespace KTImageFilterProcessor
