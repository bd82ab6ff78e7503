// A print run paced by the event loop: one page per timer step.
#include "Platform/Print/PrintJob.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Print/PdfTextLayer.h"
#include "Platform/Print/PrintPauses.h"

#include <QEventLoop>
#include <QFile>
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
        if (m_next)
            (this->*m_next)();
    });
}

PrintJob::~PrintJob()
{
    // A job dropped while it runs leaves no half-written job behind.
    if (m_painter.isActive()) {
        if (m_printer)
            m_printer->abort();
        m_painter.end();
    }
    moveOutputFileIntoPlace(false);
}

void PrintJob::redirectOutputFile()
{
    if (!m_printer || m_disposition != JobDisposition::Save || m_printer->outputFileName().isEmpty())
        return;
    const QString target = m_printer->outputFileName();
    const QString temporary = FileIO::temporaryPathBeside(target);
    if (temporary.isEmpty())
        return; // the printer reports the folder that takes no file
    m_outputTarget = target;
    m_outputTemporary = temporary;
    m_printer->setOutputFileName(temporary);
}

bool PrintJob::moveOutputFileIntoPlace(bool ok)
{
    if (m_outputTemporary.isEmpty())
        return ok;
    QString problem;
    if (ok && !FileIO::renameOver(m_outputTemporary, m_outputTarget, &problem)) {
        m_error = Error(QString::fromLatin1(KTErrorDomain), 13,
                        QStringLiteral("Cannot save the PDF file %1: %2").arg(m_outputTarget, problem));
        ok = false;
    }
    if (!ok)
        QFile::remove(m_outputTemporary);
    if (m_printer)
        m_printer->setOutputFileName(m_outputTarget);
    m_outputTemporary.clear();
    return ok;
}

void PrintJob::start()
{
    if (m_started)
        return;
    m_started = true;
    if (m_from > m_to) {
        m_error = Error(QString::fromLatin1(KTErrorDomain), 10, QStringLiteral("There is nothing to print."));
        finish(false);
        return;
    }
    redirectOutputFile();
    // A PDF file gets its own text layer once it is written.
    if (m_printer && m_disposition == JobDisposition::Save && m_printer->outputFormat() == QPrinter::PdfFormat &&
        !m_printer->outputFileName().isEmpty())
        m_textLayer = std::make_unique<TextLayerRecorder>(&m_device);
    if (!m_painter.begin(&m_device)) {
        m_error = Error(QString::fromLatin1(KTErrorDomain), 14,
                        m_printer && m_disposition == JobDisposition::Spool
                            ? QStringLiteral("Cannot print on %1.").arg(m_printer->printerName())
                            : QStringLiteral("Cannot start the print."));
        finish(false);
        return;
    }
    schedule(&PrintJob::beginPage, 0);
}

void PrintJob::cancel()
{
    if (m_finished || m_cancelled)
        return;
    m_cancelled = true;
    // Stops at the next step, from the event loop, never inside a page.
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
    if (m_page > m_from && !PageRenderer::newPage(m_device)) {
        m_error = Error(QString::fromLatin1(KTErrorDomain), 2, QStringLiteral("The printer refused page %1.").arg(m_page));
        finish(false);
        return;
    }
    m_painter.save();
    PageRenderer::scaleToPoints(m_painter, m_device);
    PageRenderer::fillPage(m_painter, m_info);
    m_painter.restore();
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
    PageRenderer::scaleToPoints(m_painter, m_device);
    const bool ok = PageRenderer::drawPageContents(m_source, m_painter, m_page, m_info, m_disposition, &m_error);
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
        if (!ok && m_printer)
            m_printer->abort();
        m_painter.end();
        Error layerError;
        if (ok && m_textLayer &&
            !PdfTextLayer::appendToFile(m_printer->outputFileName(), *m_textLayer, m_printer->pageLayout(),
                                        m_printer->resolution(), &layerError))
            qWarning("%s", qUtf8Printable(layerError.localizedDescription()));
    }
    m_textLayer.reset();
    ok = moveOutputFileIntoPlace(ok);
    m_finished = true;
    m_succeeded = ok;
    emit finished(ok);
}

bool PrintJob::runToEnd()
{
    if (!m_finished) {
        QEventLoop loop;
        connect(this, &PrintJob::finished, &loop, &QEventLoop::quit);
        start();
        if (!m_finished)
            loop.exec();
    }
    return m_succeeded;
}

} // namespace vp
