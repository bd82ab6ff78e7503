// A print run paced by the event loop: one page per timer step.
#include "Platform/Print/PrintJob.h"

#include "Platform/Print/PdfSharedForms.h"
#include "Platform/Print/PdfTextLayer.h"
#include "Platform/Print/PrintPauses.h"
#include "Platform/Print/PrinterJobFile.h"

#include <QPagedPaintDevice>
#include <QPrinter>
#include <QTimer>

namespace vp {

PrintJob::PrintJob(PageSource &source, const PrintInfo &info, QPagedPaintDevice &device, QPrinter *printer,
                   JobDisposition disposition, int from, int to, QObject *parent)
    : QObject(parent), m_source(source), m_info(info), m_device(device), m_printer(printer),
      m_disposition(disposition), m_timer(new QTimer(this))
{
    m_info.jobDisposition = disposition;
    const int count = source.pageCount();
    m_from = std::max(from, 1);
    m_to = to < 1 ? count : std::min(to, count);
    m_page = m_from;
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (!m_next)
            return;
        m_inStep = true;
        (this->*m_next)();
        m_inStep = false;
    });
}

PrintJob::~PrintJob()
{
    // A job dropped while it runs leaves no half-written job behind: a job
    // file is never delivered, a device of the caller's is aborted.
    if (m_painter.isActive()) {
        if (m_printer && !m_jobFile)
            m_printer->abort();
        m_painter.end();
    }
}

QPagedPaintDevice &PrintJob::target() const { return m_jobFile ? *m_jobFile->device() : m_device; }

void PrintJob::start()
{
    if (m_started)
        return;
    m_started = true;
    if (m_from > m_to) {
        m_error = Error(QString::fromLatin1(KTErrorDomain), 10, QStringLiteral("印刷するページがありません。"));
        finish(false);
        return;
    }
    if (PrinterJobFile::isUsedFor(m_printer)) {
        m_jobFile = std::make_unique<PrinterJobFile>(*m_printer);
        if (!m_jobFile->device()) {
            m_error = Error(QString::fromLatin1(KTErrorDomain), 14, QStringLiteral("印刷を始められませんでした。"));
            m_jobFile.reset();
            finish(false);
            return;
        }
    }
    // A PDF file gets its own text layer once it is written; each finished
    // page becomes its part of the layer at once.
    if (m_printer && m_disposition == JobDisposition::Save && m_printer->outputFormat() == QPrinter::PdfFormat &&
        !m_printer->outputFileName().isEmpty()) {
        m_textLayer = std::make_unique<TextLayerRecorder>(&target());
        m_layerBuilder = std::make_unique<PdfTextLayerBuilder>(m_printer->pageLayout(), m_printer->resolution());
        m_textLayer->setPageSink([builder = m_layerBuilder.get()](const QList<TextLayerGlyph> &page) {
            builder->addPage(page);
        });
    }
    if (!m_painter.begin(&target())) {
        m_error = Error(QString::fromLatin1(KTErrorDomain), 14,
                        m_printer && m_disposition == JobDisposition::Spool
                            ? QStringLiteral("プリンタ“%1”で印刷できませんでした。").arg(m_printer->printerName())
                            : QStringLiteral("印刷を始められませんでした。"));
        finish(false);
        return;
    }
    if (!drawSharedLayers()) {
        finish(false);
        return;
    }
    schedule(&PrintJob::beginPage, 0);
}

bool PrintJob::drawSharedLayers()
{
    // Only a job file is amended once drawn; a single page shares nothing.
    if (!m_jobFile || m_to <= m_from || !m_source.sharedLayers().any())
        return true;
    return PageRenderer::drawSharedLayerPages(m_source, m_painter, target(), m_info, m_disposition, m_from,
                                              &m_belowTemplate, &m_aboveTemplate, &m_error);
}

void PrintJob::cancel()
{
    if (m_finished || m_cancelled)
        return;
    m_cancelled = true;
    // Between steps (a Cancel button pressed) the job ends here; inside one
    // (a handler of pageDrawn) at the next step, never inside a page.
    if (m_started && !m_inStep) {
        beginPage();
        return;
    }
    schedule(&PrintJob::beginPage, 0);
}

void PrintJob::schedule(void (PrintJob::*step)(), double pauseSeconds)
{
    m_next = step;
    m_timer->start(PrintPauses::timerInterval(pauseSeconds));
}

void PrintJob::beginPage()
{
    if (m_cancelled) {
        m_error = Error(QString::fromLatin1(CocoaErrorDomain), 3072, QStringLiteral("The print was cancelled."));
        finish(false);
        return;
    }
    if (m_page > m_from && !PageRenderer::newPage(target())) {
        m_error = Error(QString::fromLatin1(KTErrorDomain), 2, QStringLiteral("プリンタが %1 ページ目を受け付けませんでした。").arg(m_page));
        finish(false);
        return;
    }
    // Below the page's own drawing, a shared drawing is the page's first.
    if (m_belowTemplate < 0) {
        m_painter.save();
        PageRenderer::scaleToPoints(m_painter, target());
        PageRenderer::fillPage(m_painter, m_info);
        m_painter.restore();
    }
    // Only a printer's queue gets the pause before the page draws.
    schedule(&PrintJob::drawPage, m_disposition == JobDisposition::Spool ? PrintPauses::current().beforePage : 0);
}

void PrintJob::drawPage()
{
    if (m_cancelled) {
        beginPage();
        return;
    }
    m_painter.save();
    PageRenderer::scaleToPoints(m_painter, target());
    const bool shared = m_belowTemplate >= 0 || m_aboveTemplate >= 0;
    const bool ok = PageRenderer::drawPageContents(m_source, m_painter, m_page, m_info, m_disposition, &m_error,
                                                   shared ? PageLayer::Own : PageLayer::Whole);
    m_painter.restore();
    if (!ok) {
        finish(false);
        return;
    }
    ++m_pagesDrawn;
    emit pageDrawn(m_pagesDrawn, pageTotal());
    if (m_page >= m_to) {
        finish(true);
        return;
    }
    ++m_page;
    schedule(&PrintJob::beginPage, 0);
}

void PrintJob::finish(bool ok)
{
    m_next = nullptr;
    m_timer->stop();
    if (m_painter.isActive()) {
        if (!ok && m_printer && !m_jobFile)
            m_printer->abort();
        m_painter.end();
        if (m_textLayer)
            m_textLayer->finishPages();
        Error layerError;
        if (ok && m_layerBuilder &&
            !m_layerBuilder->appendToFile(m_jobFile ? m_jobFile->path() : m_printer->outputFileName(), &layerError))
            qWarning("%s", qUtf8Printable(layerError.localizedDescription()));
        // The template pages become the forms every page draws; a job file
        // that keeps them as pages is never delivered.
        if (ok && m_jobFile && !PdfSharedForms::applyToFile(m_jobFile->path(), m_belowTemplate, m_aboveTemplate, &m_error))
            ok = false;
        // Only a job drawn to its end reaches the queue or the output file.
        if (ok && m_jobFile && !m_jobFile->deliver(&m_error))
            ok = false;
    }
    m_textLayer.reset();
    m_layerBuilder.reset();
    m_jobFile.reset();
    m_finished = true;
    m_succeeded = ok;
    emit finished(ok);
}

} // namespace vp
