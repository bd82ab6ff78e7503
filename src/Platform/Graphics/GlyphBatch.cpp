#include "Platform/Graphics/GlyphBatch.h"

#include "FontEngine.h"
#include "Platform/Graphics/TextLayer.h"

#include <QGlyphRun>
#include <QPainterPath>
#include <QPen>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>

#include <cmath>

namespace vp {

GlyphBatch::Run &GlyphBatch::runFor(const TextLayout::PlacedGlyph &glyph, const Color &color)
{
    // Few runs per batch (one per font size and colour): a linear search is
    // enough, after the run of the glyph before, which most glyphs share.
    // The size first: runs of one batch differ by it more than by anything else.
    auto matches = [&](const Run &r) {
        return r.font.pointSize() == glyph.font.pointSize() && r.rotated == glyph.rotated && r.font == glyph.font &&
               r.color == color;
    };
    if (m_lastRun < m_runs.size() && matches(m_runs[m_lastRun]))
        return m_runs[m_lastRun];
    for (qsizetype k = 0; k < m_runs.size(); ++k)
        if (matches(m_runs[k])) {
            m_lastRun = k;
            return m_runs[k];
        }
    m_lastRun = m_runs.size();
    Run r;
    r.font = glyph.font;
    r.rotated = glyph.rotated;
    r.color = color;
    r.glyphs.reserve(m_reserve);
    r.nominals.reserve(m_reserve);
    r.positions.reserve(m_reserve);
    m_runs.append(std::move(r));
    return m_runs.last();
}

void GlyphBatch::append(const TextLayout::PlacedGlyph &glyph, const QPointF &origin, const Color &color)
{
    Run &r = runFor(glyph, color);
    r.glyphs.append(glyph.glyph);
    r.nominals.append(glyph.nominalGlyph);
    r.positions.append(origin + glyph.position);
    if (glyph.text.isEmpty())
        return;
    m_texts.append({glyph.text, origin + glyph.textOrigin, glyph.advance, glyph.upright, glyph.font.pointSize(),
                    glyph.rotated});
}

void GlyphBatch::record(QPainter &painter, TextLayerRecorder &recorder) const
{
    const QTransform device = painter.deviceTransform();
    // The characters of a batch mostly share a size and a kind, so the turn
    // and scale of a placement are multiplied out once for each run of them
    // and only the origin is mapped per character (same products as the
    // whole matrices give, the device being affine).
    const bool affine = device.type() <= QTransform::TxShear;
    double linearSize = -1;
    bool linearTurned = false;
    QTransform linear;
    // One batch is one text block (an item's layout): its characters stay
    // together in the text layer, in the order they were added.
    const int group = recorder.newGroup();
    for (const Text &t : m_texts) {
        const double size = t.size;
        if (size <= 0)
            continue;
        // Glyph space (an em a unit, y up) to page coordinates (y down):
        // a turned glyph's baseline runs down the page. An upright glyph
        // of a vertical line is set from the lower left corner of the em
        // box centred in its cell, where text extraction (poppler's)
        // expects a vertical writing mode glyph's point, so that its box
        // covers the cell.
        const bool turned = t.rotated && !t.upright;
        const QPointF at = t.upright ? QPointF(t.origin.x() - size / 2, t.origin.y() + size / 2) : t.origin;
        auto glyphSpace = [&](const QPointF &origin) {
            return turned ? QTransform(0, size, size, 0, origin.x(), origin.y())
                          : QTransform(size, 0, 0, -size, origin.x(), origin.y());
        };
        TextLayerGlyph g;
        g.text = t.characters;
        if (affine) {
            if (turned != linearTurned || size != linearSize) {
                linear = glyphSpace(QPointF(0, 0)) * device;
                linearTurned = turned;
                linearSize = size;
            }
            const QPointF p = device.map(at);
            g.placement = QTransform(linear.m11(), linear.m12(), linear.m21(), linear.m22(), p.x(), p.y());
        } else {
            g.placement = glyphSpace(at) * device;
        }
        g.vertical = t.upright;
        g.advance = t.advance / size;
        g.group = group;
        recorder.add(std::move(g));
    }
}

void GlyphBatch::add(const TextLayout &layout, const QPointF &origin)
{
    const AttributedString &text = layout.attributedString();
    for (const TextLayout::PlacedGlyph &g : layout.glyphs()) {
        const TextAttributes a = text.attributesAt(g.character);
        const Color fill = a.foregroundColor.value_or(Color::black());
        const double stroke = a.strokeWidth.value_or(0);
        if (stroke != 0)
            m_outlines.append({g, origin + g.position, a.strokeColor.value_or(fill),
                               std::abs(stroke) / 100.0 * g.font.pointSize()});
        // Hollow characters still go into the glyph runs, fully transparent,
        // so that a PDF's text layer reads them.
        append(g, origin, stroke > 0 ? Color::fromGray(0, 0) : fill);
    }
}

void GlyphBatch::drawOutlines(QPainter &painter)
{
    const QTransform base = painter.transform();
    for (const Outline &o : std::as_const(m_outlines)) {
        const detail::ShapingFace *sf = detail::shapingFace(o.glyph.font.face());
        if (!sf)
            continue;
        const QRawFont raw = sf->rawFontAt(o.glyph.font.pointSize());
        if (!raw.isValid())
            continue;
        QTransform t = base;
        t.translate(o.position.x(), o.position.y());
        if (o.glyph.rotated)
            t.rotate(90);
        painter.setTransform(t);
        painter.strokePath(raw.pathForGlyph(o.glyph.glyph), QPen(o.color.toQColor(), o.width));
    }
    painter.setTransform(base);
    m_outlines.clear();
}

void GlyphBatch::add(const QList<TextLayout::PlacedGlyph> &glyphs, const QPointF &origin, const Color &color)
{
    for (const TextLayout::PlacedGlyph &g : glyphs)
        append(g, origin, color);
}

void GlyphBatch::addInVerticalCell(const QList<TextLayout::PlacedGlyph> &glyphs, const QPointF &origin,
                                   const Color &color, const QRectF &cell)
{
    if (glyphs.isEmpty())
        return;
    // One glyph (a cell's character) shares its text; only groups join theirs.
    QString characters = glyphs.size() == 1 ? glyphs.first().text : QString();
    for (const TextLayout::PlacedGlyph &g : glyphs) {
        if (glyphs.size() > 1)
            characters += g.text;
        Run &r = runFor(g, color);
        r.glyphs.append(g.glyph);
        r.nominals.append(g.nominalGlyph);
        r.positions.append(origin + g.position);
    }
    if (characters.isEmpty())
        return;
    // The cell's characters as one.
    m_texts.append({characters, cell.center(), cell.height(), true, glyphs.first().font.pointSize(), false});
}

void GlyphBatch::draw(QPainter &painter)
{
    if (m_runs.isEmpty() && m_outlines.isEmpty())
        return;
    // Only PDF output has a text layer to keep readable: the print run's own
    // when it records one, else Qt's with shadows for the vertical forms.
    TextLayerRecorder *recorder = TextLayerRecorder::forDevice(painter.device());
    if (recorder)
        record(painter, *recorder);
    const bool shadows = !recorder && painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    // The painter's state is changed only as far as a run needs and set back
    // afterwards: a save and restore costs a PDF a full graphics state.
    const QTransform base = painter.transform();
    const QPen oldPen = painter.pen();
    bool turned = false, penSet = false;
    for (const Run &r : std::as_const(m_runs)) {
        const detail::ShapingFace *sf = detail::shapingFace(r.font.face());
        if (!sf)
            continue;
        const QRawFont raw = sf->rawFontAt(r.font.pointSize());
        if (!raw.isValid())
            continue;
        // A turned run is drawn in its own frame from its first glyph: x down
        // the page, y to the left; the others where they stand.
        QList<QPointF> positions;
        if (r.rotated) {
            const QPointF anchor = r.positions.first();
            positions.reserve(r.positions.size());
            for (const QPointF &p : r.positions) {
                const QPointF rel = p - anchor;
                positions.append(QPointF(rel.y(), -rel.x()));
            }
            QTransform t = base;
            t.translate(anchor.x(), anchor.y());
            t.rotate(90);
            painter.setTransform(t);
            turned = true;
        } else {
            if (turned) {
                painter.setTransform(base);
                turned = false;
            }
            positions = r.positions;
        }
        const QColor color = r.color.toQColor();
        auto drawGlyphs = [&](const QList<quint32> &glyphs, const QList<QPointF> &at, const QColor &pen) {
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(at);
            if (!penSet || painter.pen().color() != pen) {
                painter.setPen(pen);
                penSet = true;
            }
            painter.drawGlyphRun(QPointF(0, 0), run);
        };
        if (!shadows || r.rotated) {
            drawGlyphs(r.glyphs, positions, color);
            continue;
        }
        // Each shadow right after its vertical form, so that text extraction
        // keeps it with its neighbours in writing order.
        qsizetype start = 0;
        for (qsizetype k = 0; k < r.glyphs.size(); ++k) {
            if (r.nominals[k] == 0 && k + 1 < r.glyphs.size())
                continue;
            drawGlyphs(r.glyphs.mid(start, k + 1 - start), positions.mid(start, k + 1 - start), color);
            if (r.nominals[k] != 0)
                drawGlyphs({r.nominals[k]}, {positions[k]}, QColor(0, 0, 0, 0));
            start = k + 1;
        }
    }
    if (turned)
        painter.setTransform(base);
    if (penSet)
        painter.setPen(oldPen);
    if (!m_outlines.isEmpty()) {
        const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::Antialiasing);
        drawOutlines(painter);
        painter.setRenderHint(QPainter::Antialiasing, antialiased);
    }
    m_runs.clear();
    m_texts.clear();
}

} // namespace vp
