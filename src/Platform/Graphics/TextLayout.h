// One text layout for both writing directions. Text is shaped with HarfBuzz
// over FreeType faces (vertical text top to bottom with the vertical glyph
// forms, lines following right to left), broken into lines with Japanese
// line-breaking rules, fitted into a container, measured, and drawn as glyph
// runs on any QPainter (screen, printer, PDF, image).
//
// Coordinates. The container size and every measured rectangle are in line
// coordinates: x runs along the lines, y across them (for horizontal text the
// page's own axes; for vertical text x runs down the page and y runs from the
// right edge of the container to the left). draw() and glyphs() use page
// coordinates: the container then covers (0, 0, width, height) with width and
// height exchanged for vertical text.
#pragma once

#include "Platform/Graphics/AttributedString.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <memory>

class QPainter;

namespace vp {

enum class TextOrientation { Horizontal, Vertical };

class TextLayout {
public:
    // A container as large as the platform's text containers of the items.
    static constexpr double LargeContainerExtent = 1000000.0;

    struct Line {
        TextRange characters;     // characters of the line, its line break included
        QRectF rect;              // the line's slot (line coordinates): full container length
        QRectF usedRect;          // the part the glyphs use, padding included
        double baseline = 0;      // distance from the top of the slot to the baseline
    };

    struct PlacedGlyph {
        quint32 glyph = 0;        // glyph index in the face
        qsizetype character = 0;  // first character of the glyph's cluster
        QPointF position;         // page coordinates of the glyph's origin
        bool rotated = false;     // drawn turned 90 degrees clockwise (Latin in vertical text)
        // The character's own glyph when a vertical form replaced it (0 otherwise).
        quint32 nominalGlyph = 0;
        Font font;
        // The characters of the glyph's cluster, on its first glyph (the
        // text layer of PDF output); its advance along the line, in points.
        QString text;
        double advance = 0;
        bool upright = false;     // upright in a vertical line
        // Where the text layer sets the characters (page coordinates): the
        // centre of an upright glyph's cell, else its pen position.
        QPointF textOrigin;
    };

    TextLayout();
    ~TextLayout();
    TextLayout(const TextLayout &) = delete;
    TextLayout &operator=(const TextLayout &) = delete;

    void setAttributedString(const AttributedString &text);
    const AttributedString &attributedString() const;
    void setOrientation(TextOrientation orientation);
    TextOrientation orientation() const;
    // Line length by extent across the lines (line coordinates).
    void setContainerSize(const QSizeF &size);
    QSizeF containerSize() const;
    // The container in page orientation (width and height exchanged when vertical).
    QSizeF pageSize() const;
    // Blank space at both ends of every line (the platform's default is 5).
    void setLineFragmentPadding(double padding);
    double lineFragmentPadding() const;
    // The font of characters without one (default: the system font, 12 pt).
    void setDefaultFont(const Font &font);

    // Results (the layout runs on first use after a change).
    // The characters laid out in the container: whole lines from the start.
    TextRange characterRangeThatFits() const;
    // The index of the first character not laid out (the text length when all fit).
    qsizetype firstUnlaidCharacterIndex() const;
    // True when some character is not laid out, or the first line does not fit.
    bool hasHiddenCharacters() const;
    // The union of the laid-out lines' used rectangles (line coordinates);
    // the zero rectangle when nothing is laid out.
    QRectF usedRect() const;
    // Lines laid out in the container, and every line however small the container.
    int lineCount() const;
    const QList<Line> &lines() const;
    const QList<Line> &allLines() const;
    // The box the characters' glyphs take (line coordinates), laid-out
    // characters only; the zero rectangle when none is laid out.
    QRectF boundingRectForCharacterRange(TextRange range) const;
    // The height of the first line across the lines, laid out without a height
    // limit; 0 for an empty text.
    double firstLineHeight() const;
    // At least one whole line fits: firstLineHeight() <= usedRect().height(), and text is not empty.
    bool firstLineFits() const;

    // Page mapping for the container placed at (0, 0).
    QRectF pageRectFromLineRect(const QRectF &lineRect) const;
    QPointF pagePointFromLinePoint(const QPointF &linePoint) const;

    // Editing support, page coordinates. The character index nearest to a
    // point (the insertion point before or after the character it falls on;
    // the text length past the last laid-out line), and the caret before a
    // character index: a line across the text line, its thickness long.
    qsizetype characterIndexForPoint(const QPointF &pagePoint) const;
    QLineF caretLine(qsizetype index) const;

    // Laid-out glyphs in page coordinates.
    QList<PlacedGlyph> glyphs() const;
    // Draws the laid-out glyphs with the container's upper-left corner (page
    // orientation) at origin. The painter's state is restored afterwards.
    // Glyphs of vertical forms have no character of their own in a PDF's
    // ToUnicode map, so each is shadowed by its character's own glyph, drawn
    // fully transparent in the same cell: text extraction and search then read
    // every character in place while the page shows the vertical forms
    // (PDF output only; other devices have no text layer).
    // Underlined characters get a line in their text colour, under the
    // baseline (along the right of the column in vertical text).
    void draw(QPainter &painter, const QPointF &origin) const;

private:
    void drawUnderlines(QPainter &painter, const QPointF &origin) const;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Line-breaking rules for Japanese text: characters that may not begin a line
// (closing brackets, small kana, prolonged sound mark, punctuation) and that
// may not end one (opening brackets).
bool isLineStartProhibited(char32_t c);
bool isLineEndProhibited(char32_t c);

} // namespace vp
