// Label-sheet arithmetic: sheet count, numbering and cell rectangles.
#include "Platform/Print/LabelSheet.h"

#include <cmath>

namespace vp {

bool LabelSheet::validate(Error *error) const
{
    QString why;
    // The first failing test picks the message, so one fault is reported at a time. The size test
    // is written as !(x > 0) so that a NaN is refused too.
    if (across < 1 || down < 1)
        why = QStringLiteral("The label sheet has no rows or no columns (%1 x %2).").arg(across).arg(down);
    else if (copies < 1)
        why = QStringLiteral("The number of copies per label must be at least 1 (it is %1).").arg(copies);
    else if (skips < 0)
        why = QStringLiteral("The number of skipped labels cannot be negative (it is %1).").arg(skips);
    else if (!(labelWidth > 0) || !(labelHeight > 0))
        why = QStringLiteral("The labels have no size (%1 x %2 mm).").arg(labelWidth).arg(labelHeight);
    if (why.isEmpty())
        return true;
    if (error)
        *error = Error(QString::fromLatin1(KTErrorDomain), 1, why);
    return false;
}

int LabelSheet::sheetCount(int addressees) const
{
    const int perSheet = labelsPerSheet();
    if (perSheet < 1 || copies < 1)
        return 0;
    const int records = addressees > 0 ? addressees : 1;
    // Rounds up: with 12 labels a sheet, 3 skipped and 5 addressees at 2 copies, 13 labels give
    // (13 - 1) / 12 + 1 = 2 sheets.
    return (skips + copies * records - 1) / perSheet + 1;
}

int LabelSheet::addresseeOfLabel(int labelIndex) const
{
    if (labelIndex < skips || copies < 1)
        return 0;
    // With 3 skips and 2 copies, labels 3 and 4 give 1 and label 5 gives 2. Nothing here limits
    // the result to the run's length; cellsOnPage stops at its own end.
    return (labelIndex - skips) / copies + 1;
}

QList<LabelSheet::Cell> LabelSheet::cellsOnPage(int page, int addressees, double paperWidthPoints,
                                                 QPointF printPosition) const
{
    QList<Cell> cells;
    // The reason for a refusal is dropped here; a caller that needs it must call validate itself.
    if (!validate() || page < 1)
        return cells;
    const int units = addressees > 0 ? addressees : 1;
    const int first = (page - 1) * across * down;
    const int end = skips + copies * units;
    // The sum is cut, not each part: 20.6 + 1.6 mm gives 22.
    const double rowPitch = std::trunc(labelHeight + verticalSpacing);
    const double colPitch = std::trunc(labelWidth + horizontalSpacing);
    const QPointF pos = printPosition + QPointF(points(paperLeftMargin), points(paperTopMargin));
    const QSizeF size(points(labelWidth), points(labelHeight));
    // The inner loop follows consecutive numbers. For 3 across and 4 down in landscape, label 5
    // has o = 1 and n = 1: second column from the right, second row.
    const int outer = vertical ? down : across;
    const int inner = vertical ? across : down;
    for (int o = 0; o < outer; ++o) {
        for (int n = 0; n < inner; ++n) {
            const int i = first + o * inner + n;
            // Numbers only rise through both loops, so the first one past the run ends the page; a
            // page beyond the last comes back empty.
            if (i >= end)
                return cells;
            const int r = vertical ? o : n;
            const int c = vertical ? n : o;
            QPointF at;
            if (vertical)
                at = QPointF(points(c * colPitch) + pos.x(), points(r * rowPitch) + pos.y());
            else
                at = QPointF(paperWidthPoints - ((c + 1) * size.width() + points(c * horizontalSpacing) + pos.x()),
                             points(r * rowPitch) + pos.y());
            // Skipped labels get a cell too, with addressee 0.
            cells.append(Cell{i, addresseeOfLabel(i), QRectF(at, size)});
        }
    }
    return cells;
}

} // namespace vp
