// Picture adjustments: one filter step and the whole seven-adjustment chain
// on a 12-megapixel picture, a slider step on the stored picture (at most
// 1748 pixels on its longer side, what the design actually keeps), a
// redraw with unchanged values (the cache), and the preview strip of all
// filter definitions.
#include "KTImageFilter/KTFilteringImage.h"
#include "KTImageFilter/KTImageFilterCore.h"

#include <benchmark/benchmark.h>

#include <QImage>

namespace {

QImage photo(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb((x * 255) / w, (y * 255) / h, ((x + y) * 127) / (w + h));
    }
    return image;
}

void useShippedDefinitions()
{
    if (qEnvironmentVariableIsEmpty("VARNO_RESOURCES"))
        qputenv("VARNO_RESOURCES", QByteArray(VP_SOURCE_DIR) + "/resources");
    KTImageFilterCore::loadFilters();
}

void BM_FilterStep12MP(benchmark::State &state)
{
    useShippedDefinitions();
    const QImage image = photo(4000, 3000);
    for (auto _ : state)
        benchmark::DoNotOptimize(KTImageFilterCore::applyFilter(QStringLiteral("sepia"), image));
}
BENCHMARK(BM_FilterStep12MP)->Unit(benchmark::kMillisecond);

void BM_SevenAdjustments12MP(benchmark::State &state)
{
    useShippedDefinitions();
    const QImage image = photo(4000, 3000);
    for (auto _ : state) {
        KTFilteringImage adjust(image);
        adjust.setBrightness(0.1);
        adjust.setContrast(1.2);
        adjust.setSaturation(0.8);
        adjust.setAutoAdjust(true);
        adjust.setFilterID(QStringLiteral("warm"));
        adjust.setFilterRate(0.6);
        adjust.setAlpha(0.9f);
        benchmark::DoNotOptimize(adjust.generateImage());
    }
}
BENCHMARK(BM_SevenAdjustments12MP)->Unit(benchmark::kMillisecond);

// A brightness slider step on the stored picture: the automatic adjustment
// comes from its cache, the rest of the chain runs again.
void BM_SliderStepStoredPicture(benchmark::State &state)
{
    useShippedDefinitions();
    KTFilteringImage adjust(photo(1748, 1311));
    adjust.setAutoAdjust(true);
    adjust.setFilterID(QStringLiteral("vivid"));
    adjust.generateImage();
    int step = 0;
    for (auto _ : state) {
        adjust.setBrightness((++step % 100) / 255.0);
        benchmark::DoNotOptimize(adjust.generateImage());
    }
}
BENCHMARK(BM_SliderStepStoredPicture)->Unit(benchmark::kMillisecond);

void BM_RedrawUnchanged(benchmark::State &state)
{
    useShippedDefinitions();
    KTFilteringImage adjust(photo(1748, 1311));
    adjust.setFilterID(QStringLiteral("mono"));
    adjust.generateImage();
    for (auto _ : state)
        benchmark::DoNotOptimize(adjust.generateImage());
}
BENCHMARK(BM_RedrawUnchanged);

void BM_PreviewStrip(benchmark::State &state)
{
    useShippedDefinitions();
    const QImage image = photo(1748, 1311);
    for (auto _ : state)
        benchmark::DoNotOptimize(KTImageFilterCore::createThumbnailByImage(image));
}
BENCHMARK(BM_PreviewStrip)->Unit(benchmark::kMillisecond);

} // namespace
