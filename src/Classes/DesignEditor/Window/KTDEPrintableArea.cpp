// The printable-area check.
#include "Classes/DesignEditor/Window/KTDEPrintableArea.h"

// Compares sizes first, then the edges along one axis, to tell whether the sheet sticks out of the
// imageable rectangle.
KTDEPrintableAreaCheck KTDEPrintableAreaCheck::check(const QRectF &imageableRect, const QRectF &layoutRect,
                                                     double scalingFactor)
{
    KTDEPrintableAreaCheck c;
    // A scale of zero or less counts as 1; at 0.5 a width of 500 points becomes 1000.
    const double f = scalingFactor > 0 ? scalingFactor : 1;
    QRectF I = imageableRect;
    I.setSize(I.size() / f);
    const QRectF &L = layoutRect;
    c.imageRect = I;
    c.layoutRect = L;
    if (L.width() > I.width() || L.height() > I.height())
        c.hasNonPrintableArea = true;
    else if (L.x() != I.x())
        c.hasNonPrintableArea = I.x() > L.x() || L.x() + L.width() > I.x() + I.width();
    else if (L.y() != I.y())
        c.hasNonPrintableArea = I.y() > L.y() || L.y() + L.height() > I.y() + I.height();
    return c;
}
