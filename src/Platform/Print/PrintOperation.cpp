// Print runs to PDF, printers and previews.
#include "Platform/Print/PrintOperation.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Print/PdfTextLayer.h"
#include "Platform/Print/PrintJob.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace vp {
namespace {
Error printError(long code, const QString &message, const QString &path = {})
{
    QVariantMap info;
    if (!path.isEmpty())
        info.insert(QString::fromLatin1(FilePathErrorKey), path);
    return Error(QString::fromLatin1(KTErrorDomain), code, message, info);
}
}

PrintOperation::PrintOperation(PageSource &source, PrintInfo info) : m_source(source), m_info(std::move(info)) {}

bool PrintOperation::runToPdf(const QString &path, Error *error)
{
    m_pagesDrawn = 0;
    m_info.jobDisposition = JobDisposition::Save;
    m_info.savingPath = path;
    if (m_source.pageCount() < 1) {
        if (error)
            *error = printError(10, QStringLiteral("There is nothing to print."), path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = printError(11, QStringLiteral("Cannot write the PDF file %1: %2").arg(path, file.errorString()),
                                path);
        return false;
    }
    bool ok = false;
    {
        // Written to memory first: the text layer is added to the finished PDF.
        QByteArray pdf;
        pdf.reserve(qsizetype(m_source.pageCount()) * 4096 + (1 << 20));
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("VarnoPellik"));
        writer.setTitle(QFileInfo(path).completeBaseName());
        writer.setResolution(1200);
        QPageLayout layout = m_info.pageLayout();
        layout.setMargins(QMarginsF());
        writer.setPageLayout(layout);
        TextLayerRecorder textLayer(&writer);
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error)
                *error = printError(12, QStringLiteral("Cannot start the PDF file %1.").arg(path), path);
        } else {
            ok = PageRenderer::drawPages(m_source, painter, writer, m_info, JobDisposition::Save, 1, 0, error,
                                         [this] { return m_cancelled.load(); });
            painter.end();
        }
        buffer.close();
        // Without its own text layer the PDF still prints as drawn.
        Error layerError;
        if (ok && !PdfTextLayer::append(pdf, textLayer, writer.pageLayout(), writer.resolution(), &layerError))
            qWarning("%s", qUtf8Printable(layerError.localizedDescription()));
        if (ok && file.write(pdf) != pdf.size()) {
            ok = false;
            if (error)
                *error = printError(13, QStringLiteral("Cannot save the PDF file %1: %2").arg(path, file.errorString()),
                                    path);
        }
    }
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    QString problem;
    if (!FileIO::commitAtomically(file, &problem)) {
        if (error)
            *error = printError(13, QStringLiteral("Cannot save the PDF file %1: %2").arg(path, problem), path);
        return false;
    }
    m_pagesDrawn = m_source.pageCount();
    return true;
}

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

bool PrintOperation::runOnPrinter(QPrinter &printer, Error *error, bool keepPrinterLayout)
{
    std::unique_ptr<PrintJob> job = newJobOnPrinter(printer, error, keepPrinterLayout);
    if (!job)
        return false;
    const bool ok = job->runToEnd();
    if (!ok && error)
        *error = job->error();
    return ok;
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
    QObject::connect(job.get(), &PrintJob::finished, job.get(), [this, j = job.get()](bool ok) {
        m_pagesDrawn = ok ? j->pagesDrawn() : 0;
    });
    return job;
}

bool PrintOperation::runForPreview(QPrinter &printer, Error *error)
{
    printer.setFullPage(true);
    return run(printer, JobDisposition::Preview, error);
}

bool PrintOperation::prepare(QPrinter &printer, JobDisposition disposition, int *from, int *to, Error *error)
{
    m_pagesDrawn = 0;
    const PrintInfo fromPrinter = PrintInfo::fromPrinter(printer);
    m_info.jobDisposition = disposition;
    m_info.printerName = fromPrinter.printerName;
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
    if (ok)
        m_pagesDrawn = (to < 1 ? m_source.pageCount() : std::min(to, m_source.pageCount())) - from + 1;
    return ok;
}

} // namespace vp
