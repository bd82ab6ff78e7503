// Selection background of the in-place text editor.
#include "Classes/DesignEditor/Items/KTfillColorChangeLayoutManager.h"

#include <QPainter>

// Fills the given rectangles in one colour, replacing the exact colour returned here with a
// lighter grey and painting every other colour as requested.
vp::Color KTfillColorChangeLayoutManager::secondarySelectedControlColor()
{
    return vp::Color::fromRGB255(202, 202, 202);
}

vp::Color KTfillColorChangeLayoutManager::inactiveSelectionColor() { return vp::Color::fromRGB255(220, 220, 220); }

void KTfillColorChangeLayoutManager::fillBackgroundRectArray(QPainter &painter, const QList<QRectF> &rects,
                                                             vp::TextRange, const vp::Color &color) const
{
    const vp::Color chosen = color == secondarySelectedControlColor() ? inactiveSelectionColor() : color;
    painter.setBrush(chosen.toQColor());
    for (const QRectF &r : rects)
        painter.fillRect(r, chosen.toQColor());
    // The brush ends as the requested colour, not the substituted grey. A caller that needs its
    // earlier brush must save it, since it is overwritten even for an empty list.
    painter.setBrush(color.toQColor());
}
