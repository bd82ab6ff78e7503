// Print info to and from QPrinter; printer margins from the queue's driver.
#include "Platform/Print/PrintInfo.h"
#include "Platform/Print/PrinterMarginsLookup.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace vp {

PrintInfo PrintInfo::fromPrinter(const QPrinter &printer)
{
    PrintInfo info;
    const QPageLayout layout = printer.pageLayout();
    info.orientation = layout.orientation();
    info.paperSize = layout.fullRectPoints().size();
    info.margins = layout.margins(QPageLayout::Point);
    info.printerName = printer.printerName();
    info.savingPath = printer.outputFileName();
    info.copies = printer.copyCount();
    info.duplex = printer.duplex() != QPrinter::DuplexNone;
    info.jobDisposition = info.savingPath.isEmpty() ? JobDisposition::Spool : JobDisposition::Save;
    return info;
}

void PrintInfo::applyTo(QPrinter &printer) const
{
    if (!savingPath.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(savingPath);
    } else if (!printerName.isEmpty()) {
        printer.setPrinterName(printerName);
    }
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout());
    printer.setCopyCount(copies > 0 ? copies : 1);
    printer.setDuplex(duplex ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
}

namespace {

QMarginsF queueMargins(const QString &printerName)
{
    // No printer chosen yet: the job goes to the default queue, so its
    // margins are the ones that hold.
    const QPrinterInfo queue =
        printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (queue.isNull())
        return {};
    QPrinter printer(queue, QPrinter::HighResolution);
    printer.setFullPage(false);
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Point);
    return layout.minimumMargins();
}

// Every program that loads this library reads its queues' margins.
[[maybe_unused]] const bool marginsLookupSet = (setPrinterMarginsLookup(&queueMargins), true);

} // namespace

} // namespace vp
