// What an import reports: the fields cut to their lengths, in the shared
// import-error window (modal, with Copy), and a quote that was never closed.
#pragma once

#include "Classes/Exchange/KTCSV.h"

#include <QString>

class QWidget;

namespace KTCMImportErrorReport {

// The message of a length report: the file's name, the explanation and the
// report; empty for an empty report.
QString lengthMessage(const QString &path, const QString &report);
// Shows a non-empty length report in the import-error window, until the
// user closes it when modal (after opening a file as a book), else beside
// the window (after adding contacts to an open book, inside its undo step).
void showLengthReport(const QString &path, const QString &report, bool modal = true);
// The note of a quote that was never closed; empty when there is none.
QString text(const KTCSVImportResult &result);
// Opens a note window when the text is not empty.
void showIfNeeded(QWidget *parent, const KTCSVImportResult &result);

} // namespace KTCMImportErrorReport
