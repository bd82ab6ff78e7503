// Drawing a design of 100 items onto a PDF page, and one resize-snapping
// step of an item among 300 others.
#include "Classes/DesignEditor/Items/KTDECircle.h"
#include "Classes/DesignEditor/Items/KTDEDesignViewInterface.h"
#include "Classes/DesignEditor/Items/KTDEGroup.h"
#include "Classes/DesignEditor/Items/KTDELine.h"
#include "Classes/DesignEditor/Items/KTDEPolygon.h"
#include "Classes/DesignEditor/Items/KTDERectangle.h"
#include "Classes/DesignEditor/Items/KTDERoundedRectangle.h"
#include "Classes/DesignEditor/Items/KTDEStar.h"
#include "Classes/DesignEditor/KTDEDocument.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Times two operations on a design document: painting a mix of item shapes into a PDF held in
// memory, and resizing one item with many others around it. For the resize, BenchWindow and
// BenchView take the place of the editor's window and canvas: the document gets the window, the
// window hands out the view, and the view reports the document's items and the dragged one. Undo
// registration is off in both documents, so the inserts are not recorded.
void ensureApp()
{
    // Qt allows one application object at a time, so an existing one is kept.
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "items_bench";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
}

KTDEObjectRef makeItem(int i)
{
    KTDEObjectRef item;
    switch (i % 6) {
    case 0: item = std::make_shared<KTDERectangle>(); break;
    case 1: item = std::make_shared<KTDERoundedRectangle>(); break;
    case 2: item = std::make_shared<KTDECircle>(); break;
    case 3: item = std::make_shared<KTDEPolygon>(); break;
    case 4: item = std::make_shared<KTDEStar>(); break;
    default: item = std::make_shared<KTDELine>(); break;
    }
    // Items fill a grid of ten columns and ten rows, and positions repeat from item 100 on. Item
    // 47 is a line at (290, 122), turned by 329 degrees.
    item->setBounds(QRectF(10 + (i % 10) * 40, 10 + (i / 10 % 10) * 28, 30, 20));
    item->setAngle((i * 7) % 360);
    return item;
}

// A canvas holding the document's items, with nothing selected but the dragged one.
class BenchView : public KTDEDesignViewInterface {
public:
    // Neither pointer is owned; both must be set before the view is used, since graphics()
    // dereferences doc unchecked.
    KTDEDocument *doc = nullptr;
    KTDEObject *dragged = nullptr;
    QList<KTDEObject *> graphics() const override
    {
        // The raw pointers stay valid only while something, here the document, holds the shared
        // references.
        QList<KTDEObject *> out;
        for (const KTDEObjectRef &g : doc->graphics())
            out << g.get();
        return out;
    }
    QList<KTDEObject *> selectedGraphics() const override { return {dragged}; }
};

class BenchWindow : public KTDEDocumentWindowController {
public:
    KTDEDesignViewInterface *view = nullptr;
    KTDEDesignViewInterface *designView() const override { return view; }
};

void BM_DrawDesignOf100ItemsToPdf(benchmark::State &state)
{
    ensureApp();
    KTDEDocument doc;
    doc.undoManager()->disableUndoRegistration();
    // Inserting at index 0 puts each new item ahead of the earlier ones, so the list runs from
    // item 99 down to item 0.
    for (int i = 0; i < 100; ++i)
        doc.insertGraphicAtIndex(makeItem(i), 0);
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // At 72 dpi one painter unit is one point, so item coordinates map directly onto the 420
        // by 595 page.
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(420, 595), QPageSize::Point));
        QPainter painter(&writer);
        doc.drawGraphics(painter);
        // Ending the painter completes the PDF; only then is the byte count final.
        painter.end();
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(BM_DrawDesignOf100ItemsToPdf)->Unit(benchmark::kMillisecond);

void BM_ResizeSnappingOver300Items(benchmark::State &state)
{
    KTDEDocument doc;
    doc.undoManager()->disableUndoRegistration();
    for (int i = 0; i < 300; ++i) {
        auto r = std::make_shared<KTDERectangle>();
        // Twenty columns by fifteen rows, with gaps of 10 between neighbours; the last one starts
        // at (570, 420).
        r->setBounds(QRectF((i % 20) * 30.0, (i / 20) * 30.0, 20, 20));
        doc.insertGraphicAtIndex(r, doc.graphics().size());
    }
    auto dragged = std::make_shared<KTDERectangle>();
    dragged->setBounds(QRectF(100, 100, 100, 50));
    doc.insertGraphicAtIndex(dragged, 0);
    BenchView view;
    view.doc = &doc;
    view.dragged = dragged.get();
    BenchWindow window;
    window.view = &view;
    doc.addWindowController(&window);
    double x = 200;
    for (auto _ : state) {
        // The snap state is set afresh so that no step starts from the result of the one before.
        view.snapEngine().setMinMoved(QPointF(100, 100));
        view.snapEngine().setSnapLineDic({});
        dragged->manipulateBounds(true);
        // The pointer moves each time: x goes from 201.3 up to 261.1 in steps of 1.3, then back to
        // 200.
        x = x > 260 ? 200 : x + 1.3;
        benchmark::DoNotOptimize(dragged->resizeByMovingKnob(8, QPointF(x, x * 0.7), false));
        dragged->manipulateBounds(false);
    }
    // The window is a local destroyed before the document, so it is taken out of the document
    // first.
    doc.removeWindowController(&window);
}
BENCHMARK(BM_ResizeSnappingOver300Items)->Unit(benchmark::kMicrosecond);

} // namespace
