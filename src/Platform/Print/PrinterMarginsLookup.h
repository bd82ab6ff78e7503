// Where PrintInfo::printerMargins asks for a queue's smallest margins. The
// printer library (over QPrinter) sets the lookup when it is loaded; a
// program without it, such as a command-line renderer writing PDF files,
// knows no queue and gets no margins.
#pragma once

#include <QMarginsF>
#include <QString>

namespace vp {

using PrinterMarginsLookup = QMarginsF (*)(const QString &printerName);
void setPrinterMarginsLookup(PrinterMarginsLookup lookup);

} // namespace vp
