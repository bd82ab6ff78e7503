// The design canvas: one full redraw of a postcard with 100 items (large
// pictures among them) at zoom 1 and 4, one drag step with snapping among
// 300 items, and in-place typing in a vertical text of 2,000 characters.
#include "Classes/DesignEditor/Canvas/KTDEDesignItemController.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignView.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewDisplay.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewEditing.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewItemHost.h"
#include "Classes/DesignEditor/Canvas/KTDEDesignViewPainter.h"
#include "Classes/DesignEditor/Canvas/KTDEScrollView.h"
#include "Classes/DesignEditor/Items/KTDECircle.h"
#include "Classes/DesignEditor/Items/KTDEImage.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDEStar.h"
#include "Classes/DesignEditor/Items/KTDETextArea.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Platform/Graphics/Font.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// The application is made on the first call and kept in a static pointer, so later benchmarks
// reuse it. QApplication keeps a reference to argc and uses argv for its whole life, hence the
// statics. The platform variable has to be set before the constructor, which picks the platform
// plugin.
void app()
{
    static int argc = 1;
    static char name[] = "canvas_bench";
    static char *argv[] = {name, nullptr};
    static QApplication *a = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        vp::initializeFonts();
        return new QApplication(argc, argv);
    }();
    (void)a;
}

// Leads the document to the canvas that shows it; designView() gives null until Setup fills in the
// pointer.
class Window : public KTDEDocumentWindowController {
public:
    KTDEDesignView *canvas = nullptr;
    KTDEDesignViewInterface *designView() const override { return canvas ? &canvas->itemHost() : nullptr; }
};

// A postcard shown in a canvas; items are added by the benchmarks.
struct AppFirst {
    AppFirst() { app(); }
};

// Member order matters: appFirst is built before the document and the scroll view, because a
// widget needs an existing QApplication.
struct Setup {
    AppFirst appFirst;
    KTDEDocument doc;
    Window window;
    KTDEScrollView scroll;
    Setup(double zoom)
    {
        doc.setLayoutSize(QSizeF(100, 148));
        scroll.resize(900, 1200);
        window.canvas = scroll.designView();
        doc.addWindowController(&window);
        scroll.designView()->setDrawDocument(&doc);
        scroll.designView()->display().setHasLayout(true);
        scroll.setScaleFactor(zoom);
        // Items added and moved from here on register no undo, so the history doesn't grow with
        // the number of iterations.
        doc.undoManager()->disableUndoRegistration();
    }
    // Runs before the members are destroyed, so the document lets go of the window while both
    // still exist.
    ~Setup() { doc.removeWindowController(&window); }
    KTDEDesignView *canvas() { return scroll.designView(); }
    // Appends at the end of the list, so items keep the order in which they were added; the
    // document shares ownership with the returned pointer.
    template <typename T>
    std::shared_ptr<T> add(QRectF r)
    {
        auto g = std::make_shared<T>();
        g->setBounds(r);
        g->style().setDrawsFill(true);
        g->style().setFillColor(KTDEMakeColor(vp::Color::fromRGB(0.2, 0.5, 0.8, 0.6)));
        doc.insertGraphicAtIndex(g, doc.graphics().size());
        return g;
    }
};

// A 10 by 10 grid: 10 pictures, then 30 each of circles, stars and rectangles. Cells are 25 apart
// but items 40 wide, so neighbours overlap and their translucent fills blend.
void fillPostcard(Setup &s)
{
    QImage photo(1748, 1200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); x += 7)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    for (int i = 0; i < 100; ++i) {
        const QRectF r(10 + (i % 10) * 25, 10 + (i / 10) * 38, 40, 30);
        // Tested before the remainders of 3, so item 30 is a picture although 3 divides it too.
        if (i % 10 == 0) {
            auto img = s.add<KTDEImage>(QRectF(r.x(), r.y(), 120, 82));
            img->setImage(photo);
        } else if (i % 3 == 0) {
            s.add<KTDECircle>(r);
        } else if (i % 3 == 1) {
            s.add<KTDEStar>(r);
        } else {
            s.add<KTDERectangle>(r);
        }
    }
}

