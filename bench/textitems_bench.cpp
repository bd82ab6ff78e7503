// Layout and drawing of a vertical text area of 2,000 characters, measuring
// (the box fitted to its text) and one date item, on an image and on a PDF.
#include "Classes/DesignEditor/Items/KTDEDate.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Platform/Graphics/Font.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

namespace {

QGuiApplication *app()
{
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so these must be
    // static and not locals of the call.
    static int argc = 1;
    static char name[] = "textitems_bench";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *a = [] {
        // The platform is read when the application object is constructed, so it has to be set
        // first. The offscreen platform lets the benchmark run without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        vp::initializeFonts();
        return new QGuiApplication(argc, argv);
    }();
    return a;
}

std::shared_ptr<KTDETextArea> verticalArea()
{
    // The application must exist before fonts and text are used, and the benchmarks that take
    // their area from here do not create it themselves.
    app();
    static const QString sample = QStringLiteral("謹んで新年のお慶びを申し上げます。旧年中は大変お世話になりました。"
                                                 "本年もよろしくお願い申し上げます。令和八年　元旦\n");
    QString text;
    // The sample has 58 characters including its line break, so 35 copies give 2,030 and the cut
    // leaves exactly 2,000: 34 whole paragraphs and 28 characters of the next.
    while (text.size() < 2000)
        text += sample;
    text.truncate(2000);
    vp::TextAttributes a;
    a.font = *vp::Font::withName(QStringLiteral("IPAMincho"), 10.5);
    auto t = std::make_shared<KTDETextArea>();
    t->setBounds(QRectF(10, 10, 400, 560));
    t->setContents(vp::AttributedString(text, a));
    t->setVertical(true);
    return t;
}

void BM_VerticalTextAreaDrawImage(benchmark::State &state)
{
    // The area is built once outside the loop, so the iterations draw the same object again and
    // any work it keeps between draws is paid only once.
    auto t = verticalArea();
    QImage img(420, 580, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainter p(&img);
        t->drawInView(p, nullptr, false);
        p.end();
        benchmark::DoNotOptimize(t->crossHandle().hasHiddenChars());
    }
}
BENCHMARK(BM_VerticalTextAreaDrawImage)->Unit(benchmark::kMillisecond);

void BM_VerticalTextAreaDrawPdf(benchmark::State &state)
{
    auto t = verticalArea();
    for (auto _ : state) {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        QPdfWriter w(&buf);
        // At 72 dots per inch one painter unit is one point, the unit of the page size below. It
        // is set before the painter begins.
        w.setResolution(72);
        w.setPageSize(QPageSize(QSizeF(420, 580), QPageSize::Point));
        QPainter p(&w);
        t->drawInView(p, nullptr, false);
        // Ending the painter completes the PDF in the buffer, so the time includes writing it out
        // and the size read next is that of the finished document.
        p.end();
        benchmark::DoNotOptimize(buf.size());
    }
}
BENCHMARK(BM_VerticalTextAreaDrawPdf)->Unit(benchmark::kMillisecond);

void BM_VerticalTextAreaRequiredSize(benchmark::State &state)
{
    auto t = verticalArea();
    for (auto _ : state)
        benchmark::DoNotOptimize(t->requiredSize(1e6));
}
BENCHMARK(BM_VerticalTextAreaRequiredSize)->Unit(benchmark::kMillisecond);

void BM_DateDraw(benchmark::State &state)
{
    app();
    auto d = std::make_shared<KTDEDate>();
    d->setBounds(QRectF(10, 10, 200, 30));
    QImage img(220, 50, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // The painter is destroyed at the end of each round, which frees the image for the next
        // round's painter.
        QPainter p(&img);
        d->drawInView(p, nullptr, false);
    }
}
BENCHMARK(BM_DateDraw)->Unit(benchmark::kMicrosecond);

} // namespace
