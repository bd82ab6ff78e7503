#include "KTImageFilter/KTImageFilterProcessor.h"

#include "KTImageFilter/KTFilteringImage.h"

#include <QHash>
#include <QMutex>

#include <memory>

namespace KTImageFilterProcessor {
namespace {

// Enough for the pictures of a few open designs; beyond it the oldest set
// is dropped at once (the next draw of those pictures makes them again).
constexpr qsizetype kMaxKept = 16;

QMutex &mutex()
{
    static QMutex m;
    return m;
}

QHash<qint64, std::shared_ptr<KTFilteringImage>> &kept()
{
    static QHash<qint64, std::shared_ptr<KTFilteringImage>> images;
    return images;
}

} // namespace

QImage process(const QImage &source, const Values &values)
{
    QMutexLocker lock(&mutex());
    std::shared_ptr<KTFilteringImage> image = kept().value(source.cacheKey());
    if (!image) {
        if (kept().size() >= kMaxKept)
            kept().clear();
        image = std::make_shared<KTFilteringImage>(source);
        kept().insert(source.cacheKey(), image);
    }
    image->setSaturation(values.saturation);
    image->setBrightness(values.brightness);
    image->setContrast(values.contrast);
    // Pictures store no filter as an empty id.
    image->setFilterID(values.filterID.isEmpty() ? QString() : values.filterID);
    image->setFilterRate(values.filterRate);
    image->setAutoAdjust(values.autoAdjust);
    image->setAlpha(float(values.alpha));
    return image->generateImage();
}

} // namespace KTImageFilterProcessor
