// Photo collage: a live slider step with 30 frames whose photos have blurred
// edges and shadows (the model update and the redraw of the edit area),
// face detection on a photo of 1,181 pixels, adding 100 photo files, and
// the final 800-pixel picture.
#include "KTCollage/Common/Frame/KTCollageCollageFrame.h"
#include "KTCollage/Common/KTCollageFaceDetector.h"
#include "KTCollage/Common/KTCollageImageLoader.h"
#include "KTCollage/Common/KTCollageRandomTemplateGenerator.h"
#include "KTCollage/Common/KTCollageUndoManager.h"
#include "KTCollage/EditViwe/ViewController/KTCollageEditAreaLayerManager.h"
#include "KTCollage/ImageView/KTCollageImageViewData.h"
#include "KTCollage/Window/WindowController/KTCollageCollageImageRenderer.h"
#include "Platform/Foundation/Clock.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// Built on the first call and shared by every benchmark, since Qt allows one application object
// per process. QGuiApplication keeps references to argc and argv for its whole life, so both are
// static, and the object is never deleted.
QGuiApplication &app()
{
    static int argc = 1;
    static char name[] = "collage_bench";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *a = new QGuiApplication(argc, argv);
    return *a;
}

// Red grows with x, green with y, and blue comes from the seed alone: seed 7 gives 259 % 256 = 3.
// As 37 is odd, 256 consecutive seeds give 256 different pictures, then they repeat.
QImage photo(int w, int h, int seed)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // Format_RGB32 stores one aligned 32-bit value per pixel, which is what makes the cast to
        // QRgb valid; another format would need other code here.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb((x * 255) / w, (y * 255) / h, (seed * 37) % 256);
    }
    return image;
}

const QRectF kView(0, 0, 720, 600);

// Centred in kView: 80 + 560 + 80 = 720 across and 20 + 560 + 20 = 600 down.
QRectF paper()
{
    return QRectF(80, 20, 560, 560);
}

// 30 mosaic frames with photos, shadows and soft edges.
KTCollageCollageFrameList thirtyFrames()
{
    vp::RandomSource::setSharedSeed(30);
    const KTCollageRateLayout layout = KTCollageRandomTemplateGenerator::createMosaicTemplate(30, paper().size());
    KTCollageCollageFrameList frames;
    // Stays in scope until the return, so it spans every setter in the loop.
    KTCollageUndoRegistrationOff off;
    for (int i = 0; i < 30; ++i) {
        auto f = std::make_shared<KTCollageCollageFrame>();
        f->setDrawViewBounds(paper());
        // Needs at least 30 entries in the layout, one for each frame.
        f->setRatePoints(layout[i]);
        // Each frame holds its own picture in memory, about 3.7 MB at 4 bytes a pixel. The path is
        // only a distinct label; no file is written there.
        f->collageFrameImage().setFrameImageImagePathAutoAdjustmentFrameImage(photo(1181, 787, i),
                                                                              QStringLiteral("/bench/%1.jpg").arg(i), {});
        f->setSpace(0.01);
        f->collageFrameShadow().setShadowValue(120);
        f->setBlur(0.08);
        f->setZIndex(static_cast<quint64>(i));
        frames.append(f);
    }
    return frames;
}

// Stands in for the detector in the frame benchmarks and is set before thirtyFrames(), so a
// detection started while photos are placed finds nothing and adds next to no time.
class NoFaces : public KTCollageFaceDetector {
public:
    QList<QRectF> detectFaces(const QImage &) override { return {}; }
};

