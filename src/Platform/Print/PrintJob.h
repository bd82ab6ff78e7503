// One print run drawn a page at a time from the event loop, so the window
// that started it stays live and its Cancel button can be pressed between
// pages. A job spooled to a printer waits the page pause after each page's
// white fill before the page draws (over the injected clock: with the clock
// fixed by a test the wait only moves it on); files and previews never wait.
//
// The job draws on a paged device that the caller keeps alive until the job
// has finished (a QPrinter, a QPdfWriter). A job on a printer (its queue or
// its output file) draws into a job file of its own, delivered only when it
// succeeds: a cancelled or failed job prints nothing and leaves no file.
#pragma once
#include "Platform/Foundation/Error.h"
#include "Platform/Print/PageRenderer.h"
#include "Platform/Print/PrintInfo.h"

#include <QObject>
#include <QPainter>

#include <memory>

class QPagedPaintDevice;
class QPrinter;
class QTimer;

namespace vp {

class PdfTextLayerBuilder;
class PrinterJobFile;
class TextLayerRecorder;

class PrintJob : public QObject {
    Q_OBJECT
public:
    // Pages from..to (1-based, clamped to the source; to < 1 means the last).
    // printer: the device when it is a printer, so that a cancelled job is
    // aborted at its queue; null for other devices.
    PrintJob(PageSource &source, const PrintInfo &info, QPagedPaintDevice &device, QPrinter *printer,
             JobDisposition disposition, int from = 1, int to = 0, QObject *parent = nullptr);
    ~PrintJob() override;

    // Begins the device and schedules the first page; finished() follows
    // from the event loop (at once, from here, when the device cannot begin).
    void start();
    // Stops before the next page; the job then finishes unsuccessfully with
    // the user-cancelled error: at once when called between steps, else at
    // the next step.
    void cancel();

    bool isFinished() const { return m_finished; }
    bool succeeded() const { return m_succeeded; }
    bool wasCancelled() const { return m_cancelled; }
    const Error &error() const { return m_error; }
    int pagesDrawn() const { return m_pagesDrawn; }
    int firstPage() const { return m_from; }
    int lastPage() const { return m_to; }
    int pageTotal() const { return m_to >= m_from ? m_to - m_from + 1 : 0; }
    JobDisposition disposition() const { return m_disposition; }

signals:
    void pageDrawn(int pagesDrawn, int pageTotal);
    void finished(bool succeeded);

private:
    // Draws the shared layers of a job whose file takes them as forms, each
    // on a template page ahead of the pages.
    bool drawSharedLayers();
    void beginPage();
    void drawPage();
    void finish(bool ok);
    void schedule(void (PrintJob::*step)(), double pauseSeconds);
    // The device the pages go to: the job file of a printer, else the caller's.
    QPagedPaintDevice &target() const;

    PageSource &m_source;
    PrintInfo m_info;
    QPagedPaintDevice &m_device;
    QPrinter *m_printer;
    JobDisposition m_disposition;
    QPainter m_painter;
    QTimer *m_timer;
    void (PrintJob::*m_next)() = nullptr;
    int m_from, m_to, m_page;
    int m_pagesDrawn = 0;
    // Where the template pages of the shared layers stand (-1: none).
    int m_belowTemplate = -1, m_aboveTemplate = -1;
    bool m_started = false, m_finished = false, m_succeeded = false, m_cancelled = false;
    bool m_inStep = false; // a step runs from the timer
    Error m_error;
    std::unique_ptr<TextLayerRecorder> m_textLayer;     // a PDF file's text, a page at a time
    std::unique_ptr<PdfTextLayerBuilder> m_layerBuilder; // its text layer
    std::unique_ptr<PrinterJobFile> m_jobFile;      // a printer's job until it is delivered
};

} // namespace vp