void BM_FullRedrawPostcard(benchmark::State &state)
{
    Setup s(double(state.range(0)));
    fillPostcard(s);
    QImage img(s.canvas()->size(), QImage::Format_ARGB32_Premultiplied);
    const QTransform t = s.canvas()->canvasTransform();
    // The painter takes its dirty area in sheet coordinates, so the image's full rectangle is
    // mapped back through the inverse transform.
    const QRectF dirty = t.inverted().mapRect(QRectF(img.rect()));
    KTDEDesignViewPainter painter(*s.canvas());
    for (auto _ : state) {
        QPainter p(&img);
        p.setTransform(t);
        painter.drawRect(p, dirty);
        p.end();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullRedrawPostcard)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// Takes a point on the sheet and converts it to the widget's coordinates. sendEvent returns after
// the event is handled, so the handling falls inside the timed loop.
void sendMouse(KTDEDesignView *c, QEvent::Type type, QPointF sheet, Qt::MouseButtons buttons)
{
    const QPointF local = c->mapFromCanvas(sheet);
    QMouseEvent e(type, local, c->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(c, &e);
}

void BM_DragStepWithSnapping300(benchmark::State &state)
{
    Setup s(1);
    for (int i = 0; i < 300; ++i)
        s.add<KTDERectangle>(QRectF(5 + (i % 20) * 13.3, 5 + (i / 20) * 27.1, 9 + i % 5, 11 + i % 7));
    // Item 150 sits in column 10 of 20 and row 7 of 15, with neighbours on all sides.
    KTDEObject *moved = s.doc.graphics()[150].get();
    s.canvas()->designItemController()->selectGraphic(moved);
    const QPointF start = moved->geometry().center();
    sendMouse(s.canvas(), QEvent::MouseButtonPress, start, Qt::LeftButton);
    sendMouse(s.canvas(), QEvent::MouseMove, start + QPointF(5, 5), Qt::LeftButton);
    int k = 0;
    for (auto _ : state) {
        // Offsets count from the start point, so the item stays near it however long the run. At k
        // = 39 the offset is (44, 21), at k = 40 it is (5, 22).
        const QPointF to = start + QPointF(5 + (k % 40), 5 + (k % 23));
        ++k;
        sendMouse(s.canvas(), QEvent::MouseMove, to, Qt::LeftButton);
    }
    sendMouse(s.canvas(), QEvent::MouseButtonRelease, start, Qt::NoButton);
}
BENCHMARK(BM_DragStepWithSnapping300)->Unit(benchmark::kMicrosecond);

void BM_InPlaceTypingVertical2000(benchmark::State &state)
{
    Setup s(1);
    static const QString sample = QStringLiteral("謹んで新年のお慶びを申し上げます。旧年中は大変お世話になりました。"
                                                 "本年もよろしくお願い申し上げます。令和八年　元旦\n");
    QString text;
    while (text.size() < 2000)
        text += sample;
    // Whole sentences are appended until the text is long enough, then cut to exactly 2,000.
    text.truncate(2000);
    vp::TextAttributes a;
    a.font = *vp::Font::withName(QStringLiteral("IPAMincho"), 10.5);
    auto t = std::make_shared<KTDETextArea>();
    t->setBounds(QRectF(10, 10, 260, 400));
    t->setContents(vp::AttributedString(text, a));
    t->setVertical(true);
    s.doc.insertGraphicAtIndex(t, 0);
    s.canvas()->editing().startEditingGraphicWithEvent(t.get(), nullptr);
    QWidget *editor = s.canvas()->editing().editorView();
    if (!editor) {
        state.SkipWithError("no in-place editor");
        return;
    }
    for (auto _ : state) {
        // Each pass commits one character and deletes it again, so the text returns to its former
        // length and later passes do the same work.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("賀"));
        QCoreApplication::sendEvent(editor, &commit);
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &back);
        // The redraw that follows each keystroke.
        QImage img(editor->size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        // Paints at once instead of waiting for a paint event, so the redraw is part of the
        // measured time.
        editor->render(&img);
        benchmark::DoNotOptimize(t->contents()->length());
    }
    s.canvas()->editing().endEditing();
}
BENCHMARK(BM_InPlaceTypingVertical2000)->Unit(benchmark::kMillisecond);

} // namespace
