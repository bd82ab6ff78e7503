// Black rectangles that a PDF run writes into a page's content itself,
// after everything Qt's PDF engine drew there, instead of through the
// engine: for a drawing of many small parts (a customer barcode's bars)
// the engine formats and deflates every part again on every page, at
// several times the cost of the text around it.
//
// Drawing code finds the recorder by its device, as the text layer's; the
// print run makes it, tells it where pages begin and writes what it kept
// (Platform/Print/PdfPageFills.h). A fill may leave Qt's page only where
// nothing drawn after it on that page covers it, which the code drawing
// the page knows: it sets the recorder's cover test. Without a recorder or
// a test, or with a painter state the page content would not keep (a clip,
// an opacity, a composition mode), the caller draws the rectangles itself.
#pragma once

#include <QList>
#include <QRectF>
#include <QTransform>

#include <functional>

class QPaintDevice;
class QPainter;

namespace vp {

// Rectangles filled black, in coordinates that toDevice maps to the device's.
struct PageFill {
    QTransform toDevice;
    QList<QRectF> rects;
};

class PageMarksRecorder {
public:
    // Records fills drawn on device from now on, onto its first page.
    explicit PageMarksRecorder(const QPaintDevice *device);
    ~PageMarksRecorder();
    PageMarksRecorder(const PageMarksRecorder &) = delete;
    PageMarksRecorder &operator=(const PageMarksRecorder &) = delete;

    // The recorder of a device, or null.
    static PageMarksRecorder *forDevice(const QPaintDevice *device);

    // True when something drawn later on the page being drawn covers any of
    // a rectangle in the device's coordinates (or comes near enough to share
    // its edge pixels).
    using CoverTest = std::function<bool(const QRectF &deviceRect)>;
    // Set while the items of a page are drawn; an empty test keeps every
    // fill on Qt's page.
    void setCoverTest(CoverTest test) { m_coverTest = std::move(test); }

    // Takes rects, in the painter's coordinates, to be filled black on the
    // current page after Qt's drawing; false when they must be drawn through
    // the painter instead.
    bool fillRects(const QPainter &painter, const QRectF *rects, int count);

    // The code drawing a page calls beginItem before each item it draws
    // (mayFill false for one whose parts its cover test cannot tell apart,
    // such as a group), and drewElsewhere after one that moved or grew while
    // drawn, with the device rectangle it may have drawn in: a fill of an
    // earlier item there spoils the run.
    void beginItem(bool mayFill = true)
    {
        ++m_item;
        m_mayFill = mayFill;
    }
    void drewElsewhere(const QRectF &deviceRect);
    // Whether a fill left Qt's page turned out covered; the run is then to
    // be drawn again without a recorder.
    bool isSpoiled() const { return m_spoiled; }

    // The fills of the page drawn since the last call, and a fresh page.
    QList<PageFill> takePage();
    // Whether any page has had a fill.
    bool hasFilled() const { return m_filled; }

private:
    struct Extent {
        QRectF deviceRect;
        int item;
    };
    const QPaintDevice *m_device;
    CoverTest m_coverTest;
    QList<PageFill> m_page;
    QList<Extent> m_extents; // of the page's fills
    int m_item = 0;
    bool m_mayFill = true;
    bool m_filled = false;
    bool m_spoiled = false;
};

} // namespace vp
