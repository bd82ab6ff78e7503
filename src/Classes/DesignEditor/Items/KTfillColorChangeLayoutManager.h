// The layout of the in-place text editor: fills text backgrounds such as the
// selection, showing the selection of an inactive editor in light grey.
#pragma once

#include "Platform/Graphics/TextLayout.h"

#include <QList>
#include <QRectF>

class QPainter;

class KTfillColorChangeLayoutManager : public vp::TextLayout {
public:
    // The colour the editor passes for the selection of a view that is not
    // the active one (the platform's secondary selected control colour).
    static vp::Color secondarySelectedControlColor();
    // The grey shown in its place: RGB 220, 220, 220.
    static vp::Color inactiveSelectionColor();

    // Fills the rectangles (page coordinates of the painter) with the colour,
    // or with the inactive grey for the secondary selected control colour.
    // The painter's brush is the given colour again afterwards.
    void fillBackgroundRectArray(QPainter &painter, const QList<QRectF> &rects, vp::TextRange characterRange,
                                 const vp::Color &color) const;
};
