/*
 * Holds back black rectangles for the end of a page and notes when later drawing proves that
 * wrong. An accepted fill is kept twice: in the painter's coordinates for writing, and as a device
 * extent tagged with its item's number, which later items are checked against. Both lists are
 * emptied together when the page is taken.
 */
#include "Platform/Graphics/PageMarks.h"

#include "DeviceRegistry.h"

#include <QPainter>

namespace vp {

using Registry = DeviceRegistry<PageMarksRecorder>;

PageMarksRecorder::PageMarksRecorder(const QPaintDevice *device) : m_device(device) { Registry::add(device, this); }

PageMarksRecorder::~PageMarksRecorder() { Registry::remove(m_device, this); }

PageMarksRecorder *PageMarksRecorder::forDevice(const QPaintDevice *device) { return Registry::find(device); }

bool PageMarksRecorder::fillRects(const QPainter &painter, const QRectF *rects, int count)
{
    if (!m_coverTest || !m_mayFill || count <= 0)
        return false;
    // The page content draws plain opaque black in the painter's transform;
    // anything else the painter would do to the fill stays Qt's.
    if (painter.hasClipping() || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    PageFill fill{painter.combinedTransform(), QList<QRectF>(rects, rects + count)};
    QRectF extent;
    for (const QRectF &r : fill.rects)
        extent |= r.normalized();
    // One box decides for the whole call: bars at 0 to 2 and 50 to 52 are tested as 0 to 52, so a
    // cover over the gap refuses both.
    const QRectF onDevice = fill.toDevice.mapRect(extent);
    if (m_coverTest(onDevice))
        return false;
    m_extents.append({onDevice, m_item});
    m_page.append(std::move(fill));
    m_filled = true;
    return true;
}

void PageMarksRecorder::drewElsewhere(const QRectF &deviceRect)
{
    for (const Extent &e : std::as_const(m_extents))
        if (e.item != m_item && e.deviceRect.intersects(deviceRect))
            m_spoiled = true;
}

QList<PageFill> PageMarksRecorder::takePage()
{
    m_extents.clear();
    return std::exchange(m_page, {});
}

} // namespace vp
