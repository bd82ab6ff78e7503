// Print runs to PDF (the printer and preview runs: PrintOperationPrinter.cpp).
#include "Platform/Print/PrintOperation.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Graphics/PageMarks.h"
#include "Platform/Print/PdfSharedForms.h"
#include "Platform/Print/PdfTextLayer.h"
#include "PrintErrors.h"

#include <QFileInfo>
#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <optional>

namespace vp {
namespace {

// The PDF as Qt's engine writes it, appended to a byte array. The engine
// writes a page as hundreds of small pieces and counts the offsets itself;
// a QBuffer would resize its array and look up its position for each one.
class AppendingDevice : public QIODevice {
public:
    explicit AppendingDevice(QByteArray &data) : m_data(data) {}
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        m_data.append(data, length);
        return length;
    }

private:
    QByteArray &m_data;
};

} // namespace

bool PrintOperation::writePdf(QByteArray &pdf, const QString &path, SharedTemplates *templates, Error *error,
                              bool pageFills)
{
    // Written to memory first: the text layer is added to the finished PDF.
    pdf.clear();
    pdf.reserve(qsizetype(m_source.pageCount()) * 4096 + (1 << 20));
    AppendingDevice buffer(pdf);
    buffer.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("VarnoPellik"));
    writer.setTitle(QFileInfo(path).completeBaseName());
    writer.setResolution(1200);
    QPageLayout layout = m_info.pageLayout();
    layout.setMargins(QMarginsF());
    writer.setPageLayout(layout);
    // Each page's text becomes its part of the text layer once the page is drawn.
    PdfTextLayerBuilder layerBuilder(writer.pageLayout(), writer.resolution());
    TextLayerRecorder textLayer(&writer);
    std::optional<PageMarksRecorder> fills;
    if (pageFills)
        fills.emplace(&writer);
    textLayer.setPageSink([&layerBuilder, &fills](const QList<TextLayerGlyph> &page) {
        layerBuilder.addPage(page, fills ? fills->takePage() : QList<PageFill>());
    });
    QPainter painter;
    if (!painter.begin(&writer)) {
        if (error)
            *error = printError(12, QStringLiteral("Cannot start the PDF file %1.").arg(path), path);
        return false;
    }
    // The shared layers come first, each on a template page of its own,
    // then every page's own drawing.
    bool ok = !templates || PageRenderer::drawSharedLayerPages(m_source, painter, writer, m_info, JobDisposition::Save,
                                                                1, &templates->below, &templates->above, error);
    if (ok)
        ok = PageRenderer::drawPages(m_source, painter, writer, m_info, JobDisposition::Save, 1, 0, error,
                                     [this] { return m_cancelled.load(); },
                                     templates ? PageLayer::Own : PageLayer::Whole);
    painter.end();
    textLayer.finishPages();
    buffer.close();
    if (!ok)
        return false;
    // A fill that something drawn after it covers would come out on top:
    // such a run is drawn again with every shape on Qt's pages.
    if (fills && fills->isSpoiled())
        return writePdf(pdf, path, templates, error, false);
    // Without its own text layer the PDF still prints as drawn, unless fills
    // were left to the layer.
    Error layerError;
    if (!layerBuilder.appendTo(pdf, &layerError)) {
        qWarning("%s", qUtf8Printable(layerError.localizedDescription()));
        if (fills && fills->hasFilled())
            return writePdf(pdf, path, templates, error, false);
    }
    return true;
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
    QByteArray pdf;
    // With a single page nothing is shared.
    const bool share = m_source.pageCount() > 1 && m_source.sharedLayers().any();
    SharedTemplates templates;
    bool ok = writePdf(pdf, path, share ? &templates : nullptr, error);
    Error formsError;
    if (ok && share && !PdfSharedForms::apply(pdf, templates.below, templates.above, &formsError)) {
        // The shared drawing could not be kept as forms: every page is drawn whole instead.
        qWarning("%s", qUtf8Printable(formsError.localizedDescription()));
        ok = writePdf(pdf, path, nullptr, error);
    }
    if (ok && file.write(pdf) != pdf.size()) {
        ok = false;
        if (error)
            *error = printError(13, QStringLiteral("Cannot save the PDF file %1: %2").arg(path, file.errorString()),
                                path);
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

} // namespace vp
