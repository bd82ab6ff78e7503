// One print run of a page source: to a PDF file (written whole or not at
// all), to a printer queue through Qt's CUPS support, or for a preview. The
// run records how the job ended (its disposition), which callers use to
// decide whether anything was really printed.
#pragma once
#include "Platform/Foundation/Error.h"
#include "Platform/Print/PageRenderer.h"
#include "Platform/Print/PrintInfo.h"

#include <atomic>
#include <memory>

class QPrinter;

namespace vp {

class PrintJob;

class PrintOperation {
public:
    PrintOperation(PageSource &source, PrintInfo info);

    const PrintInfo &printInfo() const { return m_info; }
    PrintInfo &printInfo() { return m_info; }

    // Writes every page to a PDF file through QPdfWriter. The file appears
    // only when all pages were drawn (an existing file is replaced then).
    bool runToPdf(const QString &path, Error *error = nullptr);
    // A print on a printer set up by the caller (a print dialog's choice):
    // spooled to its queue, or saved when it has an output file. Takes the
    // printer's page range; the paper of the print info is applied unless
    // keepPrinterLayout is set. The caller starts the job and goes on from
    // its finished() (a spooled job waits the page pause between pages); the
    // operation records the job's end. None, with *error, when there is
    // nothing to print. The printer and this operation must outlive the job.
    std::unique_ptr<PrintJob> newJobOnPrinter(QPrinter &printer, Error *error = nullptr,
                                              bool keepPrinterLayout = false);
    // Draws for a preview (e.g. a QPrintPreviewDialog's printer); nothing is
    // recorded as printed.
    bool runForPreview(QPrinter &printer, Error *error = nullptr);

    // How the last run ended: its disposition and the pages drawn.
    JobDisposition jobDisposition() const { return m_info.jobDisposition; }
    int pagesDrawn() const { return m_pagesDrawn; }
    // Thread-safe; checked before each page.
    void cancel() { m_cancelled = true; }

private:
    // Where the template pages of the shared layers stand (0-based; -1: none).
    struct SharedTemplates {
        int below = -1;
        int above = -1;
    };
    // Draws the PDF of every page into the file drawn (replaced), with its
    // text layer; path is the file the user asked for. With templates,
    // the shared layers are drawn first on template pages of their own
    // (which PdfSharedForms turns into forms) and the pages' own drawing after.
    // With pageFills, shapes of many parts are written into the pages by us
    // (Platform/Graphics/PageMarks.h) rather than by Qt.
    bool writePdf(const QString &drawn, const QString &path, SharedTemplates *templates, Error *error,
                  bool pageFills = true);
    bool run(QPrinter &printer, JobDisposition disposition, Error *error);
    // Takes the printer's paper, queue, file and copies; the page range.
    bool prepare(QPrinter &printer, JobDisposition disposition, int *from, int *to, Error *error);
    void preparePrinterLayout(QPrinter &printer, bool keepPrinterLayout) const;

    PageSource &m_source;
    PrintInfo m_info;
    int m_pagesDrawn = 0;
    std::atomic<bool> m_cancelled{false};
};

} // namespace vp
