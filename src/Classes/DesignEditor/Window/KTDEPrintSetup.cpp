// Print requests of a design: print info, rendering view, PDF runs.
#include "Classes/DesignEditor/Window/KTDEPrintSetup.h"

#include "Classes/DesignEditor/Document/KTDELabelProperties.h"
#include "Classes/DesignEditor/KTDEDocument.h"
#include "Classes/DesignEditor/Utils/KTDEUtil.h"
#include "Classes/DesignEditor/Window/KTDELabelSheetInfo.h"
#include "Platform/Print/PrintOperation.h"

#include <limits>

namespace KTDEPrintSetup {

// Turns a design into a print job: a paper and orientation, a rendering view with its page count,
// and a run to PDF. The label dictionary of the document picks the path: with one, the sheet
// decides paper and page count, and without one the design prints as a card of its layout size.
// printToPdf gets its view from newPrintView and its paper from printInfoForDocument, which
// newPrintView also asks for the orientation of a label sheet, so both agree.
vp::PrintInfo printInfoForDocument(const KTDEDocument &document)
{
    vp::PrintInfo info;
    if (const auto &label = document.labelSheet().labelLayoutInfoDict()) {
        QSizeF paper(KTDEUtil::convertPoint(label->value(QStringLiteral("paperWidth")).toDouble()),
                     KTDEUtil::convertPoint(label->value(QStringLiteral("paperHeight")).toDouble()));
        const bool landscape = KTDELabelSheetInfo::isStoredLandscape(*label);
        // The stored flag, not a comparison of the sides, decides the swap: a landscape sheet
        // stored as 210 by 297 becomes 297 wide.
        if (landscape)
            paper.transpose();
        // A missing key reads as 0 and makes the size empty, so the default paper of the print
        // info stays.
        if (!paper.isEmpty())
            info.paperSize = paper;
        info.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
        return info;
    }
    // A card prints on paper of its layout size, whatever paper a stored
    // page format named; the printer is the design's.
    const KTDEPrintInfo &stored = document.printSettings().printInfo();
    QSizeF paper(KTDEUtil::convertPoint(document.layoutSize().width()),
                 KTDEUtil::convertPoint(document.layoutSize().height()));
    // The stored page format counts only when the layout size has no area.
    if (paper.isEmpty())
        paper = stored.orientedPaperSize();
    if (!paper.isEmpty())
        info.paperSize = paper;
    info.printerName = stored.printerName;
    // Taken from the final paper, after all fallbacks; a square counts as portrait.
    info.orientation = info.paperSize.width() > info.paperSize.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    return info;
}

std::unique_ptr<KTDERenderingView> newPrintView(KTDEDocument &document, const QList<ContactXMLItem *> &addressees,
                                                qint64 pages, const KTDERenderingInfo &geometry, vp::Error *error)
{
    KTDERenderingInfo info = geometry;
    // The layout size and the unit count always come from the document and the list; values the
    // caller put in these two fields are overwritten.
    info.layoutSize = document.layoutSize();
    info.numberOfPrintingUnits = addressees.size();
    if (const auto &label = document.labelSheet().labelLayoutInfoDict()) {
        const vp::PrintInfo paper = printInfoForDocument(document);
        auto view = std::make_unique<KTDEMultiRenderingView>(document.graphics(), &document, label);
        const vp::LabelSheet sheet = KTDELabelSheetInfo::sheetFromDictionary(*label, paper.orientation == QPageLayout::Portrait);
        // Checked before any counting, which relies on the sheet's labels per sheet.
        if (!sheet.validate(error))
            return nullptr;
        view->setNumberOfLabelSkips(sheet.skips);
        view->setNumberOfCopies(sheet.copies);
        info.numberOfPrintingUnits = std::max<qint64>(1, addressees.size());
        // Every sheet that takes a label, from the first on; a run without
        // addressees still prints one set of labels.
        qint64 labels = 0, records = 0, sheets = 0;
        // The range from 1 to the largest number sets no page limit. Only the sheet count is used
        // afterwards; `pages` has no effect on a label design.
        if (!KTDELabelProperties::calculateLabelCount(1, std::numeric_limits<qint64>::max(), sheet.copies, sheet.skips,
                                                      sheet.labelsPerSheet(), info.numberOfPrintingUnits, &labels,
                                                      &records, &sheets, error))
            return nullptr;
        view->setTotalPages(sheets);
        view->setPrintArray(addressees);
        view->setRenderingInfo(info);
        return view;
    }
    auto view = std::make_unique<KTDERenderingView>(document.graphics(), &document);
    view->setTotalPages(std::max<qint64>(1, pages));
    view->setPrintArray(addressees);
    view->setRenderingInfo(info);
    return view;
}

bool printToPdf(KTDEDocument &document, const QList<ContactXMLItem *> &addressees, const QString &path,
                vp::Error *error, int *pagesWritten)
{
    auto view = newPrintView(document, addressees, std::max<qsizetype>(1, addressees.size()), {}, error);
    if (!view)
        return false;
    vp::PrintOperation operation(*view, printInfoForDocument(document));
    const bool ok = operation.runToPdf(path, error);
    // A failed run reports 0 pages, even if some had been drawn.
    if (pagesWritten)
        *pagesWritten = ok ? operation.pagesDrawn() : 0;
    return ok;
}

} // namespace KTDEPrintSetup
