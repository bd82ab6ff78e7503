// Painting helpers for item delegates that draw their own text.
#pragma once

class QPainter;
class QStyleOptionViewItem;

namespace KTItemViewPainting {

// Draws a cell's background, selection and focus from an option already
// filled by the delegate's initStyleOption, without its text and icon.
// (QStyledItemDelegate::paint fills the option again from the model, so
// clearing the text before calling it still draws the text.)
void drawBackground(QPainter *painter, const QStyleOptionViewItem &option);

} // namespace KTItemViewPainting
