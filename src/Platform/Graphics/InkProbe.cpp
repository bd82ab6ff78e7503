/*
 * Runs a drawing through a paint engine that paints nothing and tests the bounds of what arrives
 * against one rectangle in device coordinates. QPainter gets the engine from a device that borrows
 * its metrics from a real one, and its state updates leave the current transform and pen for the
 * draw calls to map bounds with. A hit is kept in one flag. Glyphs that come without characters
 * are passed over there and tested from the recorder's pages when the result is asked for.
 */
#include "Platform/Graphics/InkProbe.h"

#include "Platform/Graphics/TextLayer.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>

#include <algorithm>
#include <cmath>

namespace vp {
namespace {

class ProbeEngine : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating any of them, so coordinates arrive
    // untransformed and meet has to map them itself.
    explicit ProbeEngine(const QRectF &target) : QPaintEngine(AllFeatures), m_target(target) {}

    bool met = false;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    void updateState(const QPaintEngineState &state) override
    {
        // Qt flags what changed since the last update; the rest of the state must not be read as
        // new, so the kept values stand.
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        if (state.state() & DirtyPen)
            m_pen = state.pen();
    }
    // The control points enclose the curve, so their box can be larger than the ink but not
    // smaller.
    void drawPath(const QPainterPath &path) override { meet(path.controlPointRect(), true); }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        // spanOf reads points[0] before it loops, so an empty polygon must stop here.
        if (count > 0)
            meet(spanOf(points, count), mode == PolylineMode || m_pen.style() != Qt::NoPen);
    }
    void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override { meet(r, false); }
    void drawImage(const QRectF &r, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        meet(r, false);
    }
    void drawTiledPixmap(const QRectF &r, const QPixmap &, const QPointF &) override { meet(r, false); }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        // Glyphs without characters come from the text layout, which records
        // each of them with its place; plain text counts by its line box.
        if (item.text().isEmpty())
            return;
        // p lies on the baseline: with p.y 100, ascent 8 and descent 2 the box runs from 92 to
        // 102.
        meet(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()), false);
    }

private:
    static QRectF spanOf(const QPointF *points, int count)
    {
        double left = points[0].x(), right = left, top = points[0].y(), bottom = top;
        for (int i = 1; i < count; ++i) {
            left = std::min(left, points[i].x());
            right = std::max(right, points[i].x());
            top = std::min(top, points[i].y());
            bottom = std::max(bottom, points[i].y());
        }
        // A level line has height 0 here, and QRectF::intersects is false for such a rectangle; it
        // can meet the target because meet widens it by the pen.
        return QRectF(left, top, right - left, bottom - top);
    }
    // r in the painter's coordinates; a stroke reaches out by its pen (twice
    // its half width, for mitred corners; a hair line, a pixel).
    void meet(const QRectF &r, bool stroked)
    {
        if (met)
            return;
        QRectF onDevice = m_transform.mapRect(r);
        if (stroked && m_pen.style() != Qt::NoPen) {
            const double width = std::max(m_pen.widthF(), 1.0);
            // The larger axis scale serves both directions: a pen of width 2 under a 3 by 1 scale
            // reaches 6 on all sides, too far rather than too short. A cosmetic pen ignores the
            // transform, so its width stays unscaled.
            const double scale = std::max(std::hypot(m_transform.m11(), m_transform.m12()),
                                          std::hypot(m_transform.m21(), m_transform.m22()));
            const double reach = m_pen.isCosmetic() ? width : width * scale;
            onDevice.adjust(-reach, -reach, reach, reach);
        }
        met = onDevice.intersects(m_target);
    }

    QRectF m_target;
    QTransform m_transform;
    QPen m_pen;
};

// Stands for the device drawn on later: the same size and resolutions, so
// that fonts and pens come out as they will there.
class ProbeDevice : public QPaintDevice {
public:
    // Both references are kept, so like and engine must outlive this device.
    ProbeDevice(const QPaintDevice &like, ProbeEngine &engine) : m_like(like), m_engine(engine) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_like.width();
        case PdmHeight: return m_like.height();
        case PdmWidthMM: return m_like.widthMM();
        case PdmHeightMM: return m_like.heightMM();
        case PdmNumColors: return m_like.colorCount();
        case PdmDepth: return m_like.depth();
        case PdmDpiX: return m_like.logicalDpiX();
        case PdmDpiY: return m_like.logicalDpiY();
        case PdmPhysicalDpiX: return m_like.physicalDpiX();
        case PdmPhysicalDpiY: return m_like.physicalDpiY();
        case PdmDevicePixelRatio: return int(m_like.devicePixelRatio());
        // Metrics are ints; Qt carries a fractional ratio multiplied by a fixed scale and divides
        // it out again.
        case PdmDevicePixelRatioScaled: return int(m_like.devicePixelRatioF() * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QPaintDevice &m_like;
    ProbeEngine &m_engine;
};

} // namespace

struct InkProbe::Private {
    // The engine gets this->target, the widened member; the bare name is the parameter, without
    // the margin. A 20 by 20 target at (10, 10) with margin 2 becomes 24 by 24 at (8, 8).
    Private(const QPaintDevice &like, const QRectF &target, double margin)
        : target(target.adjusted(-margin, -margin, margin, margin)), engine(this->target), device(like, engine),
          glyphs(&device)
    {
    }
    // The order of these members matters: each is built from the ones before it, and the recorder,
    // destroyed first, still finds its device alive.
    QRectF target;
    ProbeEngine engine;
    ProbeDevice device;
    TextLayerRecorder glyphs;
};

InkProbe::InkProbe(const QPaintDevice &like, const QRectF &target, double margin)
    : d(std::make_unique<Private>(like, target, margin))
{
}

InkProbe::~InkProbe() = default;

QPaintDevice *InkProbe::device() { return &d->device; }

bool InkProbe::met() const
{
    if (d->engine.met)
        return true;
    // A glyph's em box, with room for marks that reach past it.
    for (const QList<TextLayerGlyph> &page : d->glyphs.pages())
        for (const TextLayerGlyph &g : page) {
            // In em units: an advance of 0.6 counts as 1, giving a box from -0.25 to 1.25 across
            // and from -0.3 to 1.3 down, which placement maps to the target's coordinates.
            const QRectF em(-0.25, -0.3, std::max(g.advance, 1.0) + 0.5, 1.6);
            if (g.placement.mapRect(em).intersects(d->target))
                return true;
        }
    return false;
}

} // namespace vp
