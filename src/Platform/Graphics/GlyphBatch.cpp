#include "Platform/Graphics/GlyphBatch.h"

#include "Platform/Graphics/FontEngine.h"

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
    // Few runs per batch (one per font size and colour): a linear search is enough.
    for (Run &r : m_runs)
        if (r.rotated == glyph.rotated && r.color == color && r.font == glyph.font)
            return r;
    Run r;
    r.font = glyph.font;
    r.rotated = glyph.rotated;
    r.color = color;
    m_runs.append(std::move(r));
    return m_runs.last();
}

void GlyphBatch::append(const TextLayout::PlacedGlyph &glyph, const QPointF &origin, const Color &color)
{
    Run &r = runFor(glyph, color);
    r.glyphs.append(glyph.glyph);
    r.nominals.append(glyph.nominalGlyph);
    r.positions.append(origin + glyph.position);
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
        QRawFont raw = sf->rawMatches ? sf->qtRawFont : sf->fileRawFont;
        if (!raw.isValid())
            continue;
        raw.setPixelSize(o.glyph.font.pointSize());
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

void GlyphBatch::draw(QPainter &painter)
{
    if (m_runs.isEmpty() && m_outlines.isEmpty())
        return;
    // Only PDF output has a text layer to keep readable.
    const bool toPdf = painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    painter.save();
    const QTransform base = painter.transform();
    for (const Run &r : std::as_const(m_runs)) {
        const detail::ShapingFace *sf = detail::shapingFace(r.font.face());
        if (!sf)
            continue;
        QRawFont raw = sf->rawMatches ? sf->qtRawFont : sf->fileRawFont;
        if (!raw.isValid())
            continue;
        raw.setPixelSize(r.font.pointSize());
        // Positions relative to the first glyph; a turned run is drawn in its
        // own frame: x down the page, y to the left.
        const QPointF anchor = r.positions.first();
        QList<QPointF> positions;
        positions.reserve(r.positions.size());
        for (const QPointF &p : r.positions) {
            const QPointF rel = p - anchor;
            positions.append(r.rotated ? QPointF(rel.y(), -rel.x()) : rel);
        }
        QTransform t = base;
        t.translate(anchor.x(), anchor.y());
        if (r.rotated)
            t.rotate(90);
        painter.setTransform(t);
        const QColor color = r.color.toQColor();
        auto drawGlyphs = [&](const QList<quint32> &glyphs, const QList<QPointF> &at, const QColor &pen) {
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(at);
            painter.setPen(pen);
            painter.drawGlyphRun(QPointF(0, 0), run);
        };
        if (!toPdf || r.rotated) {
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
    painter.setTransform(base);
    painter.setRenderHint(QPainter::Antialiasing);
    drawOutlines(painter);
    painter.restore();
    m_runs.clear();
}

} // namespace vp
