// The freehand pen and the roller stamp: a full redraw of 200 strokes of
// 300 samples, the redraw one drag step asks for (only the changed corner
// of the overlay), a whole overlay after a scroll, the output picture of a drawing as large as an A4 design
// at the pen's scale (its bytes as a counter), and one rolled stroke of 100
// stamps rendered into its picture.
#include "KTHandwritingPen/KTHandwritingPenLayoutView.h"
#include "KTHandwritingPen/KTHandwritingPenLayoutViewController.h"
#include "KTHandwritingPen/KTHandwritingPenLayoutViewModel.h"
#include "KTKorokoroStamp/KTKorokoroStampLayoutView.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

void app()
{
    static int argc = 1;
    static char name[] = "pen_bench";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)a;
}

// Wavy strokes spread over a w × h area, one after the other.
void draw(KTHandwritingPenLayoutViewModel &model, int strokes, int samples, double w, double h)
{
    for (int s = 0; s < strokes; ++s) {
        model.addNewInfoArray();
        model.setCurrentPenWidth(1 + s % 5 * 2.25);
        model.setCurrentPenColor(QColor::fromHsv(s * 37 % 360, 200, 200));
        const double y0 = (s + 0.5) * h / strokes;
        for (int i = 0; i < samples; ++i) {
            const double x = w * 0.05 + w * 0.9 * i / samples;
            model.addHandwritingInfo(QPointF(x, y0 + 8 * std::sin(i * 0.2 + s)));
        }
    }
}

void BM_PenRedrawAllStrokes(benchmark::State &state)
{
    app();
    KTHandwritingPenLayoutViewModel model;
    draw(model, int(state.range(0)), int(state.range(1)), 1400, 1000);
    QImage target(1400, 1000, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QPainter p(&target);
        KTHandwritingPenLayoutViewModel::drawStrokes(p, model.bezierPathInfos());
    }
}
BENCHMARK(BM_PenRedrawAllStrokes)->Args({200, 300})->Args({500, 100})->Unit(benchmark::kMillisecond);

// What the overlay paints for one drag step once it has painted the
// drawing: the area of the newest samples.
void BM_PenRedrawDragStep(benchmark::State &state)
{
    app();
    KTHandwritingPenLayoutViewController pen(nullptr);
    draw(pen.model(), 200, 300, 1400, 1000);
    KTHandwritingPenLayoutView *view = pen.view();
    view->resize(1400, 1000);
    const KTHandwritingPenStroke &last = *pen.model().bezierPathInfos().last();
    const QRectF changed = QRectF(last.at(last.size() - 3).drawPoint, last.last().drawPoint).normalized().adjusted(-8, -8, 8, 8);
    QImage target(1400, 1000, QImage::Format_ARGB32_Premultiplied);
    {
        // The first paint draws the settled strokes once.
        QPainter p(&target);
        view->render(&p);
    }
    for (auto _ : state) {
        QPainter p(&target);
        view->render(&p, changed.topLeft().toPoint(), QRegion(changed.toAlignedRect()), QWidget::RenderFlags());
    }
}
BENCHMARK(BM_PenRedrawDragStep)->Unit(benchmark::kMillisecond);

// A whole overlay painted after a scroll: the kept drawing only moves.
void BM_PenRedrawAfterScroll(benchmark::State &state)
{
    app();
    KTHandwritingPenLayoutViewController pen(nullptr);
    draw(pen.model(), 200, 300, 1400, 1000);
    KTHandwritingPenLayoutView *view = pen.view();
    view->resize(1400, 1000);
    int step = 0;
    view->setCanvasTransform([&step] { return QTransform::fromTranslate(0, -(step % 50)); });
    QImage target(1400, 1000, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&target);
        view->render(&p);
    }
    for (auto _ : state) {
        ++step;
        target.fill(Qt::transparent);
        QPainter p(&target);
        view->render(&p);
    }
}
BENCHMARK(BM_PenRedrawAfterScroll)->Unit(benchmark::kMillisecond);

void BM_PenOutputPictureA4(benchmark::State &state)
{
    app();
    KTHandwritingPenLayoutViewController pen(nullptr);
    // A drawing reaching over the whole A4 sheet, 595 × 842 points.
    draw(pen.model(), 60, 100, 595, 842);
    pen.view()->resize(595, 842);
    qint64 bytes = 0;
    for (auto _ : state) {
        const QImage picture = pen.createLayoutViewImage();
        bytes = picture.sizeInBytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["picture_MB"] = double(bytes) / (1024 * 1024);
}
BENCHMARK(BM_PenOutputPictureA4)->Unit(benchmark::kMillisecond);

void BM_StampStrokePicture(benchmark::State &state)
{
    app();
    QImage picture(256, 256, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    QList<KTKorokoroStampImageObject> stamps;
    for (int i = 0; i < 100; ++i)
        stamps.append(KTKorokoroStampImageObject(picture, QPointF(i * 34.0, 100 + 40 * std::sin(i * 0.3)), 28.3));
    const QRectF box = KTKorokoroStampLayoutView::stampTotalRect(stamps);
    for (auto _ : state) {
        const QImage image = KTKorokoroStampLayoutView::createStamp(stamps, box, 4);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_StampStrokePicture)->Unit(benchmark::kMillisecond);

} // namespace
