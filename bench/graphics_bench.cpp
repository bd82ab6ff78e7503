// Layout and drawing of a 2,000-character vertical text area, as a card's
// text item measures and draws it.
#include "Platform/Graphics/TextLayout.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Times the layout, drawing and measuring of one styled sample text. Each benchmark calls app()
// before sample(), because the fonts have to be loaded before one is looked up by name. The text
// is built once outside the loop and set on the layout again in each iteration.
QGuiApplication *app()
{
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so both are
    // static.
    static int argc = 1;
    static char name[] = "graphics_bench";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *a = [] {
        // Qt reads the platform name while the application is constructed, so this comes first.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        vp::initializeFonts();
        return new QGuiApplication(argc, argv);
    }();
    return a;
}

vp::AttributedString sample()
{
    const QString phrase = QStringLiteral("謹んで新春のお慶びを申し上げます。旧年中は大変お世話になり、ありがとうございました（令和八年元旦）ー");
    QString s;
    while (s.size() < 2000)
        s += phrase;
    // The loop stops past 2000 by part of a phrase; the cut makes the length exact.
    s.truncate(2000);
    vp::TextAttributes a;
    a.font = vp::Font::withName(QStringLiteral("HiraMinProN-W3"), 10).value_or(vp::Font::systemFont(10));
    a.verticalGlyphForm = 1;
    vp::AttributedString text(s, a);
    text.setForegroundColor(vp::Color::fromRGB(0.6, 0, 0), {0, 20});
    return text;
}

void BM_VerticalTextLayout(benchmark::State &state)
{
    app();
    const vp::AttributedString text = sample();
    vp::TextLayout layout;
    layout.setOrientation(vp::TextOrientation::Vertical);
    layout.setContainerSize(QSizeF(800, 600)); // line length by extent
    for (auto _ : state) {
        layout.setAttributedString(text);
        benchmark::DoNotOptimize(layout.characterRangeThatFits());
        benchmark::DoNotOptimize(layout.usedRect());
    }
}
BENCHMARK(BM_VerticalTextLayout)->Unit(benchmark::kMillisecond);

void BM_VerticalTextLayoutAndDraw(benchmark::State &state)
{
    app();
    const vp::AttributedString text = sample();
    vp::TextLayout layout;
    layout.setOrientation(vp::TextOrientation::Vertical);
    layout.setContainerSize(QSizeF(800, 600));
    // Width and height are swapped against the container: vertical lines run down the page, so the
    // line length of 800 becomes the image height.
    QImage image(600, 800, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        layout.setAttributedString(text);
        // Filled before a painter is active on the image; both count in the measured time.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        layout.draw(painter, QPointF(0, 0));
    }
}
BENCHMARK(BM_VerticalTextLayoutAndDraw)->Unit(benchmark::kMillisecond);

void BM_HorizontalMeasure(benchmark::State &state)
{
    app();
    const vp::AttributedString text = sample();
    vp::TextLayout layout;
    layout.setContainerSize(QSizeF(600, vp::TextLayout::LargeContainerExtent));
    for (auto _ : state) {
        layout.setAttributedString(text);
        benchmark::DoNotOptimize(layout.usedRect());
    }
}
BENCHMARK(BM_HorizontalMeasure)->Unit(benchmark::kMillisecond);

} // namespace
