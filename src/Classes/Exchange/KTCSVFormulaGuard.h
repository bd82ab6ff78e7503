// Cells a spreadsheet would run as formulas. The export writes a cell that
// starts with "=", "@", a tab or a carriage return, or with "+" or "-"
// followed by anything but a number or phone number (digits with spaces,
// "-", "+", ".", ",", "/" and parentheses between them: "-5", "+81 3-1234"),
// with an apostrophe in front, so a spreadsheet shows it as text; a cell
// that already starts with apostrophes before such a start gets one more.
// The import takes one such apostrophe away again, so the program reads its
// own export back unchanged.
#pragma once

#include <QString>
#include <QStringView>

namespace KTCSVFormulaGuard {

// Whether a spreadsheet would take the cell as a formula.
bool startsLikeFormula(QStringView cell);
// The cell as the export writes it.
QString protectedCell(const QString &cell);
// The cell as the import keeps it: protectedCell undone.
QString unprotectedCell(const QString &cell);

} // namespace KTCSVFormulaGuard
