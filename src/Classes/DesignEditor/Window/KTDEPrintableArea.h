// Whether the print settings leave part of the sheet outside the printer's
// printable area: the printer's imageable rectangle (paper less its
// margins, y down, divided by the print scale) against the sheet placed at
// the print position. Only the first axis whose origins differ is tested
// against the edges, as the check always did.
#pragma once
#include <QRectF>

struct KTDEPrintableAreaCheck {
    QRectF imageRect;  // the printer's imageable rectangle, points
    QRectF layoutRect; // the sheet at the print position, points
    bool hasNonPrintableArea = false;

    static KTDEPrintableAreaCheck check(const QRectF &imageableRect, const QRectF &layoutRect, double scalingFactor);
};
