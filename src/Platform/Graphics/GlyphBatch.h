// Glyphs gathered from several text layouts and drawn together: one glyph
// run per font, turn and colour, inside one painter state. Drawing many
// short texts (one character per cell, as the address layouts do) this way
// keeps a PDF page to a few text objects instead of one graphics state and
// one text object per character.
#pragma once

#include "Platform/Graphics/Color.h"
#include "Platform/Graphics/TextLayout.h"

#include <QList>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace vp {

class TextLayerRecorder;

class GlyphBatch {
public:
    // Adds the laid-out glyphs of a layout with its container's upper-left
    // corner (page orientation) at origin, in the colours of its characters;
    // characters with an outline width are outlined in their stroke colour
    // (hollow when the width is positive).
    void add(const TextLayout &layout, const QPointF &origin);
    // Adds glyphs placed relative to origin (as TextLayout::glyphs gives
    // them), all in one colour.
    void add(const QList<TextLayout::PlacedGlyph> &glyphs, const QPointF &origin, const Color &color);
    // The same for glyphs that fill one cell of a vertical line (page
    // coordinates), set horizontally in it: a character or a group of digits
    // standing upright. The text layer reads them as that one cell of the
    // column.
    void addInVerticalCell(const QList<TextLayout::PlacedGlyph> &glyphs, const QPointF &origin, const Color &color,
                           const QRectF &cell);

    // Room for about this many glyphs, so that adding them one at a time
    // does not grow the lists again and again.
    void reserve(qsizetype glyphs)
    {
        m_reserve = glyphs;
        m_texts.reserve(glyphs);
    }

    bool isEmpty() const { return m_runs.isEmpty() && m_outlines.isEmpty(); }
    void clear()
    {
        m_runs.clear();
        m_texts.clear();
        m_outlines.clear();
    }

    // Draws the glyphs in the painter's current coordinates and empties the
    // batch; the painter's state is restored afterwards. On a device with a
    // text-layer recorder (PDF output of a print run) every character is
    // recorded there instead, for the PDF's own text layer. Other PDF output
    // shadows glyphs of vertical forms by their characters' own glyphs, drawn
    // fully transparent, so that text extraction reads every character.
    void draw(QPainter &painter);

private:
    struct Run {
        Font font;
        bool rotated = false;
        Color color;
        QList<quint32> glyphs, nominals; // nominal 0: no shadow
        QList<QPointF> positions;        // page coordinates
    };
    // The characters of the batch in the order they were added (writing
    // order), for the text layer.
    struct Text {
        QString characters;
        QPointF origin; // page coordinates; an upright glyph's is its cell's centre
        double advance;
        bool upright;
        double size;
        bool rotated;
    };
    void record(QPainter &painter, TextLayerRecorder &recorder) const;
    // An outlined glyph: drawn as its path, stroked.
    struct Outline {
        TextLayout::PlacedGlyph glyph;
        QPointF position; // page coordinates
        Color color;
        double width = 0; // points
    };
    Run &runFor(const TextLayout::PlacedGlyph &glyph, const Color &color);
    void append(const TextLayout::PlacedGlyph &glyph, const QPointF &origin, const Color &color);
    void drawOutlines(QPainter &painter);

    QList<Run> m_runs;
    qsizetype m_lastRun = 0; // the run the last glyph went into
    qsizetype m_reserve = 0; // room a new run makes for its glyphs
    QList<Text> m_texts;
    QList<Outline> m_outlines;
};

} // namespace vp
