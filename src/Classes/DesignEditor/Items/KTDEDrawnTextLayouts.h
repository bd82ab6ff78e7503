// The text layouts the text items (text areas, dates) were last drawn with,
// kept with what they were laid out from: a print run draws the same text
// on every card, and the next card then draws it again without shaping and
// breaking lines anew. The set is bounded (cleared when full), so a design
// with thousands of items keeps a few hundred; an entry is used only when
// the item's text, container, direction and half-width setting are the
// same as when it was laid out, so an item made where another one was
// never draws the other's text.
#pragma once

#include <QPointF>
#include <QSizeF>

class KTDEObject;
class QPainter;

namespace vp {
class AttributedString;
class TextLayout;
}

namespace KTDEDrawnTextLayouts {

// A layout of text in a container of that size, vertical or horizontal (a
// vertical one with every character half width when asked), for the item.
vp::TextLayout &layoutFor(const KTDEObject *item, const vp::AttributedString &text, const QSizeF &container,
                          bool vertical, bool allCharHalfWidth = false);

// Draws the item's layout (as layoutFor last gave it) at origin, as
// TextLayout::draw does. The glyphs are gathered once and kept with the
// layout: the next card draws the same glyphs at the same place without
// placing them again. Another layout, or underlined text, is drawn plainly.
void draw(const KTDEObject *item, const vp::TextLayout &layout, QPainter &painter, const QPointF &origin);

} // namespace KTDEDrawnTextLayouts
