// The import-error window: lists the records whose fields were cut to their
// length limits and a quote that was never closed. Shown without blocking
// after an import that had any of these.
#pragma once

#include "Classes/Exchange/KTCSV.h"

#include <QString>

class QWidget;

namespace KTCMImportErrorReport {

// The report's text; empty when the import had nothing to report.
QString text(const KTCSVImportResult &result);
// Opens the window when the text is not empty.
void showIfNeeded(QWidget *parent, const KTCSVImportResult &result);

} // namespace KTCMImportErrorReport
