// Print runs to PDF (the printer and preview runs: PrintOperationPrinter.cpp).
#include "Platform/Print/PrintOperation.h"

#include "Platform/Foundation/FileIO.h"
#include "Platform/Graphics/PageMarks.h"
#include "Platform/Print/PdfSharedForms.h"
#include "Platform/Print/PdfTextLayer.h"
#include "Platform/Print/PrintedFile.h"
#include "PrintErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <optional>

namespace vp {

bool PrintOperation::writePdf(const QString &drawn, const QString &path, SharedTemplates *templates, Error *error,
                              bool pageFills)
{
    // Qt's engine writes each page to the file as it is finished; the text
    // layer's pages go to a private file of their own, and both are joined
    // by an update appended to the file once every page is drawn.
    QFile file(drawn);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = printError(12, QStringLiteral("Cannot start the PDF file %1.").arg(path), path);
        return false;
    }
    QPdfWriter writer(&file);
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
    const bool written = file.flush() && file.error() == QFileDevice::NoError;
    file.close();
    if (!ok)
        return false;
    if (!written) {
        if (error)
            *error = printError(13, QStringLiteral("Cannot save the PDF file %1: %2").arg(path, file.errorString()),
                                path);
        return false;
    }
    // A fill that something drawn after it covers would come out on top:
    // such a run is drawn again with every shape on Qt's pages.
    if (fills && fills->isSpoiled())
        return writePdf(drawn, path, templates, error, false);
    // Without its own text layer the PDF still prints as drawn, unless fills
    // were left to the layer.
    Error layerError;
    if (!layerBuilder.appendToFile(drawn, &layerError)) {
        qWarning("%s", qUtf8Printable(layerError.localizedDescription()));
        if (fills && fills->hasFilled())
            return writePdf(drawn, path, templates, error, false);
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
    QString refused;
    const QString target = FileIO::outputTarget(path, &refused);
    if (target.isEmpty()) {
        if (error)
            *error = printError(11, refused, path);
        return false;
    }
    QSaveFile file(target);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        // The cause in the user's words (a missing folder, no right to write there).
        const int why = errno;
        const QString cause = why == ENOENT ? QStringLiteral("フォルダがありません。")
                              : why        ? FileIO::writeProblem(why)
                                           : file.errorString();
        if (error)
            *error = printError(11, QStringLiteral("PDF ファイル「%1」を書き出せません: %2").arg(path, cause), path);
        return false;
    }
    // Drawn in a private folder, then copied into the file that replaces path.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        if (error)
            *error = printError(11, QStringLiteral("PDF ファイル「%1」を書き出せません: %2").arg(path, scratch.errorString()),
                                path);
        return false;
    }
    const QString drawn = scratch.filePath(QStringLiteral("drawn.pdf"));
    // With a single page nothing is shared.
    const bool share = m_source.pageCount() > 1 && m_source.sharedLayers().any();
    SharedTemplates templates;
    bool ok = writePdf(drawn, path, share ? &templates : nullptr, error);
    Error formsError;
    if (ok && share && !PdfSharedForms::applyToFile(drawn, templates.below, templates.above, &formsError)) {
        // The shared drawing could not be kept as forms: every page is drawn whole instead.
        qWarning("%s", qUtf8Printable(formsError.localizedDescription()));
        ok = writePdf(drawn, path, nullptr, error);
    }
    if (ok) {
        if (const QString problem = copyPrintedFile(drawn, file); !problem.isEmpty()) {
            ok = false;
            if (error)
                *error = printError(13, QStringLiteral("Cannot save the PDF file %1: %2").arg(path, problem), path);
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

} // namespace vp