void BM_LiveSliderStep30Frames(benchmark::State &state)
{
    app();
    KTCollageFaceDetector::setCurrent(std::make_shared<NoFaces>());
    const KTCollageCollageFrameList frames = thirtyFrames();
    QImage view(kView.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    // Runs the space from 0.005 to 0.0145 in twenty values, then starts over, so no two
    // consecutive iterations set the same value.
    int step = 0;
    for (auto _ : state) {
        // One step of the space slider: every frame takes the value, then
        // the edit area is drawn again.
        const double space = 0.005 + 0.0005 * (step++ % 20);
        for (const auto &f : frames)
            f->setSpaceNoUndo(space);
        view.fill(Qt::gray);
        // Made anew in each iteration so that it ends before the next fill() touches the image it
        // paints on.
        QPainter p(&view);
        p.fillRect(paper(), Qt::white);
        KTCollageEditAreaLayerManager::drawFrames(p, frames, paper(), {});
    }
    // Takes the stub out again, as the detector setting outlives this function.
    KTCollageFaceDetector::setCurrent(nullptr);
}
BENCHMARK(BM_LiveSliderStep30Frames)->Unit(benchmark::kMillisecond);

// Frames stay untouched between iterations. The white paper fill of BM_LiveSliderStep30Frames is
// also left out, so the two figures differ by that as well as by the setters.
void BM_RedrawUnchanged30Frames(benchmark::State &state)
{
    app();
    KTCollageFaceDetector::setCurrent(std::make_shared<NoFaces>());
    const KTCollageCollageFrameList frames = thirtyFrames();
    QImage view(kView.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.fill(Qt::gray);
        QPainter p(&view);
        KTCollageEditAreaLayerManager::drawFrames(p, frames, paper(), {});
    }
    KTCollageFaceDetector::setCurrent(nullptr);
}
BENCHMARK(BM_RedrawUnchanged30Frames)->Unit(benchmark::kMillisecond);

void BM_FaceDetection1181(benchmark::State &state)
{
    app();
    KTCollageFaceDetector::setCurrent(nullptr);
    // Argument 0 builds a new picture in every iteration, inside the timed loop, so its figure
    // includes photo(); argument 1 passes the same image each time.
    const bool cached = state.range(0) != 0;
    int seed = 0;
    QImage image = photo(1181, 787, seed);
    for (auto _ : state) {
        if (!cached)
            image = photo(1181, 787, ++seed); // a new picture each time
        benchmark::DoNotOptimize(KTCollageFaceDetector::current().detectFaces(image));
    }
}
BENCHMARK(BM_FaceDetection1181)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Add100Photos(benchmark::State &state)
{
    app();
    // Must outlive the timed loop: its destructor removes the files that the URLs point to.
    QTemporaryDir dir;
    QList<QUrl> urls;
    for (int i = 0; i < 100; ++i) {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("p%1.jpg").arg(i));
        photo(2400, 1600, i).save(path, "JPEG", 85);
        urls.append(QUrl::fromLocalFile(path));
    }
    // Both the filtering of the URLs and the creation of the image data are timed; writing the
    // JPEG files is not.
    for (auto _ : state) {
        const QList<QUrl> photos = KTCollageDraggingOperation::onlyImageURLsShouldSearchDirectory(urls, true);
        benchmark::DoNotOptimize(KTCollageImageViewData::createImagesDataFromURLs(photos));
    }
}
// A fixed count spares the library its search for one, which would call the function again and
// rewrite the 100 files each time.
BENCHMARK(BM_Add100Photos)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FinalPicture800(benchmark::State &state)
{
    app();
    KTCollageFaceDetector::setCurrent(std::make_shared<NoFaces>());
    const KTCollageCollageFrameList frames = thirtyFrames();
    for (auto _ : state)
        benchmark::DoNotOptimize(KTCollageCollageImageRenderer::renderCollageImage(frames, paper()));
    KTCollageFaceDetector::setCurrent(nullptr);
}
BENCHMARK(BM_FinalPicture800)->Unit(benchmark::kMillisecond);

} // namespace

namespace {
// Uses the same twenty values as BM_LiveSliderStep30Frames but no image or painter, so the gap
// between the two figures shows what the redraw costs.
void BM_LiveSliderModelOnly(benchmark::State &state)
{
    app();
    KTCollageFaceDetector::setCurrent(std::make_shared<NoFaces>());
    const KTCollageCollageFrameList frames = thirtyFrames();
    int step = 0;
    for (auto _ : state) {
        const double space = 0.005 + 0.0005 * (step++ % 20);
        for (const auto &f : frames)
            f->setSpaceNoUndo(space);
    }
    KTCollageFaceDetector::setCurrent(nullptr);
}
BENCHMARK(BM_LiveSliderModelOnly)->Unit(benchmark::kMillisecond);
} // namespace
