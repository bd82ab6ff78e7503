// Print runs on printers and for previews, over QPrinter.
#include "Platform/Print/PrintOperation.h"

#include "Platform/Print/PrintJob.h"
#include "PrintErrors.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace vp {

// Sets a QPrinter up, takes its final settings back into m_info, and draws the pages through a
// PrintJob handed to the caller or, for a preview, at once. Both ways go through prepare(), which
// refuses an empty source and settles the page range; 1 to 0 stands for all pages. The layout has
// to be on the printer before prepare(), which reads paper and orientation back from it.
// m_pagesDrawn is zeroed there and set again when a run ends.
void PrintOperation::preparePrinterLayout(QPrinter &printer, bool keepPrinterLayout) const
{
    if (!keepPrinterLayout) {
        PrintInfo info = m_info;
        info.printerName.clear();
        info.savingPath.clear();
        printer.setFullPage(true);
        printer.setPageLayout(info.pageLayout());
    }
    printer.setFullPage(true);
}

std::unique_ptr<PrintJob> PrintOperation::newJobOnPrinter(QPrinter &printer, Error *error, bool keepPrinterLayout)
{
    preparePrinterLayout(printer, keepPrinterLayout);
    const JobDisposition disposition = printer.outputFileName().isEmpty() ? JobDisposition::Spool : JobDisposition::Save;
    int from = 1, to = 0;
    if (!prepare(printer, disposition, &from, &to, error))
        return nullptr;
    auto job = std::make_unique<PrintJob>(m_source, m_info, printer, &printer, disposition, from, to);
    m_cancelled = false;
    // The job is also the context object, so the connection goes with it. The lambda uses this
    // operation as well, which must still exist when the job finishes.
    QObject::connect(job.get(), &PrintJob::finished, job.get(), [this, j = job.get()](bool ok) {
        m_pagesDrawn = ok ? j->pagesDrawn() : 0;
    });
    return job;
}

bool PrintOperation::runForPreview(QPrinter &printer, Error *error)
{
    // Puts the painter's origin at the corner of the paper, not of the printable area.
    printer.setFullPage(true);
    return run(printer, JobDisposition::Preview, error);
}

bool PrintOperation::prepare(QPrinter &printer, JobDisposition disposition, int *from, int *to, Error *error)
{
    m_pagesDrawn = 0;
    const PrintInfo fromPrinter = PrintInfo::fromPrinter(printer);
    m_info.jobDisposition = disposition;
    m_info.printerName = fromPrinter.printerName;
    // Otherwise the path of an earlier save would stay in m_info.
    m_info.savingPath = disposition == JobDisposition::Save ? fromPrinter.savingPath : QString();
    m_info.copies = fromPrinter.copies;
    m_info.paperSize = fromPrinter.paperSize;
    m_info.orientation = fromPrinter.orientation;
    if (m_source.pageCount() < 1) {
        if (error)
            *error = printError(10, QStringLiteral("There is nothing to print."));
        return false;
    }
    *from = 1;
    *to = 0;
    // fromPage() is 0 when no pages were set; the run then covers all of them.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        *from = printer.fromPage();
        *to = printer.toPage();
    }
    return true;
}

// Previews draw inside the preview's own request, at once and without pauses.
bool PrintOperation::run(QPrinter &printer, JobDisposition disposition, Error *error)
{
    int from = 1, to = 0;
    if (!prepare(printer, disposition, &from, &to, error))
        return false;
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = printError(14, QStringLiteral("Cannot draw the preview."));
        return false;
    }
    const bool ok = PageRenderer::drawPages(m_source, painter, printer, m_info, disposition, from, to, error,
                                            [this] { return m_cancelled.load(); });
    painter.end();
    // Pages 3 to 12 of a source with 10 count min(12, 10) - 3 + 1 = 8.
    if (ok)
        m_pagesDrawn = (to < 1 ? m_source.pageCount() : std::min(to, m_source.pageCount())) - from + 1;
    return ok;
}

} // namespace vp
