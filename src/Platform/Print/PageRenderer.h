// One page renderer for every output: printers, PDF files, previews and
// images all draw page n of a page source through drawPage(), so what is
// printed, previewed and exported is the same drawing.
//
// A page source knows its page count and draws one page in points, with the
// origin at the paper's top left corner (y down). The renderer sets up the
// painter for the device, applies the print scale and fills the page white
// before the source draws. It never waits: the page pause of a spooled job
// is the print job's (PrintJob), between the fill and the drawing.
#pragma once
#include "Platform/Foundation/Error.h"
#include "Platform/Print/PrintInfo.h"

#include <QImage>
#include <QRectF>
#include <functional>

class QPainter;
class QPagedPaintDevice;

namespace vp {

// What of a page to draw. A page is the drawing shared by every page of the
// run below its own, its own drawing, and the shared drawing above it; an
// output that can keep a drawing once (a PDF's forms) draws the shared
// layers once and every page's own drawing apart.
enum class PageLayer { Whole, SharedBelow, Own, SharedAbove };

struct PageContext {
    int page = 1; // 1-based
    QRectF pageRect; // the paper in points: (0, 0, width, height)
    const PrintInfo *printInfo = nullptr;
    JobDisposition disposition = JobDisposition::Preview;
    PageLayer layer = PageLayer::Whole;
};

class PageSource {
public:
    virtual ~PageSource() = default;
    virtual int pageCount() const = 0;
    // Draws the page (the layer context.layer of it); false (with *error)
    // when the page could not be drawn.
    virtual bool drawPage(QPainter &painter, const PageContext &context, Error *error) = 0;
    // Which shared layers the pages have: drawing that is the same on every
    // page. None by default: such a source is only ever drawn whole.
    struct SharedLayers {
        bool below = false;
        bool above = false;
        bool any() const { return below || above; }
    };
    virtual SharedLayers sharedLayers() const { return {}; }
};

class PageRenderer {
public:
    // Draws page `page` on a painter whose units are already points from the
    // paper's corner (a preview widget or an image set up by the caller).
    // A layer of a page other than its whole is drawn without the white
    // fill unless it is the page's first: the shared drawing below, or the
    // page's own drawing when nothing is shared below it.
    static bool drawPage(PageSource &source, QPainter &painter, int page, const PrintInfo &info,
                         JobDisposition disposition, Error *error = nullptr, PageLayer layer = PageLayer::Whole);
    // The two halves of drawPage: the white fill, and the source's drawing.
    static void fillPage(QPainter &painter, const PrintInfo &info);
    static bool drawPageContents(PageSource &source, QPainter &painter, int page, const PrintInfo &info,
                                 JobDisposition disposition, Error *error = nullptr,
                                 PageLayer layer = PageLayer::Whole);
    // Maps a paged device's units to points (its resolution / 72).
    static void scaleToPoints(QPainter &painter, const QPagedPaintDevice &device);
    // Pages from..to (1-based, clamped to the source) onto a paged device
    // that is already begun by the painter, a new device page between them.
    // Device units are mapped to points from the device's resolution.
    static bool drawPages(PageSource &source, QPainter &painter, QPagedPaintDevice &device, const PrintInfo &info,
                          JobDisposition disposition, int from, int to, Error *error = nullptr,
                          const std::function<bool()> &isCancelled = {}, PageLayer layer = PageLayer::Whole);
    // Starts the device's next page (and its text layer's, when it records one).
    static bool newPage(QPagedPaintDevice &device);
    // The source's shared layers, for an output that keeps them as forms:
    // each drawn (for page) on a device page of its own, below first, and a
    // new device page begun after it. *below and *above are their 0-based
    // device pages (-1: the source has none).
    static bool drawSharedLayerPages(PageSource &source, QPainter &painter, QPagedPaintDevice &device,
                                     const PrintInfo &info, JobDisposition disposition, int page, int *below,
                                     int *above, Error *error = nullptr);
    // One page as an image at dpi (white background); a null image on error.
    static QImage renderImage(PageSource &source, int page, const PrintInfo &info, double dpi,
                              Error *error = nullptr, QImage::Format format = QImage::Format_RGB32);
};

} // namespace vp
