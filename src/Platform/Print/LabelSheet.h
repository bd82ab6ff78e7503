// Placement of labels on sheets: how many sheets a run of addressees takes,
// where each label of a sheet sits, and which addressee it shows. Labels are
// numbered from 0 across the whole run; the first labels of the first sheet
// can be skipped (a partly used sheet) and each addressee can fill several
// consecutive labels. Measures are millimetres, already in the orientation
// the sheet is printed in; positions come back in points.
#pragma once
#include "Platform/Foundation/Error.h"

#include <QList>
#include <QPointF>
#include <QRectF>

namespace vp {

struct LabelSheet {
    int across = 0; // labels per row
    int down = 0;   // labels per column
    double labelWidth = 0, labelHeight = 0;
    double horizontalSpacing = 0, verticalSpacing = 0;
    // In landscape the side margin is measured from the paper's right edge.
    double paperLeftMargin = 0, paperTopMargin = 0;
    int skips = 0;  // labels left empty at the start of the first sheet
    int copies = 1; // consecutive labels per addressee
    // Portrait numbers the labels row by row from the left; landscape column
    // by column from the rightmost column, each top to bottom.
    bool vertical = true;

    static double points(double mm) { return mm * 72.0 / 25.4; }

    int labelsPerSheet() const { return across * down; }
    // Refuses sheets that cannot be printed (no rows, columns or copies, a
    // negative skip, an empty label) with a clear message.
    bool validate(Error *error = nullptr) const;
    // Sheets for the addressees; an empty run counts as one addressee, so it
    // still prints the skipped and copied labels of one sheet.
    int sheetCount(int addressees) const;
    // The 1-based addressee position a label shows, or 0 for a skipped label.
    int addresseeOfLabel(int labelIndex) const;

    struct Cell {
        int labelIndex = 0;
        int addressee = 0; // 1-based position, 0 for an empty (skipped) label
        QRectF rect;       // in points, from the paper's top left corner
    };
    // The labels of the 1-based page for a run of `addressees` (at least 1),
    // shifted by the print position (points). Pitches are whole millimetres
    // (a 42.3 mm pitch places row r at r x 42 mm), as the sheets were always
    // printed. Nothing on an invalid sheet.
    QList<Cell> cellsOnPage(int page, int addressees, double paperWidthPoints, QPointF printPosition = {}) const;
};

} // namespace vp
