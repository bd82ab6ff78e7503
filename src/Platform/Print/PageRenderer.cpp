// Page drawing for printers, PDF, previews and images.
#include "Platform/Print/PageRenderer.h"

#include "Platform/Graphics/TextLayer.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vp {
namespace {

// One page (or layer) drawn in points on the device, the painter put back.
bool drawPageInPoints(PageSource &source, QPainter &painter, const QPagedPaintDevice &device, int page,
                      const PrintInfo &info, JobDisposition disposition, Error *error, PageLayer layer)
{
    painter.save();
    PageRenderer::scaleToPoints(painter, device);
    const bool ok = PageRenderer::drawPage(source, painter, page, info, disposition, error, layer);
    painter.restore();
    return ok;
}

// Qt's PDF engine compresses every finished page with a fresh zlib
// stream of about 270 KB, freed at once. On a heap whose top is free, as
// while pages stream out to their file, glibc gives that memory back to the
// system after each page and faults it in again for the next: a tenth of a
// run's time. Keeping a megabyte at the top when it trims lets the streams
// reuse it (set once, for the whole process).
void keepHeapTopForPageStreams()
{
#if defined(__GLIBC__)
    static const bool kept = mallopt(M_TOP_PAD, 1 << 20) == 1;
    (void)kept;
#endif
}

} // namespace

void PageRenderer::fillPage(QPainter &painter, const PrintInfo &info)
{
    painter.fillRect(QRectF(QPointF(0, 0), info.paperSize), Qt::white);
}

bool PageRenderer::drawPageContents(PageSource &source, QPainter &painter, int page, const PrintInfo &info,
                                    JobDisposition disposition, Error *error, PageLayer layer)
{
    const QRectF pageRect(QPointF(0, 0), info.paperSize);
    painter.save();
    const double f = info.effectiveScalingFactor();
    // Even a scale by 1 marks the transform changed, which gives a PDF page
    // a graphics state that draws nothing.
    if (f != 1)
        painter.scale(f, f);
    PageContext context{page, pageRect, &info, disposition, layer};
    const bool ok = source.drawPage(painter, context, error);
    painter.restore();
    return ok;
}

bool PageRenderer::drawPage(PageSource &source, QPainter &painter, int page, const PrintInfo &info,
                            JobDisposition disposition, Error *error, PageLayer layer)
{
    const bool first = layer == PageLayer::Whole || layer == PageLayer::SharedBelow ||
                       (layer == PageLayer::Own && !source.sharedLayers().below);
    if (first)
        fillPage(painter, info);
    return drawPageContents(source, painter, page, info, disposition, error, layer);
}

void PageRenderer::scaleToPoints(QPainter &painter, const QPagedPaintDevice &device)
{
    const double scale = device.logicalDpiX() / 72.0;
    painter.scale(scale, scale);
}

bool PageRenderer::drawPages(PageSource &source, QPainter &painter, QPagedPaintDevice &device, const PrintInfo &info,
                             JobDisposition disposition, int from, int to, Error *error,
                             const std::function<bool()> &isCancelled, PageLayer layer)
{
    keepHeapTopForPageStreams();
    const int count = source.pageCount();
    from = std::max(from, 1);
    to = to < 1 ? count : std::min(to, count);
    for (int page = from; page <= to; ++page) {
        if (isCancelled && isCancelled()) {
            if (error)
                *error = Error(QString::fromLatin1(CocoaErrorDomain), 3072, QStringLiteral("The print was cancelled."));
            return false;
        }
        if (page > from && !newPage(device)) {
            if (error)
                *error = Error(QString::fromLatin1(KTErrorDomain), 2,
                               QStringLiteral("プリンタが %1 ページ目を受け付けませんでした。").arg(page));
            return false;
        }
        if (!drawPageInPoints(source, painter, device, page, info, disposition, error, layer))
            return false;
    }
    return true;
}

bool PageRenderer::drawSharedLayerPages(PageSource &source, QPainter &painter, QPagedPaintDevice &device,
                                        const PrintInfo &info, JobDisposition disposition, int page, int *below,
                                        int *above, Error *error)
{
    *below = *above = -1;
    const PageSource::SharedLayers shared = source.sharedLayers();
    int drawn = 0;
    for (const PageLayer layer : {PageLayer::SharedBelow, PageLayer::SharedAbove}) {
        if (!(layer == PageLayer::SharedBelow ? shared.below : shared.above))
            continue;
        if (!drawPageInPoints(source, painter, device, page, info, disposition, error, layer))
            return false;
        if (!newPage(device)) {
            if (error)
                *error = Error(QString::fromLatin1(KTErrorDomain), 2, QStringLiteral("プリンタがページを受け付けませんでした。"));
            return false;
        }
        (layer == PageLayer::SharedBelow ? *below : *above) = drawn++;
    }
    return true;
}

bool PageRenderer::newPage(QPagedPaintDevice &device)
{
    if (!device.newPage())
        return false;
    if (TextLayerRecorder *layer = TextLayerRecorder::forDevice(&device))
        layer->newPage();
    return true;
}

QImage PageRenderer::renderImage(PageSource &source, int page, const PrintInfo &info, double dpi, Error *error,
                                 QImage::Format format)
{
    const QSize pixels(int(std::lround(info.paperSize.width() * dpi / 72.0)),
                       int(std::lround(info.paperSize.height() * dpi / 72.0)));
    if (pixels.isEmpty()) {
        if (error)
            *error = Error(QString::fromLatin1(KTErrorDomain), 3, QStringLiteral("用紙の大きさが決まっていないため、印刷できません。"));
        return {};
    }
    QImage image(pixels, format);
    if (image.isNull()) {
        if (error)
            *error = Error(QString::fromLatin1(KTErrorDomain), 4,
                           QStringLiteral("Not enough memory for a %1 x %2 image.").arg(pixels.width()).arg(pixels.height()));
        return {};
    }
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(dpi / 72.0, dpi / 72.0);
    const bool ok = drawPage(source, painter, page, info, JobDisposition::Preview, error);
    painter.end();
    return ok ? image : QImage();
}

} // namespace vp
